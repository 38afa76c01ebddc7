// Item cuts: the cut dialog's checks and the cut it writes, the list of the
// customer's pending and discarded cuts, discarding, and recovering cuts
// into the order as far as today's stock allows.
#include "tests/orders/PedidoItensFixture.h"

#include "erp/demo/DemoData.h"
#include "framework/NumEdit.h"
#include "orders/U_DigitacaoPedidoCorteProduto.h"
#include "orders/U_DigitacaoPedidoCortes.h"
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/Render.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QColor>

#include <cstdlib>

namespace {

using orders_test::PedidoItens;

// Fixture for the cut tests. Order 65001, which the tests open, is not inserted here and must come
// from the base fixture; order 65002 is added to hold cuts, so that most lists show cuts made on
// another order than the open one.
class PedidoCortes : public PedidoItens {
protected:
    // The base set-up has to run first, because the statements below change a product and add an
    // order in the database it prepares.
    void SetUp() override {
        PedidoItens::SetUp();
        // Product 42 averages 10 kg a box; today 5 boxes (50 kg) are in stock.
        exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'KG' WHERE SEQUENCIAL_PRODUTO = 42");
        // Boxes and kilos of the stock row must agree with the average weight: 5 boxes at 10 kg
        // are 50 kg. The recovery tests count on this ceiling.
        exec(
            "INSERT INTO ORVEX_MAT.SALDO_DISPONIVEL (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QTDE_DISPONIVEL_PRODUCAO,"
            " PESO_DISPONIVEL_PRODUCAO) VALUES (1, 42, 5, 50)");
        pedido(65002, "A", venda());
    }
    // A cut item of order `pedido`: `corte` kilos (or units) of 42 cut, `resgatado` recovered.
    void itemCortado(int seq, int pedidoSeq, const char* unidade, double quantidade, double corte,
                     double resgatado = 0) {
        // QUANTIDADE is what is left to sell and QUANTIDADE_ORIGINAL is that plus the cut, so 5
        // left and 20 cut give an original of 25. Unit price 2 and average weight 10 are the same
        // for each item, which keeps the expected values easy to work out. A corte of 0 gives an
        // item with nothing cut yet.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, PESO_MEDIO_ESTOQUE,"
            " QUANTIDADE_CORTE, QUANTIDADE_RESGATADA, MODO_EMBARQUE, DATA_CORTE, USUARIO_CORTE, JUSTIFICATIVA_CORTE)"
            " VALUES (" +
            std::to_string(seq) + ", " + std::to_string(pedidoSeq) + ", 42, '" + unidade + "', " +
            std::to_string(quantidade) + ", " + std::to_string(quantidade + corte) + ", 2, 10, " +
            std::to_string(corte) + ", " + std::to_string(resgatado) + ", 'L', SYSDATE, USER, 'Sem estoque')");
    }
    // Opens the list of cuts from the order form and runs `passo` in it.
    void lista(TF_DigitacaoPedidoDetalhe& d, const std::function<void(TF_DigitacaoPedidoListaCortesProdutos&)>& passo) {
        // The handler is registered before the click, because the click runs the dialog modally
        // and comes back only when it has closed. The cast relies on the form name matching the
        // class.
        ui.onModal("F_DigitacaoPedidoListaCortesProdutos", [&](forms::Form& f) {
            passo(static_cast<TF_DigitacaoPedidoListaCortesProdutos&>(f));
            // A step that set no result would leave the dialog open, so it is cancelled here; a
            // result set by the step is kept.
            if (f.modalResult() == forms::mrNone) f.setModalResult(forms::mrCancel);
        });
        d.btnListaCortesProdutosClick(d.btnListaCortesProdutos);
    }
};

