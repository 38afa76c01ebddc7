#pragma once
// The base of small OK/Cancel dialogs (the re-login dialogs among them): the
// toolbar strip with B_OK and B_Cancela, a single border, centred, and Enter
// moving to the next control except in memos. Both buttons only close the
// window: a modal caller sees the same result for both unless the
// descendant sets one.
#include "framework/ToolBarStrip.h"
#include "platform/forms/Form.h"

namespace forms {
class SpeedButton;
}

class TFilter : public forms::Form {
public:
    explicit TFilter(forms::Component* owner, std::string name = "Filter");
    std::string className() const override { return "TFilter"; }

    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);

    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;
    forms::SpeedButton* B_OK;  // 67 wide, 25 high
    forms::SpeedButton* B_Cancela;
};
