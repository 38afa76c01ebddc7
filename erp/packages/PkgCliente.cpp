// ORVEX_FIN.PKG_CLIENTE: a client's credit figures, as the credit windows
// read them, and the name under which a company shows its customers. The stand-in's rules:
// - LIMITE_CREDITO(client): the client's LIMITE_CREDITO; null when the client
//   has none or does not exist.
// - VALOR_DEBITO(client): the balance (VALOR_SALDO) of the client's open
//   receivables (ORVEX_FIN.TITULO_RECEBER with DATA_BAIXA empty); 0 without any.
// - PEDIDOS_PENDENTES(client, order, category): the value of the client's open
//   orders (ORVEX_VEN.PEDIDO without an invoice in ORVEX_MAT.NOTA_SAIDA, nor cancelled,
//   SITUACAO "C"), each item counted as QUANTIDADE times VALOR_UNITARIO, leaving
//   out the order given (0: none); 0 without any. The category is accepted and
//   not used.
// A null client gives null.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>
#include <vector>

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
    return firstValue(
        call,
        "SELECT NVL(SUM(IT.QUANTIDADE * IT.VALOR_UNITARIO), 0)"
        " FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        " WHERE P.CODIGO_CLIENTE = :CLIENTE AND NVL(P.SITUACAO, ' ') <> 'C'"
        " AND NOT EXISTS (SELECT 1 FROM ORVEX_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"
        " AND P.SEQUENCIAL_PEDIDO <> :PEDIDO",
        {{"CLIENTE", *cliente}, {"PEDIDO", pedido}});
}

// RETORNA_NOME_CLIENTE(customer, company): the name under which the company
// shows its customers: the legal name when the company's sales parameter
// TIPO_NOME_CLIENTE is "R", else the trade name. Null for an unknown customer.
db::Value retornaNomeCliente(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "RETORNA_NOME_CLIENTE");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    std::vector<db::BoundParam> params{{"CLIENTE", *cliente}, {"EMPRESA", numberArg(call, 1).value_or(0.0)}};
    auto rs = call.session.execute(
        "SELECT DECODE((SELECT P.TIPO_NOME_CLIENTE FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA),"
        " 'R', C.RAZAO_SOCIAL, C.NOME_FANTAZIA) FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE",
        params);
    if (rs.rows.empty()) return db::Value{};
    return rs.rows[0][0];
}

// RETORNA_LOCAL_ENTREGA(customer, place): the delivery address as one line
// ("street, district, city - UF"): the place's (ORVEX_FIN.LOCAL_ENTREGA) when
// given and the customer's, else the customer's own. Null for an unknown customer.
db::Value retornaLocalEntrega(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "RETORNA_LOCAL_ENTREGA");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    std::vector<db::BoundParam> params{{"CLIENTE", *cliente}, {"LOCAL", numberArg(call, 1).value_or(0.0)}};
    auto rs = call.session.execute(
        "SELECT NVL((SELECT L.ENDERECO || ', ' || L.BAIRRO || ', ' || L.CIDADE || ' - ' || L.UF"
        " FROM ORVEX_FIN.LOCAL_ENTREGA L WHERE L.SEQUENCIAL_LOCAL_ENTREGA = :LOCAL AND L.CODIGO_CLIENTE = :CLIENTE),"
        " C.ENDERECO || ', ' || C.BAIRRO || ', ' || C.CIDADE || ' - ' || C.UF)"
        " FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE",
        params);
    if (rs.rows.empty()) return db::Value{};
    return rs.rows[0][0];
}

}  // namespace

void registerPkgCliente() {
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA", retornaLocalEntrega);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.LIMITE_CREDITO", limiteCredito);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO", valorDebito);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES", pedidosPendentes);
    oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", retornaNomeCliente);
}

}  // namespace erp::packages
