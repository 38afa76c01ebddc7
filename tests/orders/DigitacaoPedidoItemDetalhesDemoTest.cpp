// The order item's detail tabs and their dialogs over the demo database
// (BRUNO, company 1), drawn to pictures when ORVEX_SCREENS names a folder.
#include "tests/orders/ItemPedidoFixture.h"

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
#include "platform/grid/TableView.h"
#include "tests/support/DemoSession.h"

#include <cstdlib>

namespace {

// The stand-in item form with the four tabs as the item form lays them out.
struct ItemDemo {
    TF_DetailGrid5* form;
    forms::PageControl* paginas;
    forms::TabSheet* TabSheet2;  // "Critério Expedição"
    forms::TabSheet* TabSheet3;  // "Critério Faturamento"
    forms::TabSheet* tabObs;  // "Observação"
    forms::TabSheet* TabSheetExport;
    std::unique_ptr<orders::AbaCriterioExpedicao> criterios;
    std::unique_ptr<orders::AbaReservas> reservas;
    std::unique_ptr<orders::AbaCriterioFaturamento> faturamento;
    std::unique_ptr<orders::AbaExportacao> exportacao;
};

class ItemDetalhesDemo : public testing::Test {
protected:
    void SetUp() override {
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
        demo.run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
    }
    void TearDown() override {
        delete lista;
        forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
    }
    static void desenha(forms::Control& janela, const std::string& nome) {
        if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(janela, std::string(dir) + "/" + nome);
    }
    // Opens the demo order in the order form, item `itemSeq` in the stand-in
    // item form with its tabs, and runs `passo`.
    void comItem(int pedidoSeq, int itemSeq, const std::function<void(TF_DigitacaoPedidoDetalhe&, ItemDemo&)>& passo) {
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(std::to_string(pedidoSeq));
        lista->B_LocalizaClick(lista);
        ASSERT_EQ(lista->MainTable->recordCount(), 1);
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& pedido = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            db::Query& item = *pedido.Q_Item_Pedido;
            orders_test::acrescentaDescricoes(item, pedidoSeq);
            ASSERT_TRUE(item.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(itemSeq))}));
            ItemDemo i;
            i.form = forms::Form::create<TF_DetailGrid5>(&pedido, "F_DigitacaoPedidoDetalheProduto");
            i.form->setCaption("Detalhe Itens");
            i.form->setBounds(0, 0, 820, 580);
            i.form->MainTable = &item;
            i.paginas = new forms::PageControl(i.form, i.form, "PageControl1");
            i.paginas->setAlign(forms::Align::client);
            i.TabSheet2 = new forms::TabSheet(i.form, i.paginas, "TabSheet2", "Critério Expedição");
            i.TabSheet3 = new forms::TabSheet(i.form, i.paginas, "TabSheet3", "Critério Faturamento");
            i.tabObs = new forms::TabSheet(i.form, i.paginas, "tabObs", "Observação");
            i.TabSheetExport = new forms::TabSheet(i.form, i.paginas, "TabSheetExport", "Exportação");
            const orders::ItemPedidoContexto contexto{*i.form, pedido};
            i.criterios = std::make_unique<orders::AbaCriterioExpedicao>(contexto, i.TabSheet2);
            i.reservas = std::make_unique<orders::AbaReservas>(contexto, i.TabSheet2);
            i.faturamento = std::make_unique<orders::AbaCriterioFaturamento>(contexto, i.TabSheet3, i.tabObs);
            i.exportacao = std::make_unique<orders::AbaExportacao>(contexto, i.TabSheetExport);
            item.edit();
            i.criterios->AtualizaCriteriosExpedicao();
            i.criterios->AtualizaTipoCriterio();
            i.reservas->AtualizaDadosReserva();
            i.exportacao->ConfiguraAbaExportacao();
            i.exportacao->PageControl1Change(nullptr);
            passo(pedido, i);
            i.exportacao.reset();
            i.faturamento.reset();
            i.reservas.reset();
            i.criterios.reset();
            forms::Component::destroy(i.form);
            if (item.editing()) item.cancel();
            pedido.MainTable->cancel();
            pedido.setModalResult(forms::mrCancel);
        });
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }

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
        EXPECT_EQ(i.reservas->lblFaltam->caption(), "12");
        i.paginas->setActivePage(i.TabSheet2);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_CriterioExpedicao.png");
        i.paginas->setActivePage(i.TabSheet3);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_CriterioFaturamento.png");

        ui.onModal("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao", [](forms::Form& f) {
            desenha(f, "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao.png");
            static_cast<TF_DetailGrid5&>(f).MainTable->cancel();
            f.setModalResult(forms::mrCancel);
        });
        i.criterios->b_alteraClick(nullptr);

        // Boxes offered: not the reserved ones, nor those of the reserved
        // pallet or of the separation chamber, nor the one still incubating.
        ui.onModal("F_DigitacaoPedidoDetalheReservaCaixa", [](forms::Form& f) {
            auto& d = static_cast<ReservaSelecaoBase&>(f);
            EXPECT_EQ(d.Q_Selecao->recordCount(), 9);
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
        i.criterios->Q_CriterioExpedicao->last();
        ui.answer(forms::mrYes);
        EXPECT_THROW(i.criterios->b_alteraClick(nullptr), db::Abort);
    });
}

TEST_F(ItemDetalhesDemo, IndirectExportItemWithItsLinks) {
    comItem(66001, 66003, [&](TF_DigitacaoPedidoDetalhe&, ItemDemo& i) {
        EXPECT_TRUE(i.exportacao->abaVisivel());
        EXPECT_TRUE(i.exportacao->GroupBoxExp->visible());
        EXPECT_EQ(i.exportacao->Q_ItemPedidoExportacao->recordCount(), 1);
        EXPECT_EQ(i.exportacao->lblQuantidade->caption(), "120,000");
        i.paginas->setActivePage(i.TabSheetExport);
        desenha(*i.form, "TF_DigitacaoPedidoDetalheProduto_Exportacao.png");
        // 80 of 120 kg linked: the item cannot be left yet.
        ui.answer(forms::mrOk);
        EXPECT_THROW(i.exportacao->validaQuantidadeExpIndireta(), db::Abort);
        ui.onModal("F_DigitacaoPedidoDetalheProdutoExportacao", [](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalheProdutoExportacao&>(f);
            db::Query& link = *d.MainTable;
            link.fieldByName("NUMERO_RE").setAsString("26/1234567-002");
            link.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setAsFloat(66001);
            d.edtNotaEntradaExit(nullptr);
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
