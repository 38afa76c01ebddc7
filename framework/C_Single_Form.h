#pragma once
// The older base of plain dialogs: an exit button on the toolbar that Escape
// clicks (through Sair1), a sizeable border, and Enter moving to the next
// control, memos included.
#include "framework/C_Global_Form.h"

namespace forms {
class MenuItem;
class PopupMenu;
class SpeedButton;
}  // namespace forms

class TF_Single_Form : public TF_Global_Form {
public:
    explicit TF_Single_Form(forms::Component* owner, std::string name = "F_Single_Form");
    std::string className() const override { return "TF_Single_Form"; }

    // Descendants that handle these events call them first.
    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_SairClick(forms::Component* sender);
    // Escape: clicks B_Sair, so that a descendant's own exit handling also runs for it.
    void Sair1Click(forms::Component* sender);

    forms::SpeedButton* B_Sair;
    forms::PopupMenu* PopupMenu3;
    forms::MenuItem* Sair1;
};
