// The order form's cut buttons: cutting the current item and the list of the
// customer's cuts; both refresh the items, the weight and the credit after.
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedidoCorteProduto.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"

// Runs the two modal cut windows and brings the order form up to date once they close. Both
// handlers end in atualizaDepoisDoCorte, after the window is destroyed. The list also refreshes
// when its window fails, then passes the first exception on, while cutting a single item refreshes
// after a normal close. That second path asks PermiteCortarItem first, which refuses items that
// already have lots.
void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(forms::Component*) {
    if (!btnListaCortesProdutos->enabled()) return;
    auto* lista = forms::Form::create<TF_DigitacaoPedidoListaCortesProdutos>(this, *this);
    {
        auto libera = core::onScopeExit([lista] { forms::Component::destroy(lista); });
        try {
            lista->showModal();
        } catch (...) {
            try {
                atualizaDepoisDoCorte();
            } catch (...) {
                // the first failure is the one reported
            }
            // Rethrows the window's own exception, since one from the refresh has already been
            // caught and dropped inside.
            throw;
        }
    }
    atualizaDepoisDoCorte();
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(forms::Component*) {
    if (!btnCortarProdutoPedido->enabled()) return;
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    // PermiteCortarItem has already told the user why, so the refusal ends in a silent Abort.
    if (!PermiteCortarItem(orders::validacao::texto(*Q_Item_Pedido, "NOME"),
                           orders::validacao::numero(*Q_Item_Pedido, "SEQUENCIAL_ITEM_PEDIDO")))
        throw db::Abort();
    auto* corte = forms::Form::create<TF_DigitacaoPedidoCorteProduto>(this, *this);
    {
        auto libera = core::onScopeExit([corte] { forms::Component::destroy(corte); });
        corte->showModal();
    }
    atualizaDepoisDoCorte();
}

// The items, the weight and the customer's credit read again.
void TF_DigitacaoPedidoDetalhe::atualizaDepoisDoCorte() {
    ReabreItens();
    ReabrePeso();
    AtualizaCreditoCliente();
}

// The product text in the message comes from the query, not from the unnamed first argument. The
// answer is true also when the item is not found.
bool TF_DigitacaoPedidoDetalhe::PermiteCortarItem(const std::string&, double item) {
    auto q = orders::validacao::abre(
        "SELECT /*PRG#270*/ p.codigo_produto || ' - ' || p.descricao DESCRICAO,"
        " (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)"
        " LOTES FROM ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PRODUTO P WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM"
        " AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        {{"ITEM", db::Value(item)}});
    // One lot is enough to refuse: a count of 0 allows the cut, 1 or more blocks it.
    if (q->isEmpty() || orders::validacao::numero(*q, "LOTES") < 1) return true;
    forms::messageDlg("ATENÇÃO: O produto " + orders::validacao::texto(*q, "DESCRICAO") +
                          " encontra-se em expedição! Não será possível realizar o corte de produtos.",
                      forms::MsgKind::information, {forms::MsgButton::ok});
    return false;
}
