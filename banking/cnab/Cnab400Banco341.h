#pragma once
// The CNAB 400 layout of bank 341, shared by bank 653: the bank object passed in
// gives the code and name that the files carry and check.
#include <QStringList>

namespace banking {
class TqzBancoBase;
class TqzCobranca;
}  // namespace banking

namespace banking::cnab {

bool GerarRemessa341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

}  // namespace banking::cnab
