#pragma once
// The preview of a text job: its pages drawn one below the other at their
// physical size, each text in a monospace font at its position and pitch,
// with the print and close buttons.
#include "platform/forms/Form.h"
#include "platform/textprint/TextPage.h"

namespace forms {
class Button;
class Panel;
}  // namespace forms

namespace textprint {

class TextPreview : public forms::Form {
public:
    explicit TextPreview(forms::Component* owner, std::string name = "TextPreview");
    std::string className() const override { return "TRDprintPreview"; }

    // Shows the pages; modal when asked through preview().
    void setJob(const TextJob& job);
    // Shows the job modally; true when the user chose to print it.
    bool preview(const TextJob& job);

    forms::Button* B_Imprimir() const { return print_; }
    forms::Button* B_Fechar() const { return close_; }

private:
    forms::Panel* buttons_;
    forms::Button* print_;
    forms::Button* close_;
    forms::Control* pages_;
};

}  // namespace textprint
