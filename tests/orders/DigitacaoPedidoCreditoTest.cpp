// The order form's customer credit panel: the balance colours, the outside
// credit analysis with its logo, and the refresh button's questions; drawn
// to pictures for a customer in credit and one over its limit.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Image.h"
#include "platform/forms/Render.h"
#include "platform/oracle/Routines.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>

namespace {

using orders_test::PedidoForm;

// Fixture with one order of category 3 that has a single pending item worth 20.00. The tests vary
// the customer, code 10, and the parameters around that order, then open it to see what the panel
// makes of them.
class PedidoCredito : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        pedido(1, "A", {{"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}});
        item(11, 1);  // 20.00 pending
    }
    void desenha(TF_DigitacaoPedidoDetalhe& d, const char* nome) {
        // Draws only when ORVEX_SCREENS names a folder; otherwise the call does nothing.
        if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(d, std::string(dir) + "/" + nome);
    }
};

TEST_F(PedidoCredito, BalanceIsNavyInCreditAndRedOverTheLimit) {
    // The colours are written as red, green and blue: 0x000080 is navy and 0xFF0000 is red. The
    // 20.00 pending fit easily into a limit of 1000 but pass a limit of 10.
    struct Caso {
        const char* limite;
        unsigned cor;
        const char* imagem;
    } casos[] = {{"1000", 0x000080, "TF_DigitacaoPedidoDetalhe_CreditoLivre.png"},
                 {"10", 0xFF0000, "TF_DigitacaoPedidoDetalhe_CreditoExcedido.png"}};
    // Two instalments and the request button, so that the pictures show the whole group.
    exec(
        "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (62, 1, "
        "0)");
    exec(
        "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (62, 2, "
        "30)");
    // The due dates need both a payment condition with instalments and a delivery date, so the
    // order gets the two together.
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 62, DATA_ENTREGA = TO_DATE('18/12/2026',"
        " 'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = 1");
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    for (const auto& c : casos) {
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = ") + c.limite +
             ", LIMITE_PEDIDO = 500 WHERE CODIGO_CLIENTE = 10");
        // The order is opened again for each case, after the limit has been changed, so that the
        // form reads the new limit.
        abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_TRUE(d.Q_Credito_Cliente->active());
            // Both balance labels take the colour, although only one of them is shown at a time.
            EXPECT_EQ(d.dbSaldoC->fontColor(), c.cor) << c.limite;
            EXPECT_EQ(d.dbSaldoR->fontColor(), c.cor) << c.limite;
            EXPECT_EQ(d.Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").displayFormat(), "#,###,###,##0.00");
            EXPECT_FALSE(d.pnlLogoAnalise->visible());
            EXPECT_FALSE(d.btnAtualizaLimiteCredito->visible());  // no replicated history
            EXPECT_TRUE(d.B_SolicitaCredito->visible());
            EXPECT_TRUE(d.dbVencimentos->visible());
            desenha(d, c.imagem);
        });
    }
}

TEST_F(PedidoCredito, OutsideAnalysisShowsTheLogoAndNeverTheButtons) {
    // A small picture is made in memory, so the test needs no image file. It is stored as JPEG
    // bytes, the form in which the logo column is filled here.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG");
    // Raw image bytes cannot be written into the SQL text, so they travel as a bound parameter.
    std::vector<db::BoundParam> p{{"LOGO", db::Blob{jpeg.toStdString()}}};
    session->execute(
        "INSERT INTO ORVEX_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO, FORMA_ANALISE,"
        " SUPPLIER_LOGOTIPO) VALUES (1, 'Birô de crédito', 2, :LOGO)",
        p);
    exec("UPDATE ORVEX_FIN.CLIENTE SET ID_TIPO_ANALISE_CREDITO = 1 WHERE CODIGO_CLIENTE = 10");
    // The user may request credit and the control is switched on, so the outside analysis is the
    // one thing left that can hide the request button. The second half proves it by removing only
    // the customer's link to the analysis.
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
    // Each recompute leaves one history row, so the count tells whether the refresh really ran or
    // merely reloaded.
    auto historicos = [&] { return numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL"); };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The two flags are set by hand, putting the form in the state of a company with
        // replicated credit data whose customer has not been refreshed yet.
        d.vUtilizaLimiteCreditoRpl = db::Value(1.0);
        d.vExecutouAtualizacaoLimiteCredCliente = false;
        // No to the first question must end the refresh before a history row is written.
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
        // Answers are used in the order they are queued: Yes to refreshing, then No to doing it
        // once more.
        ui.answer(forms::mrNo);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(ui.lastMessage().text,
                  "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os dados "
                  "novamente?");
        EXPECT_EQ(historicos(), 1);
        EXPECT_TRUE(d.Q_Credito_Cliente->active());
        // Yes to both questions recomputes again and adds the second row.
        ui.answer(forms::mrYes);
        ui.answer(forms::mrYes);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(historicos(), 2);

        // Without a customer.
        d.MainTable->fieldByName("CODIGO_CLIENTE").clear();
        // The refresh question comes first, then the warning. The second question is not asked
        // even though the data was refreshed before, so the customer check stands between the two.
        ui.answer(forms::mrYes);
        ui.answer(forms::mrOk);
        d.btnAtualizaLimiteCreditoClick(d.btnAtualizaLimiteCredito);
        EXPECT_EQ(ui.lastMessage().text, "É necessário informar o cliente para poder atualizar a Situação !!");
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
    });
}

