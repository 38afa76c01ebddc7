// ORVEX_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(P_CODIGO_CLIENTE, P_ATUALIZOU in out,
// P_EMPRESA_LOCAL): refreshes a customer's replicated credit history. The
// stand-in's rule: a new ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL row of now,
// for the company given, with the figures of ORVEX_FIN.PKG_CLIENTE
// (LIMITE_CREDITO, VALOR_DEBITO, PEDIDOS_PENDENTES(client, 0, 0), nulls as 0),
// the total debit (debit + pending orders) and the available credit (limit -
// total debit), the customer's BLOQUEIO_LIMITE_CLIENTE as the block switch;
// P_ATUALIZOU becomes 1. An unknown or null customer writes
// nothing and gives P_ATUALIZOU 0.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <vector>

namespace erp::packages {

void registerAtualizaHistCreditoCliente() {
    oracle::registerRoutine("ORVEX_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", [](oracle::RoutineCall& call) {
        expectArgCount(call, 3, "ATUALIZA_HIST_CREDITO_CLIENTE");
        const auto cliente = numberArg(call, 0);
        call.args[1] = db::Value(std::int64_t(0));
        if (!cliente) return db::Value{};
        std::vector<db::BoundParam> params{{"CLIENTE", *cliente}, {"EMPRESA", call.args[2]}};
        auto existe =
            call.session.execute("SELECT COUNT(*) FROM ORVEX_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE", params);
        if (db::toText(existe.rows[0][0]) == "0") return db::Value{};
        call.session.execute(
            "INSERT INTO ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE,"
            " CODIGO_EMPRESA, DATA_ATUALIZACAO, BLOQUEIO_LIMITE, VALOR_CREDITO_TOTAL, VALOR_DEBITO_FINANCEIRO,"
            " VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DEBITO_TOTAL, VALOR_DISPONIVEL)"
            " SELECT ORVEX_VEN.SQ_HISTORICO_LIMITE_CREDITO.NEXTVAL, :CLIENTE, :EMPRESA, SYSDATE, X.BLOQUEIO, X.LIMITE,"
            " X.DEBITO,"
            " X.PENDENTES, X.DEBITO + X.PENDENTES, X.LIMITE - X.DEBITO - X.PENDENTES"
            " FROM (SELECT NVL(ORVEX_FIN.PKG_CLIENTE.LIMITE_CREDITO(:CLIENTE), 0) LIMITE,"
            " NVL(ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO(:CLIENTE), 0) DEBITO,"
            " NVL(ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(:CLIENTE, 0, 0), 0) PENDENTES,"
            " NVL((SELECT C.BLOQUEIO_LIMITE_CLIENTE FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE), 0)"
            " BLOQUEIO FROM DUAL) X",
            params);
        call.args[1] = db::Value(std::int64_t(1));
        return db::Value{};
    });
}

}  // namespace erp::packages
