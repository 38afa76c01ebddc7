// ORVEX_VEN.PKG_PEDIDO: attaching orders to loads and detaching them, and the
// order values the load lists show. The stand-in's rules:
// - ATRIBUI_ROMANEIO(order, load): the order belongs to the load; an order
//   taken from another load keeps that load as its previous load
//   (SEQUENCIAL_ROMANEIO_ANTERIOR). Its loading position is cleared.
// - ATRIBUI_ROMANEIO_SETOR(company, sector, city, load): every order of the
//   company without a load, in situation 'A' or 'F', whose preference date
//   is empty or not after today, of a customer of that delivery sector
//   (ID_SETOR_ENTREGA) living in that city (ORVEX_FIN.CIDADE.ID_CIDADE),
//   belongs to the load.
// - ATRIBUI_ROMANEIO_REENTREGA(order, load, report, user, date): the invoiced
//   order goes onto the load again as a re-delivery (REENTREGA 1): the load it
//   was delivered on becomes its previous load, it is stamped with user and
//   date, and a delivery control in 'P' records the report, the previous load
//   and the new one.
// - DESFAZ_ATRIBUI_ROMANEIO(order): the order leaves its load and its position.
// - DESFAZ_ROMANEIO_REENTREGA(order, load, report): the pending delivery
//   control of that report, order and load is deleted and the order goes back
//   to the load it was delivered on, no longer a re-delivery.
// An unknown order or load raises -20001 naming it.
// - VALOR_PEDIDO_FATURAR(order): sum of the items' QUANTIDADE_FATURAR x
//   (VALOR_UNITARIO less the item's DESCONTO percentage), each line rounded
//   to cents (0 without items).
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

std::string texto(const std::optional<std::int64_t>& n) { return n ? std::to_string(*n) : std::string(); }

std::int64_t pedidoExistente(oracle::RoutineCall& call, std::size_t index) {
    const auto pedido = integerArg(call, index);
    std::vector<db::BoundParam> params{{"PEDIDO", pedido ? db::Value(*pedido) : db::Value{}}};
    if (!pedido ||
        call.session.execute("SELECT 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO", params).rows.empty())
        throw oracle::applicationError(-20001, "Pedido " + texto(pedido) + " não encontrado.");
    return *pedido;
}

std::int64_t romaneioExistente(oracle::RoutineCall& call, std::size_t index) {
    const auto romaneio = integerArg(call, index);
    std::vector<db::BoundParam> params{{"ROMANEIO", romaneio ? db::Value(*romaneio) : db::Value{}}};
    if (!romaneio ||
        call.session.execute("SELECT 1 FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO", params)
            .rows.empty())
        throw oracle::applicationError(-20001, "Romaneio " + texto(romaneio) + " não encontrado.");
    return *romaneio;
}

db::Value atribuiRomaneio(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "ATRIBUI_ROMANEIO");
    const auto pedido = pedidoExistente(call, 0);
    const auto romaneio = romaneioExistente(call, 1);
    std::vector<db::BoundParam> params{{"PEDIDO", pedido}, {"ROMANEIO", romaneio}};
    call.session.execute(
        "UPDATE ORVEX_VEN.PEDIDO"
        "   SET SEQUENCIAL_ROMANEIO_ANTERIOR = CASE WHEN NVL(SEQUENCIAL_ROMANEIO, 0) NOT IN (0, :ROMANEIO)"
        "                                           THEN SEQUENCIAL_ROMANEIO ELSE SEQUENCIAL_ROMANEIO_ANTERIOR END,"
        "       SEQUENCIAL_ROMANEIO = :ROMANEIO,"
        "       ORDEM_CARREGAMENTO = NULL"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    return {};
}

db::Value atribuiRomaneioSetor(oracle::RoutineCall& call) {
    expectArgCount(call, 4, "ATRIBUI_ROMANEIO_SETOR");
    const auto empresa = integerArg(call, 0);
    const auto setor = integerArg(call, 1);
    const auto cidade = integerArg(call, 2);
    const auto romaneio = romaneioExistente(call, 3);
    auto valor = [](const std::optional<std::int64_t>& n) { return n ? db::Value(*n) : db::Value{}; };
    std::vector<db::BoundParam> params{
        {"EMPRESA", valor(empresa)}, {"SETOR", valor(setor)}, {"CIDADE", valor(cidade)}, {"ROMANEIO", romaneio}};
    call.session.execute(
        "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :ROMANEIO"
        " WHERE CODIGO_EMPRESA = :EMPRESA"
        "   AND NVL(SEQUENCIAL_ROMANEIO, 0) = 0"
        "   AND SITUACAO IN ('A', 'F')"
        "   AND (PREFERENCIA_FATURAMENTO IS NULL OR TRUNC(PREFERENCIA_FATURAMENTO) <= TRUNC(SYSDATE))"
        "   AND CODIGO_CLIENTE IN (SELECT C.CODIGO_CLIENTE FROM ORVEX_FIN.CLIENTE C, ORVEX_FIN.CIDADE CI"
        "                           WHERE C.ID_SETOR_ENTREGA = :SETOR AND CI.CODIGO = C.CODIGO_CIDADE"
        "                             AND CI.ID_CIDADE = :CIDADE)",
        params);
    return {};
}

