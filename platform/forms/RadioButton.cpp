#include "platform/forms/RadioButton.h"

#include <QRadioButton>

namespace forms {

RadioButton::RadioButton(Component* owner, Control* parent, std::string name, const std::string& caption)
    : CheckableButton(owner, parent, new QRadioButton(), std::move(name), caption) {
    QObject::connect(button(), &QRadioButton::toggled, button(), [this](bool on) {
        if (on) fire(onClick);
    });
}

RadioButton::~RadioButton() { quiet(); }

QRadioButton* RadioButton::button() const { return static_cast<QRadioButton*>(widget()); }

// A click checks the button; checking runs the click event.
void RadioButton::doClick() { setChecked(true); }

}  // namespace forms
