/*
 * A modal dialog that puts a cancellation reason into a read-only memo, using the same controls
 * for every call.
 */
#include "loads/U_VisualizaMotivoCancelamentoPedido.h"

#include "platform/forms/Button.h"
#include "platform/forms/Memo.h"

TF_VisualizaMotivoCancelamentoPedido::TF_VisualizaMotivoCancelamentoPedido(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Motivo de Cancelamento do Pedido");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 460, 230);
    B_Sair->setCaption("&OK");
    MM_Motivo = new forms::Memo(this, this, "MM_Motivo");
    MM_Motivo->setAlign(forms::Align::client);
    MM_Motivo->setReadOnly(true);
}

void TF_VisualizaMotivoCancelamentoPedido::ShowMotivo(const std::string& texto) {
    // Emptied first because addLine appends, so a second call would otherwise show the previous
    // reason above the new one.
    MM_Motivo->clear();
    MM_Motivo->addLine(texto);
    showModal();
}
