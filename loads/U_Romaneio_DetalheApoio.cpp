// Controls the load form and its transshipment header build alike.
#include "loads/U_Romaneio_DetalheApoio.h"

#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"

namespace romaneio_detalhe {

// Builds the form's data-bound edits and lookup buttons at fixed heights, handing each back as a
// raw pointer that nothing here deletes.
forms::DBEdit* edicao(forms::Component* dono, forms::Control* pai, const char* nome, db::DataSource* origem,
                      const char* campo, int x, int y, int largura, bool somenteLeitura) {
    auto* e = new forms::DBEdit(dono, pai, nome);
    e->setBounds(x, y, largura, 22);
    e->setDataSource(origem);
    e->setDataField(campo);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setTabStop(false);
        e->setColor(clBtnFace);
    }
    return e;
}

// Shares the 22 height of edicao, so equal y values line both up: an edit at x 10, 80 wide, meets
// a button at x 90.
forms::SpeedButton* pesquisa(forms::Component* dono, forms::Control* pai, const char* nome, int x, int y) {
    auto* b = new forms::SpeedButton(dono, pai, nome, "...");
    b->setBounds(x, y, 24, 22);
    b->setHint("Pesquisar (F3)");
    return b;
}

}  // namespace romaneio_detalhe
