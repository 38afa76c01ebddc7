// The collection as a plain-text report: the file's identification, then one
// block per slip with its movement, dates, amounts, assignor and payer.
#include "banking/cnab/RotulosOcorrencia.h"
#include "banking/qzCobranca.h"
#include "banking/qzRotinas.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace banking {

namespace {

// Text that Aparar reduces to nothing counts as blank; the report uses this to drop labels that
// would have no value.
bool EmBranco(const QString& ATexto) { return Aparar(ATexto).isEmpty(); }

QDate ParaQDate(TDateTime AData) {
    const auto data = AData.Data();
    return QDate(static_cast<int>(data.year()), static_cast<int>(static_cast<unsigned>(data.month())),
                 static_cast<int>(static_cast<unsigned>(data.day())));
}

// Follows the default locale, so the same collection can print differently on two machines.
QString FormatarData(TDateTime AData) { return QLocale().toString(ParaQDate(AData), QLocale::ShortFormat); }

// The date and, unless it is exactly midnight, the time.
QString FormatarDataHora(TDateTime AData) {
    const long long segundos = AData.SegundosDoDia();
    if (segundos == 0) return FormatarData(AData);
    // The seconds are counted from midnight: 3661 gives 01:01:01.
    const QTime hora = QTime(0, 0).addSecs(static_cast<int>(segundos));
    return FormatarData(AData) + u' ' + QLocale().toString(hora, QStringLiteral("HH:mm:ss"));
}

// "#,##0.00" with the user's separators.
QString FormatarValor(Currency AValor) {
    const QLocale local;
    const long long centavos = AValor.Centavos();
    // The sign is set aside and whole cents are split by division and remainder. With -5 cents,
    // dividing directly would give 0 and lose the minus; this way the parts are 0 and 05, and the
    // sign is put back in front.
    const long long absoluto = centavos < 0 ? -centavos : centavos;
    QString inteiros = QString::number(absoluto / 100);
    // Working from the right keeps the remaining insertion points valid: 1234567 gets separators
    // at 4 and then at 1, giving 1.234.567 where the separator is a dot. Stopping above 0 keeps
    // 123 from starting with one.
    for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3) inteiros.insert(i, local.groupSeparator());
    const QString sinal = centavos < 0 ? local.negativeSign() : QString();
    // The remainder is padded to two digits, so 7 cents prints as 07.
    return sinal + inteiros + local.decimalPoint() + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QChar(u'0'));
}

QString RotuloLayout(TLayoutArquivo ALayout) {
    switch (ALayout) {
    case laCNAB240: return QStringLiteral("CNAB240");
    case laCNAB400: return QStringLiteral("CNAB400");
    default: return QStringLiteral("Outro");
    }
}

QString RotuloMovimento(TTipoMovimento AMovimento) {
    switch (AMovimento) {
    case tmRemessa: return QStringLiteral("Remessa");
    case tmRetorno: return QStringLiteral("Retorno");
    case tmRemessaTeste: return QStringLiteral("Remessa - Teste");
    case tmRetornoTeste: return QStringLiteral("Retorno - Teste");
    default: return QStringLiteral("Outro");
    }
}

// Serves both assignor and payer. The registration type picks the label and the mask; a type that
// is neither CPF nor CNPJ prints its number unformatted.
void AdicionarPessoa(QStringList& ALinhas, const TqzPessoa& APessoa) {
    switch (APessoa.TipoInscricao) {
    case tiPessoaFisica:
        ALinhas.append(QStringLiteral(" Nome / CPF      : ") + APessoa.Nome + QStringLiteral(" / ") +
                       FormatarMascara(APessoa.NumeroCPFCGC, QStringLiteral("!###\\.###\\.###\\.###\\-##;0; ")));
        break;
    case tiPessoaJuridica:
        ALinhas.append(QStringLiteral(" Nome / CNPJ     : ") + APessoa.Nome + QStringLiteral(" / ") +
                       FormatarMascara(APessoa.NumeroCPFCGC, QStringLiteral("!##\\.###\\.###\\/####\\-##;0; ")));
        break;
    default:
        ALinhas.append(QStringLiteral(" Nome / Inscrição: ") + APessoa.Nome + QStringLiteral(" / ") +
                       APessoa.NumeroCPFCGC);
        break;
    }
    const TqzEndereco& e = APessoa.Endereco;
    // The parts are joined just for this test, so one filled part is enough to print the line,
    // with its separators, even when others are blank.
    if (!EmBranco(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.Texto() + e.CEP.Texto()))
        ALinhas.append(QStringLiteral(" Endereço        : ") + e.Rua + u' ' + e.Numero + u' ' + e.Complemento +
                       QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade + QStringLiteral(" - ") +
                       e.Estado.Texto() + QStringLiteral(" - ") +
                       FormatarMascara(e.CEP, QStringLiteral("#####\\-###;0; ")));
    const TqzContaBancaria& conta = APessoa.ContaBancaria;
    // The bank code alone decides: a branch or account without it is not printed.
    if (!EmBranco(conta.Banco.Codigo()))
        ALinhas.append(QStringLiteral(" Banco/Ag./Conta : ") + conta.Banco.Codigo() + u'-' + conta.Banco.Digito() +
                       QStringLiteral(" - ") + conta.Banco.Nome() + QStringLiteral(" / ") +
                       Aparar(conta.CodigoAgencia) + QStringLiteral(" / ") + Aparar(conta.NumeroConta) + u'-' +
                       Aparar(conta.DigitoConta));
}

