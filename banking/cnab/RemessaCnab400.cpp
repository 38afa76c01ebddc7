/*
 * Supplies the parts of a CNAB 400 remittance that stay the same from bank to bank. Escrever400
 * calls the bank check before each detail record and the trailer once, after the last.
 */
#include "banking/cnab/RemessaCnab400.h"

#include "banking/cnab/CamposRemessa.h"
#include "banking/qzErros.h"

namespace banking::cnab {

QString CodigoInscricao400(TTipoInscricao ATipo) {
    switch (ATipo) {
    case tiPessoaFisica: return QStringLiteral("01");
    case tiPessoaJuridica: return QStringLiteral("02");
    default: return QStringLiteral("03");
    }
}

void ConferirBanco400(const TqzBancoBase& ABanco, const TqzTitulo& ATitulo) {
    if (N(ATitulo.Cedente.ContaBancaria.Banco.Codigo(), 3) != ABanco.Codigo())
        throw EqzCobranca(
            QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(ABanco.Codigo(), ABanco.GetNomeBanco()));
}

QString Trailer400(int ASequencia) {
    // The 393 blanks fill positions 2-394, so the number ends at 400. With two slips it is 4:
    // header 1, details 2 and 3.
    return RegistroRemessa(400)
        .Campo(1, QStringLiteral("9"))
        .Campo(2, Brancos(393))
        .Campo(395, N(ASequencia, 6))
        .Texto();
}

}  // namespace banking::cnab
