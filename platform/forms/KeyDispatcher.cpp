/*
 * Filters key presses for the whole application before the widgets get them. eventFilter finds the
 * control and form behind the receiving widget, then handleKey offers the key to menu shortcuts,
 * accelerators, dialog buttons and key-down handlers, and its character to the key-press handlers.
 * A step that returns true ends the chain and keeps the key from the widget. Handlers get key and
 * character by reference and swallow them by writing 0. Focus changes take a separate path into
 * the form's active control.
 */
#include "platform/forms/KeyDispatcher.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <QApplication>
#include <QKeyEvent>

namespace forms {

KeyDispatcher* KeyDispatcher::instance_ = nullptr;

void KeyDispatcher::install() {
    // Without a QApplication nothing is installed, so a call made too early has to be repeated.
    if (instance_ || !qApp) return;
    instance_ = new KeyDispatcher();
    qApp->installEventFilter(instance_);
    QObject::connect(qApp, &QApplication::focusChanged, instance_,
                     [](QWidget*, QWidget* now) { instance_->focusChanged(now); });
}

void KeyDispatcher::uninstall() {
    delete instance_;  // a QObject leaves its event filters and connections when deleted
    instance_ = nullptr;
}

KeyDispatcher::KeyDispatcher() : QObject(qApp) {}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
    // Events are recognised by address, and a later event may reuse one, so a release ends the
    // match.
    if (event->type() == QEvent::KeyRelease) lastEvent_ = nullptr;
    // While redispatching_ is set, handleKey is sending its own replacement event; filtering that
    // would run the handlers a second time.
    if (event->type() != QEvent::KeyPress || redispatching_ || !watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    // Qt shows a key the focused widget ignored to its parents again: the
    // key was handled when the focused widget got it.
    if (event == lastEvent_ && lastReceiver_ && lastReceiver_ != receiver && receiver->isAncestorOf(lastReceiver_))
        return false;
    lastEvent_ = event;
    lastReceiver_ = receiver;
    Control* control = Control::of(receiver);
    Form* form = control ? control->form() : nullptr;
    if (!form) return false;
    const bool handled = handleKey(*form, *control, static_cast<QKeyEvent&>(*event), receiver);
    // A handler may have run a window whose keys took these places; this key
    // may still go on to the receiver's parents, which must know it as handled.
    lastEvent_ = event;
    lastReceiver_ = receiver;
    return handled;
}

bool KeyDispatcher::handleKey(Form& form, Control& control, QKeyEvent& event, QWidget* receiver) {
    Key key = keyOf(event);
    const ShiftState shift = shiftOf(event);
    // A key without a code skips these steps but can still type: ';' gives key 0 and the text ";".
    if (key != 0) {
        if (clickShortCut(control, {key, shift}) || clickAccelerator(form, {key, shift})) return true;
        if (clickDialogButton(form, control, key)) return true;
        if (keyDown(form, control, key, shift)) return true;
    }
    const QString text = event.text();
    // Arrow and function keys carry no text, so they end here and go on to the widget.
    if (text.size() != 1) return false;
    const char16_t original = text[0].unicode();
    char16_t ch = original;
    if (keyPress(form, control, ch)) return true;
    // Under nextControlKeepMemo a Memo keeps Enter for a new line, while other controls that don't
    // claim it lose the focus to the next one.
    if (ch == u'\r' && form.enterKeyMode() != EnterKeyMode::passOn && !control.keepsEnterKey(form.enterKeyMode())) {
        form.selectNext(form.activeControl() ? form.activeControl() : &control);
        return true;
    }
    if (&control != &form) {
        guarded(&control, [&] { control.ownKeyPress(ch); });
        if (ch == 0) return true;
    }
    // An unchanged character goes on as the original event, key code included.
    if (ch == original) return false;
    // If a handler turned ',' into '.', the widget gets a new event with the text "." and key 0;
    // returning true then stops the original ','.
    QKeyEvent changed(QEvent::KeyPress, 0, event.modifiers(), QString(QChar(ch)));
    redispatching_ = true;
    QApplication::sendEvent(receiver, &changed);
    redispatching_ = false;
    return true;
}

bool KeyDispatcher::clickShortCut(Control& control, ShortCut shortCut) {
    // The search goes outward from the focused control, so the nearest menu with a usable item
    // wins.
    for (Control* c = &control; c; c = c->parent()) {
        if (!c->popupMenu()) continue;
        if (MenuItem* item = c->popupMenu()->itemFor(shortCut)) {
            item->click();
            return true;
        }
    }
    return false;
}

bool KeyDispatcher::clickAccelerator(Form& form, ShortCut shortCut) {
    // Codes '0' to 'Z' are 48 to 90: Alt+S (83) passes, Alt+F4 (115) does not. Shift is not
    // checked.
    if (!shortCut.shift.alt || shortCut.shift.ctrl || shortCut.key > 'Z' || shortCut.key < '0') return false;
    for (Control* c : form.tabOrder()) {
        if (c->clickedByAccelerator() && c->accelerator() == shortCut.key && c->showingEnabled()) {
            c->click();
            return true;
        }
    }
    return false;
}

bool KeyDispatcher::clickDialogButton(Form& form, Control& control, Key key) {
    if (key != keys::enter && key != keys::escape) return false;
    // The question names a fixed mode, not the form's own, so Enter in a Memo presses no default
    // button in any mode; Escape still reaches the cancel button.
    if (key == keys::enter && control.keepsEnterKey(EnterKeyMode::nextControlKeepMemo)) return false;
    for (Control* c : form.tabOrder()) {
        if (c->answersDialogKey(key) && c->showingEnabled()) {
            c->click();
            return true;
        }
    }
    return false;
}

bool KeyDispatcher::keyDown(Form& form, Control& control, Key& key, ShiftState shift) {
    if (form.keyPreview() && form.onKeyDown) {
        guarded(&form, [&] { form.onKeyDown(&form, key, shift); });
        if (key == 0) return true;
    }
    // When the form itself is the receiver this step is skipped, so a previewing form's handler
    // runs once.
    if (&control != &form && control.onKeyDown) {
        guarded(&control, [&] { control.onKeyDown(&control, key, shift); });
        if (key == 0) return true;
    }
    return false;
}

bool KeyDispatcher::keyPress(Form& form, Control& control, char16_t& ch) {
    if (form.keyPreview() && form.onKeyPress) {
        guarded(&form, [&] { form.onKeyPress(&form, ch); });
        if (ch == 0) return true;
    }
    if (&control != &form && control.onKeyPress) {
        guarded(&control, [&] { control.onKeyPress(&control, ch); });
        if (ch == 0) return true;
    }
    return false;
}

void KeyDispatcher::focusChanged(QWidget* now) {
    // Null means the focus left the application; the form then keeps its active control.
    Control* control = now ? Control::of(now) : nullptr;
    Form* form = control ? control->form() : nullptr;
    if (!form || control == form || form->activeControl() == control) return;
    form->setActiveControl(control);
}

}  // namespace forms
