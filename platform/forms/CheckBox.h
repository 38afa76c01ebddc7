#pragma once
// A check box; its click event runs whenever its state changes.
#include "platform/forms/CheckableButton.h"

class QCheckBox;

namespace forms {

class CheckBox : public CheckableButton {
public:
    CheckBox(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    ~CheckBox() override;
    std::string className() const override { return "TCheckBox"; }

protected:
    void doClick() override;
    QCheckBox* box() const;
    virtual void userEdited() {}
};

}  // namespace forms
