#pragma once
// Shows why a load or an order was cancelled, read-only.
#include "framework/C_Single_Form5.h"

#include <string>

namespace forms {
class Memo;
}

class TF_VisualizaMotivoCancelamentoPedido : public TF_Single_Form5 {
public:
    explicit TF_VisualizaMotivoCancelamentoPedido(forms::Component* owner,
                                                  std::string name = "F_VisualizaMotivoCancelamentoPedido");
    std::string className() const override { return "TF_VisualizaMotivoCancelamentoPedido"; }

    // Puts the text as the memo's only line and shows the dialog modally.
    void ShowMotivo(const std::string& texto);

    forms::Memo* MM_Motivo;
};
