/*
 * Runs a window's life on a top-level QWidget: showing, closing, modal runs and the active
 * control. Window system events enter through FormWidget, which hands a close request to close().
 * A modeless form then asks closeQuery and closeAction and acts on the answer; a modal one only
 * sets modalResult_, and closeModal asks the same questions before the run may end. Handlers may
 * free the form, so closeModal and showModal watch it through a FormPointer, which follows alive_.
 */
#include "platform/forms/Form.h"

#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"
#include "platform/forms/Application.h"
#include "platform/forms/KeyDispatcher.h"
#include "platform/forms/ModalRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace forms {

// The top-level widget of a form: turns the window system's close and
// activation into the form's own events.
class FormWidget : public QWidget {
public:
    FormWidget() : QWidget(nullptr, Qt::Window) {}
    Form* form = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        // An accepted close event would let Qt hide the window by itself; close() and its handlers
        // decide instead.
        event->ignore();
        if (form) guarded(form, [this] { form->close(); });
    }
    bool event(QEvent* event) override {
        if (form && event->type() == QEvent::WindowActivate) form->activated();
        if (form && event->type() == QEvent::WindowDeactivate) form->deactivated();
        return QWidget::event(event);
    }
};

namespace {

// Once per process: keyboard routing and the windows' default font.
void prepareWindowSystem() {
    static bool done = false;
    if (done) return;
    done = true;
    KeyDispatcher::install();
    if (QFontDatabase::families().contains("DejaVu Sans")) QApplication::setFont(QFont("DejaVu Sans", 9));
}

FormWidget* newFormWidget() {
    prepareWindowSystem();
    return new FormWidget();
}

}  // namespace

Form::Form(Component* owner, std::string name) : Control(owner, nullptr, newFormWidget(), std::move(name)) {
    // The widget is built before the form, so its back pointer is filled in here; until then
    // FormWidget's null checks keep events away.
    static_cast<FormWidget*>(widget())->form = this;
    widget()->resize(400, 300);
    application().addForm(this);
}

FormPointer::FormPointer(Form* form) : form_(form) {
    // Without a form the weak pointer stays empty, which counts as expired, so get() gives
    // nullptr.
    if (form) alive_ = form->alive_;
}

Form::~Form() {
    alive_.reset();  // whoever watches the form stops touching it from here on
    quiet();  // no control of a form being freed runs an event any more
    // Done here rather than left to the base class, while active_ and the other members of the
    // form still exist.
    destroyComponents();
    // Events that still reach the widget find no form from now on.
    if (auto* w = static_cast<FormWidget*>(widget())) w->form = nullptr;
    application().removeForm(this);
}

void Form::created() { fire(onCreate); }

void Form::beforeDestruction() {
    // onDestroy runs at most once, however often this is called.
    if (destroyFired_) return;
    destroyFired_ = true;
    fire(onDestroy);
}

std::string Form::caption() const { return widget()->windowTitle().toStdString(); }
void Form::setCaption(const std::string& caption) { widget()->setWindowTitle(QString::fromStdString(caption)); }

void Form::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case BorderStyle::none: flags |= Qt::FramelessWindowHint; break;
    case BorderStyle::single:
        // CustomizeWindowHint turns off the default decorations, so only the ones listed appear:
        // no minimise or maximise button.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::sizeable: break;
    }
    // Read before the flags change, as that hides the window. The widget is shown again directly,
    // so onShow does not run a second time.
    const bool wasVisible = widget()->isVisible();
    widget()->setWindowFlags(flags);  // hides the window
    if (wasVisible) widget()->show();
}

void Form::show() {
    const bool wasVisible = visible();
    if (!wasVisible && position_ != FormPosition::designed) {
        // The nearest visible form up the owner chain; without one the primary screen is used.
        const Form* dono = nullptr;
        if (position_ == FormPosition::ownerFormCenter)
            for (Component* c = owner(); c && !dono; c = c->owner())
                if (auto* f = dynamic_cast<Form*>(c); f && f->visible()) dono = f;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (dono || screen) {
            QRect frame = widget()->frameGeometry();
            // A 400 by 300 frame on a free area of 1920 by 1080 starting at 0,0 gets its top left
            // corner at 760,390.
            frame.moveCenter(dono ? dono->widget()->frameGeometry().center() : screen->availableGeometry().center());
            widget()->move(frame.topLeft());
        }
    }
    switch (windowState_) {
    case WindowState::maximized: widget()->showMaximized(); break;
    case WindowState::minimized: widget()->showMinimized(); break;
    case WindowState::normal: widget()->show(); break;
    }
    // A form already on screen only has its window state applied again; the events below belong to
    // a real first showing.
    if (wasVisible) return;
    fire(onShow);
    // An onShow handler may have chosen the active control already; otherwise the first tab stop
    // that can take the focus gets it.
    if (!active_) selectNext(nullptr);
    activated();
}

WindowState Form::windowState() const {
    if (visible()) {
        // The user may have changed the state of a visible window, so the widget is asked; a
        // hidden form answers with the state show() will use.
        const Qt::WindowStates states = widget()->windowState();
        if (states & Qt::WindowMinimized) return WindowState::minimized;
        if (states & Qt::WindowMaximized) return WindowState::maximized;
        return WindowState::normal;
    }
    return windowState_;
}

void Form::setWindowState(WindowState state) {
    windowState_ = state;
    if (!visible()) return;
    switch (state) {
    case WindowState::maximized: widget()->showMaximized(); break;
    case WindowState::minimized: widget()->showMinimized(); break;
    case WindowState::normal: widget()->showNormal(); break;
    }
}

