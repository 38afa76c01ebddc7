// ORVEX_VEN.VALOR_PEDIDO: the value of an order, the sum of its items'
// quantity times unit price, rounded to cents; 0 for an order without items,
// null for a missing code. The quantity is the one the load assembly list
// prices: a unit item of a product weighed in kilos is priced by its weight
// (the weighed weight once dispatched, else units times net weight), a
// dispatched item by what was dispatched.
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
        "SELECT NVL(SUM(NVL(CASE"
        " WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, "
        "PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"
        " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END"
        " WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'"
        " THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO ELSE I.QUANTIDADE END"
        " WHEN I.EXPEDIDO = 1 THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE I.QUANTIDADE "
        "END"
        " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"
        " THEN I.QUANTIDADE * PR.PESO_LIQUIDO ELSE I.QUANTIDADE END * I.VALOR_UNITARIO, 0)), 0)"
        " FROM ORVEX_VEN.ITEM_PEDIDO I LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
        " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    const double total = rs.rows.empty() ? 0.0 : db::toFloat(rs.rows[0][0], "VALOR_PEDIDO");
    return std::round(total * 100.0) / 100.0;
}

}  // namespace

void registerValorPedido() { oracle::registerRoutine("ORVEX_VEN.VALOR_PEDIDO", valorPedido); }

}  // namespace erp::packages