TEST_F(PedidoCredito, NetworkColumnOnlyForABranchThatUsesItsHeadOfficesCredit) {
    // The head office is a customer of its own, tied to its branches by CGC: customer 10 becomes
    // its branch when CGC_MATRIZ holds 'M62'.
    exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, LIMITE_PEDIDO) VALUES (62012, 'M62', 900)");
    pedido(2, "A", {{"SEQUENCIAL_PEDIDO_ORIGEM", "1"}});
    struct Caso {
        const char* matriz;  // the customer's CGC_MATRIZ
        const char* ignora;  // IGNORAR_LIMITE_CREDITO_MATRIZ
        int pedido;
        bool rede;
        bool distribuicao;  // the chain distribution check box enabled
    };
    // The network's credit counts only with a head office and without the flag that ignores it;
    // NULL and 0 both leave it in use, 1 turns it off. Distribution additionally needs an order
    // that was not copied, so order 2 shows the network column but has its check box disabled.
    const Caso casos[] = {{"NULL", "NULL", 1, false, false},
                          {"'M62'", "NULL", 1, true, true},
                          {"'M62'", "0", 2, true, false},  // an order copied from another
                          {"'M62'", "1", 1, false, false}};
    for (const Caso& c : casos) {
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET CGC_MATRIZ = ") + c.matriz +
             ", IGNORAR_LIMITE_CREDITO_MATRIZ = " + c.ignora + " WHERE CODIGO_CLIENTE = 10");
        abrePedido(c.pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
            // The box is ticked beforehand so that the last check can see it being cleared when
            // the network does not apply.
            d.ckbDistribuicaoRede->setChecked(true);
            d.ExibeLimitesRede();
            // The network labels and the customer's own labels exclude each other. The customer's
            // own debit is left out of the second list because it stays visible in both
            // situations, as checked below.
            for (forms::DBText* t : {d.dbLimitePedidoR, d.dbLimiteCreditoR, d.dbTolLimiteCreditoR, d.dbDebitoR,
                                     d.dbSaldoR, d.dbPedPendenteR})
                EXPECT_EQ(t->visible(), c.rede) << c.matriz << c.ignora << t->name();
            for (forms::DBText* t :
                 {d.dbLimiteCreditoC, d.dbTolLimiteCreditoC, d.dbSaldoC, d.dbLimitePedidoC, d.dbPedPendenteC})
                EXPECT_EQ(t->visible(), !c.rede) << c.matriz << c.ignora << t->name();
            EXPECT_TRUE(d.dbDebitoC->visible());
            EXPECT_EQ(d.ckbDistribuicaoRede->enabled(), c.distribuicao) << c.matriz << c.pedido;
            if (!c.rede) {
                EXPECT_FALSE(d.ckbDistribuicaoRede->checked());
            }
            // The network's limit per order is the head office's.
            if (c.rede) {
                // 900,00 is LIMITE_PEDIDO of customer 62012, the head office, and not a value of
                // the branch.
                EXPECT_EQ(d.dbLimitePedidoR->caption(), "900,00");
            }
        });
    }
}

