// The order form's limits and value checks over the database's stand-in
// routines: the rounding helpers, the credit limit, the limits per order and
// per day, the history refresh with its retries, the minimum order value of
// the payment kind and the customer's purchase-order number.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/db/Database.h"
#include "platform/db/StoredProc.h"
#include "platform/oracle/Routines.h"

#include <stdexcept>

namespace {

using orders_test::PedidoForm;

// Each test starts from order 1 of customer 10, worth 20.00, and works on the form that abrePedido
// opens for it. Customers 10, 12 and 13 form one network because they share CGC_MATRIZ 'M'. The
// expected results lean on these amounts, so changing the base order changes nearly every case
// below.
class PedidoLimites : public PedidoForm {
protected:
    void SetUp() override {
        // The base data must exist first: customer 10 is updated here, not inserted, so its row
        // has to be there already.
        PedidoForm::SetUp();
        // Customer 10 is a branch of head office 12 ("M"); 13 is another branch.
        exec("UPDATE ORVEX_FIN.CLIENTE SET CGC = 'F1', CGC_MATRIZ = 'M' WHERE CODIGO_CLIENTE = 10");
        // The head office names itself as its own head office, so one value, 'M', finds it
        // together with both branches.
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ) VALUES (12, 'M', 'M')");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ) VALUES (13, 'F2', 'M')");
        // Customer 14 has no CGC_MATRIZ, which keeps it outside the network.
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC) VALUES (14, 'X')");
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (5, 'BL')");
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (6, 'CT')");
        // Agent 7 (entity 62007) may sell in payment kind 5; the customer has
        // no payment kinds of its own, so the minimum of the kind applies.
        exec(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (62007, 62007, "
            "'Agente', 1)");
        exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 62007)");
        // This row is keyed by the entity id 62007, while the rows that later carry a
        // PEDIDO_MINIMO are keyed by the agent's code 7.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE) VALUES (5, "
            "62007)");
        pedido(1, "A",
               {{"ID_ESPECIE_COBRANCA", "5"}, {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}, {"CODIGO_REPRESENTANTE", "7"}});
        item(11, 1);  // 10 x 2.00: the order is worth 20.00
    }
    // Both arguments are pasted into the SQL as text, so "NULL" stores a real null and "0" a zero,
    // two inputs the cases tell apart. Close Q_Credito_Cliente after calling this, so that the
    // next check reads the new limits and not the row left from the case before.
    void limites(const char* cliente, const char* matriz) {
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_PEDIDO = ") + cliente + " WHERE CODIGO_CLIENTE = 10");
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_PEDIDO = ") + matriz + " WHERE CODIGO_CLIENTE = 12");
    }
    // Another order of customer `cliente` on the day, worth `quantidade` x 2.00.
    void outroPedido(int seq, int cliente, int quantidade, const char* situacao = "A", const char* dia = "17/12/2026") {
        // The issue date carries a time, 15:00, so comparing it for equality with a bare date
        // would miss the order; the day's total has to match by calendar day.
        pedido(seq, situacao,
               {{"CODIGO_CLIENTE", std::to_string(cliente)},
                {"ID_ESPECIE_COBRANCA", "5"},
                {"DATA_EMISSAO", std::string("TO_DATE('") + dia + " 15:00', 'DD/MM/YYYY HH24:MI')"}});
        // The item number is seq * 10, so order 2 gets item 20 and never meets item 11 of order 1.
        // The quantity is then set by its own update, because the item helper fills in its own.
        item(seq * 10, seq, ", QUANTIDADE_PESO", ", 0");
        exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = " + std::to_string(quantidade) +
             " WHERE SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(seq * 10));
    }
};

