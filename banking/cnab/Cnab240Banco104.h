#pragma once
// Bank 104's CNAB 240 remittance and return layout: one batch of collection
// records per file.
#include <QStringList>

namespace banking {
class TqzBancoBase;
class TqzCobranca;
}  // namespace banking

namespace banking::cnab {

bool GerarRemessaCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

}  // namespace banking::cnab
