/*
 * Asks for the reason of an order's cancellation and carries it out. The caller sets `pedido`
 * before showing the window; confirming needs a real reason, then undoes the card payment link if
 * the order has one, and only then runs the database package that cancels the order. Card
 * operations go through a replaceable function, by default the Cielo checkout. A card failure
 * reported by exception leaves the order untouched, because the database step comes last.
 */
#include "orders/U_DigitacaoPedidoCancelamento.h"

#include "commercial/CieloApiCheckout.h"
#include "dbutil/U_Global_Library.h"
#include "framework/ToolBarStrip.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

#include <QString>

#include <stdexcept>

// Filled by Cancela_Pedido for the time the dialog is open and null otherwise.
TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento = nullptr;

namespace {

// Translates an operation name into the matching checkout call, with a new checkout object each
// time. The names must match those used in CancelaPagamentoCartao exactly; another name is a
// programming error and throws.
std::string executaNoCheckout(const std::string& operacao, const std::string& pedido, std::string& json) {
    TCieloCheckout checkout;
    if (operacao == "ConsultarPagamentoIDLink") return checkout.ConsultarPagamentoIDLink(pedido, json);
    if (operacao == "CancelarTransacao") return checkout.CancelarTransacao(pedido, json);
    if (operacao == "ExcluirLinkPagamento") return checkout.ExcluirLinkPagamento(pedido, json);
    throw std::logic_error("operação de cartão desconhecida: " + operacao);
}

// Null and blank-only columns both become an empty string, so the callers need a single empty()
// test.
std::string texto(const db::Field& f) { return f.isNull() ? std::string() : db::trimmed(f.asString()); }

}  // namespace

TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Motivo Cancelamento Pedido");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 460, 150);

    btnConfirmar = toolBarButton(*this, ToolBar1, "btnConfirmar", "&Confirmar", 70, ToolBar1->height());
    btnConfirmar->setHint("Confirmar o Cancelamento");

    // The added row 0 with a blank description stands for "nothing chosen yet", and ordering by
    // the first column puts it at the top as long as the real numbers are positive. Reason 1 is
    // kept out of the list, so the user cannot pick it here.
    Q_Motivo.setDatabaseName("Data_Base");
    Q_Motivo.sql().setText(
        "SELECT 0 SEQUENCIAL_MOTIVO_CANCELAMENTO, ' ' DESCRICAO FROM DUAL\n"
        "UNION ALL\n"
        "SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO\n"
        "  FROM ORVEX_VEN.MOTIVO_CANCELAMENTO\n"
        " WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1\n"
        " ORDER BY 1");
    // The outer join (+) keeps an order without a matching charge type in the result; its TIPO is
    // then null and the order is treated as not paid by card.
    Q_Pedido.setDatabaseName("Data_Base");
    Q_Pedido.sql().setText(
        "SELECT P.ID_LINK, P.ORDER_NUMBER_LINK, E.TIPO, E.TIPO_INTEGRACAO_API\n"
        "  FROM ORVEX_VEN.PEDIDO P, ORVEX_FIN.ESPECIE_COBRANCA E\n"
        " WHERE E.ID_ESPECIE_COBRANCA(+) = P.ID_ESPECIE_COBRANCA\n"
        "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");

    Label1 = new forms::Label(this, this, "Label1", "Motivo");
    Label1->setBounds(16, 78, 60, 16);
    cmbMotivo = new forms::DBLookupComboBox(this, this, "cmbMotivo");
    cmbMotivo->setBounds(70, 74, 370, 24);
    cmbMotivo->setListSource(&DS_Motivo);
    cmbMotivo->setKeyField("SEQUENCIAL_MOTIVO_CANCELAMENTO");
    cmbMotivo->setListField("DESCRICAO");

    // The card calls sit behind this member so that they can be replaced without touching the
    // cancellation steps.
    ExecutaOperacaoCartao = executaNoCheckout;
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    btnConfirmar->onClick = [this](forms::Component* sender) { btnConfirmarClick(sender); };
}

// The combo is detached from DS_Motivo first, so that it does not hold a pointer to a data source
// being destroyed with the form. The global is cleared only if it still points to this window.
TF_DigitacaoPedidoCancelamento::~TF_DigitacaoPedidoCancelamento() {
    cmbMotivo->setListSource(nullptr);
    if (F_DigitacaoPedidoCancelamento == this) F_DigitacaoPedidoCancelamento = nullptr;
}

