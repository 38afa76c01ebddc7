// Taking orders off a load from the load form's cargo tab: the right, the
// question, the re-login and the reason; then each marked order (or, on a
// load routed automatically, all of them) leaves the load with a history row.
// Each statement stands on its own: a walk stopped halfway keeps the orders
// already removed and their history.
#include "dbutil/U_Global_Library.h"
#include "loads/U_InformarMotivoRemocaoPedido.h"
#include "loads/U_Login_Romaneio.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"

#include <QVariant>

#include <memory>

using namespace romaneio_detalhe;

namespace {

// Both removal paths show this text just before they throw db::Abort: RemovePedidoRomaneio for one
// order, RemoveTodosPedidosRomaneio for the whole load.
const char* const kItensExpedidos =
    "Não é possível concluir a operação, pois existem Pedidos com Itens Expedidos para esse Romaneio!";

// Expedition batches of the items of a load's orders that are not re-deliveries.
const char* const kLotes =
    "SELECT COUNT(*) EXPEDIDOS FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L, ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PEDIDO P"
    " WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO AND P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
    " AND NVL(P.REENTREGA, 0) = 0 AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// Taking an order off a load empties its load column; the order row itself stays. Re-deliveries do
// not use this statement when removed one by one.
const char* const kDesligaPedido =
    " UPDATE ORVEX_VEN.PEDIDO \n    SET SEQUENCIAL_ROMANEIO = NULL \n  WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ";

// Builds a new query for each call and binds the values by name, so no value is spliced into the
// SQL. The list may be empty, as in the whole-load update.
void executa(const std::string& sql, const std::vector<std::pair<const char*, db::Value>>& params) {
    auto q = consulta("Q_Remocao", sql);
    for (const auto& [nome, valor] : params) q->paramByName(nome).setValue(valor);
    q->execSQL();
}

// Expects a query that is already open and selects EXPEDIDOS; a null count reads as 0.
double expedidos(db::Query& q) {
    const db::Field& f = q.fieldByName("EXPEDIDOS");
    return f.isNull() ? 0.0 : f.asFloat();
}

}  // namespace

