// ORVEX_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(company,
// product, sales region, sales sector, date, FIFO campaign): the units of the
// product the region and sector may still sell. The stand-in's rule: the
// quota rows of ORVEX_VEN.COTA_ESTOQUE_PRODUTO for the company and product
// whose region and sector are the given ones or empty, summed, less the
// units of the product in the company's open orders (not cancelled, not
// invoiced) of that region (so a product without quota has none to sell). With a FIFO campaign
// the campaign item's QUANTIDADE is the quota instead. The date is accepted
// for the real package's signature.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {

void registerPkgDisponibilidadeProduto() {
    oracle::registerRoutine(
        "ORVEX_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA", [](oracle::RoutineCall& call) -> db::Value {
            expectArgCount(call, 6, "ESTOQUE_DISPONIVEL_COTA");
            const auto produto = numberArg(call, 1);
            if (!produto) return 0.0;
            std::vector<db::BoundParam> params{{"EMPRESA", numberArg(call, 0).value_or(0)},
                                               {"PRODUTO", *produto},
                                               {"REGIAO", numberArg(call, 2).value_or(0)},
                                               {"SETOR", numberArg(call, 3).value_or(0)},
                                               {"CAMPANHA", numberArg(call, 5).value_or(0)}};
            auto rs = call.session.execute(
                "SELECT CASE WHEN :CAMPANHA > 0 THEN (SELECT NVL(SUM(CI.QUANTIDADE), 0)"
                " FROM ORVEX_VEN.CAMPANHA_FIFO_ITEM CI WHERE CI.ID_CAMPANHA_FIFO = :CAMPANHA"
                " AND CI.SEQUENCIAL_PRODUTO = :PRODUTO) ELSE (SELECT NVL(SUM(C.QUANTIDADE), 0)"
                " FROM ORVEX_VEN.COTA_ESTOQUE_PRODUTO C WHERE C.CODIGO_EMPRESA = :EMPRESA"
                " AND C.SEQUENCIAL_PRODUTO = :PRODUTO"
                " AND NVL(C.SEQUENCIAL_REGIAO_VENDA, :REGIAO) = :REGIAO"
                " AND NVL(C.SEQUENCIAL_SETOR_VENDA, :SETOR) = :SETOR) END"
                " - NVL((SELECT SUM(IT.QUANTIDADE) FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PEDIDO P"
                " ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO WHERE IT.SEQUENCIAL_PRODUTO = :PRODUTO"
                " AND IT.TIPO_UNIDADE_MEDIDA = 'U' AND P.CODIGO_EMPRESA = :EMPRESA"
                " AND P.SEQUENCIAL_REGIAO_VENDA = :REGIAO AND NVL(P.SITUACAO, ' ') NOT IN ('C', 'F')"
                " AND NVL(IT.ID_CAMPANHA_FIFO, 0) = :CAMPANHA), 0) FROM DUAL",
                params);
            return rs.rows.at(0).at(0);
        });
}

}  // namespace erp::packages
