/*
 * Adds the ways out to the plain window: the B_Sair button and the menu item Sair1, whose click is
 * passed on to the button. The base constructor has already placed ToolBar1, which the button
 * needs as its parent.
 */
#include "framework/C_Single_Form.h"

#include "framework/EnterKey.h"
#include "framework/FormEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Menu.h"

TF_Single_Form::TF_Single_Form(forms::Component* owner, std::string name) : TF_Global_Form(owner, std::move(name)) {
    setBorderStyle(forms::BorderStyle::sizeable);
    setKeyPreview(true);
    B_Sair = new forms::SpeedButton(this, ToolBar1, "B_Sair", "&Sair");
    B_Sair->setHint("Cerra la pantalla");
    B_Sair->setBounds(0, 0, 70, 26);
    B_Sair->setAlign(forms::Align::right);
    PopupMenu3 = new forms::PopupMenu(this, "PopupMenu3");
    Sair1 = new forms::MenuItem(this, PopupMenu3, "Sair1", "&Salir", "Escape");
    setPopupMenu(PopupMenu3);

    // Connected last, since the exit events belong to B_Sair and Sair1, which must exist by then.
    connectFormEvents(*this);
    connectExitEvents(*this);
}

void TF_Single_Form::FormCreate(forms::Component*) { forms::application().processMessages(); }
// Empty, so that descendants can call it without knowing whether the base does anything.
void TF_Single_Form::FormShow(forms::Component*) {}
void TF_Single_Form::FormDestroy(forms::Component*) {}
void TF_Single_Form::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, false); }
void TF_Single_Form::B_SairClick(forms::Component*) { close(); }
void TF_Single_Form::Sair1Click(forms::Component*) { B_Sair->click(); }
