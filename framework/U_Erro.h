#pragma once
// The error window: every failure that reaches the application unhandled is
// shown here once the host has synchronised the library, in the database's
// wording, with the raw message kept as technical information the user can
// copy. Failures of the online accounting posting open the list of
// accounting inconsistencies instead.
#include "platform/forms/Form.h"

#include <exception>
#include <string>

namespace forms {
class Image;
class Memo;
class MenuItem;
class PopupMenu;
class SpeedButton;
}  // namespace forms

class TF_Erro : public forms::Form {
public:
    explicit TF_Erro(forms::Component* owner, std::string name = "F_Erro");
    std::string className() const override { return "TF_Erro"; }

    // The application's handler of unhandled failures. Nothing escapes it and
    // no error is lost: when the wording cannot be read or the inconsistency
    // list cannot be shown, the raw message is shown and the secondary
    // failure is added to the technical information.
    void Translate(forms::Component* sender, const std::exception& E);
    // Closes the window with the result OK (also Fechar1, Enter in the memo).
    void SpeedButton1Click(forms::Component* sender);
    // Puts the message shown and the technical message on the clipboard.
    void Copiarinformaestcnicas1Click(forms::Component* sender);

    forms::Image* Image1;  // background
    forms::Image* Image2;  // icon
    forms::Memo* Memo1;
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Copiarinformaestcnicas1;
    forms::MenuItem* Fechar1;
    forms::SpeedButton* SpeedButton1;

private:
    // Shows `wording` with `technical` kept for copying; while the window is
    // already up, a plain error message takes its place.
    void ExibeMensagem(const std::string& wording, const std::string& technical);
    void ExibeInconsistencias(const std::string& message);

    std::string sMensagemTecnica;
};

// The shared instance, created at library start-up.
extern TF_Erro* F_Erro;
