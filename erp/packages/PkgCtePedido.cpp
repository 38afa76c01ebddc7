// ORVEX_FIS.PKG_CTE_PEDIDO: the balance of a freight-document order.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {
namespace {

// SALDO_PEDIDO_CTE(order): what the freight-document order may still bill.
// The stand-in keeps it as two columns of the order: its total less what was
// used (each missing value counted as 0); 0 for a missing or unknown order.
db::Value saldoPedidoCte(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "SALDO_PEDIDO_CTE");
    const auto pedido = numberArg(call, 0);
    if (!pedido) return 0.0;
    std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
    auto rs = call.session.execute(
        "SELECT NVL(VALOR_TOTAL, 0) - NVL(VALOR_UTILIZADO, 0) FROM ORVEX_FIS.CTE_PEDIDO WHERE ID_CTE_PEDIDO = :PEDIDO",
        params);
    if (rs.rows.empty()) return 0.0;
    return rs.rows[0].at(0);
}

}  // namespace

void registerPkgCtePedido() { oracle::registerRoutine("ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE", saldoPedidoCte); }

}  // namespace erp::packages