void Form::hide() {
    if (!visible()) return;
    widget()->hide();
    // Cleared so that the next show fires onActivate again; deactivated() does nothing for a
    // hidden form.
    activeWindow_ = false;
    fire(onHide);
}

void Form::activated() {
    // Both show() and Qt's WindowActivate lead here; the flag lets only the first of them fire
    // onActivate.
    if (activeWindow_) return;
    activeWindow_ = true;
    fire(onActivate);
}

void Form::deactivated() {
    if (!activeWindow_ || !visible()) return;
    activeWindow_ = false;
    fire(onDeactivate);
}

bool Form::closeQuery() {
    bool canClose = true;
    const bool ok = guarded(this, [&] {
        if (onCloseQuery) onCloseQuery(this, canClose);
    });
    // Without a handler the form may close; a handler that fails counts as a refusal.
    return ok && canClose;
}

CloseAction Form::closeAction() {
    CloseAction action = CloseAction::hide;
    const bool ok = guarded(this, [&] {
        if (onClose) onClose(this, action);
    });
    // A failed handler keeps the window open, whatever action it had set before.
    return ok ? action : CloseAction::none;
}

void Form::close() {
    if (modal_) {
        // Only the result is set: the modal run sees it and asks the handlers through closeModal.
        modalResult_ = mrCancel;
        return;
    }
    if (!closeQuery()) return;
    switch (closeAction()) {
    case CloseAction::none: break;
    case CloseAction::hide: hide(); break;
    case CloseAction::minimize: widget()->showMinimized(); break;
    case CloseAction::free: release(); break;
    }
}

void Form::release() {
    // The caller may be one of this form's own handlers, so the form is only hidden now and
    // destroyed from the event queue later.
    hide();
    // Queued on the form's own widget: dropped if the form goes first.
    QMetaObject::invokeMethod(
        widget(), [this] { Component::destroy(this); }, Qt::QueuedConnection);
}

bool Form::closeModal() {
    // The close query and close handlers may free the form.
    const FormPointer self(this);
    const bool canClose = closeQuery();
    if (!self) return true;
    if (!canClose) {
        // Back to mrNone, since any other result would ask for the run to end again.
        modalResult_ = mrNone;
        return false;
    }
    const CloseAction action = closeAction();
    if (!self) return true;
    if (action == CloseAction::none) {
        modalResult_ = mrNone;
        return false;
    }
    // The other actions need nothing here, because showModal hides the form when the run ends.
    if (action == CloseAction::free) release();
    return true;
}

ModalResult Form::showModal() {
    if (modal_ || inModalRun_) throw std::logic_error("The window '" + name() + "' is already running modally");
    if (visible()) throw std::logic_error("Cannot make a visible window modal: " + name());
    modalResult_ = mrNone;
    modal_ = true;
    // Qt applies a change of modality only to a hidden window, so it is set before show() and
    // taken back after hide().
    widget()->setWindowModality(Qt::ApplicationModal);
    // A handler of the run may free the form: from then on it is not touched.
    const FormPointer self(this);
    // Runs on every way out, exceptions included, so a failed run does not leave the form modal or
    // visible.
    auto endRun = core::onScopeExit([self] {
        Form* form = self.get();
        if (!form) return;
        form->modal_ = false;
        form->hide();
        form->widget()->setWindowModality(Qt::NonModal);
    });
    show();
    // An onShow handler may already have freed the form.
    if (self) modalRunner().run(*this);
    return self ? modalResult_ : mrCancel;
}

bool Form::setActiveControl(Control* control) {
    // Moving the focus or running exit and enter handlers can lead back here; such a nested call
    // changes nothing and only tells whether the control is active already.
    if (control == active_ || changingFocus_) return control == active_;
    core::ValueRollback changing(changingFocus_, true);
    if (Control* old = active_) {
        if (!old->doExit()) {
            // The exit was refused: active_ still names the old control, so the keyboard focus is
            // returned to it.
            if (old->widget()) old->widget()->setFocus();
            return false;
        }
    }
    active_ = control;
    if (control) {
        control->widget()->setFocus();
        control->doEnter();
    }
    return true;
}

void Form::controlGone(Control* control) {
    // The control is going away, so the pointer is dropped without running its exit.
    if (active_ == control) active_ = nullptr;
}

void Form::collectTabOrder(const Control* container, std::vector<Control*>& out) const {
    for (Control* c : container->controls()) {
        // A container comes before its contents: a panel P holding A and B, followed by C, gives
        // P, A, B, C.
        out.push_back(c);
        collectTabOrder(c, out);
    }
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    collectTabOrder(this, order);
    return order;
}

void Form::selectNext(Control* current, bool forward) {
    std::vector<Control*> order = tabOrder();
    if (!forward) std::reverse(order.begin(), order.end());
    if (order.empty()) return;
    auto start = std::find(order.begin(), order.end(), current);
    const std::size_t n = order.size();
    // The search starts after current and wraps round: in A, B, C, D with C current it tries D, A,
    // B. An unknown or null current starts at the first entry, which is the last control when
    // going backward.
    std::size_t first = start == order.end() ? 0 : std::size_t(start - order.begin()) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        Control* c = order[(first + i) % n];
        if (c != current && c->tabStop() && c->canFocus()) {
            setActiveControl(c);
            return;
        }
    }
}

}  // namespace forms