void AdicionarTitulo(QStringList& L, const TqzTitulo& t) {
    // These three helpers write a line only when there is something to show. The labels are narrow
    // literals with accents, hence fromUtf8.
    const auto texto = [&](const char* ARotulo, const QString& AValor) {
        if (!EmBranco(AValor)) L.append(QString::fromUtf8(ARotulo) + AValor);
    };
    const auto data = [&](const char* ARotulo, TDateTime AData) {
        if (AData.Definida()) L.append(QString::fromUtf8(ARotulo) + FormatarData(AData));
    };
    const auto valor = [&](const char* ARotulo, Currency AValor) {
        // Strictly greater than zero, so a negative amount is left out just as zero is.
        if (AValor > Currency()) L.append(QString::fromUtf8(ARotulo) + FormatarValor(AValor));
    };

    L.append(QString());
    L.append(QStringLiteral("Tipo ocorrência  : ") + cnab::RotuloOcorrencia(t.TipoOcorrencia));
    texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    texto("Seu número       : ", t.SeuNumero);
    // The check digit is appended only when the assignor's account has ImprimirDigitoBoleto equal
    // to 1.
    if (!EmBranco(t.NossoNumero))
        L.append(
            QStringLiteral("Nosso número     : ") + t.NossoNumero +
            (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1 ? u'-' + t.CalcularDigitoNossoNumero() : QString()));
    texto("Carteira         : ", t.Carteira);
    texto("Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    // Appended directly instead of through valor, so the face value shows even when it is zero.
    L.append(QStringLiteral("Valor documento  : ") + FormatarValor(t.ValorDocumento));
    valor("Despesa cobrança : ", t.ValorDespesaCobranca);
    data("Abatimento até   : ", t.DataAbatimento);
    valor("Valor abatimento : ", t.ValorAbatimento);
    // With both a date and an amount, the discount is shown as a daily value from that pair;
    // otherwise the amount is labelled as a total. A date with a zero amount prints neither line,
    // because valor drops the zero.
    if (t.DataDesconto.Definida() && t.ValorDesconto > Currency()) {
        data("Desconto até     : ", t.DataDesconto);
        valor("Vr. desconto/dia : ", t.ValorDesconto);
    } else {
        valor("Valor desconto   : ", t.ValorDesconto);
    }
    // Interest follows the same rule as the discount: per day with a date, a total without one.
    if (t.DataMoraJuros.Definida() && t.ValorMoraJuros > Currency()) {
        data("Juros a partir de: ", t.DataMoraJuros);
        valor("Valor juros/dia  : ", t.ValorMoraJuros);
    } else {
        valor("Valor mora/juros : ", t.ValorMoraJuros);
    }
    valor("Outros acréscimos: ", t.ValorOutrosCreditos);
    valor("Valor IOF        : ", t.ValorIOF);
    // The net credit is calculated here and not read from the slip. For 1000.00 with a 5.00
    // charge, a 10.00 discount and 2.00 interest, the others being zero, it is 987.00.
    // ValorOutrasDespesas is subtracted although it has no line of its own, and the total appears
    // only once a credit date is set.
    if (t.DataCredito.Definida())
        L.append(QStringLiteral("Valor do crédito : ") +
                 FormatarValor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto +
                               t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);

    L.append(QStringLiteral("CEDENTE"));
    AdicionarPessoa(L, t.Cedente);
    // Either part is enough to print the line, so the code may appear with nothing after its
    // hyphen.
    if (!EmBranco(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        L.append(QStringLiteral(" Código cedente  : ") + Aparar(t.Cedente.CodigoCedente) + u'-' +
                 Aparar(t.Cedente.DigitoCodigoCedente));
    L.append(QStringLiteral("SACADO"));
    AdicionarPessoa(L, t.Sacado);

    QString instrucoes;
    // All instructions go into a single list entry with CRLF breaks inside it, so one entry of the
    // report is not always one printed line.
    for (const QString& linha : t.Instrucoes) instrucoes += linha + QStringLiteral("\r\n");
    if (!EmBranco(instrucoes)) {
        L.append(QStringLiteral("<INSTRUÇÕES>     :"));
        L.append(instrucoes);
    }
    L.append(QString());
    L.append(QString(80, u'-'));
}

}  // namespace

QStringList TqzCobranca::GerarRelatorio() const {
    QStringList L;
    L.append(QString(80, u'='));
    L.append(QString());
    L.append(QStringLiteral("Nome do arquivo  : ") + NomeArquivo);
    L.append(QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo));
    L.append(QStringLiteral("Data do arquivo  : ") + FormatarDataHora(DataArquivo));
    L.append(QStringLiteral("Layout do arquivo: ") + RotuloLayout(LayoutArquivo));
    L.append(QStringLiteral("Tipo de movimento: ") + RotuloMovimento(TipoMovimento));
    L.append(QString());
    L.append(QString(80, u'='));
    // Slips follow in collection order; an empty collection gives just the nine heading lines.
    for (int i = 0; i < titulos_.Count(); ++i) AdicionarTitulo(L, titulos_[i]);
    return L;
}

}  // namespace banking
