#pragma once
// A visible part of a window wrapping one Qt widget. Controls have a parent
// control (the container they sit in) besides their owner (the component that
// frees them), position and size, an alignment inside the parent, a hint,
// enter/exit/click and key events, and take part in the form's focus.
#include "platform/forms/Component.h"
#include "platform/forms/Keys.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Form;
class PopupMenu;
class ControlHook;

enum class Align { none, top, bottom, left, right, client };
// How a form treats Enter (see Form::setEnterKeyMode).
enum class EnterKeyMode { passOn, nextControl, nextControlKeepMemo };

using NotifyEvent = std::function<void(Component* sender)>;
using KeyEvent = std::function<void(Component* sender, Key& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(Component* sender, char16_t& key)>;

class Control : public Component {
public:
    // `parent` is the container the control sits in (nullptr for a window).
    Control(Component* owner, Control* parent, QWidget* widget, std::string name = {});
    ~Control() override;

    std::string className() const override { return "TControl"; }

    QWidget* widget() const { return widget_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& controls() const { return children_; }
    // The window the control sits in (itself for a form).
    Form* form() const;
    // The control a Qt widget belongs to (walking up its parents), or nullptr.
    static Control* of(QWidget* widget);

    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);
    std::string hint() const;
    void setHint(const std::string& hint);

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setBounds(int left, int top, int width, int height);
    Align align() const { return align_; }
    void setAlign(Align align);

    // Caption of the controls that show one; empty and ignored elsewhere.
    virtual bool hasCaption() const { return false; }
    virtual std::string caption() const { return {}; }
    virtual void setCaption(const std::string&) {}
    // The letter after the caption's '&', upper case, or 0.
    char16_t accelerator() const;

    bool setTextProperty(const std::string& property, const std::string& value) override;
    bool textProperty(const std::string& property, std::string& value) const override;

    // Whether the control can take the focus now (focusable kind, shown and
    // enabled along its parents, on a shown form).
    bool canFocus() const;
    // Shown and enabled along its parents, on a shown form.
    bool showingEnabled() const;
    // Whether Tab and Enter stop at the control.
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool on) { tabStop_ = on; }
    // Makes the control the form's active control; throws when it cannot take the focus.
    void setFocus();
    bool focused() const;

    PopupMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

    // Runs the click as a user click would (events through the application's guard).
    void click();

    NotifyEvent onClick;
    NotifyEvent onEnter;
    NotifyEvent onExit;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;

protected:
    friend class Form;
    friend class KeyDispatcher;

    // Controls that take keyboard input say so.
    virtual bool focusable() const { return false; }
    // Whether a click by accelerator (Alt+letter) applies to this control.
    virtual bool clickedByAccelerator() const { return false; }
    // Whether the control keeps Enter for itself under the form's mode.
    virtual bool keepsEnterKey(EnterKeyMode) const { return false; }
    // Whether the control is clicked by Enter (default button) or Escape
    // (cancel button) pressed anywhere on its form.
    virtual bool answersDialogKey(Key) const { return false; }
    virtual void doClick();
    // The control's own handling of a typed character, after the key-press
    // events and the form's Enter mode: it may replace the character or
    // swallow it (0). Keys without a character never come here.
    virtual void ownKeyPress(char16_t& /*key*/) {}
    virtual void doEnter();
    // Runs the exit; false when it failed (the focus then stays).
    virtual bool doExit();
    // The control's widget got a new size (aligned children follow after).
    virtual void resized() {}
    // Places a child control's widget inside this control.
    virtual void adoptChild(Control* child);

    void fire(const NotifyEvent& event);
    // Stops the widget and its parts from signalling: the first thing a
    // control that listens to its widget does in its destructor, so that no
    // event runs while it is being torn down.
    void quiet();

private:
    friend class ControlHook;
    void realign();

    QPointer<QWidget> widget_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    std::unique_ptr<ControlHook> hook_;
    Align align_ = Align::none;
    PopupMenu* popupMenu_ = nullptr;
    bool tabStop_ = true;
};

}  // namespace forms
