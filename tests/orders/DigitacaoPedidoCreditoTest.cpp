// The order form's customer credit panel: the balance colours, the outside
// credit analysis with its logo, and the refresh button's questions; drawn
// to pictures for a customer in credit and one over its limit.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Image.h"
#include "platform/forms/Render.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>

namespace {

using orders_test::PedidoForm;

class PedidoCredito : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        pedido(1, "A", {{"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}});
        item(11, 1);  // 20.00 pending
    }
    void desenha(TF_DigitacaoPedidoDetalhe& d, const char* nome) {
        if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(d, std::string(dir) + "/" + nome);
    }
};

TEST_F(PedidoCredito, BalanceIsNavyInCreditAndRedOverTheLimit) {
    struct Caso {
        const char* limite;
        unsigned cor;
        const char* imagem;
    } casos[] = {{"1000", 0x000080, "TF_DigitacaoPedidoDetalhe_CreditoLivre.png"},
                 {"10", 0xFF0000, "TF_DigitacaoPedidoDetalhe_CreditoExcedido.png"}};
    for (const auto& c : casos) {
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = ") + c.limite +
             ", LIMITE_PEDIDO = 500 WHERE CODIGO_CLIENTE = 10");
        abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_TRUE(d.Q_Credito_Cliente->active());
            EXPECT_EQ(d.dbSaldoC->fontColor(), c.cor) << c.limite;
            EXPECT_EQ(d.Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").displayFormat(), "#,###,###,##0.00");
            EXPECT_FALSE(d.pnlLogoAnalise->visible());
            EXPECT_FALSE(d.btnAtualizaLimiteCredito->visible());  // no replicated history
            desenha(d, c.imagem);
        });
    }
}

TEST_F(PedidoCredito, OutsideAnalysisShowsTheLogoAndNeverTheButtons) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG");
    std::vector<db::BoundParam> p{{"LOGO", db::Blob{jpeg.toStdString()}}};
    session->execute(
        "INSERT INTO ORVEX_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO, FORMA_ANALISE,"
        " SUPPLIER_LOGOTIPO) VALUES (1, 'Birô de crédito', 2, :LOGO)",
        p);
    exec("UPDATE ORVEX_FIN.CLIENTE SET ID_TIPO_ANALISE_CREDITO = 1 WHERE CODIGO_CLIENTE = 10");
    exec(
        "INSERT INTO ORVEX_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, CODIGO_EMPRESA, SOLICITAR_CREDITO) VALUES "
        "('ORVEX', 1,"
        " 1)");
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_TRUE(d.pnlLogoAnalise->visible());
        EXPECT_FALSE(d.B_SolicitaCredito->visible());
        EXPECT_FALSE(d.btnAtualizaLimiteCredito->visible());
        EXPECT_FALSE(d.dbObsAtualizacaoLimiteCredito->visible());
        EXPECT_TRUE(d.Q_LogoAnaliseCredito->active());
    });
    // The same customer without the outside analysis gets the request button.
    exec("UPDATE ORVEX_FIN.CLIENTE SET ID_TIPO_ANALISE_CREDITO = NULL WHERE CODIGO_CLIENTE = 10");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.pnlLogoAnalise->visible());
        EXPECT_TRUE(d.B_SolicitaCredito->visible());
        EXPECT_TRUE(d.B_SolicitaCredito->enabled());
    });
}

TEST_F(PedidoCredito, RefreshAsksFirstAndOnlyRecomputesWhenConfirmed) {
    auto historicos = [&] { return numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL"); };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.vUtilizaLimiteCreditoRpl = db::Value(1.0);
        d.vExecutouAtualizacaoLimiteCredCliente = false;
        ui.answer(forms::mrNo);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(ui.lastMessage().caption, ".:: Atenção ::.");

        ui.answer(forms::mrYes);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(historicos(), 1);
        EXPECT_TRUE(d.dbObsAtualizacaoLimiteCredito->visible());

        // Already refreshed: No to the second question reloads without recomputing.
        ui.answer(forms::mrYes);
        ui.answer(forms::mrNo);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(ui.lastMessage().text,
                  "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os dados "
                  "novamente?");
        EXPECT_EQ(historicos(), 1);
        EXPECT_TRUE(d.Q_Credito_Cliente->active());
        ui.answer(forms::mrYes);
        ui.answer(forms::mrYes);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(historicos(), 2);

        // Without a customer.
        d.MainTable->fieldByName("CODIGO_CLIENTE").clear();
        ui.answer(forms::mrYes);
        ui.answer(forms::mrOk);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(ui.lastMessage().text, "É necessário informar o cliente para poder atualizar a Situação !!");
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
    });
}

}  // namespace
