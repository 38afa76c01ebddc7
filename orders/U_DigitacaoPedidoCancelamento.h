#pragma once
// "Motivo Cancelamento Pedido": cancels one order with a reason. An order paid
// by card through the acquirer's hosted checkout first has its payment voided
// and its payment link deleted there; then the database cancels the order.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <functional>
#include <string>

namespace forms {
class DBLookupComboBox;
class Label;
class SpeedButton;
}  // namespace forms

class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoCancelamento(forms::Component* owner,
                                            std::string name = "F_DigitacaoPedidoCancelamento");
    ~TF_DigitacaoPedidoCancelamento() override;
    std::string className() const override { return "TF_DigitacaoPedidoCancelamento"; }

    void FormShow(forms::Component* sender);
    void btnConfirmarClick(forms::Component* sender);
    // Voids the card payment and deletes the payment link of the order (its
    // key as text); true when the order may be cancelled. A payment query or
    // void that does not answer "OK" raises its text, so the order stays as
    // it was; a link that could not be deleted is only reported.
    bool CancelaPagamentoCartao(const std::string& Pedido);

    // One card operation ("ConsultarPagamentoIDLink", "CancelarTransacao",
    // "ExcluirLinkPagamento") for an order: its result text, its reply in the
    // last argument. By default each call runs on a checkout of its own.
    using OperacaoCartao =
        std::function<std::string(const std::string& operacao, const std::string& pedido, std::string& jsonRetorno)>;
    OperacaoCartao ExecutaOperacaoCartao;

    double pedido = 0;

    db::Query Q_Motivo{"Q_Motivo"};
    db::DataSource DS_Motivo{&Q_Motivo};
    db::Query Q_Pedido{"Q_Pedido"};
    forms::Label* Label1;
    forms::DBLookupComboBox* cmbMotivo;
    forms::SpeedButton* btnConfirmar;
};

extern TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento;
