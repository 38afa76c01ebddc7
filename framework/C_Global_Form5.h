#pragma once
// The newer base of plain windows: the toolbar strip of TF_Global_Form with a
// white separator at its bottom.
#include "framework/ToolBarStrip.h"
#include "platform/forms/Form.h"

class TF_Global_Form5 : public forms::Form {
public:
    explicit TF_Global_Form5(forms::Component* owner, std::string name = "F_Global_Form5");
    std::string className() const override { return "TF_Global_Form5"; }

    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;  // buttons 70 wide, the picture above the caption
    forms::Panel* Panel_Separator_1;
};
