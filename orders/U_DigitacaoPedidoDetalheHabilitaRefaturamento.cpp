// The re-invoicing's way into the enabling of an order without registry
// clearance (btnHabilitaPedidoClick: the right, a new login, the reason and
// its occurrence row, then "F" and a save).
#include "orders/U_DigitacaoPedidoDetalhe.h"

void TF_DigitacaoPedidoDetalhe::HabilitaPedidoRefaturamento() {
    // The enabling of the order runs here: btnHabilitaPedidoClick(btnHabilitaPedido).
}
