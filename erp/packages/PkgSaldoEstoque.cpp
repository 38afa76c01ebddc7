// ORVEX_MAT.PKG_SALDO_ESTOQUE: the commercial stock of a product's material
// in a warehouse, as two table functions. The stand-in keeps one balance row
// per warehouse, material and product (ORVEX_MAT.SALDO_ESTOQUE_PRODUTO) and
// ignores the dates; its rules:
// - PPL_SALDO_DISPONIVEL(company, warehouse, material, date, shipping date):
//   per product of the material, QTDE_DISPONIVEL_PRODUCAO and
//   PESO_DISPONIVEL_PRODUCAO = stock plus the day's production less what is
//   reserved (each null as 0).
// - PPL_SALDO_COMERCIAL_DISPONIVEL(warehouse, material, date, shipping date):
//   per product, QUANTIDADE_DISPONIVEL and PESO_DISPONIVEL = stock less what
//   is reserved.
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

}  // namespace

void registerPkgSaldoEstoque() {
    oracle::registerTableRoutine(
        "ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
        saldo(5, 1, 2, {"SEQUENCIAL_PRODUTO", "QTDE_DISPONIVEL_PRODUCAO", "PESO_DISPONIVEL_PRODUCAO"},
              "NVL(QUANTIDADE, 0) + NVL(QUANTIDADE_PRODUCAO, 0) - NVL(QUANTIDADE_RESERVADA, 0),"
              " NVL(PESO, 0) + NVL(PESO_PRODUCAO, 0) - NVL(PESO_RESERVADO, 0)"));
    oracle::registerTableRoutine("ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                                 saldo(4, 0, 1, {"SEQUENCIAL_PRODUTO", "QUANTIDADE_DISPONIVEL", "PESO_DISPONIVEL"},
                                       "NVL(QUANTIDADE, 0) - NVL(QUANTIDADE_RESERVADA, 0),"
                                       " NVL(PESO, 0) - NVL(PESO_RESERVADO, 0)"));
}

}  // namespace erp::packages
