// ORVEX_VEN.PKG_PEDIDO: what the card-payment links ask of an order. The
// stand-in's rules:
// - BUSCA_VALOR_PRE_AUTORIZACAO(order): the amount to pre-authorise, the
//   order's value (its items' QUANTIDADE times VALOR_UNITARIO) plus the
//   percentage PREC_ACRESC_PRE_AUTORIZADO of its collection species
//   (ORVEX_FIN.ESPECIE_COBRANCA; none: 0), rounded to cents; null when the
//   order does not exist or has no items.
// - ATUALIZA_PERC_PRE_AUTORIZACAO(order): the real routine refreshes the
//   species' percentage kept for the order; the stand-in keeps none (the
//   percentage is read from the species each time) and only checks its
//   argument.
// - INSERIR_NOTIFICACAO_LINK_PGTO(order): the real routine queues the
//   message that sends the payment link to the customer; the stand-in counts
//   the calls of the session (package state "PKG_PEDIDO.NOTIFICACOES_LINK",
//   read by GET_NOTIFICACOES_LINK_PGTO, a routine of the stand-in only).
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>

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

}  // namespace

void registerPkgPedido() {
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
