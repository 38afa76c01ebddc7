#pragma once
// A single-line text edit: character case, password mask, maximum length,
// read-only, and a change event for every change of its text.
#include "platform/forms/Control.h"

class QLineEdit;

namespace forms {

enum class CharCase { normal, upper, lower };
// Where the text sits in the edit.
enum class TextAlignment { left, right, center };

class Edit : public Control {
public:
    Edit(Component* owner, Control* parent, std::string name = {});
    ~Edit() override;
    std::string className() const override { return "TEdit"; }

    std::string text() const;
    void setText(const std::string& text);
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase charCase);
    // A mask character (0: the text is shown).
    void setPasswordChar(char16_t mask);
    char16_t passwordChar() const { return passwordChar_; }
    // 0 means no limit.
    int maxLength() const;
    void setMaxLength(int length);
    bool readOnly() const;
    void setReadOnly(bool on);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    // Background colour as 0xRRGGBB.
    unsigned color() const { return color_; }
    void setColor(unsigned rgb);
    void selectAll();
    // Caret and selection, in characters from the start of the text. Setting
    // the start drops the selection; the length then selects from the start.
    int selStart() const;
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int length);
    std::string selText() const;
    // Whether the user changed the text since it was last set by code.
    bool modified() const;

    bool setTextProperty(const std::string& property, const std::string& value) override;
    bool textProperty(const std::string& property, std::string& value) const override;

    NotifyEvent onChange;

protected:
    // For edits that draw or handle input in a line edit of their own kind
    // (the edit takes it over).
    Edit(Component* owner, Control* parent, QLineEdit* editor, std::string name);
    bool focusable() const override { return true; }
    QLineEdit* lineEdit() const;
    // The user typed: the text is already changed.
    virtual void userEdited() {}

private:
    std::string applyCase(const std::string& text) const;
    CharCase charCase_ = CharCase::normal;
    TextAlignment alignment_ = TextAlignment::left;
    char16_t passwordChar_ = 0;
    unsigned color_ = 0xFFFFFF;
};

}  // namespace forms
