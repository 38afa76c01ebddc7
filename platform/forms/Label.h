/*
 * Declares a text control that returns its caption as it was set, even when the widget shows a
 * converted form of it.
 */
#pragma once
// A static text.
#include "platform/forms/Control.h"

class QLabel;

namespace forms {

class Label : public Control {
public:
    Label(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    std::string className() const override { return "TLabel"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    // Text colour as 0xRRGGBB and weight.
    void setFontColor(unsigned rgb);
    unsigned fontColor() const;
    void setFontSize(int points);
    void setBold(bool bold);

private:
    QLabel* label() const;
    // Holds the '&' marks too, which cannot be read back from the widget's text.
    std::string caption_;
};

}  // namespace forms
