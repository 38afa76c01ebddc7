#pragma once
// The dialog in which the user chooses why orders are taken off a load. On a
// load routed automatically it asks whether every order of the load goes
// (FRoteirizado); the load form removes them itself.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <functional>

namespace forms {
class DBLookupComboBox;
class Label;
class SpeedButton;
}  // namespace forms

class TF_InformarMotivoRemocaoPedido : public TF_Single_Form5 {
public:
    explicit TF_InformarMotivoRemocaoPedido(forms::Component* owner,
                                            std::string name = "F_InformarMotivoRemocaoPedido");
    ~TF_InformarMotivoRemocaoPedido() override;
    std::string className() const override { return "TF_InformarMotivoRemocaoPedido"; }

    // Shows the dialog modally: the chosen reason when it closed with OK, else 0.
    double MotivoRemocao();

    void FormCreate(forms::Component* sender);
    // Base show, then the reasons are read again.
    void FormShow(forms::Component* sender);
    void B_OKClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);

    db::Query Q_MotivoRemocaoPedido{"Q_MotivoRemocaoPedido"};
    db::DataSource DS_MotivoRemocaoPedido{&Q_MotivoRemocaoPedido};
    forms::Label* Label1;
    forms::DBLookupComboBox* DBLKMotivo;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;

    // Every order of the load is to go: the load was routed automatically.
    bool FRoteirizado = false;
    // Whether the load of the load form's current order was routed
    // automatically; the load form sets it.
    std::function<bool()> RomaneioRoteirizado;
};

extern TF_InformarMotivoRemocaoPedido* F_InformarMotivoRemocaoPedido;
