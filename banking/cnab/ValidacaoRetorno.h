#pragma once
// Checks and texts shared by the return readers.
#include <QString>

namespace banking {
class TqzBancoBase;
}

namespace banking::cnab {

inline const QString kRetornoVazio = QStringLiteral("O retorno está vazio. Não há dados para processar");
// Positions 1-19 of a CNAB 400 return header.
inline const QString kCabecalhoRetorno400 = QStringLiteral("02RETORNO01COBRANCA");

// Refuses a return whose header names another bank than the reader's.
void ConferirBancoRetorno(const TqzBancoBase& ABanco, const QString& ACodigoLido);

}  // namespace banking::cnab
