// ORVEX_MAT.PKG_SALDO_ESTOQUE. PPL_SALDO_DISPONIVEL(company, warehouse,
// material, date) is a table function: the stock available for production
// of every product of the material (every material when it is null), one
// row per product with SEQUENCIAL_PRODUTO, QTDE_DISPONIVEL_PRODUCAO (boxes)
// and PESO_DISPONIVEL_PRODUCAO (kilos). The stand-in reads them from
// ORVEX_MAT.SALDO_DISPONIVEL: the company's row of the product for that day,
// else its row kept for no particular day.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {

void registerPkgSaldoEstoque() {
    oracle::TableRoutine saldo;
    saldo.argCount = 4;
    saldo.columns = {"SEQUENCIAL_PRODUTO", "QTDE_DISPONIVEL_PRODUCAO", "PESO_DISPONIVEL_PRODUCAO"};
    saldo.rows = [](oracle::RoutineCall& call) {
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
    };
    oracle::registerTableRoutine("ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL", saldo);
}

}  // namespace erp::packages
