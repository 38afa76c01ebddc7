/*
 * Declares two Control types that create their Qt widget in the constructor and hand it to the
 * base, which deletes it. They differ in where the caption lives: in a separate label or in the
 * widget's own title.
 */
#pragma once
// Containers: panels (with an optional caption and colour) and group boxes.
#include "platform/forms/Control.h"

class QFrame;
class QGroupBox;
class QLabel;

namespace forms {

enum class Bevel { none, raised, lowered };

class Panel : public Control {
public:
    Panel(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TPanel"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    // Background colour as 0xRRGGBB.
    void setColor(unsigned rgb);
    void setBevel(Bevel bevel);

protected:
    // Keeps the label as large as the panel.
    void resized() override;

private:
    // A Qt child of the panel's frame, so it is deleted with it.
    QLabel* captionLabel_;
};

class GroupBox : public Control {
public:
    GroupBox(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    std::string className() const override { return "TGroupBox"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;

private:
    QGroupBox* box() const;
};

}  // namespace forms
