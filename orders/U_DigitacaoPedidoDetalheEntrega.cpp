// The order's delivery date and place: the date editor behind its check box,
// the main address or one of the customer's delivery places, and the list
// of redeliveries.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

using namespace orders::cabecalho;

// Keeps the delivery fields of the order in step with their controls. Entering the date editor
// while its check box is off disables it and clears the date; leaving it may go on to adding
// items. The place handlers reopen Q_LocalEntrega through abreLocalEntrega and then call
// mostraLocalEntrega, which reads the current row, so the wanted row has to be located before it
// runs.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter(forms::Component*) {
    if (CheckBox1->checked()) return;
    AdrockDBDateTimeEdit1->setEnabled(false);
    if (!campoNulo("DATA_ENTREGA")) {
        if (!MainTable->editing()) MainTable->edit();
        MainTable->fieldByName("DATA_ENTREGA").clear();
    }
}

// On a new order this is the step that can start the item entry: DataEntrega_OK is worked out
// again here, and B_Adiciona is clicked only when it and the eight other flags are all true. An
// order already inserted never gets the automatic click.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit(forms::Component*) {
    AtualizaCreditoCliente();
    DataEntrega_OK = !campoNulo("DATA_ENTREGA");
    if (MainTable->state() == db::DatasetState::Insert && Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK &&
        TabelaPreco_OK && CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->click();
}

// Reopens the delivery places of the order's customer: `local` 0 for all
// of them, `comLocal` 0 for the main address only.
void TF_DigitacaoPedidoDetalhe::abreLocalEntrega(double local, int comLocal) {
    // Closed before the parameters change, so that open runs the query again with the new values.
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    Q_LocalEntrega->paramByName("SEQUENCIAL_LOCAL_ENTREGA").setAsFloat(local);
    Q_LocalEntrega->paramByName("LOCAL_ENTREGA").setAsFloat(comLocal);
    Q_LocalEntrega->open();
}

// The four lines of the chosen place, or none.
void TF_DigitacaoPedidoDetalhe::mostraLocalEntrega() {
    // A null key counts as no place even if the query has rows, which blanks all four captions for
    // the main address.
    const bool temLocal =
        !db::isNull(DBLookupComboBox2->keyValue()) && Q_LocalEntrega->active() && !Q_LocalEntrega->isEmpty();
    auto linha = [&](const char* campo) { return temLocal ? Q_LocalEntrega->fieldByName(campo).asString() : ""; };
    lb_bairro_local_entrega->setCaption(linha("BAIRRO_LOCAL_ENTREGA"));
    lb_cidade_local_entrega->setCaption(linha("CIDADE_LOCAL_ENTREGA"));
    lb_cep_local_entrega->setCaption(linha("CEP_LOCAL_ENTREGA"));
    lb_uf_local_entrega->setCaption(linha("UF_LOCAL_ENTREGA"));
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick(forms::Component*) {
    const bool principal = check_enderecoprincipal->checked();
    if (principal) {
        check_outro->setChecked(false);
        check_outro->setEnabled(false);
        B_Local_Entrega->setEnabled(false);
        DBLookupComboBox2->setKeyValue(db::Value());
        // The click alone does not put the order into edit; the saved place is cleared only if the
        // record is already being edited.
        if (MainTable->editing()) MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").clear();
    } else {
        check_outro->setChecked(true);
        check_outro->setEnabled(true);
        B_Local_Entrega->setEnabled(true);
    }
    // Ticked calls abreLocalEntrega(0, 0), the main address only; unticked calls it with (0, 1),
    // which lists all the customer's places.
    abreLocalEntrega(0, principal ? 0 : 1);
    mostraLocalEntrega();
}

// Mirrors check_enderecoprincipalClick with the roles swapped, except that it enables or disables
// the lookup, where the other handler does so with the search button.
void TF_DigitacaoPedidoDetalhe::check_outroClick(forms::Component*) {
    const bool outro = check_outro->checked();
    if (!outro) {
        check_enderecoprincipal->setChecked(true);
        check_enderecoprincipal->setEnabled(true);
        DBLookupComboBox2->setEnabled(false);
        DBLookupComboBox2->setKeyValue(db::Value());
        if (MainTable->editing()) MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").clear();
    } else {
        DBLookupComboBox2->setEnabled(true);
        check_enderecoprincipal->setChecked(false);
        check_enderecoprincipal->setEnabled(false);
    }
    abreLocalEntrega(0, outro ? 1 : 0);
    mostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2CloseUp(forms::Component*) {
    // Moves the query to the chosen row, since mostraLocalEntrega reads whatever row is current. A
    // null key skips the move and the captions are emptied.
    if (!db::isNull(DBLookupComboBox2->keyValue()))
        Q_LocalEntrega->locate("SEQUENCIAL_LOCAL_ENTREGA", {DBLookupComboBox2->keyValue()});
    mostraLocalEntrega();
}

// Leaving the lookup repeats the close-up work, so a key changed without dropping the list down is
// shown too.
void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit(forms::Component* sender) { DBLookupComboBox2CloseUp(sender); }

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick(forms::Component*) {
    // The search lists the places of one customer, so without a customer it stops here; the focus
    // goes to the customer's field or, failing that, to its panel.
    if (campoNumero("CODIGO_CLIENTE") == 0) {
        forms::messageDlg("É necessário informar o Cliente!", forms::MsgKind::warning, {forms::MsgButton::ok});
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
        throw db::Abort();
    }
    if (DBLookupComboBox2->canFocus()) DBLookupComboBox2->setFocus();
    const std::string sql =
        "SELECT /*PRG#270*/ L.SEQUENCIAL_LOCAL_ENTREGA \"Local\", L.ENDERECO \"Endereço\", L.NUMERO \"Número\","
        " L.BAIRRO \"Bairro\", L.CIDADE \"Cidade\" FROM ORVEX_FIN.LOCAL_ENTREGA L WHERE L.CODIGO_CLIENTE = " +
        inteiro(campoNumero("CODIGO_CLIENTE"));
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, 1, 1, 3, pgWordSearch);
    // Nothing chosen leaves before edit is called, so the order stays untouched.
    if (db::isNull(escolhido)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(escolhido);
    // Narrows the query to the chosen place: for place 12 this is abreLocalEntrega(12, 1). The key
    // is set only after that, and before DBLookupComboBox2CloseUp, which reads it to locate the
    // row and fill the captions.
    abreLocalEntrega(db::toFloatOrZero(escolhido), 1);
    DBLookupComboBox2->setKeyValue(escolhido);
    DBLookupComboBox2CloseUp(DBLookupComboBox2);
}

// Binds the order just before each opening, so whoever opens the query need not set the parameter.
void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen() {
    Q_HistoricoReentrega->paramByName("sequencial_pedido").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
}
