#pragma once
// A read-mostly rich text box that logs progress as coloured, optionally
// bold lines.
#include "platform/forms/Control.h"

#include <string>

class QTextEdit;

namespace forms {

namespace colors {
inline constexpr unsigned black = 0x000000, red = 0xFF0000, green = 0x008000, blue = 0x0000FF;
}

class RichEdit : public Control {
public:
    RichEdit(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TRichEdit"; }

    // Appends a line in a colour (0xRRGGBB).
    void addLine(const std::string& text, unsigned rgb = colors::black, bool bold = false);
    void clear();
    int lineCount() const;
    std::string line(int index) const;
    // Colour and weight of a line's text.
    unsigned lineColor(int index) const;
    bool lineBold(int index) const;
    std::string text() const;
    void setReadOnly(bool on);

protected:
    bool focusable() const override { return true; }
    bool keepsEnterKey(EnterKeyMode mode) const override { return mode == EnterKeyMode::nextControlKeepMemo; }

private:
    QTextEdit* editor() const;
};

}  // namespace forms
