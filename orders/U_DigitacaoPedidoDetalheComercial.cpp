// The order form's commercial windows: releasing the price of the current
// item, the card-payment link of the order and its transaction history, and
// the credit-limit request for the order's customer.
#include "commercial/CieloApiCheckout.h"
#include "commercial/U_HistoricoTransacaoPagamento.h"
#include "commercial/U_LiberacaoPreco.h"
#include "commercial/U_LiberacaoPrecoDetalhe.h"
#include "commercial/U_Solicita_Alteracao_Limite_Credito.h"
#include "commercial/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

#include <stdexcept>

namespace digitacao_pedido {

// Connects the order form to the price release, the card-payment link, the transaction history and
// the credit request, passing each the values of the current order. The link is created through
// this replaceable function, which builds its own checkout object for each call and returns "OK"
// or an error text. Windows created here are destroyed by scope guards, so they go away even when
// an exception leaves the handler.
std::function<std::string(const std::string&, std::string&)> CriarLinkPagamento = [](const std::string& pedido,
                                                                                     std::string& retorno) {
    TCieloCheckout cielo;
    return cielo.CriarLinkPagamento(pedido, retorno);
};

}  // namespace digitacao_pedido

namespace {

// Gives 0 for a missing field, a null or a text that does not convert, so callers cannot tell
// these from a real zero.
double numeroItem(db::Query& itens, const char* campo) {
    db::Field* f = itens.findField(campo);
    if (!f || f->isNull()) return 0;
    try {
        return f->asFloat();
    } catch (const std::exception&) {
        return 0;  // a product code that is not a number
    }
}

}  // namespace

// ---- Price release of the current item

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick(forms::Component*) {
    // Refusals return before the guard below exists, so they leave the items query untouched.
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    if (campoNumero("RESTANTE_MIX_PRODUTO") > 0) {
        forms::messageDlg("Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero",
                          forms::MsgKind::error, {forms::MsgButton::ok});
        return;
    }
    // The released prices show in the items, whatever the editor did.
    const auto reabre = core::onScopeExit([this] {
        Q_Item_Pedido->close();
        Q_Item_Pedido->open();
    });
    db::Query& itens = *Q_Item_Pedido;
    const db::DateTime emissao =
        campoNulo("DATA_EMISSAO") ? db::DateTime{} : MainTable->fieldByName("DATA_EMISSAO").asDateTime();
    // The value returned here identifies the release to LiberaPrecoItemPedido at the end, so this
    // call must come first.
    const db::Value liberacao = commercial::AbreLiberacaoItemPedido(
        *Q_LiberacaoPreco, campoNumero("CODIGO_CLIENTE"), campoNumero("CODIGO_REPRESENTANTE"),
        campoNumero("SEQUENCIAL_TABELA_PRECO"), numeroItem(itens, "SEQUENCIAL_PRODUTO"), campoNumero("CODIGO_EMPRESA"),
        emissao, campoNumero("QUANTIDADE_PREVISTA"), numeroItem(itens, "SEQUENCIAL_ITEM_PEDIDO"));

    TLiberacaoTelaPedido linha;
    // Here the customer and the representative are given by their entity codes, while the call
    // above takes CODIGO_CLIENTE and CODIGO_REPRESENTANTE; the two pairs are not interchangeable.
    linha.CODIGO_CLIENTE = campoNumero("CODIGO_ENTIDADE_CLIENTE");
    linha.CODIGO_EMPRESA = campoNumero("CODIGO_EMPRESA");
    linha.CODIGO_REPRESENTANTE = campoNumero("CODIGO_ENTIDADE_REPRESENTANTE");
    linha.SEQUENCIAL_TABELA_PRECO = campoNumero("SEQUENCIAL_TABELA_PRECO");
    linha.NUMERO_TABELA = campoNumero("NUMERO_TABELA");
    linha.CODIGO_PRODUTO = numeroItem(itens, "CODIGO_PRODUTO");
    linha.PRECO_ANTERIOR = 0;
    // The released price starts from the item's present unit price.
    linha.PRECO_LIBERADO = numeroItem(itens, "VALOR_UNITARIO");
    linha.DATA = emissao;
    linha.SEQUENCIAL_ITEM_PEDIDO = numeroItem(itens, "SEQUENCIAL_ITEM_PEDIDO");
    linha.PESO_MINIMO_LIBERACAO =
        commercial::PesoMinimoLiberacaoPedido(campoTexto("TIPO_QTDE_NEGOCIADA"), campoNumero("QUANTIDADE_PREVISTA"),
                                              numeroItem(itens, "QUANTIDADE_ITEM_FATOR"));
    linha.SEQUENCIAL_CONDICAO_PAGAMENTO = campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO");
    linha.CODIGO_CONDICAO_PAGAMENTO = campoTexto("CODIGO_CONDICAO_PAGAMENTO");
    commercial::LiberaPrecoItemPedido(*F_LiberacaoPreco, linha, liberacao);
}

// ---- Card payment

bool TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao() {
    // An order being edited is saved before the link is requested, then put back in edit so that
    // typing can go on. This happens even if the method then returns false.
    if (MainTable->editing()) {
        Grava();
        MainTable->edit();
    }
    Q_EspecieCobranca->close();
    Q_EspecieCobranca->paramByName("ID_ESPECIE_COBRANCA").setAsFloat(campoNumero("ID_ESPECIE_COBRANCA"));
    Q_EspecieCobranca->open();
    // False means that the payment kind does not use a link; a failed request is reported by an
    // exception instead. The kind must be of type CT with integration 1, and a null integration
    // counts as none.
    if (Q_EspecieCobranca->isEmpty()) return false;
    const db::Field& integracao = Q_EspecieCobranca->fieldByName("TIPO_INTEGRACAO_API");
    if (Q_EspecieCobranca->fieldByName("TIPO").asString() != "CT" || integracao.isNull() || integracao.asFloat() != 1)
        return false;
    try {
        std::string retorno;
        const std::string resultado =
            digitacao_pedido::CriarLinkPagamento(MainTable->fieldByName("SEQUENCIAL_PEDIDO").asString(), retorno);
        // Thrown inside the try on purpose of the shared handler: a refusal and a failure of the
        // call both get the same prefix, so "X" becomes "Erro ao comunicar com a Cielo \rX".
        if (resultado != "OK") throw std::runtime_error(resultado);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro ao comunicar com a Cielo \r") + e.what());
    }
    return true;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick(forms::Component*) {
    auto* historico = forms::Form::create<TF_HistoricoTransacaoPagamento>(this);
    const auto libera = core::onScopeExit([historico] { forms::Component::destroy(historico); });
    // The order must be set before showModal, which does not return until the window closes.
    historico->SetSequencialPedido(campoNumero("SEQUENCIAL_PEDIDO"));
    historico->showModal();
}

// ---- Credit-limit request

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(forms::Component*) {
    // Stops with Abort after its own message, having moved the focus to the customer field if that
    // can take it.
    if (campoNulo("CODIGO_ENTIDADE_CLIENTE")) {
        forms::messageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito", forms::MsgKind::information,
                          {forms::MsgButton::ok});
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        throw db::Abort();
    }
    auto* solicitacoes = forms::Form::create<TF_Solicita_Alteracao_Limite_Credito>(&forms::application());
    const auto libera = core::onScopeExit([solicitacoes] { forms::Component::destroy(solicitacoes); });
    // The request goes through the detail form owned by the list form, so the list has to exist
    // during the call although it is not shown here.
    solicitacoes->F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(campoNumero("CODIGO_CLIENTE"), "PD");
}
