#pragma once
// "Selecione o Romaneio": names an existing load for the add-orders window,
// typed or picked from the recent unsealed loads of the user's sales region
// or sales team. Closing it any way but "&Ok" counts as a cancel.
#include "framework/C_Single_Form5.h"

#include <string>

class TNumEdit;
namespace forms {
class Label;
class SpeedButton;
}  // namespace forms

class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoSelecionaRomaneio(forms::Component* owner,
                                                 std::string name = "F_DigitacaoPedidoSelecionaRomaneio");
    std::string className() const override { return "TF_DigitacaoPedidoSelecionaRomaneio"; }

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void SpeedButton1Click(forms::Component* sender);
    // Confirms the typed load: unknown, "Atenção! Romaneio não encontrado." and the window stays.
    void B_SairClick(forms::Component* sender);
    void SpeedButton3Click(forms::Component* sender);

    // The loads offered (region or team family), without ordering.
    std::string SqlRomaneios() const;

    std::string vFiltroDigitacaoPedido = "R";
    bool cancela = false;

    forms::Label* Label1;
    TNumEdit* NumEdit1;
    forms::SpeedButton* SpeedButton1;
    forms::SpeedButton* SpeedButton3;

private:
    bool confirmado_ = false;
};

extern TF_DigitacaoPedidoSelecionaRomaneio* F_DigitacaoPedidoSelecionaRomaneio;
