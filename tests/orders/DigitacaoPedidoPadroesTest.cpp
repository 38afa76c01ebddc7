// The order form's header defaults and checks: the payment kind proposed,
// the activation check of the payment kind, and the freight charge switch.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"

namespace {

using orders_test::PedidoForm;

class PedidoPadroes : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        for (int e : {1, 2, 3, 9})
            exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (" +
                 std::to_string(e) + ", 'E" + std::to_string(e) + "')");
        exec("UPDATE ORVEX_VEN.PARAMETROS SET ID_ESPECIE_COBRANCA_PADRAO = 9");
        // Agent 7 (entity 62007) may sell in payment kind 2, the order's.
        exec(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (62007, 62007, "
            "'Agente', 1)");
        exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 62007)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE) VALUES (2, "
            "62007)");
        pedido(1, "A", {{"ID_ESPECIE_COBRANCA", "2"}, {"CODIGO_REPRESENTANTE", "7"}});
    }
};

TEST_F(PedidoPadroes, ProposedPaymentKindFallsBackToTheLastInvoicedOrderThenTheCompanyDefault) {
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Nothing of the customer's: the company's default.
        EXPECT_EQ(d.buscaEspecieCobrancaPadrao(1, 10, 3, 1), 9);
        // The latest invoiced order of the same category and company.
        pedido(2, "F",
               {{"ID_ESPECIE_COBRANCA", "3"},
                {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"},
                {"DATA_CRIACAO", "TO_DATE('10/12/2026', 'DD/MM/YYYY')"}});
        pedido(3, "F",
               {{"ID_ESPECIE_COBRANCA", "1"},
                {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"},
                {"DATA_CRIACAO", "TO_DATE('01/12/2026', 'DD/MM/YYYY')"}});
        pedido(4, "A",
               {{"ID_ESPECIE_COBRANCA", "2"},
                {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"},
                {"DATA_CRIACAO", "TO_DATE('15/12/2026', 'DD/MM/YYYY')"}});  // not invoiced
        EXPECT_EQ(d.buscaEspecieCobrancaPadrao(1, 10, 3, 1), 3);
        EXPECT_EQ(d.buscaEspecieCobrancaPadrao(1, 10, 4, 1), 9);  // another category
        // The customer's own payment kinds, its default first.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (ID_ESPECIE_COBRANCA, CODIGO_CLIENTE, PADRAO) VALUES (1, "
            "10, 0)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (ID_ESPECIE_COBRANCA, CODIGO_CLIENTE, PADRAO) VALUES (2, "
            "10, 1)");
        EXPECT_EQ(d.buscaEspecieCobrancaPadrao(1, 10, 3, 1), 2);
    });
}

TEST_F(PedidoPadroes, ActivationRefusesAPaymentKindNotAllowedOnceWithoutCheckingAgain) {
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.DBEdit1->setText("7");
        d.DBEdit4->setText("10");
        d.DBEdit11->setText("2");
        // The customer has no payment kinds: the agent's are the allowed ones.
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.FormActivate(&d), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Essa Espécie Cobrança não é autorizada para este Cliente!");
        EXPECT_TRUE(d.DBEdit11->enabled());
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE) VALUES (2, 7)");
        EXPECT_NO_THROW(d.FormActivate(&d));
        // With payment kinds of its own, only those count.
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (ID_ESPECIE_COBRANCA, CODIGO_CLIENTE) VALUES (1, 10)");
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.FormActivate(&d), db::Abort);
        // A number that is not one fails with the conversion error.
        d.DBEdit11->setText("x");
        EXPECT_THROW(d.FormActivate(&d), std::invalid_argument);
        // The error window activates the form again when it closes: the same
        // text is not reported twice, while another one is.
        EXPECT_THROW(d.FormActivate(&d), db::Abort);
        d.DBEdit11->setText("y");
        EXPECT_THROW(d.FormActivate(&d), std::invalid_argument);
        // The company looking payment kinds up by itself tests nothing.
        exec("UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1");
        lista->Q_Parametros->close();
        d.DBEdit11->setText("3");
        EXPECT_NO_THROW(d.FormActivate(&d));
    });
}

TEST_F(PedidoPadroes, ShowingAStoredOrderChecksItsPaymentKind) {
    pedido(5, "A", {{"ID_ESPECIE_COBRANCA", "3"}, {"CODIGO_REPRESENTANTE", "7"}});
    ui.answer(forms::mrOk);
    abrePedido(5, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(ui.lastMessage().text, "Essa Espécie Cobrança não é autorizada para este Cliente!");
        EXPECT_TRUE(d.DBEdit11->enabled());
        EXPECT_TRUE(d.B_EspeciePagamento->enabled());
    });
    // The order's own allowed kind shows without a message.
    const auto vistas = ui.messages().size();
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe&) { EXPECT_EQ(ui.messages().size(), vistas); });
}

TEST_F(PedidoPadroes, FreightSwitchOffZeroesTheValueAndLocksIt) {
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET VALOR_FRETE = 50, CODIGO_MODALIDADE_FRETE = 0, COBRAR_FRETE_VENDA = 1,"
        " FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 1");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.edtValorFrete->readOnly());
        d.MainTable->fieldByName("CODIGO_MODALIDADE_FRETE").setAsFloat(9);
        d.dblkModalidadeFreteCloseUp(nullptr);
        EXPECT_TRUE(d.edtValorFrete->readOnly());
        EXPECT_EQ(d.MainTable->fieldByName("COBRAR_FRETE_VENDA").asFloat(), 0);
        EXPECT_EQ(d.MainTable->fieldByName("VALOR_FRETE").asFloat(), 0);
        EXPECT_FALSE(d.chkCobrarFrete->enabled());
    });
}

}  // namespace
