/*
 * Builds a window with a memo for a reason and an Ok and a Cancel button, and decides whether it
 * may close. The button handlers record the answer in `ok` and call close(); FormClose then checks
 * that flag against the memo and can refuse. `ok` therefore has to be set before close() is
 * called.
 */
#include "orders/U_MotivoSintegra.h"

#include "framework/ToolBarStrip.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Memo.h"

TF_MotivoSintegra* F_MotivoSintegra = nullptr;

TF_MotivoSintegra::TF_MotivoSintegra(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Motivo para Liberação do Pedido");
    setBounds(0, 0, 460, 260);
    B_Sair->setCaption("&Ok");
    B_Sair->setHint("Ok e Fechar a tela");
    B_Cancelar = toolBarButton(*this, ToolBar1, "B_Cancelar", "&Cancelar", 70, ToolBar1->height());
    B_Cancelar->setHint("Cancelar");
    Memo1 = new forms::Memo(this, this, "Memo1");
    Memo1->setAlign(forms::Align::client);
    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
    B_Cancelar->onClick = [this](forms::Component* s) { B_CancelarClick(s); };
}

void TF_MotivoSintegra::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Clears the answer of an earlier showing, which would otherwise still count as a
    // confirmation.
    ok = false;
}

void TF_MotivoSintegra::FormClose(forms::Component*, forms::CloseAction& action) {
    if (!ok || !db::trimmed(Memo1->text()).empty()) return;
    forms::messageDlg("Informe um Motivo!", forms::MsgKind::warning, {forms::MsgButton::ok});
    // Withdraws the refused confirmation, so that leaving by another way than Ok is not stopped by
    // the blank memo.
    ok = false;
    action = forms::CloseAction::none;
}

void TF_MotivoSintegra::B_SairClick(forms::Component* sender) {
    TF_Single_Form5::B_SairClick(sender);
    ok = true;
    close();
}

void TF_MotivoSintegra::B_CancelarClick(forms::Component*) {
    ok = false;
    close();
}
