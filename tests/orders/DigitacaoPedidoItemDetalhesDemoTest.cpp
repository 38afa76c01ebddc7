// The order item form's detail tabs and their dialogs over the demo database
// (BRUNO, company 1), drawn to pictures when ORVEX_SCREENS names a folder.
#include "tests/orders/ItemPedidoFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoFaturamento.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "orders/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/grid/TableView.h"
#include "tests/support/DemoSession.h"

#include <QTabWidget>

#include <cstdlib>

namespace {

// The item form and its four detail tabs.
struct ItemDemo {
    // Nothing here is owned: comItem copies these pointers out of the open item form, so an
    // ItemDemo is good only inside the step that receives it.
    TF_DigitacaoPedidoDetalheProduto* form;
    forms::PageControl* paginas;
    forms::TabSheet* TabSheet2;  // "Critério Expedição"
    forms::TabSheet* TabSheet3;  // "Critério Faturamento"
    forms::TabSheet* tabObs;  // "Observação"
    forms::TabSheet* TabSheetExport;
    orders::AbaCriterioExpedicao* criterios;
    orders::AbaReservas* reservas;
    orders::AbaCriterioFaturamento* faturamento;
    orders::AbaExportacao* exportacao;
};

// Works the order screens the way a user reaches them: list, search, order form, item form. The
// two forms below the list are modal, so their work is done in handlers that ScriptedUi runs when
// each one opens, and a test's own step runs in the innermost handler.
class ItemDetalhesDemo : public testing::Test {
protected:
    void SetUp() override {
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
        // The program number is set on the session before the list form exists, so whatever that
        // form runs from its creation on already finds it set.
        demo.run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        // The list is not shown in these tests, so its show handler is called by hand; the
        // searches in comItem work on this form.
        lista->FormShow(lista);
    }
    void TearDown() override {
        delete lista;
        // The global is emptied before the form is destroyed, so code reached during the
        // destruction finds null and not a pointer to a form that is going away.
        forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
    }
    // The picture name also names the layout being checked, so each call in this file uses its
    // own; a form drawn on two tabs gets a suffix for each tab.
    static void desenha(forms::Control& janela, const std::string& nome) { forms::testing::checkLayout(janela, nome); }
    // Opens the demo order in the order form, item `itemSeq` in the item
    // form (as "Altera" does), and runs `passo` while it is shown.
    void comItem(int pedidoSeq, int itemSeq, const std::function<void(TF_DigitacaoPedidoDetalhe&, ItemDemo&)>& passo) {
        // Field and operator are picked by position in their combos, so a new order of the combo
        // entries changes what this search means.
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(std::to_string(pedidoSeq));
        lista->B_LocalizaClick(lista);
        // The search must find exactly one order. A failed ASSERT returns from comItem here, so
        // the step never runs on some other order.
        ASSERT_EQ(lista->MainTable->recordCount(), 1);
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        // Handlers are registered before the call that opens their form. This one waits for
        // AlteraRegistro at the end of the method, and the inner one for AbreDigitacaoItem.
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& pedido = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            db::Query& item = *pedido.Q_Item_Pedido;
            // AbreDigitacaoItem works on the current row of this query, so the item has to be
            // located before the call.
            ASSERT_TRUE(item.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(itemSeq))}));
            ui.onModal("F_DigitacaoPedidoDetalheProduto", [&](forms::Form& janela) {
                auto& form = static_cast<TF_DigitacaoPedidoDetalheProduto&>(janela);
                ItemDemo i{&form,
                           form.PageControl1,
                           form.TabSheet2,
                           form.TabSheet3,
                           form.tabObs,
                           form.TabSheetExport,
                           form.criterios.get(),
                           form.reservas.get(),
                           form.faturamento.get(),
                           form.exportacao.get()};
                passo(pedido, i);
                // The step may leave the item in edit. Cancelling it before the form closes keeps
                // a test's changes to the item out of the demo order.
                if (item.editing()) item.cancel();
                form.setModalResult(forms::mrCancel);
            });
            // The flag is up only around the call, so the item located above is opened for
            // alteration and the order form is left as it was found.
            pedido.modifica_item = true;
            pedido.AbreDigitacaoItem();
            pedido.modifica_item = false;
            // AlteraRegistro put the order itself in edit; it is cancelled too before the form
            // closes, so that nothing of the order is saved.
            pedido.MainTable->cancel();
            pedido.setModalResult(forms::mrCancel);
        });
        // Both handlers run inside this call. When it returns the step is over and the modal forms
        // are closed, so the order form can be deleted.
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }

    // Declared first, so it is built before the scripted UI and destroyed after it; the forms,
    // deleted in TearDown, are gone by then as well.
    testsupport::DemoSession demo{"orders_item_detalhes_demo"};
    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
};

