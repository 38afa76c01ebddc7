// ORVEX_VEN.PKG_PEDIDO: closing an order and its retail-chain distribution.
// The stand-in's rules:
// - VALIDAR_PEDIDO(order): the text of the first fault found, null when the
//   order may be closed. In order: an unknown order ("Pedido N não
//   encontrado."); a cancelled one ("O pedido N está cancelado."); an order
//   without items ("O pedido N não possui itens."); an item whose unit price
//   is not above zero ("O pedido N possui item com valor unitário zerado.");
//   an order whose value (ORVEX_VEN.VALOR_PEDIDO) exceeds its customer's
//   limit per order (ORVEX_FIN.CLIENTE.LIMITE_PEDIDO, when above zero):
//   "O valor do pedido N (V) ultrapassa o limite por pedido do cliente (L).",
//   both values with two decimals.
// - GERA_PEDIDO_DISTRIBUICAO_REDE(order): only for an order marked for
//   distribution (DISTRIBUICAO_REDE 1), already approved (SITUACAO 'A'),
//   generated from no other order and with no store orders yet: for each
//   store column 1..50 holding a store on the order's distribution rows and
//   a quantity above zero for some item, one order of that store
//   (SEQUENCIAL_PEDIDO and the items' keys the next after the greatest in
//   use, so that rows keyed by hand never clash, NUMERO_PEDIDO the head
//   order's number, "-" and the column, SEQUENCIAL_PEDIDO_ORIGEM the head
//   order, closed and approved, the head order's company, agent, category,
//   price table, payment condition and kind, region, dates and number of
//   the customer's order) with one item per item of the head order whose
//   quantity for that store is above zero (the head item's product, unit
//   kind, unit price and weights, the store's quantity); then the head
//   order is cancelled (SITUACAO 'C', DATA_CANCELAMENTO now). Anything else:
//   nothing happens.
// - DESFAZ_PEDIDO_DISTRIB_REDE(order): deletes the orders generated from the
//   order (SEQUENCIAL_PEDIDO_ORIGEM) with their items; refused with -20001
//   "O pedido N gerado pela distribuição já foi faturado." while any of them
//   has an outgoing invoice (ORVEX_MAT.NOTA_SAIDA), nothing deleted.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

using Params = std::vector<db::BoundParam>;

std::string duasCasas(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

db::Value primeiro(const db::ResultSet& rs) {
    return rs.rows.empty() || rs.rows[0].empty() ? db::Value{} : rs.rows[0][0];
}

db::Value validarPedido(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "VALIDAR_PEDIDO");
    const auto pedido = integerArg(call, 0);
    const std::string n = pedido ? std::to_string(*pedido) : std::string();
    if (!pedido) return db::Value(std::string("Pedido não encontrado."));
    Params p{{"PEDIDO", *pedido}};
    auto cab = call.session.execute(
        "SELECT P.SITUACAO, NVL(C.LIMITE_PEDIDO, 0), ORVEX_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO),"
        " (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO),"
        " (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        " AND NVL(I.VALOR_UNITARIO, 0) <= 0)"
        " FROM ORVEX_VEN.PEDIDO P LEFT JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
        " WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
        p);
    if (cab.rows.empty()) return db::Value("Pedido " + n + " não encontrado.");
    const auto& r = cab.rows[0];
    if (!db::isNull(r[0]) && db::toText(r[0]) == "C") return db::Value("O pedido " + n + " está cancelado.");
    if (db::toFloatOrZero(r[3]) == 0) return db::Value("O pedido " + n + " não possui itens.");
    if (db::toFloatOrZero(r[4]) > 0) return db::Value("O pedido " + n + " possui item com valor unitário zerado.");
    const double limite = db::toFloatOrZero(r[1]);
    const double valor = db::toFloatOrZero(r[2]);
    if (limite > 0 && valor > limite)
        return db::Value("O valor do pedido " + n + " (" + duasCasas(valor) +
                         ") ultrapassa o limite por pedido do cliente (" + duasCasas(limite) + ").");
    return db::Value{};
}

