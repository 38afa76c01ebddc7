#pragma once
// Text routines shared by every bank and file layout.
#include <QString>

namespace banking {

// Fits a text to a fixed-width field: upper case, trimmed, accents folded, characters
// outside the permitted set blanked, then cut or filled to `largura` (left-aligned: the
// first characters then the fill; right-aligned: the fill then the last characters). A fill
// that is not a digit or letter becomes a blank.
QString FormatarCampo(const QString& texto, int largura, bool alinharEsquerda, QChar preenchimento);
// The text fitted to `largura` digits: right-aligned with leading zeros.
QString Zeros(const QString& texto, int largura);
// Applies an edit mask such as "!000\.000\.000\-00;0; " to a text without literals.
QString FormatarMascara(const QString& texto, const QString& mascara);
// The text from its first minus sign or digit 1-9 on ("000123" gives "123").
QString RemoverZerosEsquerda(const QString& texto);
// The text without leading and trailing blanks and control characters.
QString Aparar(const QString& texto);
// Every character is one of the digits 0-9 (an empty text is too).
bool SoDigitos(const QString& texto);

}  // namespace banking
