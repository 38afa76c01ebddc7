/*
 * Reads typed values out of one line of a return file by position. Numbers, amounts and dates all
 * pass through Digitos, which trims the field and throws with the line number and positions when
 * something other than digits remains. Amounts and dates first test for a field of blanks and
 * zeros, which means "not given" there.
 */
#include "banking/cnab/CamposRetorno.h"

#include "banking/qzErros.h"
#include "banking/qzRotinas.h"

#include <chrono>

namespace banking::cnab {

namespace {

// The field holds nothing but blanks and zeros.
bool Vazio(const QString& ACampo) {
    for (QChar c : ACampo)
        if (c != u' ' && c != u'0') return false;
    return true;
}

}  // namespace

// Positions 19 to 32 become mid(18, 14). Past the end of a short line the result is shorter or
// empty, so callers check the record length beforehand.
QString LinhaRetorno::Campo(int AInicio, int AFim) const { return FTexto.mid(AInicio - 1, AFim - AInicio + 1); }

void LinhaRetorno::Falhar(const QString& AMotivo) const {
    throw EqzCobranca(QStringLiteral("Linha %1 do arquivo retorno: %2").arg(FNumero).arg(AMotivo));
}

long long LinhaRetorno::Digitos(int AInicio, int AFim) const {
    const QString texto = Aparar(Campo(AInicio, AFim));
    // A blank field fails here, which is why Valor and Data test Vazio before they ask for digits.
    if (texto.isEmpty() || !SoDigitos(texto))
        throw EConvertError(QStringLiteral("Linha %1 do arquivo retorno, posições %2 a %3: '%4' não é um número válido")
                                .arg(FNumero)
                                .arg(AInicio)
                                .arg(AFim)
                                .arg(Campo(AInicio, AFim)));
    return texto.toLongLong();
}

int LinhaRetorno::Inteiro(int AInicio, int AFim) const { return static_cast<int>(Digitos(AInicio, AFim)); }

Currency LinhaRetorno::Valor(int AInicio, int AFim) const {
    if (Vazio(Campo(AInicio, AFim))) return {};
    return Currency::FromCentavos(Digitos(AInicio, AFim));
}

TDateTime LinhaRetorno::Data6(int AInicio) const { return Data(AInicio, 2); }

TDateTime LinhaRetorno::Data8(int AInicio) const { return Data(AInicio, 4); }

TDateTime LinhaRetorno::Data(int AInicio, int ADigitosAno) const {
    // Last position of the date: an eight-digit date starting at 74 ends at 74 + 3 + 4 = 81.
    const int fim = AInicio + 3 + ADigitosAno;
    if (Vazio(Campo(AInicio, fim))) return {};
    const int dia = Inteiro(AInicio, AInicio + 1);
    const int mes = Inteiro(AInicio + 2, AInicio + 3);
    int ano = Inteiro(AInicio + 4, fim);
    // 69 becomes 2069 and 70 becomes 1970.
    if (ADigitosAno == 2) ano += ano > 69 ? 1900 : 2000;
    const std::chrono::year_month_day data{std::chrono::year(ano), std::chrono::month(static_cast<unsigned>(mes)),
                                           std::chrono::day(static_cast<unsigned>(dia))};
    // Rejects days that do not exist in the calendar, such as 31 February.
    if (!data.ok())
        throw EConvertError(QStringLiteral("Linha %1 do arquivo retorno, posições %2 a %3: '%4' não é uma data válida")
                                .arg(FNumero)
                                .arg(AInicio)
                                .arg(fim)
                                .arg(Campo(AInicio, fim)));
    return TDateTime::FromDate(data);
}

}  // namespace banking::cnab
