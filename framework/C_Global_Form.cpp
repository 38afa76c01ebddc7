/*
 * Sets the border, position and a toolbar strip 26 high; it creates no button, so a descendant
 * connects its own to B_SairClick.
 */
#include "framework/C_Global_Form.h"

#include "platform/forms/BevelLine.h"
#include "platform/forms/Containers.h"

TF_Global_Form::TF_Global_Form(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setBorderStyle(forms::BorderStyle::single);
    setPosition(forms::FormPosition::screenCenter);
    placeToolBarStrip(*this, 26);
}

void TF_Global_Form::B_SairClick(forms::Component*) { close(); }
