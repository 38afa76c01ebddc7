#pragma once
// "Mover Pedido": moves the order list's current order to another company of
// the group. The database package cancels it in its company and recreates it
// in the chosen one.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace forms {
class DBLookupComboBox;
class GroupBox;
class Label;
class SpeedButton;
}  // namespace forms
class TF_DigitacaoPedido;

class TF_DigitacaoPedidoMover : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoMover(forms::Component* owner, std::string name = "F_DigitacaoPedidoMover");
    ~TF_DigitacaoPedidoMover() override;
    std::string className() const override { return "TF_DigitacaoPedidoMover"; }

    // Fills the labels and the destination list and proposes its first company.
    void FormShow(forms::Component* sender);
    // Asks, then moves the order and closes; refuses without a destination.
    void B_ConfirmarClick(forms::Component* sender);
    void PreencheDadosPedidoOrigem();

    forms::GroupBox* gbPedidoOrigem;
    forms::Label* lblEmpresa;
    forms::Label* lblPedido;
    forms::Label* lblAgente;
    forms::Label* lblCliente;
    forms::Label* lblCategoria;
    forms::Label* lblValorTotal;
    forms::Label* lblEmpresaDestino;
    forms::DBLookupComboBox* ComboEmpresa;
    forms::SpeedButton* B_Confirmar;
    db::Query Q_Empresa{"Q_Empresa"};
    db::DataSource DS_Empresa{&Q_Empresa};

private:
    // The list whose current order is moved: the owner, else the shown list.
    TF_DigitacaoPedido* lista() const;
};

extern TF_DigitacaoPedidoMover* F_DigitacaoPedidoMover;
