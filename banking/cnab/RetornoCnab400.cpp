/*
 * Turns the lines of a CNAB 400 return into slips. LerRetorno400 first has the frame checked over
 * all lines, then takes the date and file number from the header, and for each detail record fills
 * the shared fields before the layout's own callback. The new slips gather in a local list, and
 * the collection is touched only in the last three assignments.
 */
#include "banking/cnab/RetornoCnab400.h"

#include "banking/qzCobranca.h"
#include "banking/qzRotinas.h"

namespace banking::cnab {

namespace {

constexpr int kTamanho = 400;

// Needs at least one line, since the last one is taken by index. The length check comes first
// because the type test and the fixed positions read later count on full lines.
void ConferirEstrutura(const QStringList& Retorno) {
    for (int i = 0; i < Retorno.size(); ++i)
        if (Retorno[i].size() != kTamanho)
            LinhaRetorno(Retorno[i], i + 1)
                .Falhar(QStringLiteral("registro de %1 posições; o layout CNAB400 tem %2")
                            .arg(Retorno[i].size())
                            .arg(kTamanho));
    const int ultima = static_cast<int>(Retorno.size()) - 1;
    if (!Retorno[ultima].startsWith(u'9'))
        LinhaRetorno(Retorno[ultima], ultima + 1)
            .Falhar(QStringLiteral("a última linha não é o registro trailer (tipo 9); o arquivo está incompleto"));
    // Leaves out the header and the trailer: with 5 lines it tests indexes 1 to 3. A "9" before
    // the last line is refused here, as just "1" to "8" pass.
    for (int i = 1; i < ultima; ++i) {
        const QChar tipo = Retorno[i].at(0);
        if (tipo < u'1' || tipo > u'8')
            LinhaRetorno(Retorno[i], i + 1).Falhar(QStringLiteral("tipo de registro '%1' desconhecido").arg(tipo));
    }
}

TTipoInscricao TipoInscricao(const QString& ACodigo) {
    // Codes other than these two, blanks included, are not refused but become tiOutro.
    if (ACodigo == u"01") return tiPessoaFisica;
    if (ACodigo == u"02") return tiPessoaJuridica;
    return tiOutro;
}

// The header's bank code (77-79) and assignor name (47-76, trimmed) go into every slip.
void PreencherComum(const LinhaRetorno& d, const LinhaRetorno& ACabecalho, TqzTitulo& t) {
    t.Cedente.TipoInscricao = TipoInscricao(d.Campo(2, 3));
    t.Cedente.NumeroCPFCGC = d.Campo(4, 17);
    t.Cedente.ContaBancaria.Banco.SetCodigo(ACabecalho.Campo(77, 79));
    t.Cedente.Nome = Aparar(ACabecalho.Campo(47, 76));
    t.SeuNumero = d.Campo(38, 62);
    t.ValorDocumento = d.Valor(153, 165);
    t.ValorDespesaCobranca = d.Valor(176, 188);
    t.ValorIOF = d.Valor(215, 227);
    t.ValorAbatimento = d.Valor(228, 240);
    t.ValorDesconto = d.Valor(241, 253);
    t.ValorMoraJuros = d.Valor(267, 279);
    t.ValorOutrosCreditos = d.Valor(280, 292);
    t.Sacado.Nome = d.Campo(325, 354);
}

}  // namespace

void LerRetorno400(TqzCobranca& ACobranca, const QStringList& Retorno, int ANumeroArquivo,
                   const PreencherTitulo400& APreencher) {
    ConferirEstrutura(Retorno);
    const LinhaRetorno cabecalho(Retorno[0], 1);
    const TDateTime data = cabecalho.Data6(95);
    // The argument is a position, not a value: 109 would read positions 109-113.
    const int numero = cabecalho.Inteiro(ANumeroArquivo, ANumeroArquivo + 4);

    TqzTituloList lidos;
    for (int i = 1; i < Retorno.size() - 1; ++i) {
        // Types 2 to 8 pass the structure check but give no slip.
        if (!Retorno[i].startsWith(u'1')) continue;
        auto titulo = std::make_unique<TqzTitulo>();
        const LinhaRetorno detalhe(Retorno[i], i + 1);
        PreencherComum(detalhe, cabecalho, *titulo);
        // Runs after the shared fields, so a layout can overwrite any of them.
        APreencher(detalhe, *titulo);
        lidos.Insert(lidos.Count(), std::move(titulo));
    }
    // An exception while reading leaves the loop before this point, so date, number and slips keep
    // their former values together.
    ACobranca.DataArquivo = data;
    ACobranca.NumeroArquivo = numero;
    ACobranca.Titulos() = std::move(lidos);
}

}  // namespace banking::cnab
