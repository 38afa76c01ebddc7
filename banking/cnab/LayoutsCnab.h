#pragma once
// The remittance writers and return readers of each layout. Each takes the bank
// object it serves (its code and name go into and are checked against the files).
#include <QStringList>

namespace banking {
class TqzBancoBase;
class TqzCobranca;
}  // namespace banking

namespace banking::cnab {

// CNAB 400 of bank 341, shared by bank 653.
bool GerarRemessa341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

// Bank 104's CNAB 400.
bool GerarRemessaCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

// Bank 104's CNAB 240: one batch of collection records per file.
bool GerarRemessaCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

}  // namespace banking::cnab
