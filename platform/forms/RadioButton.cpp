#include "platform/forms/RadioButton.h"

#include <QRadioButton>

namespace forms {

RadioButton::RadioButton(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QRadioButton(), std::move(name)) {
    setCaption(caption);
    QObject::connect(button(), &QRadioButton::toggled, button(), [this](bool on) {
        if (on) fire(onClick);
    });
}

RadioButton::~RadioButton() { quiet(); }

QRadioButton* RadioButton::button() const { return static_cast<QRadioButton*>(widget()); }
std::string RadioButton::caption() const { return button()->text().toStdString(); }
void RadioButton::setCaption(const std::string& caption) {
    button()->setText(QString::fromStdString(caption));
    button()->adjustSize();
}
bool RadioButton::checked() const { return button()->isChecked(); }
void RadioButton::setChecked(bool checked) { button()->setChecked(checked); }

// A click checks the button; checking runs the click event.
void RadioButton::doClick() { setChecked(true); }

}  // namespace forms
