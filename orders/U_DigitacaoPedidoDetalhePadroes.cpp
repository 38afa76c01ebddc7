// The order form's header defaults and checks: the payment kind to
// propose, the check on activation that the payment kind is allowed, the freight
// charge switch and the commission tab's formats.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

#include <stdexcept>

using orders::validacao::abre;
using orders::validacao::numero;

namespace {

// The number typed in an edit; a text that is not a number fails with the
// conversion error.
double numeroDigitado(forms::DBEdit& edit) {
    const std::string texto = db::trimmed(edit.text());
    try {
        std::size_t usado = 0;
        const double v = std::stod(texto, &usado);
        if (usado == texto.size()) return v;
    } catch (const std::exception&) {}
    throw std::invalid_argument("'" + texto + "' não é um valor numérico válido");
}

}  // namespace

double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente,
                                                             double codigoCategoria,
                                                             double sequencialCondicaoPagamento) {
    // The customer's payment kinds allowed for the payment condition, its default first.
    auto cliente = abre(
        "SELECT /*PRG#270*/ COUNT(DISTINCT(E.ID_ESPECIE_COBRANCA)) OVER() ESPECIE_COBRANCA, E.ID_ESPECIE_COBRANCA,"
        " E.DESCRICAO, NVL(EC.PADRAO, 0) PADRAO, SUM(NVL(EC.PADRAO,0)) OVER() TOTAL_PADRAO"
        " FROM ORVEX_FIN.ESPECIE_COBRANCA E JOIN ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE EC"
        " ON EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE"
        " AND ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,"
        " :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1 ORDER BY NVL(EC.PADRAO,0) DESC",
        {{"CODIGO_CLIENTE", codigoCliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicaoPagamento}});
    double especie = 0;
    if (!cliente->isEmpty()) {
        especie = numero(cliente->fieldByName("ID_ESPECIE_COBRANCA").value());
    } else {
        // The payment kind of the customer's latest invoiced order of the category.
        auto ultimo = abre(
            "SELECT /*PRG#270*/ P.ID_ESPECIE_COBRANCA FROM ORVEX_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = :CLIENTE"
            " AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND P.CODIGO_EMPRESA = :EMPRESA AND P.SITUACAO = 'F'"
            " ORDER BY P.DATA_CRIACAO DESC",
            {{"CLIENTE", codigoCliente}, {"CATEGORIA", codigoCategoria}, {"EMPRESA", codigoEmpresa}});
        if (!ultimo->isEmpty()) especie = numero(ultimo->fieldByName("ID_ESPECIE_COBRANCA").value());
    }
    if (especie != 0) return especie;
    return numero(RetornaCampo("ORVEX_VEN.PARAMETROS", "ID_ESPECIE_COBRANCA_PADRAO", "CODIGO_EMPRESA", "",
                               db::Value(codigoEmpresa)));
}

// A text that is not a number reaches the error window once, and its edit
// takes the focus back; the activations that window causes stop silently
// until the text changes.
double TF_DigitacaoPedidoDetalhe::numeroDoCampo(forms::DBEdit& edit) {
    try {
        return numeroDigitado(edit);
    } catch (const std::invalid_argument&) {
        const std::string recusa = edit.name() + "\n" + edit.text();
        if (recusa == conversaoRecusada_) throw db::Abort();
        conversaoRecusada_ = recusa;
        if (edit.canFocus()) edit.setFocus();
        throw;
    }
}

void TF_DigitacaoPedidoDetalhe::FormActivate(forms::Component* sender) {
    DetailEditorBase::FormActivate(sender);
    if (!MainTable || MainTable->state() == db::DatasetState::Insert) return;
    // Closing this check's own message activates the form again: that
    // activation does not check again.
    if (verificandoEspecie_) return;
    verificandoEspecie_ = true;
    auto fim = core::onScopeExit([this] { verificandoEspecie_ = false; });
    const double cliente = numeroDoCampo(*DBEdit4);
    auto doCliente = abre("SELECT * FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE",
                          {{"CLIENTE", cliente}});
    if (numero(lista_.valorParametro("BUSCA_ESPECIE_COBRANCA_VENDA")) != 0) {
        conversaoRecusada_.clear();
        return;
    }
    const double especie = numeroDoCampo(*DBEdit11);
    const bool permitida =
        doCliente->isEmpty()
            ? !abre(
                   "SELECT * FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"
                   " AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
                   {{"ID_ESPECIE_COBRANCA", especie}, {"CODIGO_REPRESENTANTE", numeroDoCampo(*DBEdit1)}})
                   ->isEmpty()
            : !abre(
                   "SELECT /*PRG# 0263*/ * FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA ="
                   " :ID_ESPECIE_COBRANCA AND CODIGO_CLIENTE = :CLIENTE",
                   {{"ID_ESPECIE_COBRANCA", especie}, {"CLIENTE", cliente}})
                   ->isEmpty();
    conversaoRecusada_.clear();
    if (permitida) return;
    forms::messageDlg("Essa Espécie Cobrança não é autorizada para este Cliente!", forms::MsgKind::error,
                      {forms::MsgButton::ok});
    DBEdit11->setEnabled(true);
    Ativa_Desativa_Campo(*DBEdit11, 1);
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    B_EspeciePagamento->setEnabled(true);
    throw db::Abort();
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen() {
    for (const char* campo : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"})
        if (db::Field* f = Q_ItemComissao->findField(campo)) f->setDisplayFormat("###,###0.00");
}
