// The order form's customer credit panel: how the credit position is shown
// (formats, colours, the outside credit analysis logo, the refresh and
// request buttons) and the refresh of the customer's credit data.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Image.h"

#include <QImage>

namespace {

// Dresses the credit panel each time the customer's credit query opens, and lets the user ask for
// fresh credit data. The form of credit analysis decides the layout: form 2 shows a logo and hides
// the refresh and request buttons, while the others hide the logo and let parameters decide on the
// buttons. The button handler changes no credit figures itself; it confirms, checks for a customer
// and calls AtualizaCreditoCliente.
constexpr unsigned kVermelho = 0xFF0000;
// Colours are written as red, green, blue, so the low byte here gives a dark blue.
constexpr unsigned kMarinho = 0x000080;
constexpr unsigned kPreto = 0x000000;

// A closed or empty query, a missing field and a null all read as 0, and the tests below count on
// that.
double numeroDe(db::Dataset& q, const char* campo) {
    db::Field* f = q.active() && !q.isEmpty() ? q.findField(campo) : nullptr;
    if (!f || f->isNull()) return 0;
    return f->asFloat();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen() {
    db::Query& q = *Q_Credito_Cliente;
    for (const char* campo :
         {"VALOR_LIMITE_PEDIDO_REDE", "VALOR_LIMITE_PEDIDO", "VALOR_DEBITO_TOTAL", "VALOR_CREDITO_TOTAL",
          "VALOR_DISPONIVEL", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DEBITO_FINANCEIRO", "VALOR_TOLERANCIA_CTG",
          "VALOR_DEBITO_PEDIDOS_PENDENTES", "VALOR_DEBITO_PED_EXIBICAO"})
        if (db::Field* f = q.findField(campo)) f->setDisplayFormat("#,###,###,##0.00");
    dbObsAtualizacaoLimiteCredito->setFontColor(numeroDe(q, "SITUACAO_ATUALIZACAO") != 0 ? kPreto : kVermelho);
    // Zero is shown in red like a negative balance, and so is an empty result, which reads as 0.
    const unsigned saldo = numeroDe(q, "VALOR_DISPONIVEL") <= 0 ? kVermelho : kMarinho;
    dbSaldoC->setFontColor(saldo);
    dbSaldoR->setFontColor(saldo);
    if (numeroDe(q, "FORMA_ANALISE_CREDITO") == 2) {
        pnlLogoAnalise->setVisible(true);
        dbObsAtualizacaoLimiteCredito->setVisible(false);
        btnAtualizaLimiteCredito->setVisible(false);
        B_SolicitaCredito->setVisible(false);
        Q_LogoAnaliseCredito->close();
        Q_LogoAnaliseCredito->paramByName("codigo_cliente").setAsFloat(numeroDe(q, "CODIGO_CLIENTE"));
        Q_LogoAnaliseCredito->open();
        // Stays a null image when there is no row or no blob, and is still passed to setPicture,
        // so an earlier customer's logo does not remain.
        QImage logo;
        if (!Q_LogoAnaliseCredito->isEmpty()) {
            const db::Value v = Q_LogoAnaliseCredito->fieldByName("SUPPLIER_LOGOTIPO").value();
            // The pointer refers to the bytes inside v, which must therefore outlive it.
            if (const auto* b = std::get_if<db::Blob>(&v))
                logo.loadFromData(reinterpret_cast<const uchar*>(b->bytes.data()), int(b->bytes.size()), "JPEG");
        }
        imgFoto->setPicture(logo);
        return;
    }
    pnlLogoAnalise->setVisible(false);
    Q_LogoAnaliseCredito->close();
    // The null test comes first so that toFloat is not called on a null.
    const bool historico = !db::isNull(vUtilizaLimiteCreditoRpl) && db::toFloat(vUtilizaLimiteCreditoRpl, "rpl") == 1;
    if (historico) {
        dbObsAtualizacaoLimiteCredito->setVisible(true);
        btnAtualizaLimiteCredito->setVisible(true);
    }
    Q_ValidaBotaoSolicitaCredito->close();
    Q_ValidaBotaoSolicitaCredito->paramByName("CODIGO_EMPRESA").setValue(RetornaEmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->open();
    // Shown and enabled are separate answers: 1 and 0 give a visible button that cannot be
    // pressed. No row hides and disables it.
    B_SolicitaCredito->setVisible(numeroDe(*Q_ValidaBotaoSolicitaCredito, "ATIVAR_CONTROLE_ANALI_CREDITO") == 1);
    B_SolicitaCredito->setEnabled(numeroDe(*Q_ValidaBotaoSolicitaCredito, "SOLICITAR_CREDITO") == 1);
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick(forms::Component*) {
    if (forms::dialogService().messageBox(
            "Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?",
            ".:: Atenção ::.", forms::mb::yesNo | forms::mb::iconWarning) != forms::mrYes)
        return;
    // Trimmed, so a code made of blanks counts as no customer.
    if (db::trimmed(campoTexto("CODIGO_CLIENTE")).empty()) {
        forms::dialogService().messageBox("É necessário informar o cliente para poder atualizar a Situação !!",
                                          ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
        return;
    }
    // Answering yes clears the flag; answering no leaves it set. Neither leaves the handler, so
    // AtualizaCreditoCliente is called in both cases and the flag is what differs.
    if (vExecutouAtualizacaoLimiteCredCliente &&
        forms::dialogService().messageBox(
            "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os dados novamente?",
            ".:: Atenção ::.", forms::mb::yesNo | forms::mb::iconWarning) == forms::mrYes)
        vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
}
