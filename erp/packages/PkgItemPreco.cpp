// ORVEX_VEN.PKG_ITEM_PRECO: price-table factors of order items.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

namespace erp::packages {
namespace {

// CALCULA_FATOR(price table, product, quantity): the quantity the price
// table's negotiated mix counts for the product. The stand-in counts every
// product one to one, so the factor is the quantity itself (0 when null).
db::Value calculaFator(oracle::RoutineCall& call) {
    expectArgCount(call, 3, "CALCULA_FATOR");
    return numberArg(call, 2).value_or(0.0);
}

}  // namespace

void registerPkgItemPreco() { oracle::registerRoutine("ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR", calculaFator); }

}  // namespace erp::packages
