// The header entry's wiring: the handlers of its edits and buttons, the
// controls it names, the look-up buttons it adds to the export and
// remittance tabs, and the check of typed customer and agent codes.
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

namespace {

// Finds a component of the form by its name and casts it. A missing name or a component of another
// type both give null, so a caller has to test the result or know that the form holds it.
template <class T>
T* componente(forms::Component& dono, const std::string& nome) {
    return dynamic_cast<T*>(dono.findComponent(nome));
}

// A code edit answers a text that is not a number with a message naming
// its field, instead of a conversion error.
void exigeCodigo(db::Query* pedido, const char* campo, const char* nome) {
    // Needs the open dataset: the handler hangs on a field object, and with a closed query or a
    // missing field nothing is attached and typing keeps the field's own conversion.
    if (!pedido || !pedido->active()) return;
    db::Field* f = pedido->findField(campo);
    if (!f) return;
    // The label is copied into the handler, which runs long after this call has returned.
    const std::string rotulo = nome;
    f->onSetText = [rotulo](db::Field& field, const std::string& text) {
        // A blank text becomes null, not 0. " 12 " stores 12, while "12a" makes codigoDigitado
        // show its message and throw, so setAsFloat is not reached and the field keeps its value.
        if (db::trimmed(text).empty()) field.clear();
        else field.setAsFloat(orders::cabecalho::codigoDigitado(text, rotulo));
    };
}

// A category typed as anything but a number counts as 0.
void categoriaOuZero(db::Query* pedido) {
    db::Field* f = pedido && pedido->active() ? pedido->findField("SEQUENCIAL_CATEGORIA_PEDIDO") : nullptr;
    if (!f) return;
    f->onSetText = [](db::Field& field, const std::string& text) {
        // With "abc" the field gets 0, and DBEdit3Exit then skips its category check, which wants
        // a code other than 0; a blank text still becomes null.
        if (db::trimmed(text).empty()) field.clear();
        else field.setAsFloat(db::toFloatOrZero(db::Value(text)));
    };
}

// F3 clicks the lookup button, while it is enabled unless `sempre`.
void f3(const forms::Key& key, forms::SpeedButton& botao, bool sempre = false) {
    // The key handlers below share this test, so an edit's F3 and its button run the same click
    // code.
    if (key == forms::keys::f3 && (sempre || botao.enabled())) botao.click();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::DBEdit1KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *b_representante);
}
void TF_DigitacaoPedidoDetalhe::DBEdit3KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *B_Categoria);
}
void TF_DigitacaoPedidoDetalhe::DBEdit5KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *B_TabelaPreco);
}
void TF_DigitacaoPedidoDetalhe::DBEdit6KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *B_CondicaoPagamento);
}
void TF_DigitacaoPedidoDetalhe::DBEdit11KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *B_EspeciePagamento);
}
void TF_DigitacaoPedidoDetalhe::DBEdit9KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *b_secao);
}
void TF_DigitacaoPedidoDetalhe::dbEquipeVendaKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *b_EquipeVenda);
}
void TF_DigitacaoPedidoDetalhe::DBEdit14KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    f3(key, *b_porto);
}
void TF_DigitacaoPedidoDetalhe::DBEdit15KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    // Passes true, so F3 clicks the button here even while it is disabled.
    f3(key, *SpeedButton4, true);
}

