// The negotiated mix quantity and the item grid: the guards before a new
// item, "&Calcular", the minimum prices, the alter and add buttons and the
// colours of the rows.
#include "tests/orders/PedidoItensFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

namespace {

using orders_test::PedidoItens;

// Each test here runs with every price table switched to the negotiated quantity per order, so a
// test only has to give the order its forecast in QUANTIDADE_PREVISTA. The fixture's preco object
// feeds the minimum prices, ui supplies the dialog replies and shows the last message, and
// abrePedido() hands the open form to the lambda.
class PedidoMix : public PedidoItens {
protected:
    void SetUp() override {
        PedidoItens::SetUp();
        exec("UPDATE ORVEX_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, TIPO_QTDE_NEGOCIADA = 'P'");
    }
};

TEST_F(PedidoMix, WithoutAForecastNoItemIsAddedOrInserted) {
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(lista->vExibirQtdeNegociadaMixProduto);
        // Replies are queued before the action, because the message box opens while the handler is
        // still running.
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.B_AdicionaClick(d.B_Adiciona), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Por favor Informe a Quantidade Prevista, não pode ser 0");
        ui.answer(forms::mrOk);
        // Appending straight on the dataset skips the button, so it has its own guard and its own
        // message; both end in db::Abort.
        EXPECT_THROW(d.Q_Item_Pedido->append(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido "
                  "(Mix de Produtos) e não foi informado a Quantidade Prevista!");
    });
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 10, SITUACAO_SINTEGRA = 'B'");
    // With a forecast of 10 the first guard is satisfied, and the append gets as far as the
    // customer's situation. The order is opened again so that the form loads the changed row.
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.Q_Item_Pedido->append(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz");
    });
}

TEST_F(PedidoMix, CalculateRaisesNothingOnNoAndOnYesTakesTheItemTotalAndTheMinimumPrices) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20");
    item(65011, 65001);
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 12.5");
    preco.minimo = 3.5;
    preco.minimoTabela = 3.75;
    preco.pesoMinimo = 100;
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // 12.5 units count as 12 here, since a half goes to the even number: 20 - 12 = 8. Rounding
        // up to 13 would give 7.
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 8);
        EXPECT_TRUE(d.btnCalcular->enabled());
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("PRECO_MINIMO").asString(), "3,5000");
        ui.answer(forms::mrNo);
        // Answering No aborts before anything is written: the item keeps its price of 2.
        EXPECT_THROW(d.btnCalcularClick(d.btnCalcular), db::Abort);
        EXPECT_EQ(numero("SELECT VALOR_UNITARIO FROM ORVEX_VEN.ITEM_PEDIDO"), 2);
        ui.answer(forms::mrYes);
        d.btnCalcularClick(d.btnCalcular);
        EXPECT_EQ(ui.lastMessage().text,
                  "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade prevista "
                  "e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova quantidade "
                  "prevista).");
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("QUANTIDADE_PREVISTA").asFloat(), 12);  // 12.5 to even
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
    });
    EXPECT_EQ(numero("SELECT QUANTIDADE_PREVISTA FROM ORVEX_VEN.PEDIDO"), 12);
    EXPECT_EQ(
        numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE VALOR_UNITARIO = 3.5"
               " AND VALOR_UNITARIO_TABELA = 3.75 AND VALOR_UNITARIO_MINIMO = 3.5 AND PESO_MINIMO_NEGOCIADO = 100"),
        1);
}

TEST_F(PedidoMix, AClosedOrderKeepsItsPricesAndCannotCalculate) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20, FECHADO = 1");
    item(65011, 65001);
    preco.minimo = 3.5;
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.btnCalcular->enabled());
        EXPECT_TRUE(d.edtQuantidadePrevista->readOnly());
        // preco.minimo is 3.5, yet the floor stays at zero, because a closed order is not priced
        // again. The text is compared exactly: a point here, against the comma in the "3,5000" of
        // an open order.
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("PRECO_MINIMO").asString(), "0.0000");
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
    });
}

TEST_F(PedidoMix, AlterOnAnEmptyListOnlyMarksTheConsultationAndAddLocksCustomerAndAgent) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.realiza_consulta = 0;
        d.B_AlteraClick(d.B_Altera);
        EXPECT_EQ(d.realiza_consulta, 1);
        // Goes before each click that opens the item form, as ui.answer() goes before a dialog.
        // The alter above had no item to open, so it needed none.
        saiDoItem();
        d.B_AdicionaClick(d.B_Adiciona);  // the item form adds nothing here
        EXPECT_TRUE(d.DBEdit4->enabled());
        EXPECT_TRUE(d.B_Cliente->enabled());
        // Written straight to the table to stand for an item added in the form; the next add reads
        // the grid again, finds it and locks the header's customer and agent.
        item(65011, 65001);
        saiDoItem();
        d.B_AdicionaClick(d.B_Adiciona);
        EXPECT_FALSE(d.DBEdit4->enabled());
        EXPECT_FALSE(d.DBEdit1->enabled());
        EXPECT_FALSE(d.B_Cliente->enabled());
        EXPECT_FALSE(d.b_representante->enabled());
        // The handler must still be assigned after the click, or the button would do nothing the
        // next time.
        EXPECT_TRUE(static_cast<bool>(d.B_Adiciona->onClick));
        saiDoItem();
        d.B_AlteraClick(d.B_Altera);
        EXPECT_EQ(d.realiza_consulta, 0);
        // With the header no longer being edited, add after an alter still
        // opens a new item, and alter the current one.
        d.MainTable->cancel();
        saiDoItem();
        d.B_AdicionaClick(d.B_Adiciona);
        saiDoItem();
        d.B_AlteraClick(d.B_Altera);
    });
    // Alter opens the item form on the current item, add on a new one.
    EXPECT_EQ(aberturas, (std::vector<std::string>{"novo", "novo", "altera", "novo", "altera"}));
}