TEST(PedidoArredondamento, TruncarRoundsHalfUpAndTheHelpersKeepTheirPlaces) {
    struct Caso {
        double valor, truncar;
    } casos[] = {{1.005, 1.01}, {1.004, 1.00}, {2.345, 2.35}, {7, 7}, {0.999, 1.00}};
    for (const auto& c : casos) EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::Truncar(c.valor), c.truncar, 1e-9) << c.valor;
    // On an exact tie this helper goes to the even digit: 0.025 becomes 0.02, where half up would
    // give 0.03. It therefore can't be swapped with Truncar.
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(2, 2.5 / 100), 0.02);  // half to even
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(2, 1.236), 1.24);
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(4, 1.23456), 1.2346);
    // These two really cut: 1.239 gives 1.23 and 1.23459 gives 1.2345, where rounding would give
    // 1.24 and 1.2346.
    EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::TruncaCasasPedido(2, 1.239), 1.23, 1e-12);
    EXPECT_NEAR(TF_DigitacaoPedidoDetalhe::TruncaCasasPedido(4, 1.23459), 1.2345, 1e-12);
}

// The order's 20.00 plus the pending value must exceed the limit, so 30.01 against 30 is over. A
// customer's own 15 wins over the head office's 100. Zero and null both fall back to the head
// office, but -1 stops there: no limit applies, even though the head office has 15.
TEST_F(PedidoLimites, LimitPerOrderIsTheCustomersElseItsHeadOfficesAndNegativeMeansNone) {
    struct Caso {
        const char *cliente, *matriz;
        double pendente;
        bool ultrapassou;
    } casos[] = {
        {"30", "NULL", 0, false}, {"30", "NULL", 10.01, true}, {"15", "100", 0, true}, {"0", "15", 0, true},
        {"0", "25", 0, false},    {"NULL", "15", 0, true},     {"-1", "15", 0, false}, {"0", "0", 1000, false},
    };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        for (const auto& c : casos) {
            limites(c.cliente, c.matriz);
            d.Q_Credito_Cliente->close();
            EXPECT_EQ(d.UltrapassouLimitePedido(c.pendente), c.ultrapassou)
                << c.cliente << " / " << c.matriz << " + " << c.pendente;
        }
        // A card order is never over the limit per order.
        limites("1", "NULL");
        d.MainTable->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("CT");
        d.Q_Credito_Cliente->close();
        EXPECT_FALSE(d.UltrapassouLimitePedido(0));
    });
}

TEST_F(PedidoLimites, AnErrorReadingTheLimitReachesTheCallerInsteadOfMeaningNoLimit) {
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.Q_Credito_Cliente->close();
        // Q_CreditoCliente and Q_Credito_Cliente are two different queries. The position is
        // closed, then the other query is given a column that doesn't exist, so the check has to
        // run the broken SQL. Swallowing the error would look like a customer without a limit and
        // let the order through.
        d.Q_CreditoCliente->sql().setText(
            "SELECT NO_SUCH_COLUMN FROM ORVEX_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
        EXPECT_ANY_THROW(d.UltrapassouLimitePedido(0));
    });
}

// The day check reads the same LIMITE_PEDIDO as the check per order. A limit of the customer's own
// counts only that customer's orders; one taken from the head office counts the whole network. The
// orders to be left out are worth 100.00 each, so counting a wrong one would push the fitting
// cases over their limit.
TEST_F(PedidoLimites, DayLimitCountsTheDaysOtherOrdersOfTheCustomerOrOfTheWholeNetwork) {
    outroPedido(2, 10, 20);  // 40.00 of the customer, same day
    outroPedido(3, 10, 50, "C");  // cancelled: not counted
    outroPedido(4, 10, 50, "A", "16/12/2026");  // another day
    outroPedido(5, 13, 5);  // 10.00 of a sister branch
    outroPedido(6, 12, 5);  // 10.00 of the head office
    outroPedido(7, 14, 50);  // another network
    struct Caso {
        const char *cliente, *matriz;
        double pendente;
        bool ultrapassou;
        const char* porque;
    } casos[] = {
        {"60", "0", 0, false, "40 + 20 fits 60"},
        {"60", "0", 0.01, true, "40 + 20.01 exceeds 60"},
        {"40", "0", 0, true, "the day's limit is used up: any value exceeds it"},
        {"30", "0", 0, true, "already over the limit"},
        {"0", "80", 0, false, "network: 40 + 10 + 10 + 20 fits 80"},
        {"0", "79", 0, true, "network: 80 exceeds 79"},
        {"0", "0", 1000, false, "no limit at all"},
    };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        for (const auto& c : casos) {
            limites(c.cliente, c.matriz);
            d.Q_Credito_Cliente->close();
            EXPECT_EQ(d.UltrapassouLimiteDia(c.pendente), c.ultrapassou) << c.porque;
        }
        // Card orders are still held to the day's limit.
        limites("40", "0");
        d.MainTable->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("CT");
        d.Q_Credito_Cliente->close();
        EXPECT_TRUE(d.UltrapassouLimiteDia(0));
    });
}

