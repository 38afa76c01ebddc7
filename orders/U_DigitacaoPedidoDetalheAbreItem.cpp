#include "orders/U_DigitacaoPedidoDetalhe.h"

// The item form opens here.
void TF_DigitacaoPedidoDetalhe::AbreDigitacaoItem() {}
