// ORVEX_VEN.PKG_ITEM_PEDIDO: state of an order's items.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {
namespace {

// AGUARDANDO_LIBERACAO_PRECO(order, price table, company, customer, payment
// condition, emission date, region, agent, charge kind, commercial section,
// expected quantity): the number of the order's items waiting for a price
// release, that is items with a release log row not yet released
// (LIBERACAO = 0) and none released (LIBERACAO = 1). The commercial
// conditions are accepted for the real package's signature; the stand-in's
// rule depends on the log alone.
db::Value aguardandoLiberacaoPreco(oracle::RoutineCall& call) {
    expectArgCount(call, 11, "AGUARDANDO_LIBERACAO_PRECO");
    auto pedido = numberArg(call, 0);
    if (!pedido) return std::int64_t(0);
    std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
    auto rs = call.session.execute(
        "SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = :PEDIDO"
        " AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO_LOG L"
        " WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO AND L.LIBERACAO = 0)"
        " AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO_LOG L"
        " WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO AND L.LIBERACAO = 1)",
        params);
    return rs.rows.at(0).at(0);
}

// PESO_MEDIO(product, company, date, warehouse): the average weight of one
// unit of the product in the warehouse's stock, its balance's weight over
// its boxes; null when the warehouse holds none of it. The company and date
// are accepted for the real package's signature.
db::Value pesoMedio(oracle::RoutineCall& call) {
    expectArgCount(call, 4, "PESO_MEDIO");
    std::vector<db::BoundParam> params{{"PRODUTO", numberArg(call, 0).value_or(0)},
                                       {"ALMOXARIFADO", numberArg(call, 3).value_or(0)}};
    auto rs = call.session.execute(
        "SELECT SUM(PESO) / SUM(QUANTIDADE) FROM ORVEX_MAT.SALDO_ESTOQUE_PRODUTO"
        " WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND ID_ALMOXARIFADO = :ALMOXARIFADO AND QUANTIDADE > 0",
        params);
    return rs.rows.at(0).at(0);
}

}  // namespace

void registerPkgItemPedido() {
    oracle::registerRoutine("ORVEX_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO", pesoMedio);
    oracle::registerRoutine("ORVEX_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO", aguardandoLiberacaoPreco);
}

}  // namespace erp::packages
