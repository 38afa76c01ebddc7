/*
 * Builds a panel from a QFrame with a label laid over its whole area, and a group box from a
 * QGroupBox that draws its own title. The label follows the panel through resized, which Control's
 * event hook calls on each new size.
 */
#include "platform/forms/Containers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace forms {

Panel::Panel(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QFrame(), std::move(name)),
      captionLabel_(new QLabel(widget())) {
    captionLabel_->setAlignment(Qt::AlignCenter);
    // Clicks on the caption must reach the panel beneath it.
    captionLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the caption behind the controls placed on the panel.
    captionLabel_->lower();
    widget()->resize(185, 41);
    setBevel(Bevel::raised);
}

std::string Panel::caption() const { return captionLabel_->text().toStdString(); }

void Panel::setCaption(const std::string& caption) {
    captionLabel_->setText(QString::fromStdString(caption));
    // A new text brings no resize event, so the label is fitted here.
    resized();
}

void Panel::resized() { captionLabel_->setGeometry(widget()->rect()); }

void Panel::setColor(unsigned rgb) {
    QPalette p = widget()->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    widget()->setPalette(p);
    // Without this a child widget leaves its background unpainted and the palette colour would not
    // show.
    widget()->setAutoFillBackground(true);
}

void Panel::setBevel(Bevel bevel) {
    auto* frame = static_cast<QFrame*>(widget());
    frame->setFrameShape(bevel == Bevel::none ? QFrame::NoFrame : QFrame::Panel);
    // With Bevel::none the shadow has no effect, as NoFrame draws nothing.
    frame->setFrameShadow(bevel == Bevel::lowered ? QFrame::Sunken : QFrame::Raised);
}

GroupBox::GroupBox(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QGroupBox(), std::move(name)) {
    widget()->resize(185, 105);
    setCaption(caption);
}

QGroupBox* GroupBox::box() const { return static_cast<QGroupBox*>(widget()); }
std::string GroupBox::caption() const { return box()->title().toStdString(); }
void GroupBox::setCaption(const std::string& caption) { box()->setTitle(QString::fromStdString(caption)); }

}  // namespace forms
