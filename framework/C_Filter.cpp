/*
 * Puts together the frame of a small dialog and connects its events. The toolbar strip has to be
 * placed before the buttons are created, because they take ToolBar1 as their parent, and the
 * handlers are attached last.
 */
#include "framework/C_Filter.h"

#include "framework/EnterKey.h"
#include "platform/forms/BevelLine.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"

TFilter::TFilter(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setBorderStyle(forms::BorderStyle::single);
    setPosition(forms::FormPosition::screenCenter);
    setKeyPreview(true);
    placeToolBarStrip(*this, 25);
    B_OK = new forms::SpeedButton(this, ToolBar1, "B_OK", "&OK");
    B_OK->setBounds(0, 0, 67, 25);
    B_OK->setAlign(forms::Align::left);
    B_Cancela = new forms::SpeedButton(this, ToolBar1, "B_Cancela", "&Cancela");
    B_Cancela->setBounds(0, 0, 67, 25);
    B_Cancela->setAlign(forms::Align::left);

    onKeyPress = [this](forms::Component* sender, char16_t& key) { FormKeyPress(sender, key); };
    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
}

// The last argument, true, leaves Enter to memos, where it starts a new line; the key preview set
// in the constructor brings the key here first.
void TFilter::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, true); }
void TFilter::B_OKClick(forms::Component*) { close(); }
void TFilter::B_CancelaClick(forms::Component*) { close(); }
