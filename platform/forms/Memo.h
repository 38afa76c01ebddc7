#pragma once
// A multi-line text edit. Enter makes a new line unless the form's Enter mode
// moves the focus out of memos too.
#include "platform/forms/Control.h"

#include <vector>

class QPlainTextEdit;

namespace forms {

class Memo : public Control {
public:
    Memo(Component* owner, Control* parent, std::string name = {});
    ~Memo() override;
    std::string className() const override { return "TMemo"; }

    std::string text() const;
    void setText(const std::string& text);
    std::vector<std::string> lines() const;
    void addLine(const std::string& line);
    void clear();
    bool readOnly() const;
    void setReadOnly(bool on);
    bool border() const;
    void setBorder(bool on);
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

    NotifyEvent onChange;

protected:
    bool focusable() const override { return true; }
    bool keepsEnterKey(EnterKeyMode mode) const override { return mode == EnterKeyMode::nextControlKeepMemo; }
    QPlainTextEdit* editor() const;
    virtual void userEdited() {}

private:
    int maxLength_ = 0;
    bool settingText_ = false;
};

}  // namespace forms
