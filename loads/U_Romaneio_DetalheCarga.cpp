// The load form's cargo tab: its buttons, the marking of orders, the
// assembly dialog and the consultation of one order, and the moves in the
// loading order.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <vector>

using namespace romaneio_detalhe;

namespace {

// Shown from cargaNaoCancelada, so the handlers that call that guard all refuse a cancelled load
// with the same words.
constexpr const char* kCancelado = "Não é possível fazer alterações de carga em Romaneios cancelados!";

// Colour value 6956042: the selected row's dark blue.
const QColor kSelecao(0x0A, 0x24, 0x6A);

// Null reads as zero here, so a null column and a stored 0 can't be told apart by the caller.
double numeroDe(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

}  // namespace

// Only creates and places the controls. ligaCarga attaches the handlers through the member
// pointers filled here, so it has to run later.
void TF_Romaneio_Detalhe::criaBotoesCarga() {
    pnlBotoesCarga = new forms::Panel(this, TabSheet2, "pnlBotoesCarga");
    pnlBotoesCarga->setAlign(forms::Align::top);
    pnlBotoesCarga->setBounds(0, 56, 880, 32);
    struct Botao {
        forms::SpeedButton** botao;
        const char* nome;
        const char* titulo;
        const char* dica;
        int largura;
    };
    // Each row carries the address of a form member, which lets the loop create the button and
    // store it in the right pointer. The order of the rows is the order on screen, left to right.
    const Botao botoes[] = {
        {&B_MontagemCarga, "B_MontagemCarga", "Montagem", "Montagem", 90},
        {&B_DetalhesCarga, "B_DetalhesCarga", "Detalhes", "Detalhes do Pedido", 90},
        {&B_RemoverPedido, "B_RemoverPedido", "Remover", "Remover Pedido do Romaneio", 90},
        {&B_AdiantarOrdemCarregamento, "B_AdiantarOrdemCarregamento", "▲ Adiantar",
         "Adianta Ordem de Carregamento do Pedido", 90},
        {&B_RetardarOrdemCarregamento, "B_RetardarOrdemCarregamento", "▼ Retardar",
         "Retarda Ordem de Carregamento do Pedido", 90},
    };
    int x = 4;
    for (const Botao& b : botoes) {
        *b.botao = new forms::SpeedButton(this, pnlBotoesCarga, b.nome, b.titulo);
        (*b.botao)->setBounds(x, 4, b.largura, 24);
        (*b.botao)->setHint(b.dica);
        // With the left edge starting at 4 and widths of 90, the buttons land at 4, 98, 192, 286
        // and 380. Changing one width shifts the buttons after it.
        x += b.largura + 4;
    }

    pnlSelecaoCarga = new forms::Panel(this, TabSheet2, "pnlSelecaoCarga");
    pnlSelecaoCarga->setAlign(forms::Align::bottom);
    pnlSelecaoCarga->setBounds(0, 0, 880, 32);
    b_SelecionarTodos = new forms::Button(this, pnlSelecaoCarga, "b_SelecionarTodos", "Marcar Todos");
    b_SelecionarTodos->setBounds(4, 4, 110, 24);
    b_DesmarcarTodos = new forms::Button(this, pnlSelecaoCarga, "b_DesmarcarTodos", "Desmarcar Todos");
    b_DesmarcarTodos->setBounds(118, 4, 110, 24);
    b_InverterSelecao = new forms::Button(this, pnlSelecaoCarga, "b_InverterSelecao", "Inverter Seleção");
    b_InverterSelecao->setBounds(232, 4, 110, 24);
    // The small red square is the legend for the red text that the cell style in ligaCarga gives
    // to orders that left for re-delivery.
    shpReentrega = new forms::Panel(this, pnlSelecaoCarga, "shpReentrega");
    shpReentrega->setBounds(600, 10, 12, 12);
    shpReentrega->setColor(clRed);
    lblReentrega = new forms::Label(this, pnlSelecaoCarga, "lblReentrega", "Romaneio removido para Reentrega");
    lblReentrega->setBounds(618, 8, 250, 16);
}

// Needs the buttons from criaBotoesCarga and a grid that already has its columns: the MARCAR
// column found here is kept in the pointer that HabilitaMontagemCarga and botoesCarga later use to
// show or hide it.
void TF_Romaneio_Detalhe::ligaCarga() {
    TF_Romaneio_Detalhe& f = *this;
    f.grdCargaDBTableViewMarcarPedido = f.grdCarga->columnByFieldName("MARCAR");
    // Each order leaves from the plant ("Local") or from the warehouse ("Armazem").
    f.grdCargaEXPEDIR->setLookup(&f.DS_DescricaoLocal, "CODIGO", "DESCRICAO");
    // Selection is decided first and returns, so a selected re-delivery row shows white on dark
    // blue and gets its red back only when the selection moves on.
    f.grdCarga->onCellStyle = [](const grid::CellContext& c, grid::CellStyle& s) {
        if (c.selected) {
            s.textColor = Qt::white;
            s.background = kSelecao;
            return;
        }
        const db::Value reentrega = c.value("REENTREGA_PEDIDO");
        // The order query gives REENTREGA_PEDIDO 0 for orders the load carries and 1 for those
        // that left it, so 0 paints black and 1 red; a null counts as 0.
        const bool vermelho = !db::isNull(reentrega) && db::toFloat(reentrega, "REENTREGA_PEDIDO") >= 1;
        s.textColor = vermelho ? QColor(255, 0, 0) : QColor(0, 0, 0);
    };
    f.PopupCarga = new forms::PopupMenu(&f, "PopupCarga");
    f.Detalhes1 = new forms::MenuItem(&f, f.PopupCarga, "Detalhes1", "&Detalhes", "Enter");
    f.grdCarga->setPopupMenu(f.PopupCarga);

    // The handlers hold a reference to the form, so they must not run after it is gone. The
    // buttons are created with the form as their owner.
    f.B_MontagemCarga->onClick = [&f](forms::Component* s) { f.B_MontagemCargaClick(s); };
    f.B_RemoverPedido->onClick = [&f](forms::Component* s) { f.B_RemoverPedidoClick(s); };
    f.B_DetalhesCarga->onClick = [&f](forms::Component* s) { f.B_DetalhesCargaClick(s); };
    f.B_AdiantarOrdemCarregamento->onClick = [&f](forms::Component* s) { f.B_AdiantarOrdemCarregamentoClick(s); };
    f.B_RetardarOrdemCarregamento->onClick = [&f](forms::Component* s) { f.B_RetardarOrdemCarregamentoClick(s); };
    f.b_SelecionarTodos->onClick = [&f](forms::Component* s) { f.b_SelecionarTodosClick(s); };
    f.b_DesmarcarTodos->onClick = [&f](forms::Component* s) { f.b_DesmarcarTodosClick(s); };
    f.b_InverterSelecao->onClick = [&f](forms::Component* s) { f.b_InverterSelecaoClick(s); };
    f.Detalhes1->onClick = [&f](forms::Component* s) { f.Detalhes1Click(s); };
}

// Guard for the handlers that touch the cargo: it shows the error itself, so a caller just returns
// on false. Only the situation "C" blocks; every other value passes.
bool TF_Romaneio_Detalhe::cargaNaoCancelada() {
    if (romaneio().fieldByName("SITUACAO").asString() != "C") return true;
    mensagem(kCancelado, forms::MsgKind::error);
    return false;
}

void TF_Romaneio_Detalhe::B_MontagemCargaClick(forms::Component*) {
    if (!cargaNaoCancelada()) return;
    // Runs before the dialog is filled from this form, and also before the check for a missing
    // dialog, so it takes place even when nothing opens.
    GravaEReedita();
    TF_Romaneio* l = lista();
    TF_Romaneio_Detalhe_Pedido_Romaneio* dialogo = F_Romaneio_Detalhe_Pedido_Romaneio;
    if (!dialogo) return;
    if (l) dialogo->carga = CargaMontagem::doRomaneioDetalhe(*l, *this);
    const db::Field* nota = l ? l->Q_Romaneio.findField("SEQUENCIAL_NOTA_SAIDA") : nullptr;
    // Adding orders is allowed when there is no outgoing invoice: no list form, no such column, a
    // null or a 0 all give true, while a number such as 1523 gives false.
    dialogo->permitiAdicionarPedido = !nota || numeroDe(*nota) == 0;
    dialogo->showModal();
    // The dialog's result is not looked at, so the orders are read again however it was closed.
    AtualizaPedidosCarga();
    if (l) l->LiberadoOld = 0;
    // The assembly may have changed which orders the load holds, so the tracking tab's visibility
    // is worked out anew.
    tabSafeTrace->setTabVisible(RomaneioPossuiSafeTrace());
}

// The check for an empty list comes first because the fields read further down belong to the
// focused order. A null issue date is passed on as a default DateTime and a null sales region as
// 0.
void TF_Romaneio_Detalhe::B_DetalhesCargaClick(forms::Component*) {
    if (!Q_Pedido.active() || Q_Pedido.isEmpty()) {
        mensagem("Não existem pedidos para serem visualizados!", forms::MsgKind::information);
        return;
    }
    if (!cargaNaoCancelada()) return;
    const db::Field& emissao = Q_Pedido.fieldByName("DATA_EMISSAO");
    ConsultaPedidoRomaneio(this, db::toFloat(empresa(), "CODIGO_EMPRESA"),
                           Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").asFloat(),
                           emissao.isNull() ? db::DateTime{} : emissao.asDateTime(),
                           numeroDe(Q_Pedido.fieldByName("SQ_REGIAO_VENDA_PEDIDO")));
}

// Opens the assembly rather than the order's details, and does so through the button, so the menu
// item obeys the enabled state that HabilitaMontagemCarga and botoesCarga set.
void TF_Romaneio_Detalhe::Detalhes1Click(forms::Component*) {
    if (B_MontagemCarga->enabled()) B_MontagemCarga->click();
}

// True when no order of the load has a row in the router's return table; a single such order is
// enough to make it false and stop moveOrdemCarregamento.
bool TF_Romaneio_Detalhe::RomaneioNaoRoteirizado() {
    auto q = consulta("Q_Roteirizado",
                      "SELECT 1 FROM ORVEX_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
                      "AND EXISTS (SELECT 1 FROM ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RR "
                      "WHERE RR.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)");
    // The number comes from the focused order, not from the header. The list also holds orders of
    // transshipment loads, and for those it is the transshipment load that gets checked.
    q->paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numeroDe(Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO")));
    q->open();
    return q->isEmpty();
}

// Common path of the two move buttons. A procedure name can't be a bind parameter, so it is joined
// into the block's text; callers must pass a fixed literal, as both do, and never typed input.
void TF_Romaneio_Detalhe::moveOrdemCarregamento(const char* procedimento) {
    if (!Q_Pedido.active() || Q_Pedido.isEmpty()) {
        mensagem("Não existem pedidos à serem alterados!", forms::MsgKind::information);
        return;
    }
    if (!cargaNaoCancelada()) return;
    // Must stay below the check for an empty list, because it reads the load number from the
    // focused order.
    if (!RomaneioNaoRoteirizado()) {
        mensagem("Operação não permitida para Romaneios Roteirizados Automaticamente!", forms::MsgKind::error);
        return;
    }
    // The block commits by itself, so a move is permanent at once and does not wait for the load
    // to be saved. If the procedure raises an error, the COMMIT after it is not reached.
    auto bloco = consulta("Q_OrdemCarregamento", std::string("BEGIN\nORVEX_VEN.PKG_PEDIDO.") + procedimento +
                                                     "(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;");
    bloco->paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numeroDe(Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO")));
    bloco->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroDe(Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO")));
    bloco->execSQL();
    AtualizaPosicionaPedido();
    AtualizaPedidosCarga();
}

void TF_Romaneio_Detalhe::B_AdiantarOrdemCarregamentoClick(forms::Component*) {
    moveOrdemCarregamento("ADIANTA_ORDEM_CARREGAMENTO");
}

void TF_Romaneio_Detalhe::B_RetardarOrdemCarregamentoClick(forms::Component*) {
    moveOrdemCarregamento("RETARDA_ORDEM_CARREGAMENTO");
}

// Reads the orders again and returns to the one that had the focus, which reopening the query
// would otherwise lose.
void TF_Romaneio_Detalhe::AtualizaPosicionaPedido() {
    // The key is taken before the refresh, while the old row can still be read. With a closed or
    // empty list it stays null and the search is skipped.
    const db::Value focado =
        Q_Pedido.active() && !Q_Pedido.isEmpty() ? Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").value() : db::Value{};
    AtualizaPedidosCarga();
    if (!db::isNull(focado)) Q_Pedido.locate("SEQUENCIAL_PEDIDO", {focado});
}

namespace {

// Walks every order row setting MARCAR by `marca(old)`, then returns to the
// focused row when it still exists.
template <typename F>
void marcaPedidos(db::Query& q, F marca) {
    // Leaving here also keeps the guard below from being set up, so nothing is searched in an
    // empty list.
    if (!q.active() || q.isEmpty()) return;
    // The row is found again by order and load together, since the list mixes the orders of
    // several loads.
    const db::Value focado = q.fieldByName("SEQUENCIAL_PEDIDO").value();
    const db::Value romaneioFocado = q.fieldByName("SEQUENCIAL_ROMANEIO").value();
    q.disableControls();
    // Runs on every way out, so an edit or post that throws does not leave the grid cut off from
    // its data. It uses the two saved keys by reference and therefore has to be declared after
    // them.
    core::ScopeGuard volta([&] {
        q.enableControls();
        q.locate("SEQUENCIAL_PEDIDO;SEQUENCIAL_ROMANEIO", {focado, romaneioFocado});
    });
    // The marks live only in the dataset: MARCAR is a constant 0 in the order query and is missing
    // from its update statement, so reopening the query clears them.
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        db::Field& f = q.fieldByName("MARCAR");
        // Only 1 counts as marked; a null or another number reaches marca as false, so inverting
        // turns it into 1.
        f.setAsInteger(marca(!f.isNull() && f.asInteger() == 1));
        q.post();
    }
}

}  // namespace

// The old mark is ignored, so the outcome is the same whatever was marked before.
void TF_Romaneio_Detalhe::MarcaTodosPedidos(int marca) {
    marcaPedidos(Q_Pedido, [marca](bool) { return marca; });
}

void TF_Romaneio_Detalhe::InverteSelecaoPedidos() {
    marcaPedidos(Q_Pedido, [](bool marcado) { return marcado ? 0 : 1; });
}

void TF_Romaneio_Detalhe::b_SelecionarTodosClick(forms::Component*) { MarcaTodosPedidos(1); }
void TF_Romaneio_Detalhe::b_DesmarcarTodosClick(forms::Component*) { MarcaTodosPedidos(0); }
void TF_Romaneio_Detalhe::b_InverterSelecaoClick(forms::Component*) { InverteSelecaoPedidos(); }

// Works at two levels. With no order left to invoice, faturado true and alteraTransbordo true,
// monta is false but transbordo true: assembly and the transshipment buttons stay on, while
// removing, details and the order moves go off and the marking column hides.
void TF_Romaneio_Detalhe::HabilitaMontagemCarga(bool possuiPedidoSemFaturar, bool faturado, bool alteraTransbordo) {
    const bool monta = possuiPedidoSemFaturar || !faturado;
    const bool transbordo = monta || alteraTransbordo;
    // The transshipment form may not exist, in which case its entry is null; that is why this loop
    // tests each pointer and the next one doesn't.
    for (forms::Control* c : std::vector<forms::Control*>{
             B_MontagemCarga, b_incluitransbordo, b_excluitransbordo,
             F_Romaneio_Detalhe_Transbordo ? F_Romaneio_Detalhe_Transbordo->b_montagem : nullptr, Panel1, TabSheet1,
             DBCheckBox3})
        if (c) c->setEnabled(transbordo);
    for (forms::Control* c : std::vector<forms::Control*>{B_RemoverPedido, B_DetalhesCarga, B_AdiantarOrdemCarregamento,
                                                          B_RetardarOrdemCarregamento})
        c->setEnabled(monta);
    grdCargaDBTableViewMarcarPedido->setVisible(monta);
}

namespace {

// Switches the five cargo buttons and the marking column as one, without the finer split that
// HabilitaMontagemCarga makes between assembly and the rest.
void botoesCarga(TF_Romaneio_Detalhe& f, bool ligados) {
    for (forms::Control* c : std::vector<forms::Control*>{f.B_MontagemCarga, f.B_RemoverPedido, f.B_DetalhesCarga,
                                                          f.B_AdiantarOrdemCarregamento, f.B_RetardarOrdemCarregamento})
        c->setEnabled(ligados);
    f.grdCargaDBTableViewMarcarPedido->setVisible(ligados);
}

}  // namespace

// Sets the cargo buttons back to enabled whatever their state was. Panel1, TabSheet1 and
// DBCheckBox3 are not touched here; HabilitaMontagemCarga sets those.
void TF_Romaneio_Detalhe::LiberaBotoesCarga() {
    botoesCarga(*this, true);
    // What an invoiced load left disabled in the reused form.
    b_incluitransbordo->setEnabled(true);
    b_excluitransbordo->setEnabled(true);
    if (F_Romaneio_Detalhe_Transbordo) F_Romaneio_Detalhe_Transbordo->b_montagem->setEnabled(true);
}

// The transshipment buttons keep the state they had; only the cargo buttons and the marking column
// are switched off.
void TF_Romaneio_Detalhe::BloqueiaCargaCancelada() { botoesCarga(*this, false); }
