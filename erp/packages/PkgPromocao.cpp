// ORVEX_VEN.PKG_PROMOCAO.VALOR_PROMOCAO(company, price table, date, product,
// representative, payment condition, unit price; out promotion id, out
// commission percentage, out discount value, out start date, out end date):
// the promotion that applies to an item. The stand-in keeps no promotions:
// every output is null, as for an item that no promotion covers.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

namespace erp::packages {

void registerPkgPromocao() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PROMOCAO.VALOR_PROMOCAO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 12, "VALOR_PROMOCAO");
        for (std::size_t i = 7; i < 12; ++i) call.args[i] = db::Value{};
        return db::Value{};
    });
}

}  // namespace erp::packages