// Five cuts of one product, each a different case: a broken box, whole boxes, a part already
// recovered, a full recovery and a discard. The list is opened from order 65001 although the cuts
// lie on 65002.
TEST_F(PedidoCortes, ThePendingListCountsBoxesRoundedUpAndValuesTheCut) {
    itemCortado(65021, 65002, "P", 0, 25);  // 25 kg at 10 kg a box: 3 boxes
    itemCortado(65022, 65002, "P", 5, 20);  // 2 boxes
    // Of 4 units cut 1 is recovered, so 3 are pending; at 10 kg each they weigh 30 kg and at 2.00
    // a kilo they are worth 60.00.
    itemCortado(65023, 65002, "U", 1, 4, 1);  // 3 boxes still pending, 30 kg
    itemCortado(65024, 65002, "P", 0, 7, 7);  // fully recovered: not listed
    itemCortado(65025, 65002, "P", 0, 9);
    // Setting the discard date and user by hand moves this cut from the pending query to the
    // discarded one, which is why the lists below hold 3 and 1.
    exec(
        "UPDATE ORVEX_VEN.ITEM_PEDIDO SET DATA_DESCARTE = SYSDATE, USUARIO_DESCARTE = USER"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = 65025");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) {
            db::Query& q = l.Q_Pendentes;
            ASSERT_EQ(q.recordCount(), 3);
            // The rows are keyed by item so that the test does not depend on their order. Looking
            // up an item that is not listed yields zeros, which fails the comparison instead of
            // crashing. Exact comparison of doubles works because the values are small whole
            // numbers.
            std::map<double, std::tuple<double, double, double>> linhas;
            for (q.first(); !q.eof(); q.next())
                linhas[q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat()] = {
                    q.fieldByName("QTDE_CORTE").asFloat(), q.fieldByName("PESO_CORTE").asFloat(),
                    q.fieldByName("VALOR_TOTAL_ITEM").asFloat()};
            EXPECT_EQ(linhas[65021], std::make_tuple(3.0, 25.0, 50.0));  // sold in KG: kilos x price
            // 20 kg fill exactly 2 boxes, so nothing is rounded up, and 20 times 2.00 gives 40.00.
            EXPECT_EQ(linhas[65022], std::make_tuple(2.0, 20.0, 40.0));
            EXPECT_EQ(linhas[65023], std::make_tuple(3.0, 30.0, 60.0));
            EXPECT_EQ(l.Q_Descartados.recordCount(), 1);
            EXPECT_TRUE(l.btnRecuperar->enabled());
            // "Meu Pedido": only the order's own cuts (none here).
            l.rdgTipoFiltro->setItemIndex(1);
            // The handler is called by hand after the index is set. Order 65001 has no items at
            // all in this test, so the filtered list has to be empty.
            l.rdgTipoFiltroClick(l.rdgTipoFiltro);
            EXPECT_TRUE(l.Q_Pendentes.isEmpty());
            // With no pending cut there is nothing to tick or recover, so both buttons must be
            // disabled.
            EXPECT_FALSE(l.btnRecuperar->enabled());
            EXPECT_FALSE(l.btnSelecionarTodos->enabled());
        });
    });
}

// Item 65011 starts with 10 to sell and nothing cut. Three refused attempts must leave it that
// way; then cuts of 2.5 and 7.5 use up the whole original quantity.
TEST_F(PedidoCortes, TheCutDialogChecksQuantityJustificationAndOriginalThenCutsAndAccumulates) {
    itemCortado(65011, 65001, "P", 10, 0);
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Each call opens the dialog anew from the order form, fills both fields and presses the
        // cut button. When the dialog still has no result after that, as when a check refused the
        // cut, mrCancel closes it so that the outer click can return.
        auto corta = [&](double quantidade, const std::string& justificativa) {
            ui.onModal("F_DigitacaoPedidoCorteProduto", [&](forms::Form& f) {
                auto& c = static_cast<TF_DigitacaoPedidoCorteProduto&>(f);
                // Three decimals because the item is in unit 'P', cut by weight; a 'U' item gets
                // none, as the next test shows.
                EXPECT_EQ(c.nedtQtdeCortar->Decimals(), 3);
                c.nedtQtdeCortar->SetValue(quantidade);
                c.mmJustificativa->setText(justificativa);
                c.btnCortarProdutoClick(c.btnCortarProduto);
                if (f.modalResult() == forms::mrNone) f.setModalResult(forms::mrCancel);
            });
            d.btnCortarProdutoPedidoClick(d.btnCortarProdutoPedido);
        };
        // Each case breaks one rule and keeps the others: a quantity of zero, a justification of a
        // single space, which counts as empty, and 10.5 against an original of 10.
        struct Recusa {
            double quantidade;
            const char* justificativa;
            const char* mensagem;
        } recusas[] = {
            {0, "x", "A quantidade à cortar deve ser maior que zero!"},
            {2, " ", "A Justificativa deve ser preenchida!"},
            {10.5, "x",
             "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do "
             "pedido!"},
        };
        for (const Recusa& r : recusas) {
            // The answer is queued before the click, since the message box appears while the click
            // is still running.
            ui.answer(forms::mrOk);
            corta(r.quantidade, r.justificativa);
            EXPECT_EQ(ui.lastMessage().text, r.mensagem);
        }
        // No WHERE is needed here or below, because item 65011 is the only row in the table. NVL
        // lets a null cut count as zero.
        EXPECT_EQ(numero("SELECT NVL(QUANTIDADE_CORTE, 0) FROM ORVEX_VEN.ITEM_PEDIDO"), 0);
        corta(2.5, "Sem estoque");
        // 10 less the 2.5 just cut leaves 7.5 to sell.
        EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), 7.5);
        // the rest of the original quantity, measured against the original
        corta(7.5, "Sem estoque");
        // The second cut is added to the first, 2.5 + 7.5 = 10. It is allowed because the total
        // reaches the original quantity without passing it.
        EXPECT_EQ(numero("SELECT QUANTIDADE_CORTE FROM ORVEX_VEN.ITEM_PEDIDO"), 10);
        EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), 0);
        // An item that is cut completely has nothing left to ship and ends up with EXPEDIDO set to
        // 1.
        EXPECT_EQ(numero("SELECT EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO"), 1);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE JUSTIFICATIVA_CORTE = 'Sem estoque'"
                         " AND USUARIO_CORTE IS NOT NULL AND DATA_CORTE IS NOT NULL"),
                  1);
        // The replication mode must read 0 again once the cuts are written.
        EXPECT_EQ(numero("SELECT ORVEX.PKG_RPL.GET_REPLICATION_MODE FROM DUAL"), 0);
    });
}

