#pragma once
// Check-digit routines and the due factor. Every routine takes the digits as text and fails
// with EConvertError when the text holds anything but the digits 0-9.
#include "banking/qzValores.h"

#include <QString>

namespace banking {

// Weights 2, 1, 2, 1 ... from the rightmost digit, the digits of each product summed;
// 10 - (sum mod 10), or 0.
QString Modulo10(const QString& digitos);
// Weights 2 up to pesoMaximo from the right, cycling; with `resto` the bare remainder
// (0 to 10), otherwise 11 - remainder, or 0 when that exceeds 9.
QString Modulo11(const QString& digitos, int pesoMaximo = 9, bool resto = false);
// Modulo11 with weights 2 to 9 in digit mode.
QString Modulo11Base9(const QString& digitos);
// Modulo11 whose remainder 0 gives 1 and remainder 1 gives 0.
QString Modulo11Variante(const QString& digitos, int pesoMaximo = 9, bool resto = false);
// Weighted sum with the weights "019731973197319731973", modulo 10 (not complemented).
QString Modulo10Pesos1973(const QString& digitos);

// The four-digit due factor: days from 1997-10-07, restarting at 1000 after 9999 (so
// 2025-02-22 gives 1000 again); "0000" for an unset date. Dates up to 1997-10-07 have no
// factor and fail with EqzCobranca.
QString FatorVencimento(TDateTime data);

}  // namespace banking
