#pragma once
// Push buttons and speed buttons. A button with a modal result gives it to
// its form when clicked (ending a modal run once the click has run); a
// default button answers Enter and a cancel button Escape anywhere on the
// form. Captions carry accelerators: "&Confirmar" underlines the C and Alt+C
// clicks the button.
#include "platform/forms/Control.h"
#include "platform/forms/ModalResult.h"

class QAbstractButton;
class QImage;

namespace forms {

// What both kinds of button share: caption, accelerator and a guarded click.
class ButtonControl : public Control {
public:
    ButtonControl(Component* owner, Control* parent, QAbstractButton* button, std::string name,
                  const std::string& caption);
    ~ButtonControl() override;
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;

protected:
    bool clickedByAccelerator() const override { return true; }
    QAbstractButton* button() const;
};

class Button : public ButtonControl {
public:
    Button(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    std::string className() const override { return "TButton"; }

    ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult result) { modalResult_ = result; }
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    bool cancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }

protected:
    bool focusable() const override { return true; }
    bool answersDialogKey(Key key) const override;
    void doClick() override;

private:
    ModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

enum class GlyphLayout { left, top };

class SpeedButton : public ButtonControl {
public:
    SpeedButton(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    std::string className() const override { return "TSpeedButton"; }
    // A picture shown with the caption (a file Qt can read).
    void loadGlyph(const std::string& path);
    // A picture drawn by the program shown with the caption.
    void setGlyph(const QImage& glyph);
    void setGlyphLayout(GlyphLayout layout);
    bool flat() const;
    void setFlat(bool on);
};

}  // namespace forms