TEST_F(PedidoCortes, AnItemInExpeditionCannotBeCutAndAUnitItemTakesWholeNumbers) {
    itemCortado(65011, 65001, "U", 10, 0);
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ui.onModal("F_DigitacaoPedidoCorteProduto", [&](forms::Form& f) {
            EXPECT_EQ(static_cast<TF_DigitacaoPedidoCorteProduto&>(f).nedtQtdeCortar->Decimals(), 0);
            f.setModalResult(forms::mrCancel);
        });
        d.btnCortarProdutoPedidoClick(d.btnCortarProdutoPedido);
        // A lot row for the item is what puts it in expedition; the same click that opened the
        // dialog a moment ago is now refused.
        exec("INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 65011)");
        ui.answer(forms::mrOk);
        // No dialog handler is registered for this click: the refusal comes before the dialog
        // would open, and db::Abort ends the click after the message.
        EXPECT_THROW(d.btnCortarProdutoPedidoClick(d.btnCortarProdutoPedido), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "ATENÇÃO: O produto 42 - FRANGO encontra-se em expedição! Não será possível realizar o corte de "
                  "produtos.");
    });
}

// Walks the discard button through its three outcomes: nothing ticked gives a message, No changes
// nothing, and Yes discards the ticked cut only.
TEST_F(PedidoCortes, DiscardNeedsASelectionAndAConfirmation) {
    itemCortado(65021, 65002, "P", 0, 25);
    itemCortado(65022, 65002, "P", 0, 20);
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) {
            ui.answer(forms::mrOk);
            l.btnDescartarClick(l.btnDescartar);
            EXPECT_EQ(ui.lastMessage().text, "Não há itens selecionados para realizar o descarte!");
            l.btnSelecionarTodosClick(l.btnSelecionarTodos);
            // Both cuts are ticked, then the first is unticked through its FLAG field, giving 0
            // and 1; inverting turns that into 1 and 0. One ticked row among two proves that the
            // discard respects the selection.
            l.Q_Pendentes.first();
            l.Q_Pendentes.edit();
            l.Q_Pendentes.fieldByName("FLAG").setAsFloat(0);
            l.Q_Pendentes.post();
            l.btnInverterSelecaoClick(l.btnInverterSelecao);  // only the first is ticked now
            ui.answer(forms::mrNo);
            l.btnDescartarClick(l.btnDescartar);
            EXPECT_EQ(l.Q_Descartados.recordCount(), 0);
            ui.answer(forms::mrYes);
            l.btnDescartarClick(l.btnDescartar);
            // The test does not reopen the queries itself, so the discard must have refreshed both
            // lists: 2 pending become 1 pending and 1 discarded.
            EXPECT_EQ(l.Q_Pendentes.recordCount(), 1);
            EXPECT_EQ(l.Q_Descartados.recordCount(), 1);
        });
    });
    // Checks the table as well as the dialog's queries, and that the date and the user were
    // written together.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE DATA_DESCARTE IS NOT NULL"
                     " AND USUARIO_DESCARTE IS NOT NULL"),
              1);
}

