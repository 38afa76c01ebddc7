#pragma once
// Checks and texts shared by the return readers.
#include <QString>

#include <QStringList>

namespace banking {
class TqzBancoBase;
class TqzCobranca;
}  // namespace banking

namespace banking::cnab {

// Positions 1-19 of a CNAB 400 return header.
inline const QString kCabecalhoRetorno400 = QStringLiteral("02RETORNO01COBRANCA");

// Empties the collection's slips and refuses a return without lines.
void IniciarRetorno(TqzCobranca& ACobranca, const QStringList& Retorno);
// Refuses a return whose header names another bank than the reader's.
void ConferirBancoRetorno(const TqzBancoBase& ABanco, const QString& ACodigoLido);

}  // namespace banking::cnab
