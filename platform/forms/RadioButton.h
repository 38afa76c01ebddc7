#pragma once
// A radio button: the buttons sitting in one container exclude each other.
#include "platform/forms/Control.h"

class QRadioButton;

namespace forms {

class RadioButton : public Control {
public:
    RadioButton(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    ~RadioButton() override;
    std::string className() const override { return "TRadioButton"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    bool checked() const;
    // Checking a button clears the others of its container.
    void setChecked(bool checked);

protected:
    bool focusable() const override { return true; }
    void doClick() override;
    QRadioButton* button() const;
};

}  // namespace forms