TEST_F(PedidoLimites, DayTotalFollowsTheItemValueRule) {
    // A shipped item in kilograms of a unit product: shipped weight x price,
    // each item rounded to two places.
    exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'KG', PESO_LIQUIDO = 1.5 WHERE SEQUENCIAL_PRODUTO = 42");
    pedido(2, "A", {{"ID_ESPECIE_COBRANCA", "5"}});
    item(21, 2, ", EXPEDIDO, QUANTIDADE_PESO", ", 1, 3.333");  // P, shipped: 3.333 x 2 = 6.666 -> 6.67
    // This item isn't shipped, so its value comes from the ordered quantity, turned into kilograms
    // through the product's net weight.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, EXPEDIDO) VALUES (22, 2, 42, 'U', 3, 2, 0)");  // 3 x 1.5 x 2
                                                                                                          // = 9
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        limites("10", "0");
        d.Q_Credito_Cliente->close();
        // The answer is ignored here; the call is made because it fills Q_Pedidos_Dia, which is
        // read next.
        d.UltrapassouLimiteDia(0);
        // 6.67 + 9 = 15.67. Rounding only at the end of the calculation, or not at all, is told
        // apart by the tolerance when the sum stays at 15.666. The open order's own 20.00 isn't
        // part of this total, since the check adds it separately.
        EXPECT_NEAR(d.Q_Pedidos_Dia->fieldByName("VALOR_TOTAL").asFloat(), 15.67, 1e-9);
    });
}

// Using up the available credit exactly is allowed: 80 passes and 80.01 is refused. With either
// blocking flag at 0, even 500 passes.
TEST_F(PedidoLimites, CreditLimitBlocksOnlyWhenCategoryAndCustomerBlockAndWritesOnlyThePostedItem) {
    exec("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = 100 WHERE CODIGO_CLIENTE = 10");
    struct Caso {
        int categoria, cliente;
        double pendente;
        bool ultrapassou;
    } casos[] = {{1, 1, 80.01, true}, {1, 1, 80, false}, {0, 1, 500, false}, {1, 0, 500, false}};
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        for (const auto& c : casos) {
            exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = " + std::to_string(c.categoria));
            exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = " + std::to_string(c.cliente));
            d.Q_Credito_Cliente->close();
            // 100 limit - 20 pending (the order itself) = 80 available
            EXPECT_EQ(d.UltrapassouLimiteCredito(c.pendente, false), c.ultrapassou)
                << c.categoria << c.cliente << " " << c.pendente;
        }
        d.MainTable->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("CT");
        EXPECT_FALSE(d.UltrapassouLimiteCredito(500, false));
        d.MainTable->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("BL");

        db::Query& itens = *d.Q_Item_Pedido;
        ASSERT_TRUE(itens.active());
        d.UltrapassouLimiteCredito(0, true);  // browsing: the current item is left alone
        EXPECT_EQ(itens.state(), db::DatasetState::Browse);
        EXPECT_TRUE(itens.fieldByName("LIMITE_CREDITO_CLIENTE").isNull());
        itens.edit();
        // In edit state the available credit, 100 - 20 = 80, goes into the item. It is written
        // although the last case left the customer's blocking flag at 0, so recording the figure
        // doesn't depend on blocking.
        d.UltrapassouLimiteCredito(0, true);
        EXPECT_DOUBLE_EQ(itens.fieldByName("LIMITE_CREDITO_CLIENTE").asFloat(), 80);
        // The edit is dropped so that the figure isn't posted with the item.
        itens.cancel();
    });
}

