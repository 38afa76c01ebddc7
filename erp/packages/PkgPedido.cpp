// ORVEX_VEN.PKG_PEDIDO: what the card-payment links ask of an order, and an
// order's place in its load. The stand-in's rules:
// - BUSCA_VALOR_PRE_AUTORIZACAO(order): the amount to pre-authorise, the
//   order's value (its items' QUANTIDADE times VALOR_UNITARIO) plus the
//   percentage PREC_ACRESC_PRE_AUTORIZADO of its collection kind
//   (ORVEX_FIN.ESPECIE_COBRANCA; none: 0), rounded to cents; null when the
//   order does not exist or has no items.
// - ATUALIZA_PERC_PRE_AUTORIZACAO(order): the real routine refreshes the
//   payment kind's percentage kept for the order; the stand-in keeps none (the
//   percentage is read from the payment kind each time) and only checks its
//   argument.
// - INSERIR_NOTIFICACAO_LINK_PGTO(order): the real routine queues the
//   message that sends the payment link to the customer; the stand-in counts
//   the calls of the session (package state "PKG_PEDIDO.NOTIFICACOES_LINK",
//   read by GET_NOTIFICACOES_LINK_PGTO, a routine of the stand-in only).
// - COMISSAO(order, product, price table): the commission percentage proposed
//   for an item, the COMISSAO of the order's agent's row in
//   ORVEX_VEN.LINHA_REPRESENTANTE for the product's line; null when the agent
//   has no such row or no percentage there. The table is accepted for the
//   real package's signature.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

const std::string kNotificacoes = "PKG_PEDIDO.NOTIFICACOES_LINK";

db::Value buscaValorPreAutorizacao(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "BUSCA_VALOR_PRE_AUTORIZACAO");
    auto pedido = numberArg(call, 0);
    if (!pedido) return db::Value{};
    std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
    auto rs = call.session.execute(
        "SELECT ROUND((SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO) FROM ORVEX_VEN.ITEM_PEDIDO I"
        " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) * (1 + NVL(E.PREC_ACRESC_PRE_AUTORIZADO, 0) / 100), 2)"
        " FROM ORVEX_VEN.PEDIDO P "
        "LEFT JOIN ORVEX_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
        "WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    if (rs.rows.empty() || rs.rows[0].empty()) return db::Value{};
    return rs.rows[0][0];
}

std::string numero(std::int64_t n) { return std::to_string(n); }

// ADIANTA_ORDEM_CARREGAMENTO(load, order) and RETARDA_ORDEM_CARREGAMENTO(load,
// order). The stand-in's rule: the load's orders are taken in loading order
// (ORDEM_CARREGAMENTO ascending, 0 after every set position, ties by order
// number); the order changes place with its neighbour before it (advance) or
// after it (delay), and every order of the load is then written with its
// place, 1 to n. The first order does not advance and the last one is not
// delayed: nothing is written then. An unknown load, or an order that is not
// in the load, raises -20001 naming it.
oracle::Routine moveOrdem(int passo, const char* routine) {
    return [passo, routine](oracle::RoutineCall& call) {
        expectArgCount(call, 2, routine);
        const auto romaneio = integerArg(call, 0);
        const auto pedido = integerArg(call, 1);
        std::vector<db::BoundParam> params{{"ROMANEIO", romaneio ? db::Value(*romaneio) : db::Value{}}};
        auto existe =
            call.session.execute("SELECT 1 FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO", params);
        if (!romaneio || existe.rows.empty())
            throw oracle::applicationError(-20001,
                                           "Romaneio " + (romaneio ? numero(*romaneio) : "") + " não encontrado.");
        auto rs = call.session.execute(
            "SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"
            " ORDER BY CASE WHEN NVL(ORDEM_CARREGAMENTO, 0) = 0 THEN 1 ELSE 0 END, ORDEM_CARREGAMENTO,"
            " SEQUENCIAL_PEDIDO",
            params);
        std::vector<std::int64_t> ordem;
        for (const auto& row : rs.rows) ordem.push_back(db::toInteger(row.at(0), "SEQUENCIAL_PEDIDO"));
        const auto achado = pedido ? std::find(ordem.begin(), ordem.end(), *pedido) : ordem.end();
        if (achado == ordem.end())
            throw oracle::applicationError(-20001, "Pedido " + (pedido ? numero(*pedido) : "") +
                                                       " não pertence ao Romaneio " + numero(*romaneio) + ".");
        const auto posicao = achado - ordem.begin();
        const auto vizinho = posicao + passo;
        if (vizinho < 0 || vizinho >= static_cast<std::ptrdiff_t>(ordem.size())) return db::Value{};
        std::swap(ordem[static_cast<std::size_t>(posicao)], ordem[static_cast<std::size_t>(vizinho)]);
        for (std::size_t i = 0; i < ordem.size(); ++i) {
            std::vector<db::BoundParam> grava{{"ORDEM", static_cast<std::int64_t>(i + 1)}, {"PEDIDO", ordem[i]}};
            call.session.execute(
                "UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM WHERE SEQUENCIAL_PEDIDO = :PEDIDO", grava);
        }
        return db::Value{};
    };
}

}  // namespace

void registerPkgPedido() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.COMISSAO", [](oracle::RoutineCall& call) -> db::Value {
        expectArgCount(call, 3, "COMISSAO");
        std::vector<db::BoundParam> params{{"PEDIDO", numberArg(call, 0).value_or(0)},
                                           {"PRODUTO", numberArg(call, 1).value_or(0)}};
        auto rs = call.session.execute(
            "SELECT LR.COMISSAO FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = :PRODUTO"
            " JOIN ORVEX_VEN.LINHA_REPRESENTANTE LR ON LR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
            " AND LR.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
            params);
        return rs.rows.empty() ? db::Value{} : rs.rows[0][0];
    });
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                            moveOrdem(-1, "ADIANTA_ORDEM_CARREGAMENTO"));
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                            moveOrdem(+1, "RETARDA_ORDEM_CARREGAMENTO"));
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO", buscaValorPreAutorizacao);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 1, "ATUALIZA_PERC_PRE_AUTORIZACAO");
        numberArg(call, 0);
        return db::Value{};
    });
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 1, "INSERIR_NOTIFICACAO_LINK_PGTO");
        numberArg(call, 0);
        db::Value count = stateValue(call, kNotificacoes);
        call.state[kNotificacoes] = std::int64_t(db::isNull(count) ? 1 : std::get<std::int64_t>(count) + 1);
        return db::Value{};
    });
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.GET_NOTIFICACOES_LINK_PGTO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 0, "GET_NOTIFICACOES_LINK_PGTO");
        db::Value count = stateValue(call, kNotificacoes);
        return db::isNull(count) ? db::Value(std::int64_t(0)) : count;
    });
}

}  // namespace erp::packages
