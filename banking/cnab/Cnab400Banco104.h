#pragma once
// Bank 104's CNAB 400 remittance and return layout.
#include <QStringList>

namespace banking {
class TqzBancoBase;
class TqzCobranca;
}  // namespace banking

namespace banking::cnab {

bool GerarRemessaCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno);

}  // namespace banking::cnab
