/*
 * Guards that a return reader runs before it parses records: each one throws EqzCobranca with a
 * message for the user and otherwise returns without a result.
 */
#include "banking/cnab/ValidacaoRetorno.h"

#include "banking/qzBancoBase.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"

namespace banking::cnab {

void IniciarRetorno(TqzCobranca& ACobranca, const QStringList& Retorno) {
    // Cleared before the test, so a refused empty return also leaves the collection without its
    // former slips.
    ACobranca.Titulos().Clear();
    if (Retorno.isEmpty()) throw EqzCobranca(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

void ConferirBancoRetorno(const TqzBancoBase& ABanco, const QString& ACodigoLido) {
    // Exact text comparison: a code read as "1" does not match "001".
    if (ACodigoLido != ABanco.Codigo())
        throw EqzCobranca(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                              .arg(ABanco.Codigo(), ABanco.GetNomeBanco()));
}

void ConferirCabecalhoRetorno240(const TqzCobranca& ACobranca, const QString& APrimeira) {
    // Index 142 is position 143, as at() counts from 0; the line must have at least 143
    // characters.
    if (APrimeira.at(142) != u'2')
        throw EqzCobranca(ACobranca.NomeArquivo +
                          QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
}

void ConferirCabecalhoRetorno400(const TqzCobranca& ACobranca, const QString& APrimeira) {
    // A line shorter than the prefix simply fails the test.
    if (!APrimeira.startsWith(kCabecalhoRetorno400))
        throw EqzCobranca(ACobranca.NomeArquivo +
                          QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
}

}  // namespace banking::cnab