db::Value geraPedidoDistribuicaoRede(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "GERA_PEDIDO_DISTRIBUICAO_REDE");
    const auto pedido = integerArg(call, 0);
    if (!pedido) return {};
    Params p{{"PEDIDO", *pedido}};
    auto cab = call.session.execute(
        "SELECT 1 FROM ORVEX_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO AND NVL(P.DISTRIBUICAO_REDE, 0) = 1"
        " AND P.SITUACAO = 'A' AND P.SEQUENCIAL_PEDIDO_ORIGEM IS NULL AND NOT EXISTS (SELECT 1 FROM"
        " ORVEX_VEN.PEDIDO G WHERE G.SEQUENCIAL_PEDIDO_ORIGEM = P.SEQUENCIAL_PEDIDO)",
        p);
    if (cab.rows.empty()) return {};
    const std::string linhas =
        " FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE D JOIN ORVEX_VEN.ITEM_PEDIDO I"
        " ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO";
    bool gerou = false;
    for (int c = 1; c <= 50; ++c) {
        const std::string col = std::to_string(c);
        const db::Value loja = primeiro(call.session.execute("SELECT MIN(D.CODIGO_CLIENTE_" + col + ")" + linhas, p));
        if (db::isNull(loja)) continue;
        auto itens = call.session.execute("SELECT I.SEQUENCIAL_ITEM_PEDIDO, D.QUANTIDADE_" + col + linhas +
                                              " AND NVL(D.QUANTIDADE_" + col + ", 0) > 0 ORDER BY 1",
                                          p);
        if (itens.rows.empty()) continue;
        const db::Value novo =
            primeiro(call.session.execute("SELECT NVL(MAX(SEQUENCIAL_PEDIDO), 0) + 1 FROM ORVEX_VEN.PEDIDO", p));
        Params np{{"PEDIDO", *pedido}, {"NOVO", novo}, {"LOJA", loja}, {"COLUNA", std::int64_t(c)}};
        call.session.execute(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO,"
            " SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO,"
            " DATA_ENTREGA, PEDIDO_CLIENTE, SITUACAO, FECHADO, DISTRIBUICAO_REDE, SEQUENCIAL_PEDIDO_ORIGEM)"
            " SELECT :NOVO, SUBSTR(P.NUMERO_PEDIDO || '-' || :COLUNA, 1, 20), P.CODIGO_EMPRESA, :LOJA,"
            " P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO, P.SEQUENCIAL_TABELA_PRECO,"
            " P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.ID_ESPECIE_COBRANCA, P.SEQUENCIAL_REGIAO_VENDA, P.DATA_EMISSAO,"
            " P.DATA_ENTREGA, P.PEDIDO_CLIENTE, 'A', 1, 0, P.SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO P"
            " WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
            np);
        for (const auto& it : itens.rows) {
            Params ip{{"ITEM", it[0]}, {"NOVO", novo}, {"QTDE", it[1]}};
            call.session.execute(
                "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
                " CODIGO_EMPRESA, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA,"
                " PESO_MEDIO_ESTOQUE, MODO_EMBARQUE) SELECT (SELECT NVL(MAX(X.SEQUENCIAL_ITEM_PEDIDO), 0) + 1 FROM"
                " ORVEX_VEN.ITEM_PEDIDO X), :NOVO,"
                " I.SEQUENCIAL_PRODUTO, I.CODIGO_EMPRESA, I.TIPO_UNIDADE_MEDIDA, :QTDE, I.VALOR_UNITARIO,"
                " I.VALOR_UNITARIO_TABELA, I.PESO_MEDIO_ESTOQUE, I.MODO_EMBARQUE FROM ORVEX_VEN.ITEM_PEDIDO I"
                " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM",
                ip);
        }
        gerou = true;
    }
    if (gerou)
        call.session.execute(
            "UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
            p);
    return {};
}

db::Value desfazPedidoDistribRede(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "DESFAZ_PEDIDO_DISTRIB_REDE");
    const auto pedido = integerArg(call, 0);
    if (!pedido) return {};
    Params p{{"PEDIDO", *pedido}};
    const db::Value faturado = primeiro(call.session.execute(
        "SELECT MIN(G.NUMERO_PEDIDO) FROM ORVEX_VEN.PEDIDO G WHERE G.SEQUENCIAL_PEDIDO_ORIGEM = :PEDIDO"
        " AND EXISTS (SELECT 1 FROM ORVEX_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = G.SEQUENCIAL_PEDIDO)",
        p));
    if (!db::isNull(faturado))
        throw oracle::applicationError(
            -20001, "O pedido " + db::toText(faturado) + " gerado pela distribuição já foi faturado.");
    call.session.execute(
        "DELETE FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (SELECT G.SEQUENCIAL_PEDIDO FROM"
        " ORVEX_VEN.PEDIDO G WHERE G.SEQUENCIAL_PEDIDO_ORIGEM = :PEDIDO)",
        p);
    call.session.execute("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :PEDIDO", p);
    return {};
}

}  // namespace

void registerPkgPedidoFechamento() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", validarPedido);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", geraPedidoDistribuicaoRede);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", desfazPedidoDistribRede);
}

}  // namespace erp::packages