TEST_F(PedidoLimites, HistoryRefreshTriesThreeTimesPausingAfterEachFailureThenOpensThePosition) {
    int chamadas = 0;
    int falhas = 2;
    // The counters are captured by reference, so later steps can reset them and reuse the same
    // routine. With falhas at 2, the first two calls throw and the third succeeds.
    oracle::registerRoutine("ORVEX_TESTE.ATUALIZA_HIST_FALHA", [&](oracle::RoutineCall& call) {
        ++chamadas;
        if (falhas-- > 0) throw std::runtime_error("ORA-00054: recurso ocupado");
        call.args[1] = db::Value(std::int64_t(1));
        return db::Value{};
    });
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        std::vector<int> pausas;
        // The form's pause is replaced by a recorder, so the test checks the waits without
        // sleeping through them.
        d.pausaTentativa = [&](int ms) { pausas.push_back(ms); };
        d.prcAtualizaHistCreditoCliente->setStoredProcName("ORVEX_TESTE.ATUALIZA_HIST_FALHA");
        d.vUtilizaLimiteCreditoRpl = db::Value(1.0);
        d.vExecutouAtualizacaoLimiteCredCliente = false;
        d.AtualizaCreditoCliente();
        EXPECT_EQ(chamadas, 3);
        // Two failures give two pauses of 1000 ms; the successful third attempt adds none.
        EXPECT_EQ(pausas, (std::vector<int>{1000, 1000}));
        EXPECT_TRUE(d.vExecutouAtualizacaoLimiteCredCliente);
        ASSERT_TRUE(d.Q_Credito_Cliente->active());
        EXPECT_EQ(d.Q_Credito_Cliente->fieldByName("OBS_ATUALIZACAO").asString(), "LIMITE DESATUALIZADO!!!");

        // Once per form: a second reload does not refresh again.
        d.AtualizaCreditoCliente();
        EXPECT_EQ(chamadas, 3);

        // Three failures take three pauses and the position still opens.
        chamadas = 0;
        // Five failures outlast the three attempts, so each one throws. The error must not leave
        // AtualizaCreditoCliente, because the position still has to open.
        falhas = 5;
        pausas.clear();
        d.vExecutouAtualizacaoLimiteCredCliente = false;
        d.AtualizaCreditoCliente();
        EXPECT_EQ(chamadas, 3);
        EXPECT_EQ(pausas.size(), 3u);
        EXPECT_TRUE(d.Q_Credito_Cliente->active());

        // Inside the order's save the refresh leaves the save's transaction open:
        // a refused save still rolls everything back.
        db::Database& base = *db::Database::find("Data_Base");
        base.startTransaction();
        // This row is only a probe, written inside the transaction before the refresh runs.
        exec("INSERT INTO ORVEX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL) VALUES (1, '1', 9)");
        chamadas = 0;
        // The previous step left two failures unused, so the counter is cleared to make this
        // refresh succeed at once.
        falhas = 0;
        d.vExecutouAtualizacaoLimiteCredCliente = false;
        d.AtualizaCreditoCliente();
        EXPECT_EQ(chamadas, 1);
        // If the refresh had committed or rolled back, the transaction would be closed here and
        // the rollback below would have nothing to undo. The final count of 0 shows that the probe
        // row went with it.
        ASSERT_TRUE(base.inTransaction());
        base.rollback();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_MAT.INUTILIZACAO_NFE"), 0);
    });
}

