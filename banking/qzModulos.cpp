/*
 * Computes the check digits of barcodes and bank numbers and the due factor of a slip. The modulo
 * 11 routines share SomaPesos and differ in how they turn the remainder into a digit; every digit
 * passes through Digito, which rejects other characters. No state is kept between calls.
 */
#include "banking/qzModulos.h"

#include "banking/qzErros.h"

namespace banking {

namespace {

int Digito(QChar c) {
    // The range test accepts ASCII digits only; digits of other scripts would pass QChar::isDigit
    // but give wrong values in the subtraction.
    if (c < u'0' || c > u'9') throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
    return c.unicode() - u'0';
}

// Sum of the digits weighted 2, 3, ... pesoMaximo from the right, cycling.
int SomaPesos(const QString& digitos, int pesoMaximo) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += Digito(digitos[i]) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

constexpr std::int64_t kFatorInicial = 1000;
constexpr std::int64_t kFatorFinal = 9999;

}  // namespace

QString Modulo10(const QString& digitos) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = Digito(digitos[i]) * peso;
        // A product has at most two digits, so this is its digit sum. "197" gives 14 -> 5, 9 and
        // 2, in all 16, and the check digit 4.
        soma += produto / 10 + produto % 10;
        peso = 3 - peso;
    }
    const int r = soma % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString Modulo11(const QString& digitos, int pesoMaximo, bool resto) {
    const int r = SomaPesos(digitos, pesoMaximo) % 11;
    if (resto) return QString::number(r);
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return QString::number(r < 2 ? 0 : 11 - r);
}

QString Modulo11Base9(const QString& digitos) { return Modulo11(digitos, 9); }

QString Modulo11Variante(const QString& digitos, int pesoMaximo, bool resto) {
    const int r = SomaPesos(digitos, pesoMaximo) % 11;
    if (resto) return QString::number(r);
    if (r == 0) return QStringLiteral("1");
    if (r == 1) return QStringLiteral("0");
    return QString::number(11 - r);
}

QString Modulo10Pesos1973(const QString& digitos) {
    static const QString pesos = QStringLiteral("019731973197319731973");
    int soma = 0;
    // Weights are matched from the left; digits past the 21st count nothing but are still checked.
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += Digito(digitos[i]) * (i < pesos.size() ? Digito(pesos[i]) : 0);
    return QString::number(soma % 10);
}

QString FatorVencimento(TDateTime data) {
    if (!data.Definida()) return QStringLiteral("0000");
    const std::int64_t dias = data.DiasInteiros() - TDateTime::FromDate(1997, 10, 7).DiasInteiros();
    if (dias < 1) throw EqzCobranca(QStringLiteral("A data de vencimento deve ser posterior a 07/10/1997"));
    const std::int64_t ciclo = kFatorFinal - kFatorInicial + 1;
    // Day 9999 keeps its number, day 10000 gives 1000 + 0 = 1000, and after 9000 further days, at
    // 19000, the factor is 1000 again.
    const std::int64_t fator = dias <= kFatorFinal ? dias : kFatorInicial + (dias - kFatorFinal - 1) % ciclo;
    return QStringLiteral("%1").arg(fator, 4, 10, QChar(u'0'));
}

}  // namespace banking
