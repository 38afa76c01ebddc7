#pragma once
// A radio button: the buttons sitting in one container exclude each other;
// checking a button clears the others of its container.
#include "platform/forms/CheckableButton.h"

class QRadioButton;

namespace forms {

class RadioButton : public CheckableButton {
public:
    RadioButton(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    ~RadioButton() override;
    std::string className() const override { return "TRadioButton"; }

protected:
    void doClick() override;
    QRadioButton* button() const;
};

}  // namespace forms
