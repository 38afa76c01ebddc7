#pragma once
// Connects a window's creation, show, destroy and key-press events to its
// handlers FormCreate, FormShow, FormDestroy and FormKeyPress (those of the
// class `Window` itself, the way the window's own constructor would).
#include "platform/forms/Form.h"

template <class Window>
void connectFormEvents(Window& window) {
    window.onCreate = [&window](forms::Component* sender) { window.FormCreate(sender); };
    window.onShow = [&window](forms::Component* sender) { window.FormShow(sender); };
    window.onDestroy = [&window](forms::Component* sender) { window.FormDestroy(sender); };
    window.onKeyPress = [&window](forms::Component* sender, char16_t& key) { window.FormKeyPress(sender, key); };
}

// Connects the exit button B_Sair to B_SairClick and the exit menu item Sair1
// to Sair1Click.
template <class Window>
void connectExitEvents(Window& window) {
    window.B_Sair->onClick = [&window](forms::Component* sender) { window.B_SairClick(sender); };
    window.Sair1->onClick = [&window](forms::Component* sender) { window.Sair1Click(sender); };
}
