#pragma once
// "Motivo para Liberação do Pedido": the reason typed by a user who enables
// an order whose customer's registry consultation did not pass. The caller
// reads `ok` (confirmed with a reason) and the memo's text.
#include "framework/C_Single_Form5.h"

namespace forms {
class Memo;
class SpeedButton;
}  // namespace forms

class TF_MotivoSintegra : public TF_Single_Form5 {
public:
    explicit TF_MotivoSintegra(forms::Component* owner, std::string name = "F_MotivoSintegra");
    std::string className() const override { return "TF_MotivoSintegra"; }

    void FormShow(forms::Component* sender);
    // An empty reason keeps the window open ("Informe um Motivo!").
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    // "&Ok": confirms and closes.
    void B_SairClick(forms::Component* sender);
    // "&Cancelar": closes without confirming.
    void B_CancelarClick(forms::Component* sender);

    forms::Memo* Memo1;
    forms::SpeedButton* B_Cancelar;
    bool ok = false;
};

extern TF_MotivoSintegra* F_MotivoSintegra;
