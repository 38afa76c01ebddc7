#include "platform/forms/CheckBox.h"

#include <QCheckBox>

namespace forms {

CheckBox::CheckBox(Component* owner, Control* parent, std::string name, const std::string& caption)
    : CheckableButton(owner, parent, new QCheckBox(), std::move(name), caption) {
    QObject::connect(box(), &QCheckBox::toggled, box(), [this] { fire(onClick); });
    QObject::connect(box(), &QCheckBox::clicked, box(), [this] { userEdited(); });
}

QCheckBox* CheckBox::box() const { return static_cast<QCheckBox*>(widget()); }

// A click toggles the box; the toggle runs the click event.
void CheckBox::doClick() {
    setChecked(!checked());
    userEdited();
}

CheckBox::~CheckBox() { quiet(); }

}  // namespace forms