db::Value atribuiRomaneioReentrega(oracle::RoutineCall& call) {
    expectArgCount(call, 5, "ATRIBUI_ROMANEIO_REENTREGA");
    const auto pedido = pedidoExistente(call, 0);
    const auto romaneio = romaneioExistente(call, 1);
    const auto boletim = integerArg(call, 2);
    std::vector<db::BoundParam> params{{"PEDIDO", pedido},
                                       {"ROMANEIO", romaneio},
                                       {"BOLETIM", boletim ? db::Value(*boletim) : db::Value{}},
                                       {"USUARIO", textArg(call, 3)},
                                       {"DATA", call.args.at(4)}};
    call.session.execute(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_ANTERIOR, SEQUENCIAL_ROMANEIO_REENTREGA,"
        " SITUACAO, USUARIO_INCLUSAO, DATA_INCLUSAO)"
        " SELECT ORVEX_VEN.SQ_CONTROLE_PEDIDO_ENTREGAS.NEXTVAL, :BOLETIM, P.SEQUENCIAL_PEDIDO,"
        " P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_ROMANEIO, :ROMANEIO, 'P', :USUARIO, :DATA"
        "   FROM ORVEX_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    call.session.execute(
        "UPDATE ORVEX_VEN.PEDIDO"
        "   SET SEQUENCIAL_ROMANEIO_ANTERIOR = SEQUENCIAL_ROMANEIO,"
        "       SEQUENCIAL_ROMANEIO = :ROMANEIO,"
        "       REENTREGA = 1,"
        "       ORDEM_CARREGAMENTO = NULL,"
        "       USUARIO_INCLUSAO_ROMANEIO = :USUARIO,"
        "       DATA_INCLUSAO_ROMANEIO = :DATA"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    return {};
}

db::Value desfazAtribuiRomaneio(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "DESFAZ_ATRIBUI_ROMANEIO");
    std::vector<db::BoundParam> params{{"PEDIDO", pedidoExistente(call, 0)}};
    call.session.execute(
        "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
        params);
    return {};
}

db::Value desfazRomaneioReentrega(oracle::RoutineCall& call) {
    expectArgCount(call, 3, "DESFAZ_ROMANEIO_REENTREGA");
    const auto pedido = pedidoExistente(call, 0);
    const auto romaneio = integerArg(call, 1);
    const auto boletim = integerArg(call, 2);
    std::vector<db::BoundParam> params{{"PEDIDO", pedido},
                                       {"ROMANEIO", romaneio ? db::Value(*romaneio) : db::Value{}},
                                       {"BOLETIM", boletim ? db::Value(*boletim) : db::Value{}}};
    const auto controle = call.session.execute(
        "SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_ROMANEIO_REENTREGA = :ROMANEIO"
        "   AND NVL(ID_BOLETIM_OCORRENCIA_DEV, 0) = NVL(:BOLETIM, 0) AND SITUACAO = 'P'",
        params);
    if (controle.rows.empty()) return {};
    params.push_back({"ANTERIOR", controle.rows[0][0]});
    call.session.execute(
        "DELETE FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_ROMANEIO_REENTREGA = :ROMANEIO"
        "   AND NVL(ID_BOLETIM_OCORRENCIA_DEV, 0) = NVL(:BOLETIM, 0) AND SITUACAO = 'P'",
        params);
    call.session.execute(
        "UPDATE ORVEX_VEN.PEDIDO"
        "   SET SEQUENCIAL_ROMANEIO = :ANTERIOR, SEQUENCIAL_ROMANEIO_ANTERIOR = NULL,"
        "       REENTREGA = 0, ORDEM_CARREGAMENTO = NULL"
        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_ROMANEIO = :ROMANEIO",
        params);
    return {};
}

oracle::Routine valorPedido(const char* routine, const char* expressao) {
    const std::string sql = std::string("SELECT NVL(SUM(") + expressao +
                            "), 0) FROM ORVEX_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO";
    return [routine, sql](oracle::RoutineCall& call) -> db::Value {
        expectArgCount(call, 1, routine);
        const auto pedido = integerArg(call, 0);
        if (!pedido) return {};
        std::vector<db::BoundParam> params{{"PEDIDO", *pedido}};
        return call.session.execute(sql, params).rows.at(0).at(0);
    };
}

}  // namespace

void registerPkgPedidoRomaneio() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO", atribuiRomaneio);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_SETOR", atribuiRomaneioSetor);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_REENTREGA", atribuiRomaneioReentrega);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.DESFAZ_ATRIBUI_ROMANEIO", desfazAtribuiRomaneio);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.DESFAZ_ROMANEIO_REENTREGA", desfazRomaneioReentrega);
    oracle::registerRoutine(
        "ORVEX_VEN.VALOR_PEDIDO_FATURAR",
        valorPedido("VALOR_PEDIDO_FATURAR",
                    "ROUND(NVL(I.QUANTIDADE_FATURAR, 0) * (NVL(I.VALOR_UNITARIO, 0) - NVL(I.VALOR_UNITARIO, 0) * "
                    "NVL(I.DESCONTO, 0) / 100), 2)"));
}

}  // namespace erp::packages