// Runs in a fixed order: controls are found by name, then the two buttons are created, and then
// the handlers are attached, since the last step goes through pointers set by the first two. It
// has to run before the form is shown, because it also wraps onShow.
void TF_DigitacaoPedidoDetalhe::ligaEventosCabecalho() {
    // The discounts tab's controls by their names in the form.
    DBEdit2 = componente<forms::DBEdit>(*this, "DBEditDESCONTO_PROMOCIONAL");
    DBEdit7 = componente<forms::DBEdit>(*this, "DBEditDESCONTO_ESPECIAL");
    DBEdit8 = componente<forms::DBEdit>(*this, "DBEditDESCONTO_DUPLICATA");
    Label14 = componente<forms::Label>(*this, "lblDESCONTO_PROMOCIONAL");
    Label15 = componente<forms::Label>(*this, "lblDESCONTO_ESPECIAL");
    Label16 = componente<forms::Label>(*this, "lblDESCONTO_DUPLICATA");
    Label19 = componente<forms::Label>(*this, "lblPercDESCONTO_PROMOCIONAL");
    Label21 = componente<forms::Label>(*this, "lblPercDESCONTO_ESPECIAL");
    Label22 = componente<forms::Label>(*this, "lblPercDESCONTO_DUPLICATA");
    // Can stay null when the form has no such edit; the wiring further down tests this pointer
    // before using it.
    DBEdit15 = componente<forms::DBEdit>(*this, "DBEditClienteRemessa");
    // Look-up buttons beside the port and the remittance customer.
    b_porto = new forms::SpeedButton(this, Tab_Exp, "b_porto", "...");
    // Left 102 plus width 24 ends at 126; the two texts beside the buttons are moved to 132, which
    // leaves a gap of 6 and keeps their top and size.
    b_porto->setBounds(102, 26, 24, 22);
    SpeedButton4 = new forms::SpeedButton(this, tabRemessaContaOrdem, "SpeedButton4", "...");
    SpeedButton4->setBounds(102, 26, 24, 22);
    for (const char* nome : {"DBTextPorto", "DBTextClienteRemessa"})
        if (auto* t = componente<forms::Control>(*this, nome)) t->setBounds(132, t->top(), t->width(), t->height());
    // Looked up by the column's name, the next one by its field; aplicaTabelaPreco tests both
    // pointers before it shows or hides the columns.
    for (grid::GridColumn* c : cxGridItensDBTV->columns())
        if (c->name() == "cxGridItensDBTVUNIDADES_VENDIDAS") cxGridItensDBTVUNIDADES_VENDIDAS = c;
    cxGridItensDBTVPRECO_MINIMO = cxGridItensDBTV->columnByFieldName("PRECO_MINIMO");
    // The redelivery history wide enough for its reason and remark.
    const std::pair<const char*, int> larguras[] = {{"SEQUENCIAL_ROMANEIO", 90},
                                                    {"ID_BOLETIM_OCORRENCIA_DEV", 140},
                                                    {"MOTIVO", 280},
                                                    {"OBSERVACAO", 300},
                                                    {"USUARIO", 100},
                                                    {"DATA", 140}};
    // A field without a column in the grid is passed over.
    for (const auto& [campo, largura] : larguras)
        if (grid::GridColumn* c = cxGridHistoricoReentrega->columnByFieldName(campo)) c->setWidth(largura);

    // Turns a method of the form into an event handler. The method pointer is copied, as it is a
    // parameter that ends with the call, and the form is held by address, so the handlers must not
    // outlive it.
    auto clique = [this](void (TF_DigitacaoPedidoDetalhe::*h)(forms::Component*)) {
        return [this, h](forms::Component* s) { (this->*h)(s); };
    };
    using F = TF_DigitacaoPedidoDetalhe;
    // The same for key events; the key goes on by reference, so a change made by the method
    // reaches the sender.
    auto tecla = [this](void (F::*h)(forms::Component*, forms::Key&, forms::ShiftState)) {
        return [this, h](forms::Component* s, forms::Key& k, forms::ShiftState sh) { (this->*h)(s, k, sh); };
    };
    b_representante->onClick = clique(&F::b_representanteClick);
    DBEdit1->onExit = clique(&F::DBEdit1Exit);
    DBEdit1->onKeyDown = tecla(&F::DBEdit1KeyDown);
    B_Cliente->onClick = clique(&F::B_ClienteClick);
    DBEdit4->onEnter = clique(&F::DBEdit4Enter);
    DBEdit4->onExit = clique(&F::DBEdit4Exit);
    DBEdit4->onKeyDown = tecla(&F::DBEdit4KeyDown);
    B_Categoria->onClick = clique(&F::B_CategoriaClick);
    DBEdit3->onExit = clique(&F::DBEdit3Exit);
    DBEdit3->onKeyDown = tecla(&F::DBEdit3KeyDown);
    B_TabelaPreco->onClick = clique(&F::B_TabelaPrecoClick);
    DBEdit5->onExit = clique(&F::DBEdit5Exit);
    DBEdit5->onKeyDown = tecla(&F::DBEdit5KeyDown);
    B_CondicaoPagamento->onClick = clique(&F::B_CondicaoPagamentoClick);
    DBEdit6->onExit = clique(&F::DBEdit6Exit);
    DBEdit6->onKeyDown = tecla(&F::DBEdit6KeyDown);
    B_EspeciePagamento->onClick = clique(&F::B_EspeciePagamentoClick);
    DBEdit11->onExit = clique(&F::DBEdit11Exit);
    DBEdit11->onKeyDown = tecla(&F::DBEdit11KeyDown);
    DBEdit12->onExit = clique(&F::DBEdit12Exit);
    AdrockDBDateTimeEdit1->onEnter = clique(&F::AdrockDBDateTimeEdit1Enter);
    AdrockDBDateTimeEdit1->onExit = clique(&F::AdrockDBDateTimeEdit1Exit);
    // Credit is updated after the box's own handler, so that it sees what CheckBox1Click has
    // changed.
    CheckBox1->onClick = [this](forms::Component* s) {
        CheckBox1Click(s);
        AtualizaCreditoCliente();
    };
    check_enderecoprincipal->onClick = clique(&F::check_enderecoprincipalClick);
    check_outro->onClick = clique(&F::check_outroClick);
    DBLookupComboBox2->onCloseUp = clique(&F::DBLookupComboBox2CloseUp);
    DBLookupComboBox2->onExit = clique(&F::DBLookupComboBox2Exit);
    B_Local_Entrega->onClick = clique(&F::B_Local_EntregaClick);
    Q_HistoricoReentrega->beforeOpen = [this](db::Dataset&) { Q_HistoricoReentregaBeforeOpen(); };
    b_secao->onClick = clique(&F::b_secaoClick);
    DBEdit9->onExit = clique(&F::DBEdit9Exit);
    DBEdit9->onKeyDown = tecla(&F::DBEdit9KeyDown);
    b_EquipeVenda->onClick = clique(&F::b_EquipeVendaClick);
    dbEquipeVenda->onExit = clique(&F::dbEquipeVendaExit);
    dbEquipeVenda->onKeyDown = tecla(&F::dbEquipeVendaKeyDown);
    b_porto->onClick = clique(&F::b_portoClick);
    DBEdit14->onExit = clique(&F::DBEdit14Exit);
    DBEdit14->onKeyDown = tecla(&F::DBEdit14KeyDown);
    SpeedButton4->onClick = clique(&F::SpeedButton4Click);
    if (DBEdit15) {
        DBEdit15->onExit = clique(&F::DBEdit15Exit);
        DBEdit15->onKeyDown = tecla(&F::DBEdit15KeyDown);
    }
    Q_Cliente->afterOpen = [this](db::Dataset&) { Q_ClienteAfterOpen(); };
    // Once shown on its order, the typed customer and agent codes are checked.
    auto mostra = onShow;
    // The earlier onShow is kept in a copy and called first, since overwriting the property would
    // lose it and the three calls below attach nothing until MainTable is open. Showing the form
    // again just replaces the field handlers with equal ones.
    onShow = [this, mostra](forms::Component* s) {
        if (mostra) mostra(s);
        exigeCodigo(MainTable, "CODIGO_ENTIDADE_CLIENTE", "Cliente");
        exigeCodigo(MainTable, "CODIGO_ENTIDADE_REPRESENTANTE", "Agente");
        categoriaOuZero(MainTable);
    };
}