// Must run before the first removal: the methods below just bind parameters and open or execute
// these queries, relying on the texts set here.
void TF_Romaneio_Detalhe::preparaRemocao() {
    for (db::Query* q : {&Q_ConsultaItemSelecionado, &Q_ConsultaItensExpedidos, &Q_RemocaoPedidos,
                         &Q_PedidoCancelamento, &Q_LogPedidoCancelado})
        q->setDatabaseName("Data_Base");
    // kLotes ends inside its WHERE clause, so another AND can be appended. This variant therefore
    // needs both parameters, the load and the order.
    Q_ConsultaItemSelecionado.sql().setText(std::string(kLotes) + " AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_ConsultaItensExpedidos.sql().setText(kLotes);
    // The load number is selected next to the order because the history is written from these rows
    // after the update has emptied that column.
    Q_RemocaoPedidos.sql().setText(
        "SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO P "
        "WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    // The removal code uses this result just to see whether the load still has orders. The LEFT
    // JOINs matter for that: an order with no region, client or representative row still comes
    // back. LPAD shows client 123 as 000123.
    Q_PedidoCancelamento.sql().setText(
        "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.ORDEM_CARREGAMENTO, RV.NOME NOME_REGIAO,\n"
        "       LPAD(P.CODIGO_CLIENTE, 6, '0') CODIGO_CLIENTE, CL.NOME_FANTAZIA,\n"
        "       LPAD(P.CODIGO_REPRESENTANTE, 6, '0') CODIGO_REPRESENTANTE, REP.NOME_FANTASIA NOME_REPRESENTANTE\n"
        "  FROM ORVEX_VEN.PEDIDO P\n"
        "  LEFT JOIN ORVEX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA\n"
        "  LEFT JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "  LEFT JOIN ORVEX_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        " ORDER BY P.ORDEM_CARREGAMENTO");
    // USER and SYSDATE are evaluated by the database, so the history carries the session's
    // database user and the server's clock. registraRemocao binds the other four values.
    Q_LogPedidoCancelado.sql().setText(
        "INSERT INTO ORVEX_VEN.HISTORICO_REMOCAO_PEDIDOS (ID_HISTORICO_REMOCAO_PEDIDOS, SEQUENCIAL_PEDIDO, ROMANEIO, "
        "ID_MOTIVO_REMOCAO_ROM, USUARIO, DATA) VALUES (:ID, :SEQUENCIAL_PEDIDO, :ROMANEIO, :ID_MOTIVO, USER, SYSDATE)");
}

// The right is the mere existence of a row for this company and the connected database user; no
// flag in the row is read.
bool TF_Romaneio_Detalhe::PermiteRemoverPedido() {
    auto q = consulta("Q_PermissaoRemover",
                      "SELECT 1 FROM ORVEX_VEN.PERMISSAO_REMOVER_PEDIDO_ROM PR "
                      "WHERE PR.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PR.USUARIO = USER");
    q->paramByName("CODIGO_EMPRESA").setValue(empresa());
    q->open();
    return !q->isEmpty();
}

bool TF_Romaneio_Detalhe::RomaneioRoteirizado() { return !RomaneioNaoRoteirizado(); }

// Each gate returns at the first failure, and this method changes no order itself before it
// reaches removePedidos.
void TF_Romaneio_Detalhe::B_RemoverPedidoClick(forms::Component*) {
    // 1 to 4: rows, a live load, the right and the question.
    if (!Q_Pedido.active() || Q_Pedido.isEmpty()) {
        mensagem("Não existem pedidos para serem removidos!", forms::MsgKind::information);
        return;
    }
    if (romaneio().fieldByName("SITUACAO").asString() == "C") {
        mensagem("Não é possível fazer alterações de em Romaneios cancelados!", forms::MsgKind::error);
        return;
    }
    if (!PermiteRemoverPedido()) {
        mensagem(
            "Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as Permissões nos "
            "Parâmetros Comerciais!",
            forms::MsgKind::error);
        return;
    }
    if (forms::messageDlg("Deseja remover o(s) Pedido do Romaneio selecionado?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;

    // 5. The user proves who he is.
    std::unique_ptr<TF_Login_Romaneio, void (*)(forms::Component*)> login(forms::Form::create<TF_Login_Romaneio>(this),
                                                                          &forms::Component::destroy);
    // The unique_ptr ends the form through Component::destroy on every way out of this method.
    F_Login_Romaneio = login.get();
    login->showModal();
    // The form's Connected flag decides here, not the value returned by showModal.
    if (!login->Connected) return;

    // 6. The reason; from here on the grid is refreshed whatever happens.
    std::unique_ptr<TF_InformarMotivoRemocaoPedido, void (*)(forms::Component*)> motivo(
        forms::Form::create<TF_InformarMotivoRemocaoPedido>(this), &forms::Component::destroy);
    F_InformarMotivoRemocaoPedido = motivo.get();
    // Destroys the reason form before the orders are reloaded. After the reset the unique_ptr is
    // empty, so leaving the scope does not destroy the form a second time.
    const auto encerra = [this, &motivo] {
        motivo.reset();
        AtualizaPedidosCarga();
    };
    // The db::Abort of a refused order passes through here too. Orders removed earlier in the same
    // walk have already left the load, so the grid has to be reloaded before the exception goes
    // on.
    try {
        removePedidos(*motivo);
    } catch (...) {
        encerra();
        throw;
    }
    encerra();
}

void TF_Romaneio_Detalhe::removePedidos(TF_InformarMotivoRemocaoPedido& motivo) {
    // Set before MotivoRemocao runs, so the form can already ask whether this load was routed.
    motivo.RomaneioRoteirizado = [this] { return RomaneioRoteirizado(); };
    const double idMotivo = motivo.MotivoRemocao();
    // The reason counts just with mrOk; any other result leaves the load as it was.
    if (motivo.modalResult() != forms::mrOk) return;

    // 7. The whole load, or each marked order.
    if (motivo.FRoteirizado) {
        // RemoveTodosPedidosRomaneio reads this count without opening the query, so it has to be
        // opened here first, for the same load.
        Q_ConsultaItensExpedidos.close();
        Q_ConsultaItensExpedidos.paramByName("SEQUENCIAL_ROMANEIO")
            .setValue(Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").value());
        Q_ConsultaItensExpedidos.open();
        RemoveTodosPedidosRomaneio(idMotivo);
        return;
    }
    int removidos = 0;
    // RemovePedidoRomaneio works on the current row of Q_Pedido, so this walk chooses the order.
    // With three marked orders and batches on the second, the first stays removed, the Abort ends
    // the loop and the third is not touched.
    for (Q_Pedido.first(); !Q_Pedido.eof(); Q_Pedido.next()) {
        const db::Field& marcar = Q_Pedido.fieldByName("MARCAR");
        if (marcar.isNull() || marcar.asInteger() != 1) continue;
        RemovePedidoRomaneio(idMotivo);
        ++removidos;
    }
    if (removidos == 0) mensagem("Não existe nenhum Pedido Selecionado, verifique!", forms::MsgKind::warning);
}

// Takes its values as arguments instead of reading a dataset, which lets both removal paths share
// it. Each call draws a new ID from the sequence.
void TF_Romaneio_Detalhe::registraRemocao(const db::Value& pedido, const db::Value& romaneio, double motivo) {
    Q_LogPedidoCancelado.paramByName("ID").setAsFloat(
        RetornaProximoValorSequencia("ORVEX_VEN.SQ_HISTORICO_REMOCAO_PED"));
    Q_LogPedidoCancelado.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_LogPedidoCancelado.paramByName("ROMANEIO").setValue(romaneio);
    Q_LogPedidoCancelado.paramByName("ID_MOTIVO").setAsFloat(motivo);
    Q_LogPedidoCancelado.execSQL();
}

// Call it after the order has been detached, since it queries the load again and deletes the
// load's items just when no order is left. With three orders removed in turn, it finds two, then
// one, and deletes after the third.
void TF_Romaneio_Detalhe::limpaItensRomaneioVazio(const db::Value& romaneio) {
    Q_PedidoCancelamento.close();
    Q_PedidoCancelamento.paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
    Q_PedidoCancelamento.open();
    if (!Q_PedidoCancelamento.isEmpty()) return;
    executa(" DELETE FROM ORVEX_VEN.ITEM_ROMANEIO \n  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ",
            {{"SEQUENCIAL_ROMANEIO", romaneio}});
}

void TF_Romaneio_Detalhe::RemovePedidoRomaneio(double motivo) {
    // Order and load are kept aside first: the history and the cleanup need the load number after
    // the detach has emptied it in the table.
    const db::Value pedido = Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").value();
    const db::Value carga = Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").value();
    Q_ConsultaItemSelecionado.close();
    Q_ConsultaItemSelecionado.paramByName("SEQUENCIAL_ROMANEIO").setValue(carga);
    Q_ConsultaItemSelecionado.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    Q_ConsultaItemSelecionado.open();
    // An order flagged REENTREGA in the table gives 0 here, because kLotes leaves re-deliveries
    // out, and so it passes this check.
    if (expedidos(Q_ConsultaItemSelecionado) > 0) {
        mensagem(kItensExpedidos, forms::MsgKind::error);
        throw db::Abort();
    }
    const db::Field& reentrega = Q_Pedido.fieldByName("REENTREGA");
    // Null means the same as 0, matching the NVL in kLotes.
    const bool reentregue = !reentrega.isNull() && reentrega.asFloat() != 0;
    // A re-delivery is undone by the package, which also needs the occurrence report of the row.
    // The block carries its own COMMIT, so its work is permanent before the history row is
    // written.
    if (reentregue)
        executa(
            "BEGIN\nORVEX_VEN.PKG_PEDIDO.DESFAZ_ROMANEIO_REENTREGA(:P_SEQUENCIAL_PEDIDO\n,:P_SEQUENCIAL_ROMANEIO\n"
            ",:P_ID_BOLETIM_OCORRENCIA_DEV\n);\nCOMMIT;\nEND;",
            {{"P_SEQUENCIAL_PEDIDO", pedido},
             {"P_SEQUENCIAL_ROMANEIO", carga},
             {"P_ID_BOLETIM_OCORRENCIA_DEV", Q_Pedido.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()}});
    else executa(kDesligaPedido, {{"SEQUENCIAL_PEDIDO", pedido}});
    // Written after the detach, so a statement that fails leaves no history of a removal that did
    // not happen.
    registraRemocao(pedido, carga, motivo);
    if (!reentregue) limpaItensRomaneioVazio(carga);
}

// Walks Q_RemocaoPedidos twice, first to list the orders for one update and then to write a
// history row for each.
void TF_Romaneio_Detalhe::RemoveTodosPedidosRomaneio(double motivo) {
    const db::Value carga = Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").value();
    Q_RemocaoPedidos.close();
    Q_RemocaoPedidos.paramByName("SEQUENCIAL_ROMANEIO").setValue(carga);
    Q_RemocaoPedidos.open();
    // The update below takes every number stored under key 55, so the list is emptied first;
    // numbers left from an earlier run would otherwise be detached too.
    LimpaClausulaIn(55);
    for (Q_RemocaoPedidos.first(); !Q_RemocaoPedidos.eof(); Q_RemocaoPedidos.next())
        InsereClausulaIn(55, QVariant(Q_RemocaoPedidos.fieldByName("SEQUENCIAL_PEDIDO").asFloat()));
    // One order with expedition batches stops the whole load, before any order is changed. The
    // walk over marked orders checks one at a time instead.
    if (expedidos(Q_ConsultaItensExpedidos) > 0) {
        mensagem(kItensExpedidos, forms::MsgKind::error);
        throw db::Abort();
    }
    executa(
        " UPDATE ORVEX_VEN.PEDIDO \n    SET SEQUENCIAL_ROMANEIO = NULL \n"
        "  WHERE SEQUENCIAL_PEDIDO IN(SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 55) ",
        {});
    // The query is not reopened after the update: run again, it would find no orders on this load
    // and no history would be written.
    for (Q_RemocaoPedidos.first(); !Q_RemocaoPedidos.eof(); Q_RemocaoPedidos.next())
        registraRemocao(Q_RemocaoPedidos.fieldByName("SEQUENCIAL_PEDIDO").value(),
                        Q_RemocaoPedidos.fieldByName("SEQUENCIAL_ROMANEIO").value(), motivo);
    limpaItensRomaneioVazio(carga);
    AtualizaPedidosCarga();
}
