/*
 * Ties each Control to one Qt widget and keeps two trees in step: the controls' parent and
 * children lists, and Qt's widget parents. A property on the widget leads back from Qt to the
 * Control, and an event filter turns Qt resizes into resized and realign. Changes to bounds,
 * alignment or visibility make the parent lay out its aligned children again. Event handlers run
 * through guarded, and focus requests go to the form at the top of the parent chain.
 */
#include "platform/forms/Control.h"

#include "platform/db/Convert.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QEvent>

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {
// Holds a raw Control pointer on the widget; the constructor sets it, Control::of reads it and the
// destructor clears it.
constexpr const char* controlProperty = "forms.control";
}

// Re-lays out aligned children when their container is resized.
class ControlHook : public QObject {
public:
    explicit ControlHook(Control* control) : control_(control) {}
    // The widget already has its new geometry here, so resized can read it. Returning false lets
    // the widget handle the event as well.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            control_->resized();
            control_->realign();
        }
        return false;
    }

private:
    Control* control_;
};

Control::Control(Component* owner, Control* parent, QWidget* widget, std::string name)
    : Component(owner, std::move(name)),
      widget_(widget),
      parent_(parent),
      hook_(std::make_unique<ControlHook>(this)) {
    widget->setProperty(controlProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget->installEventFilter(hook_.get());
    if (parent_) {
        parent_->children_.push_back(this);
        // Virtual call on the finished parent, so a container can choose where the child's widget
        // goes; the child itself is still only a Control at this point.
        parent_->adoptChild(this);
    }
}

Control::~Control() {
    // Done here and not left to ~Component, because owned controls still need this control's
    // widget and child list while they go.
    destroyComponents();
    // Children with another owner outlive this control. Their widgets do not, as Qt deletes child
    // widgets with the parent; their QPointer then turns null, hence the widget_ checks in other
    // methods.
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // parent_ is still set, so form() can climb to the top. If the form itself has already reached
    // this destructor, the dynamic_cast gives nullptr and no call is made on it.
    if (Form* f = form(); f && f != this) f->controlGone(this);
    if (widget_) {
        widget_->removeEventFilter(hook_.get());
        widget_->setProperty(controlProperty, QVariant());
        delete widget_.data();
    }
}

void Control::adoptChild(Control* child) {
    child->widget()->setParent(widget_);
    child->widget()->show();
}

// Gives nullptr when the topmost control is not a Form.
Form* Control::form() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

Control* Control::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(controlProperty);
        if (v.isValid()) return static_cast<Control*>(v.value<void*>());
        // Tested after the property, so a form's own window is still found.
        if (w->isWindow()) break;  // a menu or dialog of its own
    }
    return nullptr;
}

// Tells only whether this control itself is hidden; a hidden parent does not count, which is why
// showingEnabled walks up the chain.
bool Control::visible() const { return widget_ && !widget_->isHidden(); }
void Control::setVisible(bool visible) {
    if (widget_) widget_->setVisible(visible);
    if (parent_) parent_->realign();
}
bool Control::enabled() const { return widget_ && widget_->isEnabled(); }
void Control::setEnabled(bool enabled) {
    if (widget_) widget_->setEnabled(enabled);
}
std::string Control::hint() const { return widget_ ? widget_->toolTip().toStdString() : std::string(); }
void Control::setHint(const std::string& hint) {
    if (widget_) widget_->setToolTip(QString::fromStdString(hint));
}

int Control::left() const { return widget_->x(); }
int Control::top() const { return widget_->y(); }
int Control::width() const { return widget_->width(); }
int Control::height() const { return widget_->height(); }
void Control::setBounds(int left, int top, int width, int height) {
    if (widget_->isWindow()) {
        // A window's place is that of its frame, title bar included: at
        // (0,0) the title bar stays on the screen.
        widget_->resize(width, height);
        widget_->move(left, top);
    } else widget_->setGeometry(left, top, width, height);
    // An aligned control may be moved again here, since the parent's layout overrides the bounds
    // just set.
    if (parent_) parent_->realign();
}