TEST_F(ItemDetalhesDemo, DispatchTabWithCriteriaAndReservations) {
    comItem(66000, 66001, [&](TF_DigitacaoPedidoDetalhe&, ItemDemo& i) {
        // Two batch criteria; two boxes and a pallet of 6 reserved for 20 units.
        EXPECT_EQ(i.criterios->Q_CriterioExpedicao->recordCount(), 2);
        EXPECT_FALSE(i.criterios->rbDataProducao->checked());
        EXPECT_EQ(i.reservas->lblTotalItem->caption(), "20");
        // 20 units less the 2 single boxes and the 6 units of the pallet leave 12: a box counts as
        // one unit, a pallet as its reserved quantity.
        EXPECT_EQ(i.reservas->lblFaltam->caption(), "12");
        i.paginas->setActivePage(i.TabSheet2);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_CriterioExpedicao.png");
        i.paginas->setActivePage(i.TabSheet3);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_CriterioFaturamento.png");

        ui.onModal("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao", [](forms::Form& f) {
            desenha(f, "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao.png");
            // The criterion was opened for alteration, so the edit is cancelled before the dialog
            // closes. The base class is enough for the cast, as only MainTable is used.
            static_cast<TF_DetailGrid5&>(f).MainTable->cancel();
            f.setModalResult(forms::mrCancel);
        });
        i.criterios->b_alteraClick(nullptr);

        // Boxes offered: not the reserved ones, nor those of the reserved
        // pallet or of the separation chamber, nor the one still incubating.
        ui.onModal("F_DigitacaoPedidoDetalheReservaCaixa", [](forms::Form& f) {
            auto& d = static_cast<ReservaSelecaoBase&>(f);
            EXPECT_EQ(d.Q_Selecao->recordCount(), 9);
            // The count alone would not tell which boxes were left out, so two of the excluded
            // ones are looked for by key.
            EXPECT_FALSE(d.Q_Selecao->locate("ID_LOTE_ENTRADA", {db::Value(66004.0)}));
            EXPECT_FALSE(d.Q_Selecao->locate("ID_LOTE_ENTRADA", {db::Value(66020.0)}));
            desenha(f, "TF_DigitacaoPedidoDetalheReservaCaixa.png");
            f.setModalResult(forms::mrCancel);
        });
        i.reservas->btnAdicionaCaixaClick(nullptr);
        ui.onModal("F_DigitacaoPedidoDetalheReservaPallet", [](forms::Form& f) {
            auto& d = static_cast<ReservaSelecaoBase&>(f);
            EXPECT_EQ(d.Q_Selecao->recordCount(), 2);
            desenha(f, "TF_DigitacaoPedidoDetalheReservaPallet.png");
            // Setting the text does not search by itself: the list changes only when the button's
            // handler runs, here from two pallets to one.
            d.edtPesquisa->setText("6002");
            d.btnPesquisarClick(nullptr);
            EXPECT_EQ(d.Q_Selecao->recordCount(), 1);
            f.setModalResult(forms::mrCancel);
        });
        i.reservas->btnAdicionaPalletClick(nullptr);
    });
}

TEST_F(ItemDetalhesDemo, KitCriteriaAreLimitedByItsComposition) {
    comItem(66000, 66000, [&](TF_DigitacaoPedidoDetalhe&, ItemDemo& i) {
        EXPECT_EQ(i.criterios->LimiteCriterios(), 40);
        // Checked here and unchecked for the item with batch criteria in the test above, so the
        // option follows the criteria that the item already has.
        EXPECT_TRUE(i.criterios->rbDataProducao->checked());
        EXPECT_EQ(i.faturamento->DBMemo1->dataField(), "OBSERVACAO");
        i.paginas->setActivePage(i.tabObs);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_Observacao.png");
        // A date criterion in its dialog; the automatic one cannot be altered.
        ui.onModal("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao", [](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao&>(f);
            EXPECT_TRUE(d.pnlData->visible());
            desenha(f, "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao_Datas.png");
            d.MainTable->cancel();
            f.setModalResult(forms::mrCancel);
        });
        i.criterios->b_alteraClick(nullptr);
        // The first call altered the date criterion; moving to the last row puts the automatic one
        // under the cursor for the second call.
        i.criterios->Q_CriterioExpedicao->last();
        // The answer is queued before the call because the message comes up inside it. No dialog
        // handler is registered, since the refusal comes before the dialog would open.
        ui.answer(forms::mrYes);
        EXPECT_THROW(i.criterios->b_alteraClick(nullptr), db::Abort);
    });
}

TEST_F(ItemDetalhesDemo, IndirectExportItemWithItsLinks) {
    comItem(66001, 66003, [&](TF_DigitacaoPedidoDetalhe&, ItemDemo& i) {
        EXPECT_TRUE(i.exportacao->abaVisivel());
        EXPECT_TRUE(i.exportacao->GroupBoxExp->visible());
        EXPECT_EQ(i.exportacao->Q_ItemPedidoExportacao->recordCount(), 1);
        // The user picks the tab: it shows the item's quantity.
        static_cast<QTabWidget*>(i.paginas->widget())->setCurrentWidget(i.TabSheetExport->widget());
        // The page is changed on the Qt widget, and not with setActivePage as in the other tests,
        // so that the change takes the path of a user's click and reaches the handler that fills
        // this label.
        EXPECT_EQ(i.exportacao->lblQuantidade->caption(), "120,000");
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_Exportacao.png");
        // 80 of 120 kg linked: the item cannot be left yet.
        ui.answer(forms::mrOk);
        EXPECT_THROW(i.exportacao->validaQuantidadeExpIndireta(), db::Abort);
        ui.onModal("F_DigitacaoPedidoDetalheProdutoExportacao", [](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalheProdutoExportacao&>(f);
            db::Query& link = *d.MainTable;
            link.fieldByName("NUMERO_RE").setAsString("26/1234567-002");
            link.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setAsFloat(66001);
            // Setting the field from code does not leave the edit, so the exit handler is called
            // by hand. It looks the invoice up and fills in its data, and so comes after the key
            // is set.
            d.edtNotaEntradaExit(nullptr);
            // The 40 is just what is missing: 80 + 40 = 120, which lets the same check that
            // aborted above pass after the save.
            link.fieldByName("QUANTIDADE_EXPORTADA").setAsFloat(40);
            desenha(f, "TF_DigitacaoPedidoDetalheProdutoExportacao.png");
            d.B_Grava->click();
        });
        i.exportacao->btnIncluiExpClick(nullptr);
        EXPECT_EQ(i.exportacao->Q_ItemPedidoExportacao->recordCount(), 2);
        EXPECT_NO_THROW(i.exportacao->validaQuantidadeExpIndireta());
    });
}

}  // namespace
