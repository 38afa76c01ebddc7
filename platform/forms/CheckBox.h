#pragma once
// A check box; its click event runs whenever its state changes.
#include "platform/forms/Control.h"

class QCheckBox;

namespace forms {

class CheckBox : public Control {
public:
    CheckBox(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    ~CheckBox() override;
    std::string className() const override { return "TCheckBox"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    bool checked() const;
    void setChecked(bool checked);

protected:
    bool focusable() const override { return true; }
    void doClick() override;
    QCheckBox* box() const;
    virtual void userEdited() {}
};

}  // namespace forms
