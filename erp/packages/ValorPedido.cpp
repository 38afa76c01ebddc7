// ORVEX_VEN.VALOR_PEDIDO: the value of an order, the sum of its items'
// quantity times unit price, rounded to cents; 0 for an order without items,
// null for a missing code.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <cmath>
#include <vector>

namespace erp::packages {
namespace {

db::Value valorPedido(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "VALOR_PEDIDO");
    auto pedido = integerArg(call, 0);
    if (!pedido) return {};
    std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
    auto rs = call.session.execute(
        "SELECT NVL(SUM(NVL(QUANTIDADE, 0) * NVL(VALOR_UNITARIO, 0)), 0) FROM ORVEX_VEN.ITEM_PEDIDO "
        "WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    const double total = rs.rows.empty() ? 0.0 : db::toFloat(rs.rows[0][0], "VALOR_PEDIDO");
    return std::round(total * 100.0) / 100.0;
}

}  // namespace

void registerValorPedido() { oracle::registerRoutine("ORVEX_VEN.VALOR_PEDIDO", valorPedido); }

}  // namespace erp::packages
