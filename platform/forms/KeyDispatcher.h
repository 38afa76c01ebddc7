#pragma once
// Routes the keyboard of every form the way the windows expect it: menu
// shortcuts and accelerators, default and cancel buttons, key preview, the
// controls' key events and the form's Enter mode; and keeps each form's
// active control in step with the real focus.
#include "platform/forms/Keys.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace forms {

class Control;
class Form;

class KeyDispatcher : public QObject {
public:
    // Installs the one dispatcher on the running QApplication (idempotent).
    static void install();
    // Removes it again (a library that carries this layer does so before it
    // is unloaded, so the application keeps no filter pointing into it).
    static void uninstall();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyDispatcher();
    bool handleKey(Form& form, Control& control, QKeyEvent& event, QWidget* receiver);
    bool clickShortCut(Control& control, ShortCut shortCut);
    bool clickAccelerator(Form& form, ShortCut shortCut);
    bool clickDialogButton(Form& form, Control& control, Key key);
    bool keyDown(Form& form, Control& control, Key& key, ShiftState shift);
    bool keyPress(Form& form, Control& control, char16_t& ch);
    void focusChanged(QWidget* now);

    static KeyDispatcher* instance_;
    bool redispatching_ = false;
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

}  // namespace forms
