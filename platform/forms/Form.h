#pragma once
// A window. Forms are shown modeless (show) or modal (showModal, through the
// modal runner), close with a close query and a close action, keep a modal
// result, an active control and, with key preview, see every key before the
// focused control does.
#include "platform/forms/Control.h"
#include "platform/forms/FormPointer.h"
#include "platform/forms/ModalResult.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

enum class CloseAction { none, hide, free, minimize };
// The window's frame: none (no title bar), single (fixed, title bar and close
// button) or sizeable (title bar with minimise and maximise).
enum class BorderStyle { none, single, sizeable };
// Where the window appears when first shown: where it was put, or centred on the screen.
// Where a form first shows: as designed, centred on the screen, or centred
// on the form that owns it (on the screen when no owning form is shown).
enum class FormPosition { designed, screenCenter, ownerFormCenter };
// How a window is shown: at its own size, filling the screen, or minimised.
enum class WindowState { normal, maximized, minimized };

class Form : public Control {
public:
    using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;
    using CloseQueryEvent = std::function<void(Component* sender, bool& canClose)>;

    explicit Form(Component* owner, std::string name = {});
    ~Form() override;

    // Creates a form and runs its creation event: the way windows are made.
    template <class T, class... Args>
    static T* create(Component* owner, Args&&... args) {
        T* form = new T(owner, std::forward<Args>(args)...);
        form->created();
        return form;
    }

    std::string className() const override { return "TForm"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;

    void show();
    void hide();
    // Closes as the user would: a modal run ends with mrCancel; otherwise the
    // close query is asked and the close action carried out.
    void close();
    // Frees the form once the current event has been handled.
    void release();
    // Runs the form modally through the modal runner; returns the modal result.
    // std::logic_error naming the window when it is visible already or in a
    // modal run of its own. A handler may free the form during its run: the
    // run then ends and mrCancel is returned, without touching the form.
    ModalResult showModal();
    bool isModal() const { return modal_; }
    ModalResult modalResult() const { return modalResult_; }
    // In a modal run, a result other than mrNone ends the run once the
    // current handler returns (unless the close query refuses).
    void setModalResult(ModalResult result) { modalResult_ = result; }

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    FormPosition position() const { return position_; }
    void setPosition(FormPosition position) { position_ = position; }

    // The state the window shows in (and is put in at once when shown already).
    WindowState windowState() const;
    void setWindowState(WindowState state);

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // What Enter does after the key events ran: passed on to the focused
    // control, moves to the next control, or moves on except in memos.
    EnterKeyMode enterKeyMode() const { return enterKeyMode_; }
    void setEnterKeyMode(EnterKeyMode mode) { enterKeyMode_ = mode; }

    Control* activeControl() const { return active_; }
    // Moves the focus: runs the exit of the control that had it (which may
    // refuse by failing) and the enter of the new one. nullptr clears it.
    bool setActiveControl(Control* control);
    // Focuses the next (or previous) control in tab order after `current`.
    void selectNext(Control* current, bool forward = true);
    // Controls of the form in tab order (creation order, depth first).
    std::vector<Control*> tabOrder() const;

    // The modal runner's side of a run: true when the run may end now
    // (the close query agreed and the close action is not none, or a handler
    // freed the form meanwhile: check a FormPointer before touching it again).
    bool closeModal();

    // Runs the creation event; Form::create calls it.
    void created();

    NotifyEvent onCreate;
    NotifyEvent onShow;
    NotifyEvent onHide;
    NotifyEvent onActivate;
    NotifyEvent onDeactivate;
    NotifyEvent onDestroy;
    CloseEvent onClose;
    CloseQueryEvent onCloseQuery;

protected:
    bool focusable() const override { return false; }
    void beforeDestruction() override;

private:
    friend class Control;
    friend class FormPointer;
    friend class FormWidget;
    friend class ModalRun;
    friend class KeyDispatcher;
    bool closeQuery();
    CloseAction closeAction();
    void activated();
    void deactivated();
    void controlGone(Control* control);
    void collectTabOrder(const Control* container, std::vector<Control*>& out) const;

    ModalResult modalResult_ = mrNone;
    Control* active_ = nullptr;
    EnterKeyMode enterKeyMode_ = EnterKeyMode::passOn;
    BorderStyle borderStyle_ = BorderStyle::sizeable;
    FormPosition position_ = FormPosition::designed;
    WindowState windowState_ = WindowState::normal;
    bool keyPreview_ = false;
    bool modal_ = false;
    bool activeWindow_ = false;
    bool destroyFired_ = false;
    bool changingFocus_ = false;
    bool inModalRun_ = false;  // a modal runner is running the form
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);  // expires when the form is freed
};

}  // namespace forms
