#pragma once
// The older base of plain windows: the white toolbar strip at the top, a
// single border, centred on the screen.
#include "framework/ToolBarStrip.h"
#include "platform/forms/Form.h"

class TF_Global_Form : public forms::Form {
public:
    explicit TF_Global_Form(forms::Component* owner, std::string name = "F_Global_Form");
    std::string className() const override { return "TF_Global_Form"; }

    // The exit button's handler: closes the window.
    void B_SairClick(forms::Component* sender);

    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;  // buttons 70 wide, 26 high
};
