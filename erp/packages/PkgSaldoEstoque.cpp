// ORVEX_MAT.PKG_SALDO_ESTOQUE: the commercial stock of a product's material
// in a warehouse, as two table functions. The stand-in ignores the shipping
// date; its rules:
// - PPL_SALDO_DISPONIVEL(company, warehouse, material, date[, shipping date]):
//   per product of the material, QTDE_DISPONIVEL_PRODUCAO (boxes) and
//   PESO_DISPONIVEL_PRODUCAO (kilos). For a warehouse, from its balance rows
//   (ORVEX_MAT.SALDO_ESTOQUE_PRODUTO): stock plus the day's production less
//   what is reserved (each null as 0). For warehouse 0 (no particular one),
//   from the company's day rows (ORVEX_MAT.SALDO_DISPONIVEL): the product's
//   row for that day, else its row kept for no particular day; a null
//   material there means every material.
// - PPL_SALDO_COMERCIAL_DISPONIVEL(warehouse, material, date, shipping date):
//   per product, QUANTIDADE_DISPONIVEL and PESO_DISPONIVEL = stock less what
//   is reserved, from the warehouse's balance rows.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {
namespace {

oracle::TableRoutine saldo(std::size_t argCount, std::size_t almoxarifado, std::size_t material,
                           std::vector<std::string> colunas, const char* expressoes) {
    oracle::TableRoutine r;
    r.argCount = argCount;
    r.columns = std::move(colunas);
    r.rows = [almoxarifado, material, expressoes](oracle::RoutineCall& call) {
        std::vector<db::BoundParam> params{{"ALMOXARIFADO", numberArg(call, almoxarifado).value_or(0)},
                                           {"MATERIAL", numberArg(call, material).value_or(0)}};
        return call.session
            .execute(std::string("SELECT SEQUENCIAL_PRODUTO, ") + expressoes +
                         " FROM ORVEX_MAT.SALDO_ESTOQUE_PRODUTO WHERE ID_ALMOXARIFADO = :ALMOXARIFADO"
                         " AND CODIGO_MATERIAL = :MATERIAL ORDER BY SEQUENCIAL_PRODUTO",
                     params)
            .rows;
    };
    return r;
}

// The company's stock of the day, for no particular warehouse.
std::vector<std::vector<db::Value>> saldoDoDia(oracle::RoutineCall& call) {
    std::vector<db::BoundParam> params{
        {"EMPRESA", numberArg(call, 0).value_or(0)}, {"MATERIAL", call.args[2]}, {"DATA", call.args[3]}};
    auto rs = call.session.execute(
        "SELECT S.SEQUENCIAL_PRODUTO, S.QTDE_DISPONIVEL_PRODUCAO, S.PESO_DISPONIVEL_PRODUCAO"
        " FROM ORVEX_MAT.SALDO_DISPONIVEL S JOIN ORVEX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO"
        " WHERE S.CODIGO_EMPRESA = :EMPRESA AND (:MATERIAL IS NULL OR P.CODIGO_MATERIAL = :MATERIAL)"
        " AND (TRUNC(S.DATA) = TRUNC(:DATA) OR (S.DATA IS NULL AND NOT EXISTS (SELECT 1 FROM"
        " ORVEX_MAT.SALDO_DISPONIVEL D WHERE D.CODIGO_EMPRESA = S.CODIGO_EMPRESA"
        " AND D.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO AND TRUNC(D.DATA) = TRUNC(:DATA))))",
        params);
    return rs.rows;
}

}  // namespace

void registerPkgSaldoEstoque() {
    oracle::TableRoutine producao =
        saldo(5, 1, 2, {"SEQUENCIAL_PRODUTO", "QTDE_DISPONIVEL_PRODUCAO", "PESO_DISPONIVEL_PRODUCAO"},
              "NVL(QUANTIDADE, 0) + NVL(QUANTIDADE_PRODUCAO, 0) - NVL(QUANTIDADE_RESERVADA, 0),"
              " NVL(PESO, 0) + NVL(PESO_PRODUCAO, 0) - NVL(PESO_RESERVADO, 0)");
    producao.optionalArgs = 1;
    producao.rows = [porAlmoxarifado = producao.rows](oracle::RoutineCall& call) {
        return numberArg(call, 1).value_or(0) == 0 ? saldoDoDia(call) : porAlmoxarifado(call);
    };
    oracle::registerTableRoutine("ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL", producao);
    oracle::registerTableRoutine("ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                                 saldo(4, 0, 1, {"SEQUENCIAL_PRODUTO", "QUANTIDADE_DISPONIVEL", "PESO_DISPONIVEL"},
                                       "NVL(QUANTIDADE, 0) - NVL(QUANTIDADE_RESERVADA, 0),"
                                       " NVL(PESO, 0) - NVL(PESO_RESERVADO, 0)"));
}

}  // namespace erp::packages
