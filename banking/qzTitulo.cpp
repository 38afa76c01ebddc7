/*
 * Builds a slip's barcode and the check digit of its nosso número, leaving the bank-specific parts
 * to the bank object reached through ChamarBanco. CodigoBarra joins bank code, due-date factor,
 * amount and the bank's free field, and computes the barcode's check digit last, over all of them.
 * Amount and due-date errors carry Identificacao, so that the failing slip can be told apart.
 */
#include "banking/qzTitulo.h"

#include "banking/qzModulos.h"
#include "banking/qzRegistroBancos.h"
#include "banking/qzRotinas.h"

#include <QLocale>

namespace banking {

namespace {

// The largest amount the barcode's ten amount digits hold, in cents.
constexpr std::int64_t kMaiorValorCentavos = 9'999'999'999;

const QString kBoletosIndisponiveis = QStringLiteral("Os boletos para o banco %1 não estão disponíveis");

}  // namespace

QString TqzTitulo::Identificacao() const {
    return QStringLiteral("nosso número \"%1\", documento \"%2\"").arg(NossoNumero, NumeroDocumento);
}

QString TqzTitulo::CalcularDigitoNossoNumero() const {
    return ChamarBanco(CodigoBancoBoleto(Cedente.ContaBancaria.Banco.Codigo()), kBoletosIndisponiveis,
                       QStringLiteral("O cálculo do dígito do nosso número para o banco %1 não está disponível"),
                       [this](const TqzBancoBase& banco) { return banco.CalcularDigitoNossoNumero(*this); });
}

TqzCobCodBar TqzTitulo::CodigoBarra() {
    const QString codigoBanco = CodigoBancoBoleto(Cedente.ContaBancaria.Banco.Codigo());
    // Tested on the four-decimal amount, before rounding: -0.0049 would become 0 cents and pass a
    // test on cents.
    if (ValorDocumento < Currency())
        throw EqzCobranca(QStringLiteral("O valor do título (%1) não pode ser negativo").arg(Identificacao()));
    const std::int64_t centavos = ValorDocumento.Centavos();
    if (centavos > kMaiorValorCentavos)
        throw EqzCobranca(QStringLiteral("O valor do título (%1) excede o máximo do código de barras, 99.999.999,99")
                              .arg(Identificacao()));
    QString fator;
    try {
        fator = FatorVencimento(DataVencimento);
    } catch (const EqzCobranca& erro) {
        throw EqzCobranca(QStringLiteral("Título (%1): %2").arg(Identificacao(), erro.Mensagem()));
    }
    // Ten digits with leading zeros: 1234.56 is 123456 cents and gives 0000123456. Padding does
    // not cut a longer number, so the limit above keeps the field at ten.
    const QString valor = QStringLiteral("%1").arg(centavos, 10, 10, QChar(u'0'));
    const QString campoLivre =
        ChamarBanco(codigoBanco, kBoletosIndisponiveis,
                    QStringLiteral("A geração de código de barras para títulos do banco %1 não está disponível"),
                    [this](const TqzBancoBase& banco) { return banco.GetCampoLivreCodigoBarra(*this); });

    const QString codigo = codigoBanco + u'9' + fator + valor + campoLivre;
    // Emptied for other banks, so that the free field of an earlier 021 computation does not
    // linger.
    ChaveASBACE = Cedente.ContaBancaria.Banco.Codigo() == QStringLiteral("021") ? campoLivre : QString();
    QString digito = Modulo11(codigo, 9);
    // A check digit of 0 is written as 1. It goes in after the first four characters, the
    // three-digit bank code and the 9.
    if (digito == u'0') digito = QStringLiteral("1");
    return TqzCobCodBar(codigo.left(4) + digito + codigo.mid(4));
}

// With a decimal comma in the default locale, "1,5", "2" and "0,25" give "3,75". An empty text
// raises EConvertError like any other non-number.
QString TqzTitulo::ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const {
    const QLocale local;
    double soma = 0;
    for (const QString& texto : {Valor1, Valor2, Valor3}) {
        bool ok = false;
        soma += local.toDouble(texto, &ok);
        if (!ok) throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(texto));
    }
    return local.toString(soma, 'g', QLocale::FloatingPointShortest);
}

}  // namespace banking
