// The re-invoicing's way into the enabling of an order without registry
// clearance (btnHabilitaPedidoClick: the right, a new login, the reason and
// its occurrence row, then "F" and a save).
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/forms/Button.h"

void TF_DigitacaoPedidoDetalhe::HabilitaPedidoRefaturamento() { btnHabilitaPedidoClick(btnHabilitaPedido); }
