#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/db/Query.h"
#include "platform/forms/Form.h"

#include <memory>

void TF_DigitacaoPedidoDetalhe::AbreDigitacaoItem() {
    // The item form lives for one modal run: on the current item while an
    // item is being modified, else on a new one.
    std::unique_ptr<TF_DigitacaoPedidoDetalheProduto> item(
        forms::Form::create<TF_DigitacaoPedidoDetalheProduto>(this, *this));
    F_DigitacaoPedidoDetalheProduto = item.get();
    if (modifica_item && Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty()) item->AlteraRegistro(*Q_Item_Pedido);
    else item->NovoRegistro(*Q_Item_Pedido);
    F_DigitacaoPedidoDetalheProduto = nullptr;
}