void Control::setAlign(Align align) {
    align_ = align;
    if (parent_) parent_->realign();
}

// Children take their strip in creation order and leave the rest to later ones. In a free area of
// 200x100, a top child 20 high leaves 200x80 from y 20; a left child 50 wide then gets 50x80, and
// a client child gets 150x80 at (50,20).
void Control::realign() {
    if (!widget_) return;
    QRect free = widget_->contentsRect();
    for (Control* c : children_) {
        if (c->align_ == Align::none || c->align_ == Align::client || !c->visible()) continue;
        QWidget* w = c->widget();
        switch (c->align_) {
        case Align::top:
            w->setGeometry(free.left(), free.top(), free.width(), w->height());
            free.setTop(free.top() + w->height());
            break;
        case Align::bottom:
            // QRect::bottom() is top + height - 1, hence the + 1: with 100 rows it is 99, so a
            // child 20 high starts at 80 and the free area then ends at 79.
            w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
            free.setBottom(free.bottom() - w->height());
            break;
        case Align::left:
            w->setGeometry(free.left(), free.top(), w->width(), free.height());
            free.setLeft(free.left() + w->width());
            break;
        case Align::right:
            w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height());
            free.setRight(free.right() - w->width());
            break;
        default: break;
        }
    }
    // Clients come last, whatever their creation order, as they take what the edges leave; several
    // clients get the same rectangle.
    for (Control* c : children_)
        if (c->align_ == Align::client && c->visible()) c->widget()->setGeometry(free);
}

char16_t Control::accelerator() const {
    const QString text = QString::fromStdString(caption());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // A doubled '&' is a literal one and is skipped as a pair: "Save && &Quit" gives 'Q'. A
        // single '&' at the end has no letter and gives 0.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper().unicode();
    }
    return 0;
}

bool Control::setTextProperty(const std::string& property, const std::string& value) {
    if (db::sameName(property, "Caption") && hasCaption()) {
        setCaption(value);
        return true;
    }
    if (db::sameName(property, "Hint")) {
        setHint(value);
        return true;
    }
    return false;
}

bool Control::textProperty(const std::string& property, std::string& value) const {
    if (db::sameName(property, "Caption") && hasCaption()) {
        value = caption();
        return true;
    }
    if (db::sameName(property, "Hint")) {
        value = hint();
        return true;
    }
    return false;
}

bool Control::showingEnabled() const {
    const Form* f = form();
    if (!widget_ || !f || !f->visible()) return false;
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible() || !c->enabled()) return false;
    return true;
}

bool Control::canFocus() const { return focusable() && showingEnabled(); }

void Control::setFocus() {
    Form* f = form();
    if (!f || !focusable() || !widget_ || !widget_->isEnabled() || !f->visible())
        throw std::logic_error("Cannot focus a disabled or invisible window: " + name());
    f->setActiveControl(this);
}

bool Control::focused() const {
    const Form* f = form();
    return f && f->activeControl() == this;
}

void Control::click() {
    guarded(this, [this] { doClick(); });
}

void Control::doClick() {
    // Needs no guard of its own, since click already wraps doClick in one.
    if (onClick) onClick(this);
}

void Control::doEnter() { fire(onEnter); }

bool Control::doExit() {
    // Calls guarded directly, because the caller needs the result that fire drops.
    return guarded(this, [this] {
        if (onExit) onExit(this);
    });
}

void Control::quiet() {
    if (!widget_) return;
    widget_->blockSignals(true);
    // Inner parts signal on their own, such as the line edit of an editable combo box, so blocking
    // the outer widget is not enough.
    for (QObject* part : widget_->findChildren<QObject*>()) part->blockSignals(true);
}

void Control::fire(const NotifyEvent& event) {
    if (event) guarded(this, [&] { event(this); });
}

}  // namespace forms