void TF_DigitacaoPedidoCancelamento::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    Q_Motivo.close();
    Q_Motivo.open();
    // Starts on the blank row each time, so a reason has to be picked before confirming is
    // accepted.
    cmbMotivo->setKeyValue(db::Value(0.0));
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick(forms::Component*) {
    const db::Value motivo = cmbMotivo->keyValue();
    // Null (no selection) and 0 (the blank row) are both refused, and the window stays open for
    // another choice.
    if (db::isNull(motivo) || db::toFloat(motivo, "SEQUENCIAL_MOTIVO_CANCELAMENTO") == 0) {
        forms::messageDlg("É Necessário Informar o Motivo de Cancelamento!", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        return;
    }
    // The card side comes first because it can refuse or fail. When it throws, neither the package
    // call nor close() is reached; when it returns false, the order is not cancelled and the
    // window closes after its warning.
    if (CancelaPagamentoCartao(QString::number(pedido, 'g', 15).toStdString())) {
        db::Query q("Q_Cancela");
        q.setDatabaseName("Data_Base");
        q.sql().add(" BEGIN /*PRG# 0263*/ ");
        q.sql().add("   ORVEX_VEN.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo ); ");
        // The block commits on its own, so the cancellation is permanent once execSQL returns.
        q.sql().add("   COMMIT;  ");
        q.sql().add(" END;       ");
        q.paramByName("sequencial_pedido").setAsFloat(pedido);
        q.paramByName("data").setAsDateTime(RetornaDataServidor());
        q.paramByName("sequencial_motivo").setAsFloat(db::toFloat(motivo, "SEQUENCIAL_MOTIVO_CANCELAMENTO"));
        q.execSQL();
    }
    close();
}

// True means nothing on the card side prevents the cancellation, including when there was nothing
// to undo; false means the charge type is not set up for the checkout and the user was told.
bool TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const std::string& Pedido) {
    Q_Pedido.close();
    Q_Pedido.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(QString::fromStdString(Pedido).toDouble());
    Q_Pedido.open();
    // Only charge type "CT" goes on to the card steps; other orders, and a number that is not
    // found, pass straight through.
    if (Q_Pedido.isEmpty() || texto(Q_Pedido.fieldByName("TIPO")) != "CT") return true;
    if (Q_Pedido.fieldByName("TIPO_INTEGRACAO_API").isNull() ||
        Q_Pedido.fieldByName("TIPO_INTEGRACAO_API").asFloat() != 1) {
        forms::messageDlg("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.",
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        return false;
    }
    // Without a link id there is no payment link to cancel or delete.
    if (texto(Q_Pedido.fieldByName("ID_LINK")).empty()) return true;

    // Runs one operation; an exception or a result other than "OK" stops the
    // cancellation with the operation's name and the text.
    auto executa = [this, &Pedido](const std::string& operacao, const std::string& rotulo, std::string& json) {
        std::string resultado;
        try {
            resultado = ExecutaOperacaoCartao(operacao, Pedido, json);
        } catch (const std::exception& e) {
            throw std::runtime_error(rotulo + "\r" + e.what());
        }
        return resultado;
    };
    // The stored order number saves a consultation. If it is empty, the checkout is asked by link,
    // and the number is read from the JSON it returns.
    std::string orderNumber = texto(Q_Pedido.fieldByName("ORDER_NUMBER_LINK"));
    if (orderNumber.empty()) {
        std::string json;
        const std::string r =
            executa("ConsultarPagamentoIDLink", "Erro cancelamento Cielo (ConsultarPagamentoIDLink) ", json);
        if (r != "OK") throw std::runtime_error("Erro cancelamento Cielo (ConsultarPagamentoIDLink) \r" + r);
        orderNumber = TCieloCheckout::getCamposJsonString(json, "orderNumber");
    }
    // The number can still be empty after the consultation; then there is no transaction to
    // cancel, and only the link is deleted.
    if (!orderNumber.empty()) {
        std::string json;
        const std::string r = executa("CancelarTransacao", "Erro cancelamento Cielo (CancelarTransacao) ", json);
        if (r != "OK") throw std::runtime_error("Erro cancelamento Cielo (CancelarTransacao) \r" + r);
    }
    std::string json;
    // Deleted last, once the transaction is cancelled or none was found. A result other than "OK"
    // only warns here, and the order is still cancelled; an exception stops the cancellation as in
    // the earlier steps.
    const std::string r = executa("ExcluirLinkPagamento", "Erro cancelamento Cielo(ExcluirLinkPagamento) ", json);
    if (r != "OK")
        forms::messageDlg("Erro cancelamento Cielo(ExcluirLinkPagamento) \r" + r, forms::MsgKind::warning,
                          {forms::MsgButton::ok});
    return true;
}