// The order's 20.00 is far below the minimum of 1234.5. What follows depends on sair: when saving,
// the user is only told and the save aborts; when leaving, the message also asks whether to go on,
// and the answer decides.
TEST_F(PedidoLimites, MinimumOfThePaymentKindRefusesTheSaveWithTheFormattedMinimum) {
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE, PEDIDO_MINIMO)"
        " VALUES (5, 7, 1234.5)");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.GravandoPedido = true;
        d.sair = false;
        // The answer is set before the call because the dialog opens and closes inside it.
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.ValidaPedidoMinimoEspecie(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "O Valor do pedido está abaixo do valor mínimo ( 1.234,50 ) para a Espécie Pagamento ( 5 )!");
        EXPECT_FALSE(d.GravandoPedido);
        EXPECT_FALSE(d.permiteFechar);

        // Leaving: OK keeps the user in the form.
        d.GravandoPedido = d.sair = true;
        // OK aborts the closing and resets sair, and the order's item must still be there.
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.ValidaPedidoMinimoEspecie(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "O Valor do pedido está abaixo do valor mínimo ( 1.234,50 ) para a Espécie Pagamento ( 5 )!\r"
                  "Deseja continuar digitando o pedido?");
        EXPECT_FALSE(d.sair);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), 1);

        // Cancel deletes the order's items with their chain-store rows and export links.
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
            " SEQUENCIAL_PEDIDO) VALUES (1, 11, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO)"
            " VALUES (1, 11)");
        // Both flags are raised again because the refusals above cleared them.
        d.GravandoPedido = d.sair = true;
        ui.answer(forms::mrCancel);
        // Cancel raises no abort: the method returns normally with permiteFechar set, after the
        // order has lost its items and the rows that point to them.
        d.ValidaPedidoMinimoEspecie();
        EXPECT_TRUE(d.permiteFechar);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), 0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_PEDIDO = 1"), 0);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = 11"), 0);
        ui.answer(forms::mrCancel);  // leaving asks once more: Cancel leaves
    });
}

// The minimum and the 20.00 order are those of the test above, where leaving brings up the
// question. Here the item marked as shipped with quantity 0 is counted in qtd_item_expedido and
// silences the check, so no answer is prepared.
TEST_F(PedidoLimites, AShippedItemWithoutShippedQuantityIsNeverRefusedByTheMinimum) {
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE, PEDIDO_MINIMO)"
        " VALUES (5, 7, 1234.5)");
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 0");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.GravandoPedido = true;
        d.sair = true;  // leaving: nothing is saved here
        d.ValidaPedidoMinimoEspecie();
        EXPECT_EQ(d.qtd_item_expedido, 1);
        EXPECT_FALSE(d.exibeMensagem);
        EXPECT_TRUE(ui.messages().empty());
    });
}

// "S/N" counts as not filled in, just like an empty text.
TEST_F(PedidoLimites, CustomerPurchaseOrderNumberIsRequiredWhenTheCustomerAsksForIt) {
    struct Caso {
        const char* pedidoCliente;
        bool recusa;
    } casos[] = {{"S/N", true}, {"", true}, {"PC-77", false}};
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.vExigeInfPedidoCompraXML = 1;
        for (const auto& c : casos) {
            d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString(c.pedidoCliente);
            // Both flags start false, so finding them true after an accepted number proves that
            // the check itself set them.
            d.sair = d.permiteFechar = false;
            d.GravandoPedido = true;
            if (c.recusa) {
                ui.answer(forms::mrOk);
                EXPECT_THROW(d.ValidaPedidoCliente(), db::Abort) << c.pedidoCliente;
                EXPECT_EQ(ui.lastMessage().text,
                          "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!");
                EXPECT_FALSE(d.GravandoPedido);
            } else {
                d.ValidaPedidoCliente();
                EXPECT_TRUE(d.sair && d.permiteFechar);
            }
        }
        // With the requirement switched off, the same empty number that was refused above passes.
        d.vExigeInfPedidoCompraXML = 0;
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("");
        EXPECT_NO_THROW(d.ValidaPedidoCliente());
    });
}

}  // namespace
