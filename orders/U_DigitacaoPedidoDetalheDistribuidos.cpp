// Whether store orders were generated from the order being edited.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Query.h"

// Tells ReabrirPedido whether there is a distribution to undo: a chain order, not itself generated
// from another, that at least one order names as its origin.
bool TF_DigitacaoPedidoDetalhe::PossuiPedidosDistribuidos() {
    if (!campoNulo("SEQUENCIAL_PEDIDO_ORIGEM") || campoNumero("DISTRIBUICAO_REDE") != 1) return false;
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText("SELECT 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :SEQUENCIAL_PEDIDO");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.open();
    return !q.isEmpty();
}