TEST_F(PedidoCredito, GroupGrowsWithThePaymentSituationAndTheDueDates) {
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        struct Caso {
            bool solicita, pagamento;
            int altura;
        };
        // The button's height is read from the form, so the expected values follow if the button
        // is resized.
        const int botao = d.B_SolicitaCredito->height();
        // Starting from 168 + 35 = 203, a visible payment panel adds 44, giving 247, and a hidden
        // request button takes off its own height.
        const Caso casos[] = {{true, false, 168 + 35},
                              {false, false, 168 + 35 - botao},
                              {true, true, 168 + 44 + 35},
                              {false, true, 168 + 44 + 35 - botao}};
        for (const Caso& c : casos) {
            d.B_SolicitaCredito->setVisible(c.solicita);
            d.pnlSituacaoPagamento->setVisible(c.pagamento);
            d.AjustaPainelSituacaoCliente();
            EXPECT_EQ(d.gbSituacaoCliente->height(), c.altura) << c.solicita << c.pagamento;
            EXPECT_EQ(d.pnlSituacao->height(), 116);
            // The next group must start exactly at the foot of this one, so the two neither
            // overlap nor leave a gap.
            EXPECT_EQ(d.gbConsultaSefaz->top(), d.gbSituacaoCliente->top() + c.altura);
            // Nothing of the group lies below its foot.
            EXPECT_LE(d.btnAtualizaLimiteCredito->top() + d.btnAtualizaLimiteCredito->height(), c.altura);
        }
    });
}

TEST_F(PedidoCredito, DueDatesOfTheConditionFallOnBusinessDays) {
    // Two instalments, one on the delivery date itself and one 30 days later.
    exec(
        "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (62, 1, "
        "0)");
    exec(
        "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (62, 2, "
        "30)");
    struct Caso {
        const char* entrega;
        const char* condicao;
        const char* vencimentos;
    };
    // The 30 days run from the delivery date and not from a first instalment that was moved: 19/12
    // plus 30 days gives Monday 18/01/2027, while counting from 21/12 would give 20/01. Friday
    // 18/12 plus 30 days is Sunday 17/01, which moves to Monday 18/01. The time of day is dropped,
    // and without a delivery date or instalments the text is empty.
    const Caso casos[] = {
        // Saturday: both dates move to Monday.
        {"TO_DATE('19/12/2026 15:30', 'DD/MM/YYYY HH24:MI')", "62", "21/12/2026 - 18/01/2027"},
        {"TO_DATE('18/12/2026', 'DD/MM/YYYY')", "62", "18/12/2026 - 18/01/2027"},
        {"NULL", "62", ""},
        {"TO_DATE('18/12/2026', 'DD/MM/YYYY')", "63", ""},  // a condition without instalments
    };
    for (const Caso& c : casos) {
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET DATA_ENTREGA = ") + c.entrega +
             ", SEQUENCIAL_CONDICAO_PAGAMENTO = " + c.condicao + " WHERE SEQUENCIAL_PEDIDO = 1");
        abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.Q_Credito_Cliente->fieldByName("VENCIMENTOS").asString(), c.vencimentos) << c.entrega;
            EXPECT_EQ(d.dbVencimentos->caption(), c.vencimentos);
        });
    }
}

TEST_F(PedidoCredito, PendingOrdersAreReadOnceAndShownWithTheBalance) {
    exec("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = 1000 WHERE CODIGO_CLIENTE = 10");
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET TOLERANCIA = 10 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3");
    const std::string nome = "ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES";
    // The routine is copied before its name is registered again, because the counting version
    // calls it and the end of the test puts it back.
    const oracle::Routine original = *oracle::findRoutine(nome);
    int chamadas = 0;
    oracle::registerRoutine(nome, [&](oracle::RoutineCall& call) {
        ++chamadas;
        return original(call);
    });
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Opening the form has already read the credit, so the counter starts again here and
        // measures a single refresh.
        chamadas = 0;
        d.AtualizaCreditoCliente();
        EXPECT_EQ(chamadas, 1);
        db::Query& q = *d.Q_Credito_Cliente;
        EXPECT_EQ(q.fieldByName("VALOR_DEBITO_PED_EXIBICAO").asFloat(), 20);
        EXPECT_EQ(q.fieldByName("VALOR_DEBITO_PEDIDOS_PENDENTES").asFloat(), 20);
        // The limit of 1000, plus the category's tolerance of 10 percent, which is 100, less the
        // 20 pending, gives 1080.
        EXPECT_EQ(q.fieldByName("VALOR_DISPONIVEL_EXIBICAO").asFloat(), 1000 + 100 - 20);
        EXPECT_EQ(q.fieldByName("VALOR_DISPONIVEL").asFloat(), 1000 + 100 - 20);
        EXPECT_EQ(d.dbSaldoC->caption(), "1.080,00");
        EXPECT_EQ(d.dbPedPendenteC->caption(), "20,00");
    });
    // The registration outlives this test, and the counting version refers to local variables of
    // it, so the original must be back before the function returns.
    oracle::registerRoutine(nome, original);
}

}  // namespace
