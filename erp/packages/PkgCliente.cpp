// ORVEX_FIN.PKG_CLIENTE: a client's credit figures, as the credit windows
// read them. The stand-in's rules:
// - LIMITE_CREDITO(client): the client's LIMITE_CREDITO; null when the client
//   has none or does not exist.
// - VALOR_DEBITO(client): the balance (VALOR_SALDO) of the client's open
//   receivables (ORVEX_FIN.TITULO_RECEBER with DATA_BAIXA empty); 0 without any.
// - PEDIDOS_PENDENTES(client, order, category): the total (VALOR_TOTAL) of the
//   client's open orders (ORVEX_VEN.PEDIDO neither invoiced, NOTA_SAIDA empty,
//   nor cancelled, SITUACAO_PEDIDO "C"), leaving out the order given (0: none);
//   0 without any. The category is accepted and not used.
// A null client gives null.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>

namespace erp::packages {
namespace {

db::Value firstValue(oracle::RoutineCall& call, const std::string& sql, std::vector<db::BoundParam> params) {
    auto rs = call.session.execute(sql, params);
    if (rs.rows.empty() || rs.rows[0].empty()) return db::Value{};
    return rs.rows[0][0];
}

db::Value limiteCredito(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "LIMITE_CREDITO");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    return firstValue(call, "SELECT LIMITE_CREDITO FROM ORVEX_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE",
                      {{"CLIENTE", *cliente}});
}

db::Value valorDebito(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "VALOR_DEBITO");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    return firstValue(call,
                      "SELECT NVL(SUM(VALOR_SALDO), 0) FROM ORVEX_FIN.TITULO_RECEBER "
                      "WHERE CODIGO_CLIENTE = :CLIENTE AND DATA_BAIXA IS NULL",
                      {{"CLIENTE", *cliente}});
}

db::Value pedidosPendentes(oracle::RoutineCall& call) {
    expectArgCount(call, 3, "PEDIDOS_PENDENTES");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    const double pedido = numberArg(call, 1).value_or(0);
    return firstValue(call,
                      "SELECT NVL(SUM(VALOR_TOTAL), 0) FROM ORVEX_VEN.PEDIDO "
                      "WHERE CODIGO_CLIENTE = :CLIENTE AND NOTA_SAIDA IS NULL AND NVL(SITUACAO_PEDIDO, ' ') <> 'C' "
                      "AND SEQUENCIAL_PEDIDO <> :PEDIDO",
                      {{"CLIENTE", *cliente}, {"PEDIDO", pedido}});
}

}  // namespace

void registerPkgCliente() {
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.LIMITE_CREDITO", limiteCredito);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO", valorDebito);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES", pedidosPendentes);
}

}  // namespace erp::packages
