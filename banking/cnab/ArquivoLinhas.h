#pragma once
// Remittance and return files as lists of lines. Files are kept in the
// Windows-1252 code page with CR LF line ends; on reading, a byte-order mark
// selects a Unicode encoding and CR LF, CR or LF end a line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace banking::cnab {

QString DecodificarTexto(const QByteArray& ABytes);
QStringList DividirLinhas(const QString& ATexto);
// Fails, naming the character and the line, when a line holds a character
// the code page cannot carry.
QByteArray CodificarLinhas(const QStringList& ALinhas);

QStringList CarregarLinhas(const QString& ACaminho);
// Writes to a temporary file in the target's folder and renames it into
// place, so a failure never leaves a half-written file under the final name.
void SalvarLinhas(const QString& ACaminho, const QStringList& ALinhas);

}  // namespace banking::cnab