TEST_F(PedidoMix, CalculateAndAlterSaveTheHeaderOnlyWhileTheOrderMayBeAltered) {
    item(65011, 65001);
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 12.5");
    preco.minimo = 3.5;
    for (const auto& [origem, grava] : {std::pair{"CA", true}, std::pair{"CO", false}}) {
        SCOPED_TRACE(origem);
        // Both passes work on the same rows, and the first leaves another forecast and a price of
        // 3.5 behind.
        exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20");
        exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 2");
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            // Changed only once the form is open, so both passes open alike and the origin acts on
            // the button clicks alone.
            lista->origem = origem;
            ui.answer(forms::mrYes);
            d.btnCalcularClick(d.btnCalcular);
            EXPECT_TRUE(d.MainTable->editing());
            // The header's forecast is written or dropped; the item prices
            // are written either way.
            EXPECT_EQ(numero("SELECT QUANTIDADE_PREVISTA FROM ORVEX_VEN.PEDIDO"), grava ? 12 : 20);
            EXPECT_EQ(numero("SELECT VALOR_UNITARIO FROM ORVEX_VEN.ITEM_PEDIDO"), 3.5);
            // Setting a field needs the dataset in edit mode, which is why the handler has to
            // return to it after saving or dropping the header.
            d.MainTable->fieldByName("QUANTIDADE_PREVISTA").setAsFloat(30);
            saiDoItem();
            d.B_AlteraClick(d.B_Altera);
            EXPECT_TRUE(d.MainTable->editing());
            EXPECT_EQ(numero("SELECT QUANTIDADE_PREVISTA FROM ORVEX_VEN.PEDIDO"), grava ? 30 : 20);
            // Under "CO" the typed 30 disappears from the screen as well: the field is back at the
            // stored 20.
            EXPECT_EQ(d.MainTable->fieldByName("QUANTIDADE_PREVISTA").asFloat(), grava ? 30 : 20);
            lista->origem = "CA";
        });
    }
}

TEST_F(PedidoMix, RowsAreRedWhenCancelledOrBelowTheMinimumGreenWhenCutAndWhiteWhenSelected) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20");
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
    item(65011, 65001);  // current: selected
    item(65012, 65001, ", ROTULO", ", 'CANCELADO'");
    item(65013, 65001, ", QUANTIDADE_CORTE", ", 4");
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 65013");
    preco.minimo = 1;
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        grid::TableView& v = *d.cxGridItensDBTV;
        const grid::GridColumn& coluna = *v.columnByFieldName("NOME");
        // The selected colours belong to the current row, so the cursor must be on row 0 before
        // its style is read.
        d.Q_Item_Pedido->first();
        grid::CellStyle selecionada = v.cellStyle(0, coluna);
        EXPECT_EQ(selecionada.textColor, QColor(Qt::white));
        EXPECT_EQ(selecionada.background, QColor(0x0A, 0x24, 0x6A));
        EXPECT_EQ(v.cellStyle(1, coluna).textColor, QColor(Qt::red));
        EXPECT_EQ(v.cellStyle(2, coluna).textColor, QColor(Qt::darkGreen));
        EXPECT_FALSE(d.pnlMensagemGrid->visible());
        // A unit price below the minimum shown turns the row red and shows the notice.
        preco.minimo = 5;
        d.CalculaPrecoMinimoItens();
        d.Q_Item_Pedido->first();
        // The floor of 5 is now above the price of 2, and red wins over the white of the selected
        // row.
        EXPECT_EQ(v.cellStyle(0, coluna).textColor, QColor(Qt::red));
        EXPECT_TRUE(d.pnlMensagemGrid->visible());
        // Working out the floors must not leave the rows marked as changed, or looking at an order
        // would count as altering it.
        EXPECT_FALSE(d.Q_Item_Pedido->updatesPending());
    });
}

TEST_F(PedidoMix, TheSoldUnitsColumnHintsItsMeaningOnlyOverItsCells) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 20");
    item(65011, 65001);
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The table needs to be shown and laid out, or visualRect() has no real cell to point at.
        d.show();
        QTableView* t = d.cxGridItensDBTV->tableWidget();
        const auto colunas = d.cxGridItensDBTV->visibleColumns();
        int unidades = -1, nome = -1;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            if (colunas[i]->name() == "cxGridItensDBTVUNIDADES_VENDIDAS") unidades = int(i);
            if (colunas[i]->fieldName() == "NOME") nome = int(i);
        }
        ASSERT_GE(unidades, 0);
        auto move = [&](int coluna) {
            const QPoint p = t->visualRect(t->model()->index(0, coluna)).center();
            // A scroll area gets its mouse events through the viewport, so the event goes there,
            // with the cell centre in viewport and in global coordinates.
            QMouseEvent e(QEvent::MouseMove, QPointF(p), t->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(t->viewport(), &e);
        };
        move(unidades);
        EXPECT_EQ(QToolTip::text().toStdString(), "Base de calculo para variação de preços por unidade vendida");
        move(nome);
        // the hint fades out before it goes
        QElapsedTimer espera;
        espera.start();
        while (!QToolTip::text().isEmpty() && espera.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            // The tip label is removed with deleteLater(), and processEvents() called outside a
            // running event loop does not carry out such deletes.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(QToolTip::text().isEmpty());
    });
}

}  // namespace
