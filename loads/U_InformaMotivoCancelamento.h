#pragma once
// The dialog in which the user chooses why a load is cancelled and confirms
// the cancellation; the load list writes the cancellation itself.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace forms {
class DBLookupComboBox;
class Label;
class SpeedButton;
}  // namespace forms

class TF_InformaMotivoCancelamento : public TF_Single_Form5 {
public:
    explicit TF_InformaMotivoCancelamento(forms::Component* owner, std::string name = "F_InformaMotivoCancelamento");
    ~TF_InformaMotivoCancelamento() override;
    std::string className() const override { return "TF_InformaMotivoCancelamento"; }

    // Shows the dialog modally: the chosen reason when it closed with OK, else 0.
    double MotivoCancelamento();

    // Base show, then the reasons are read again.
    void FormShow(forms::Component* sender);
    // Asks for confirmation when a reason is chosen; without one says so and stays open.
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);

    db::Query Q_Motivo{"Q_Motivo"};
    db::DataSource DS_Motivo{&Q_Motivo};
    forms::Label* Label1;
    forms::DBLookupComboBox* DBLKMotivo;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;
};

extern TF_InformaMotivoCancelamento* F_InformaMotivoCancelamento;
