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
// Refuse, naming the collection's file, a first record that is not the header of a
// collection return: "2" at position 143 (CNAB 240), kCabecalhoRetorno400 (CNAB 400).
void ConferirCabecalhoRetorno240(const TqzCobranca& ACobranca, const QString& APrimeira);
void ConferirCabecalhoRetorno400(const TqzCobranca& ACobranca, const QString& APrimeira);

}  // namespace banking::cnab
