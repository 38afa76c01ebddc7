#include "framework/U_Erro.h"

#include "platform/forms/DialogService.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Mensagem");
}

void TF_Erro::Translate(forms::Component*, const std::exception& error) {
    // Until the window has its own wording and technical details, the raw
    // message is shown as an error.
    forms::messageDlg(error.what(), forms::MsgKind::error, {forms::MsgButton::ok});
}
