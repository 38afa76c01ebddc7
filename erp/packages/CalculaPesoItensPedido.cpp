// ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(order): the order's weight in kg. The
// stand-in's rule, per item: the weighed quantity of an expedited item when
// above 0; for a unit item its quantity times the product's average stock
// weight (else its net weight, else 0); any other item its quantity. Null for
// an order without items or an unknown order.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {

void registerCalculaPesoItensPedido() {
    oracle::registerRoutine("ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 1, "CALCULA_PESO_ITENS_PEDIDO");
        const auto pedido = numberArg(call, 0);
        if (!pedido) return db::Value{};
        std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
        auto rs = call.session.execute(
            "SELECT SUM(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 AND NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO"
            " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * NVL(NULLIF(P.PESO_MEDIO_ESTOQUE, 0),"
            " NVL(P.PESO_LIQUIDO, 0)) ELSE I.QUANTIDADE END)"
            " FROM ORVEX_VEN.ITEM_PEDIDO I LEFT JOIN ORVEX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
            " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO",
            params);
        if (rs.rows.empty() || rs.rows[0].empty()) return db::Value{};
        return rs.rows[0][0];
    });
}

}  // namespace erp::packages
