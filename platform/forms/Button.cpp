/*
 * Wraps Qt's push and tool buttons as controls. Qt's clicked signal is routed to click(), and
 * Button's doClick hands its modal result to the form before the inherited click. The Qt widget
 * holds caption, icon and flat state, while the default, cancel and modal result values live in
 * Button.
 */
#include "platform/forms/Button.h"

#include "platform/forms/Form.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace forms {

ButtonControl::ButtonControl(Component* owner, Control* parent, QAbstractButton* button, std::string name,
                             const std::string& caption)
    : Control(owner, parent, button, std::move(name)) {
    setCaption(caption);
    // A click by mouse, by Space or by Qt's own mnemonic ends here.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { click(); });
}

// The cast holds because the constructor takes only a QAbstractButton as the widget.
QAbstractButton* ButtonControl::button() const { return static_cast<QAbstractButton*>(widget()); }
std::string ButtonControl::caption() const { return button()->text().toStdString(); }
void ButtonControl::setCaption(const std::string& caption) { button()->setText(QString::fromStdString(caption)); }

Button::Button(Component* owner, Control* parent, std::string name, const std::string& caption)
    : ButtonControl(owner, parent, new QPushButton(), std::move(name), caption) {
    button()->resize(75, 25);
}

void Button::setDefault(bool on) {
    default_ = on;
    // Qt gets the flag as well, but answersDialogKey reads only default_.
    static_cast<QPushButton*>(button())->setDefault(on);
}

bool Button::answersDialogKey(Key key) const {
    // The two flags are independent, so one button can answer both keys.
    return (key == keys::enter && default_) || (key == keys::escape && cancel_);
}

void Button::doClick() {
    // A button outside a form skips this step and still runs its click.
    if (Form* f = form()) f->setModalResult(modalResult_);
    ButtonControl::doClick();
}

SpeedButton::SpeedButton(Component* owner, Control* parent, std::string name, const std::string& caption)
    : ButtonControl(owner, parent, new QToolButton(), std::move(name), caption) {
    auto* b = static_cast<QToolButton*>(button());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    // Clicking a speed button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(70, 26);
}

void SpeedButton::loadGlyph(const std::string& path) {
    auto* b = static_cast<QToolButton*>(button());
    b->setIcon(QIcon(QString::fromStdString(path)));
    // Only the text-only style hides the icon, so a layout already chosen through setGlyphLayout
    // is kept.
    if (b->toolButtonStyle() == Qt::ToolButtonTextOnly) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::setGlyph(const QImage& glyph) {
    auto* b = static_cast<QToolButton*>(button());
    b->setIcon(QIcon(QPixmap::fromImage(glyph)));
    // Without this Qt would use its default icon size and shrink a larger picture.
    b->setIconSize(glyph.size());
    if (b->toolButtonStyle() == Qt::ToolButtonTextOnly) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::setGlyphLayout(GlyphLayout layout) {
    static_cast<QToolButton*>(button())->setToolButtonStyle(layout == GlyphLayout::top ? Qt::ToolButtonTextUnderIcon
                                                                                       : Qt::ToolButtonTextBesideIcon);
}

bool SpeedButton::flat() const { return static_cast<QToolButton*>(button())->autoRaise(); }
void SpeedButton::setFlat(bool on) { static_cast<QToolButton*>(button())->setAutoRaise(on); }

ButtonControl::~ButtonControl() { quiet(); }

}  // namespace forms