// The stock gives what it can: the order's item of the product grows by it, or
// a new item takes it; the cut keeps what was recovered and stays pending for
// the rest only, so it is never recovered twice.
TEST_F(PedidoCortes, RecoveryRaisesTheOrderByWhatStockAllowsAndKeepsOnlyTheRestPending) {
    itemCortado(65021, 65002, "P", 0, 80);  // 8 boxes cut, 5 in stock
    itemCortado(65011, 65001, "P", 4, 0);  // the order already sells 42
    // Opens the given order and recovers from its list of cuts. The button is pressed once with
    // nothing ticked, which must only give a message, and then with every cut ticked.
    auto recupera = [&](int pedidoSeq) {
        lista_pedido(pedidoSeq);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) {
                ui.answer(forms::mrOk);
                l.btnRecuperarClick(l.btnRecuperar);
                EXPECT_EQ(ui.lastMessage().text, "Não há itens selecionados para recuperar!");
                l.btnSelecionarTodosClick(l.btnSelecionarTodos);
                l.btnRecuperarClick(l.btnRecuperar);
            });
        });
    };
    recupera(65001);
    // 80 kg were cut but only 50 kg are in stock, so the order's item grows from 4 to 54 rather
    // than to 84.
    EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 65011"), 54);
    // The cut remembers the 50 kg given back, which leaves 80 - 50 = 30 kg pending for the next
    // recovery.
    EXPECT_EQ(numero("SELECT QUANTIDADE_RESGATADA FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 65021"),
              50);
    EXPECT_EQ(numero("SELECT ORVEX.PKG_RPL.GET_REPLICATION_MODE FROM DUAL"), 0);
    // The rest (30 kg, 3 boxes) goes into a new item of another order.
    pedido(65003, "A", venda());
    // The stock row is not touched by the test between the two runs, and the 30 kg still pending
    // fit into it, so this time nothing is held back.
    recupera(65003);
    // Order 65003 has no item of the product to raise, so one is added; its unit, price and
    // shipping mode are the same as those of the cut item.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 65003 AND QUANTIDADE = 30"
                     " AND TIPO_UNIDADE_MEDIDA = 'P' AND VALOR_UNITARIO = 2 AND MODO_EMBARQUE = 'L'"),
              1);
    // 50 + 30 reaches the 80 kg cut. With nothing left to recover, the cut drops out of the
    // pending list checked below.
    EXPECT_EQ(numero("SELECT QUANTIDADE_RESGATADA FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 65021"),
              80);
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) { EXPECT_TRUE(l.Q_Pendentes.isEmpty()); });
    });
}

TEST_F(PedidoCortes, CutsWithoutStockTodayAreNeitherRecoveredNorCountedAgainstTheLimits) {
    itemCortado(65021, 65002, "P", 0, 20);
    exec("UPDATE ORVEX_MAT.SALDO_DISPONIVEL SET QTDE_DISPONIVEL_PRODUCAO = 0, PESO_DISPONIVEL_PRODUCAO = 0");
    // Any value recovered would pass the credit limit.
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    // With a limit of zero and the block switched on, the credit check would refuse even a small
    // recovery. The test passes only if cuts without stock are left out before that check adds up
    // its value.
    exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, LIMITE_CREDITO = 0");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) {
            l.btnSelecionarTodosClick(l.btnSelecionarTodos);
            // No answer is queued and no exception is expected: a credit refusal would throw
            // db::Abort out of this click, as the next test shows.
            l.btnRecuperarClick(l.btnRecuperar);
        });
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 65001"), 0);
    EXPECT_EQ(numero("SELECT NVL(QUANTIDADE_RESGATADA, 0) FROM ORVEX_VEN.ITEM_PEDIDO"), 0);
}

TEST_F(PedidoCortes, RecoveryAboveTheCreditLimitIsRefused) {
    itemCortado(65021, 65002, "P", 0, 20);
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, LIMITE_CREDITO = 10");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        lista(d, [&](TF_DigitacaoPedidoListaCortesProdutos& l) {
            l.btnSelecionarTodosClick(l.btnSelecionarTodos);
            ui.answer(forms::mrOk);
            EXPECT_THROW(l.btnRecuperarClick(l.btnRecuperar), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
            EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
        });
    });
    // The refusal has to come before anything is written, so the cut still counts as not
    // recovered.
    EXPECT_EQ(numero("SELECT NVL(QUANTIDADE_RESGATADA, 0) FROM ORVEX_VEN.ITEM_PEDIDO"), 0);
}

