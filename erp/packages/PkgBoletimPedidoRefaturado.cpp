// What is left to invoice again of an occurrence report, and the gross
// weight of a product. The stand-in's rules:
// - ORVEX_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO(report,
//   product, re-invoicing order, destination customer; out quantity, out
//   weight, out gross weight): the report's items of the product
//   (ORVEX_VEN.BOLETIM_OCORRENCIA_DEV_ITEM) for that destination customer or
//   for none, QUANTIDADE, PESO and PESO_BRUTO_PRODUTO(product, PESO, 0,
//   QUANTIDADE) summed, less what the other orders re-invoicing the report
//   (its ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO rows by ID_BOLETIM_OCORRENCIA_DEV,
//   any order but the one given) already carry of the product: their items'
//   quantity (unit items "U": QUANTIDADE, else QUANTIDADE_EXPEDIDO), weight
//   (weight items: QUANTIDADE, else QUANTIDADE_PESO) and
//   QUANTIDADE_PESO_BRUTO; nulls as 0, never below 0.
// - ORVEX_VEN.PESO_BRUTO_PRODUTO(product, weight, flag, quantity): the weight
//   plus, per unit, the product's PESO_BRUTO less its PESO_LIQUIDO (nothing
//   when the product lacks either); the flag is accepted and not used. Null
//   weight counts 0; an unknown product gives the weight.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <algorithm>
#include <vector>

namespace erp::packages {
namespace {

double numero(const db::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

}  // namespace

void registerPkgBoletimPedidoRefaturado() {
    oracle::registerRoutine("ORVEX_VEN.PESO_BRUTO_PRODUTO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 4, "PESO_BRUTO_PRODUTO");
        const double peso = numberArg(call, 1).value_or(0);
        const double quantidade = numberArg(call, 3).value_or(0);
        std::vector<db::BoundParam> params{{"PRODUTO", numberArg(call, 0).value_or(0)}};
        auto rs = call.session.execute(
            "SELECT NVL(PESO_BRUTO - PESO_LIQUIDO, 0) FROM ORVEX_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :PRODUTO",
            params);
        const double tara = rs.rows.empty() ? 0 : numero(rs.rows[0][0]);
        return db::Value(peso + quantidade * tara);
    });
    oracle::registerRoutine(
        "ORVEX_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO", [](oracle::RoutineCall& call) {
            expectArgCount(call, 7, "QUANTIDADEREFATURAMENTO");
            std::vector<db::BoundParam> params{{"BOLETIM", numberArg(call, 0).value_or(0)},
                                               {"PRODUTO", numberArg(call, 1).value_or(0)},
                                               {"PEDIDO", numberArg(call, 2).value_or(0)},
                                               {"CLIENTE", numberArg(call, 3).value_or(0)}};
            auto rs = call.session.execute(
                "SELECT NVL(SUM(BI.QUANTIDADE), 0), NVL(SUM(BI.PESO), 0),"
                " NVL(SUM(ORVEX_VEN.PESO_BRUTO_PRODUTO(BI.SEQUENCIAL_PRODUTO, BI.PESO, 0, BI.QUANTIDADE)), 0),"
                " (SELECT NVL(SUM(DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO)), 0)"
                " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO R"
                " ON R.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO WHERE R.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM"
                " AND R.SEQUENCIAL_PEDIDO <> :PEDIDO AND IT.SEQUENCIAL_PRODUTO = :PRODUTO),"
                " (SELECT NVL(SUM(DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', IT.QUANTIDADE, IT.QUANTIDADE_PESO)), 0)"
                " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO R"
                " ON R.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO WHERE R.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM"
                " AND R.SEQUENCIAL_PEDIDO <> :PEDIDO AND IT.SEQUENCIAL_PRODUTO = :PRODUTO),"
                " (SELECT NVL(SUM(IT.QUANTIDADE_PESO_BRUTO), 0)"
                " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO R"
                " ON R.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO WHERE R.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM"
                " AND R.SEQUENCIAL_PEDIDO <> :PEDIDO AND IT.SEQUENCIAL_PRODUTO = :PRODUTO)"
                " FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI"
                " WHERE BI.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM AND BI.SEQUENCIAL_PRODUTO = :PRODUTO"
                " AND (BI.CLIENTE_DESTINO_REFATURAMENTO = :CLIENTE OR BI.CLIENTE_DESTINO_REFATURAMENTO IS NULL)",
                params);
            const auto& r = rs.rows.at(0);
            for (std::size_t i = 0; i < 3; ++i)
                call.args[4 + i] = db::Value(std::max(0.0, numero(r[i]) - numero(r[i + 3])));
            return db::Value{};
        });
}

}  // namespace erp::packages
