#pragma once
// Fields of return records, read by 1-based inclusive positions. A field that
// should hold a number and does not fails with the line and positions.
#include "banking/qzValores.h"

#include <QString>

namespace banking::cnab {

class LinhaRetorno {
public:
    // ANumero is the 1-based line number used in messages.
    LinhaRetorno(const QString& ATexto, int ANumero) : FTexto(ATexto), FNumero(ANumero) {}

    // The characters from AInicio to AFim, as they are.
    QString Campo(int AInicio, int AFim) const;
    QChar Posicao(int APosicao) const { return FTexto.at(APosicao - 1); }
    // The field as a whole number; blanks around it are ignored.
    int Inteiro(int AInicio, int AFim) const;
    // Money in cents; zeros or blanks give 0.
    Currency Valor(int AInicio, int AFim) const;
    // ddmmyy (two-digit years above 69 are 19xx) or ddmmyyyy from AInicio;
    // zeros or blanks give an unset date.
    TDateTime Data6(int AInicio) const;
    TDateTime Data8(int AInicio) const;

    // A failure about this line.
    [[noreturn]] void Falhar(const QString& AMotivo) const;

private:
    TDateTime Data(int AInicio, int ADigitosAno) const;
    long long Digitos(int AInicio, int AFim) const;

    QString FTexto;
    int FNumero;
};

}  // namespace banking::cnab
