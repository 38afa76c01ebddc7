#include "platform/forms/Label.h"

#include <QLabel>

namespace forms {

Label::Label(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QLabel(), std::move(name)) {
    setCaption(caption);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
std::string Label::caption() const { return label()->text().toStdString(); }
void Label::setCaption(const std::string& caption) {
    label()->setText(QString::fromStdString(caption));
    label()->adjustSize();
}

void Label::setFontColor(unsigned rgb) {
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label()->setPalette(p);
}

unsigned Label::fontColor() const { return label()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu; }

void Label::setBold(bool bold) {
    QFont f = label()->font();
    f.setBold(bold);
    label()->setFont(f);
}

}  // namespace forms
