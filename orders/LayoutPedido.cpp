/*
 * Builds form controls from a name, a position and a width, so that callers do not repeat the
 * setup. Every function creates its control under the owner and parent it is given, sets the
 * bounds and returns the pointer; nothing is kept between calls. The data-bound ones also attach
 * the data source and field name.
 */
#include "orders/LayoutPedido.h"

#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"

namespace layout_pedido {

forms::Panel* painel(forms::Component* owner, forms::Control* pai, const char* nome, int x, int y, int largura,
                     int altura) {
    auto* p = new forms::Panel(owner, pai, nome);
    p->setBevel(forms::Bevel::none);
    p->setBounds(x, y, largura, altura);
    return p;
}

forms::Label* rotulo(forms::Component* owner, forms::Control* pai, const std::string& nome, const char* texto, int x,
                     int y, int largura) {
    auto* l = new forms::Label(owner, pai, nome, texto);
    // Same height as in texto, so a caption and a value placed at the same y line up; edit is 4
    // taller.
    l->setBounds(x, y, largura, 18);
    return l;
}

forms::DBText* texto(forms::Component* owner, forms::Control* pai, const char* nome, db::DataSource* fonte,
                     const char* campo, int x, int y, int largura) {
    auto* t = new forms::DBText(owner, pai, nome);
    t->setDataSource(fonte);
    t->setDataField(campo);
    t->setBounds(x, y, largura, 18);
    t->setBold(true);
    return t;
}

forms::DBEdit* edit(forms::Component* owner, forms::Control* pai, const char* nome, db::DataSource* fonte,
                    const char* campo, int x, int y, int largura) {
    auto* e = new forms::DBEdit(owner, pai, nome);
    e->setDataSource(fonte);
    e->setDataField(campo);
    e->setBounds(x, y, largura, 22);
    return e;
}

}  // namespace layout_pedido