// The demo's order 65000 on the negotiated-mix table: its item grid and both
// cut dialogs, drawn to pictures when ORVEX_SCREENS names a folder.
class PedidoItensDemo : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        // The name stands for an in-memory database with a shared cache: the owner and the user
        // session see the same data through it. It lives only while a connection is open, so the
        // owner session is kept for the whole test.
        const std::string uri = "file:orders_itens_demo?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        session = oracle::openEmbedded({uri, "BRUNO", "Senha-Mista9"});
        std::vector<db::BoundParam> none;
        // The company and the program are set on the session before a form is created, since the
        // forms work in that context.
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;", none);
        // The company cuts automatically: the cut buttons show.
        owner->execute("UPDATE ORVEX_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1", none);
        // The database holds a plain pointer and the fixture keeps ownership of the session, so
        // TearDown must take the handle back.
        database.setHandle(session.get());
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText("65000");
        lista->B_LocalizaClick(lista);
    }
    void TearDown() override {
        // The form goes first, while its queries still have a connection; only then is the handle
        // cleared, before the session is closed with the fixture.
        delete lista;
        database.setHandle(nullptr);
    }
    static void desenha(forms::Control& c, const char* nome) {
        // Without ORVEX_SCREENS nothing is drawn and the checks run all the same.
        if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(c, std::string(dir) + "/" + nome);
    }

    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    forms::testing::ScriptedUi ui;
    // Owned by the fixture and deleted in TearDown; it starts as null so that deleting it does no
    // harm if the set-up stops early.
    TF_DigitacaoPedido* lista = nullptr;
};

TEST_F(PedidoItensDemo, TheItemGridAndBothCutDialogsDrawnToPictures) {
    ASSERT_EQ(lista->MainTable->recordCount(), 1);
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        grid::TableView& v = *d.cxGridItensDBTV;
        ASSERT_EQ(d.Q_Item_Pedido->recordCount(), 4);
        EXPECT_TRUE(d.gbQtdeNegociadaMixProduto->visible());
        const grid::GridColumn& nome = *v.columnByFieldName("NOME");
        // The colours of rows 0 to 2 are read with the last record current, and that of row 3 with
        // the first one current, so a checked row is never the current row.
        d.Q_Item_Pedido->last();  // the fully cut item
        EXPECT_EQ(v.cellStyle(0, nome).textColor, QColor(Qt::black));
        EXPECT_EQ(v.cellStyle(1, nome).textColor, QColor(Qt::red));  // 8.00 below the minimum 9.50
        EXPECT_EQ(v.cellStyle(2, nome).textColor, QColor(Qt::red));  // cancelled
        d.Q_Item_Pedido->first();
        // The fully cut item, told apart from the red of low prices and cancelled items.
        EXPECT_EQ(v.cellStyle(3, nome).textColor, QColor(Qt::darkGreen));
        EXPECT_TRUE(d.pnlMensagemGrid->visible());
        EXPECT_TRUE(d.btnCortarProdutoPedido->visible());
        desenha(d, "TF_DigitacaoPedidoDetalhe_Itens.png");
        ui.onModal("F_DigitacaoPedidoCorteProduto", [&](forms::Form& c) {
            auto& corte = static_cast<TF_DigitacaoPedidoCorteProduto&>(c);
            // These values are only there for the picture; the dialog is cancelled, so no cut
            // reaches the demo order.
            corte.nedtQtdeCortar->SetValue(12.5);
            corte.mmJustificativa->setText("Produção menor que o previsto");
            desenha(corte, "TF_DigitacaoPedidoCorteProduto.png");
            c.setModalResult(forms::mrCancel);
        });
        d.btnCortarProdutoPedidoClick(d.btnCortarProdutoPedido);
        ui.onModal("F_DigitacaoPedidoListaCortesProdutos", [&](forms::Form& l) {
            auto& cortes = static_cast<TF_DigitacaoPedidoListaCortesProdutos&>(l);
            EXPECT_EQ(cortes.Q_Pendentes.recordCount(), 2);
            EXPECT_EQ(cortes.Q_Descartados.recordCount(), 1);
            cortes.btnSelecionarTodosClick(cortes.btnSelecionarTodos);
            desenha(cortes, "TF_DigitacaoPedidoListaCortesProdutos.png");
            l.setModalResult(forms::mrCancel);
        });
        d.btnListaCortesProdutosClick(d.btnListaCortesProdutos);
        // Nothing is to be saved here, so an edit still open is dropped before the form closes.
        if (d.MainTable->editing()) d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    // This click runs everything above: the detail form is modal inside it, and its handler opens
    // the two cut dialogs in turn.
    lista->B_AlteraClick(lista->B_Altera);
}

}  // namespace
