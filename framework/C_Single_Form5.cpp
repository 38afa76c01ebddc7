/*
 * Adds an exit button with a picture, and a menu item for Escape, to the newer plain window. Sair1
 * clicks B_Sair, whose handler closes the window, so both ways out take one path.
 */
#include "framework/C_Single_Form5.h"

#include "framework/EnterKey.h"
#include "framework/FormEvents.h"
#include "framework/Pictures.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Menu.h"

TF_Single_Form5::TF_Single_Form5(forms::Component* owner, std::string name) : TF_Global_Form5(owner, std::move(name)) {
    setBorderStyle(forms::BorderStyle::sizeable);
    setKeyPreview(true);
    B_Sair = new forms::SpeedButton(this, ToolBar1, "B_Sair", "&Sair");
    B_Sair->setHint("Fechar a tela");
    B_Sair->setGlyph(exitGlyph(20));
    B_Sair->setGlyphLayout(forms::GlyphLayout::top);
    // Takes the height from the placed strip rather than a number of its own, so the button
    // follows a change of the strip's height.
    B_Sair->setBounds(0, 0, 70, ToolBar1->height());
    B_Sair->setAlign(forms::Align::right);
    PopupMenu3 = new forms::PopupMenu(this, "PopupMenu3");
    Sair1 = new forms::MenuItem(this, PopupMenu3, "Sair1", "&Sair", "Escape");
    setPopupMenu(PopupMenu3);

    connectFormEvents(*this);
    connectExitEvents(*this);
}

void TF_Single_Form5::FormCreate(forms::Component*) { forms::application().processMessages(); }
void TF_Single_Form5::FormShow(forms::Component*) {}
void TF_Single_Form5::FormDestroy(forms::Component*) {}
// Passes true where TF_Single_Form passes false: here Enter stays in a memo as a line break.
void TF_Single_Form5::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, true); }
void TF_Single_Form5::B_SairClick(forms::Component*) { close(); }
void TF_Single_Form5::Sair1Click(forms::Component*) { B_Sair->click(); }
