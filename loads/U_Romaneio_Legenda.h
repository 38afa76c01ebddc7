#pragma once
// The legend of the load list's colours: in assembly, released, invoiced, cancelled.
#include "framework/C_Single_Form.h"

namespace forms {
class Label;
class Panel;
}  // namespace forms

class TF_Romaneio_Legenda : public TF_Single_Form {
public:
    explicit TF_Romaneio_Legenda(forms::Component* owner, std::string name = "F_Romaneio_Legenda");
    std::string className() const override { return "TF_Romaneio_Legenda"; }

    forms::Panel* Shape1;
    forms::Label* Label1;
    forms::Panel* Shape2;
    forms::Label* Label2;
    forms::Panel* Shape3;
    forms::Label* Label3;
    forms::Panel* Shape4;
    forms::Label* Label4;
};

extern TF_Romaneio_Legenda* F_Romaneio_Legenda;
