#pragma once
// What the check box and the radio button share: a caption beside a mark that
// is checked or not.
#include "platform/forms/Control.h"

class QAbstractButton;

namespace forms {

class CheckableButton : public Control {
public:
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    bool checked() const;
    void setChecked(bool checked);

protected:
    // `button` becomes the control's widget.
    CheckableButton(Component* owner, Control* parent, QAbstractButton* button, std::string name,
                    const std::string& caption);
    bool focusable() const override { return true; }
    QAbstractButton* checkable() const;
};

}  // namespace forms
