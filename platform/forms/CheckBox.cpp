#include "platform/forms/CheckBox.h"

#include <QCheckBox>

namespace forms {

CheckBox::CheckBox(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QCheckBox(), std::move(name)) {
    setCaption(caption);
    QObject::connect(box(), &QCheckBox::toggled, box(), [this] { fire(onClick); });
    QObject::connect(box(), &QCheckBox::clicked, box(), [this] { userEdited(); });
}

QCheckBox* CheckBox::box() const { return static_cast<QCheckBox*>(widget()); }
std::string CheckBox::caption() const { return box()->text().toStdString(); }
void CheckBox::setCaption(const std::string& caption) {
    box()->setText(QString::fromStdString(caption));
    box()->adjustSize();
}
bool CheckBox::checked() const { return box()->isChecked(); }
void CheckBox::setChecked(bool checked) { box()->setChecked(checked); }

// A click toggles the box; the toggle runs the click event.
void CheckBox::doClick() {
    setChecked(!checked());
    userEdited();
}

CheckBox::~CheckBox() { quiet(); }

}  // namespace forms
