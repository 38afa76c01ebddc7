// ORVEX_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(delivery date, payment condition,
// company): the due dates an order delivered on that date would get, as the
// order form shows them. The stand-in's rule: one date per instalment of the
// condition (ORVEX_VEN.PARCELA_CONDICAO, by NUMERO_PARCELA), the delivery day
// plus the instalment's DIAS (null as 0), moved to the company's next
// business day by ORVEX_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO, written
// "DD/MM/YYYY" and joined by " - ". Null when the date or the condition is
// null or the condition has no instalment.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <string>
#include <vector>

namespace erp::packages {
namespace {

db::Value vencimentoTitulos(oracle::RoutineCall& call) {
    expectArgCount(call, 3, "VENCIMENTO_TITULOS");
    const db::Value& entrega = call.args[0];
    const auto condicao = numberArg(call, 1);
    if (db::isNull(entrega) || !condicao) return db::Value{};
    std::vector<db::BoundParam> params{{"ENTREGA", db::DateTime{db::toDateTime(entrega, "VENCIMENTO_TITULOS").days}},
                                       {"CONDICAO", *condicao},
                                       {"EMPRESA", numberArg(call, 2).value_or(0.0)}};
    const auto rs = call.session.execute(
        "SELECT TO_CHAR(ORVEX_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:EMPRESA, TRUNC(:ENTREGA) + NVL(P.DIAS, 0)),"
        " 'DD/MM/YYYY') FROM ORVEX_VEN.PARCELA_CONDICAO P WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO"
        " ORDER BY P.NUMERO_PARCELA",
        params);
    std::string datas;
    for (const auto& linha : rs.rows) {
        if (!datas.empty()) datas += " - ";
        datas += db::toText(linha.at(0));
    }
    if (datas.empty()) return db::Value{};
    return datas;
}

}  // namespace

void registerPkgPedidoVencimentos() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS", vencimentoTitulos);
}

}  // namespace erp::packages
