// The order form's save and leave: "&Novo" (save and start another order),
// "&Grava" (save and leave), "&Sair", the close checks, the offer to close
// an order saved outside a load, the automatic closing of an order already
// on a load, and the removal of a re-invoicing order left with items
// without price.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridColumn.h"

namespace {

bool editando(const db::Dataset& d) {
    return d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert;
}

void foca(forms::Control* c) {
    if (c && c->enabled() && c->canFocus()) c->setFocus();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::ligaEventosFechamento() {
    B_Novo->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](forms::Component* s) { B_GravaClick(s); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
    onCloseQuery = [this](forms::Component* s, bool& pode) { FormCloseQuery(s, pode); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    B_FecharPedido->onClick = [this](forms::Component* s) { B_FecharPedidoClick(s); };
    btnHabilitaPedido->onClick = [this](forms::Component* s) { btnHabilitaPedidoClick(s); };
    ckbDistribuicaoRede->onClick = [this](forms::Component* s) { ckbDistribuicaoRedeClick(s); };
    btnDestinos->onClick = [this](forms::Component* s) { btnDestinosClick(s); };
    btnDestinos->setHint("Adicionar Clientes Distribuição");
    cxGridDistribuicaoRede->onExit = [this](forms::Component* s) { cxGridDistribuicaoRedeExit(s); };
    cxGridDistribuicaoRede->setImmediatePost(true);
    cxGridDistribuicaoRede->setEnterMovesToNextCell(true);
    Q_ItemDistribuicaoRede->afterOpen = [this](db::Dataset&) { Q_ItemDistribuicaoRedeAfterOpen(); };
    Q_ItemDistribuicaoRede->beforePost = [this](db::Dataset&) { Q_ItemDistribuicaoRedeBeforePost(); };
    Q_ItemDistribuicaoRede->afterPost = [this](db::Dataset&) { Q_ItemDistribuicaoRedeAfterPost(); };
    // One rule for the 50 store columns, each passing its own number.
    for (int i = 1; i <= 50; ++i)
        if (grid::GridColumn* c = cxGridDistribuicaoRede->columnByFieldName("QUANTIDADE_" + std::to_string(i)))
            c->onValidate = [this, i](grid::GridColumn&, std::string& texto, std::string& erro, bool& recusa) {
                if (!Q_ItemDistribuicaoRede->active() || Q_ItemDistribuicaoRede->isEmpty()) return;
                const double total = calculaTotalDistribuido(texto, i);
                if (total > Q_ItemDistribuicaoRede->fieldByName("QUANTIDADE").asFloat()) {
                    erro =
                        "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do"
                        " pedido. Por favor verifique.";
                    recusa = true;
                }
            };
}

// The offer of steps shared by "&Novo" and "&Grava": an open order saved
// outside a load may be closed; its payment link follows a successful close.
namespace {
bool foraDeCarga(db::Query& pedido) {
    const db::Field* romaneio = pedido.findField("SEQUENCIAL_ROMANEIO");
    return !romaneio || romaneio->isNull() || romaneio->asFloat() <= 0;
}
}  // namespace

void TF_DigitacaoPedidoDetalhe::B_NovoClick(forms::Component* sender) {
    for (forms::DBEdit* e : {DBEdit1, DBEdit4}) e->setEnabled(true);
    b_representante->setEnabled(true);
    B_Cliente->setEnabled(true);
    GravandoPedido = true;
    auto termina = core::onScopeExit([this] { GravandoPedido = false; });
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    lista_.altera = false;
    foca(vFiltro_digitacao_pedido == "R" ? static_cast<forms::Control*>(DBEdit1) : dbEquipeVenda);
    OfereceFechamento();
    TF_DetailGrid5::B_NovoClick(sender);
    realiza_consulta = 1;
    lista_.novo = true;
    lista_.altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

// Before a save: the negotiated quantity, the automatic close of an order on
// a load, and for an open order on no load the question whether to close it
// (its card link follows a close).
void TF_DigitacaoPedidoDetalhe::OfereceFechamento() {
    realiza_consulta = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() ? 0 : 1;
    ConfiguraQuantidadeNegociada();
    ValidaFecharAutomatico();
    if (foraDeCarga(*MainTable) && B_FecharPedido->caption() == "&Fechar" &&
        forms::messageDlg("Fechar o pedido?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes) {
        FecharPedido();
        GeraSuperLinkCartao();
    }
}

void TF_DigitacaoPedidoDetalhe::B_GravaClick(forms::Component* sender) {
    if (Q_ItemDistribuicaoRede->state() == db::DatasetState::Edit) Q_ItemDistribuicaoRede->post();
    GravandoPedido = true;
    auto termina = core::onScopeExit([this] { GravandoPedido = false; });
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    OfereceFechamento();
    TF_DetailGrid5::B_GravaClick(sender);
    close();
}

void TF_DigitacaoPedidoDetalhe::B_SairClick(forms::Component* sender) {
    GravandoPedido = false;
    sair = true;
    TF_DetailGrid5::B_SairClick(sender);
}

void TF_DigitacaoPedidoDetalhe::FormCloseQuery(forms::Component*, bool& canClose) {
    sair = true;
    GravandoPedido = true;
    auto termina = core::onScopeExit([this] { GravandoPedido = false; });
    if (campoNumero("FECHADO") == 1) {
        canClose = permiteFechar;
        return;
    }
    // A refusal of either check aborts here and keeps the form open.
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    canClose = true;
    if (lista_.origem == "BO") canClose = ExcluiPedidoRefaturamentoSemPreco();
}

bool TF_DigitacaoPedidoDetalhe::ExcluiPedidoRefaturamentoSemPreco() {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return true;
    Q_Item_Pedido->cancel();
    for (Q_Item_Pedido->first(); !Q_Item_Pedido->eof(); Q_Item_Pedido->next()) {
        const db::Field& valor = Q_Item_Pedido->fieldByName("VALOR_UNITARIO");
        if (!valor.isNull() && valor.asFloat() > 0) continue;
        if (forms::messageDlg("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído."
                              " Deseja continuar?",
                              forms::MsgKind::confirmation,
                              {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
            return false;
        // The order goes whole, with its items' export links and chain rows.
        db::Query exclui;
        exclui.setDatabaseName("Data_Base");
        exclui.sql().setText(
            "BEGIN\n"
            "  delete /*PRG# 8339*/ from orvex_ven.boletim_pedido_refaturado where sequencial_pedido ="
            " :SEQUENCIAL_PEDIDO;\n"
            "  DELETE ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT"
            " SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO);\n"
            "  DELETE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT"
            " SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO);\n"
            "  DELETE ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  delete from ORVEX_VEN.PEDIDO where SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  commit;\n"
            "END;");
        exclui.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        exclui.execSQL();
        // Nothing of the deleted order is left to save.
        if (editando(*MainTable)) MainTable->cancel();
        Q_Item_Pedido->close();
        exibeMensagem = false;
        return true;
    }
    return true;
}

void TF_DigitacaoPedidoDetalhe::FormClose(forms::Component* sender, forms::CloseAction& action) {
    if (exibeMensagem) TF_DetailGrid5::FormClose(sender, action);
    if (action == forms::CloseAction::none) return;
    ValidaFecharAutomatico();
    const std::string& origem = lista_.origem;
    if (origem == "CA") {
        sair = true;
        for (forms::DBEdit* e : {DBEdit1, DBEdit4}) e->setEnabled(true);
        b_representante->setEnabled(true);
        B_Cliente->setEnabled(true);
    } else if (origem == "BO") {
        sair = true;
    } else {
        setModalResult(forms::mrCancel);
    }
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico() {
    if (gbAdicionaItensBO->visible()) return;
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "select fechado, sequencial_romaneio from orvex_Ven.pedido where sequencial_pedido = :SEQUENCIAL_PEDIDO");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.open();
    if (q.isEmpty()) return;
    const db::Field& romaneio = q.fieldByName("SEQUENCIAL_ROMANEIO");
    const double carga = romaneio.isNull() ? 0 : romaneio.asFloat();
    // A consultation keeps the button off and never closes anything.
    if (B_FecharPedido->caption() != "&Fechar" || carga <= 0 || !B_FecharPedido->enabled()) return;
    if (!editando(*MainTable)) MainTable->edit();
    // Closed on behalf of the save: the form stays and shows no messages.
    B_FecharPedidoClick(this);
}
