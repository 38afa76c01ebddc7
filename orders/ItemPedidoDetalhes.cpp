/*
 * Common ground for the tabs of the order item form: access to the current item and order header,
 * saving before a dialog opens, and small builders for placed and data-bound controls. The context
 * holds only references to the two forms and looks the datasets up on each call, so it must not
 * outlive them.
 */
#include "orders/ItemPedidoDetalhes.h"

#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

namespace orders {

db::Query& ItemPedidoContexto::item() const { return *pedido.Q_Item_Pedido; }

db::DataSource* ItemPedidoContexto::fonteItem() const { return pedido.DSQ_Item_Pedido.get(); }

db::Dataset& ItemPedidoContexto::cabecalho() const { return *pedido.lista().MainTable; }

double ItemPedidoContexto::sequencialItem() const { return item().fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat(); }

double ItemPedidoContexto::sequencialProduto() const { return item().fieldByName("SEQUENCIAL_PRODUTO").asFloat(); }

// The comparison is exact, so 'P', 'KG' and an empty kind all count as not being a unit item.
bool ItemPedidoContexto::itemUnidade() const {
    const std::string tipo = item().fieldByName("TIPO_UNIDADE_MEDIDA").asString();
    return tipo == "U" || tipo == "UN";
}

void GravaItemEmEdicao(const ItemPedidoContexto& contexto) {
    db::Query& item = contexto.item();
    // An item that is only being browsed has nothing to save and is left in that state.
    if (!item.editing()) return;
    contexto.itemForm.Grava();
    // Needed only when the save closed the edit. If Grava throws, this line is not reached and the
    // exception goes on to the caller.
    if (!item.editing()) item.edit();
}

void defineCampo(db::Dataset& dataset, const std::string& campo, const db::Value& valor) {
    // A field the dataset lacks is skipped silently, so a misspelt name shows no error.
    if (db::Field* f = dataset.findField(campo)) f->setValue(valor);
}

void recusaComAviso(const std::string& mensagem) {
    forms::messageDlg(mensagem, forms::MsgKind::warning, {forms::MsgButton::ok});
    throw db::Abort();
}

forms::Label* rotulo(forms::Component* dono, forms::Control* pai, const std::string& nome, const std::string& texto,
                     int x, int y, int largura) {
    auto* l = new forms::Label(dono, pai, nome, texto);
    l->setBounds(x, y, largura, 16);
    return l;
}

forms::DBEdit* edicao(forms::Component* dono, forms::Control* pai, const std::string& nome, db::DataSource* fonte,
                      const std::string& campo, int x, int y, int largura) {
    auto* e = new forms::DBEdit(dono, pai, nome);
    e->setBounds(x, y, largura, 22);
    e->setDataSource(fonte);
    e->setDataField(campo);
    return e;
}

forms::DBText* textoCampo(forms::Component* dono, forms::Control* pai, const std::string& nome, db::DataSource* fonte,
                          const std::string& campo, int x, int y, int largura) {
    auto* t = new forms::DBText(dono, pai, nome);
    t->setBounds(x, y, largura, 18);
    t->setDataSource(fonte);
    t->setDataField(campo);
    return t;
}

forms::SpeedButton* botaoPesquisa(forms::Component* dono, forms::Control* pai, const std::string& nome,
                                  forms::DBEdit* edit, int x, int y) {
    auto* b = new forms::SpeedButton(dono, pai, nome, "...");
    // The height of 22 equals that of the edits built by edicao, so the same y lines the two up.
    b->setBounds(x, y, 24, 22);
    b->setHint("Pesquisar (F3)");
    // Replaces any key handler the edit already had. The button is held as a plain pointer and
    // must live as long as the edit can receive keys.
    edit->onKeyDown = [b](forms::Component*, forms::Key& key, forms::ShiftState) {
        if (key == kTeclaF3 && b->enabled()) b->click();
    };
    return b;
}

}  // namespace orders
