#include "framework/C_Global_Form.h"

#include "platform/forms/BevelLine.h"
#include "platform/forms/Containers.h"

TF_Global_Form::TF_Global_Form(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setBorderStyle(forms::BorderStyle::single);
    setPosition(forms::FormPosition::screenCenter);
    const ToolBarStrip strip = buildToolBarStrip(*this, 26);
    Panel_ToolBar = strip.Panel_ToolBar;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
}

void TF_Global_Form::B_SairClick(forms::Component*) { close(); }
