// The load assembly windows drawn over the demo rows when ORVEX_SCREENS
// names a folder: the dialog's tabs, the holidays, the order items, the
// loading-order editor and a page of its conference list.
#include "erp/demo/DemoData.h"
#include "framework/U_Preview.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "loads/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/forms/Button.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/TableView.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace loads::test {
namespace {

// Deleter for the window pointers below: a window is released through Component::destroy instead
// of a plain delete when its unique_ptr is reset or leaves scope.
struct Libera {
    void operator()(forms::Component* c) const { forms::Component::destroy(c); }
};

TEST(MontagemPictures, WindowsDrawnToPictures) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    db::Database database{"Data_Base"};
    database.setHandle(session.get());
    std::vector<db::BoundParam> none;
    // The company is set on the same session the windows read through, and before the first of
    // them is created.
    session->execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
    // Returns the first column of the first row. Both lookups use at(), so a query without rows
    // throws here instead of handing an empty date to the dialog.
    auto valor = [&](const std::string& sql) { return session->execute(sql, none).rows.at(0).at(0); };

    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio_Detalhe_Pedido_Romaneio, Libera> d(
        forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(nullptr));
    F_Romaneio_Detalhe_Pedido_Romaneio = d.get();
    // Tomorrow's load 7 of company 1, and the load form's totals.
    db::Query peso("Q_Peso");
    peso.setDatabaseName("Data_Base");
    // One fixed row takes the place of the load form's totals. Its figures agree with each other:
    // 14000 - 1250.5 = 12749.5 and 40 - 3.2 = 36.8.
    peso.sql().setText(
        "SELECT 1250.5 PESO_BRUTO, 14000 CAPACIDADE_CARGA, 12749.5 CAPACIDADE_DISPONIVEL, 18930.75 VALOR_TOTAL, 2 "
        "QUANTIDADE_TOTAL, 3.2 VOLUME_M3, 40 CAPACIDADE_M3, 36.8 CAPACIDADE_DISPONIVEL_M3 FROM DUAL");
    peso.open();
    db::DataSource dsPeso(&peso);
    CargaMontagem& c = d->carga;
    // Without a load form to take them from, the load's fields are filled by hand, and before
    // show() so that the dialog opens on load 7. The load number and the company are each given
    // twice, as carga holds them in separate fields.
    c.SEQUENCIAL_ROMANEIO = std::int64_t(7);
    c.CODIGO_EMPRESA = std::int64_t(1);
    c.DATA = valor("SELECT DATA FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 7");
    c.DATA_SAIDA = valor("SELECT DATA_SAIDA FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 7");
    c.empresaSelecionada = std::int64_t(1);
    c.romaneioPedidoAtual = std::int64_t(7);
    c.DS_Peso = &dsPeso;
    d->show();
    // The change handler is called directly here and after each later switch of PageControl2, so
    // that it has run before the next picture is taken.
    d->PageControl2Change(nullptr);
    forms::testing::checkLayout(*d, "TF_Romaneio_Detalhe_Pedido_Romaneio.png");
    d->PageControl2->setActivePage(d->tabMontados);
    d->PageControl2Change(nullptr);
    forms::testing::checkLayout(*d, "TF_Romaneio_Detalhe_Pedido_Romaneio_Montados.png");
    d->PageControl2->setActivePage(d->tabReentregas);
    d->PageControl2Change(nullptr);
    forms::testing::checkLayout(*d, "TF_Romaneio_Detalhe_Pedido_Romaneio_Reentregas.png");
    // PageControl2 goes back to the available orders first, so the sector picture is drawn with
    // that page active and not the redeliveries.
    d->PageControl2->setActivePage(d->tabDisponiveis);
    d->PageControl2Change(nullptr);
    d->PageControl1->setActivePage(d->tabSetor);
    d->PageControl1Change(nullptr);
    forms::testing::checkLayout(*d, "TF_Romaneio_Detalhe_Pedido_Romaneio_Setor.png");
    d->PageControl1->setActivePage(d->tabAvulso);

    // The script for a modal window is registered under its name before the click that opens it.
    // The handler has to close the window, as the click does not return until then.
    ui.onModal("F_Romaneio_Detalhe_Pedido_Romaneio_Feriado", [&](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado.png");
        f.close();
    });
    d->b_FeriadosClick(nullptr);
    ui.onModal("F_Romaneio_Detalhe_Itens_Pedido", [&](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Romaneio_Detalhe_Itens_Pedido.png");
        f.close();
    });
    // The items button is given no order number, so the order is chosen beforehand by moving
    // Q_Carga to 8106.
    d->Q_Carga.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(8106))});
    d->B_ItensClick(nullptr);
    ui.onModal("F_Romaneio_Detalhe_Ordem_Carregamento", [&](forms::Form& f) {
        auto& e = static_cast<TF_Romaneio_Detalhe_Ordem_Carregamento&>(f);
        forms::testing::checkLayout(f, "TF_Romaneio_Detalhe_Ordem_Carregamento.png");
        // The preview opens from inside the editor, so its script is registered while the editor's
        // own handler runs and before B_Visualiza is clicked.
        ui.onModal("F_Preview", [&](forms::Form& p) {
            forms::testing::checkLayout(p, "TF_Romaneio_Detalhe_Ordem_Carregamento_Preview.png");
            p.close();
        });
        e.B_Visualiza->click();
        // getenv gives null when the variable is not set, and then no report page is prepared or
        // saved here. Page index 0 is the first page.
        if (const char* pasta = std::getenv("ORVEX_SCREENS"))
            e.Relatorio->prepare()->pageImage(0).save(
                QString::fromStdString(std::string(pasta) + "/Listagem_Detalhes_Ordem_Carregamento.png"));
        f.close();
    });
    d->b_ordemClick(nullptr);
    // The dialog is destroyed by hand because peso and dsPeso were declared after it and would
    // otherwise go first, while carga.DS_Peso still points at dsPeso. Only then is the session
    // taken from the database.
    d.reset();
    database.setHandle(nullptr);
}

// Over the demo rows, the dialog takes the load, its settings and its totals
// from the load list and the load form it is opened from.
TEST(MontagemDemo, TakesTheLoadFromTheLoadListAndTheLoadForm) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    db::Database database{"Data_Base"};
    database.setHandle(session.get());
    std::vector<db::BoundParam> none;
    // The statements run in this order: the user gets company 1 and full rights on program 4232,
    // then both are made current. USER is whoever the session is connected as, so the rights go to
    // the same user the windows run under.
    for (const char* sql :
         {"INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
          "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 4232, 1, "
          "1, 1)",
          "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;"})
        session->execute(sql, none);
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio, Libera> lista(forms::Form::create<TF_Romaneio>(nullptr));
    F_Romaneio = lista.get();
    lista->show();
    // floor() drops the time of day, for example 45000.6 becomes 45000. The period then ends
    // tomorrow, which brings load 7 into the search.
    const double hoje = std::floor(lista->AdrockDateTimeEdit1->date().days);
    lista->AdrockDateTimeEdit2->setDate({hoje + 1});
    lista->B_LocalizaClick(nullptr);
    // B_Altera works on the focused row, so the test stops here if load 7 is not in the list.
    ASSERT_TRUE(lista->Q_Romaneio.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(7))}));
    // The checks below sit in a handler that would pass unnoticed if it did not run; this flag
    // proves that it did.
    bool aberto = false;
    ui.onModal("F_Romaneio_Detalhe", [&](forms::Form& f) {
        auto& detalhe = dynamic_cast<TF_Romaneio_Detalhe&>(f);
        // The load form is the dialog's owner, but the pointer destroys the dialog at the end of
        // this handler, while the load form is still there.
        std::unique_ptr<TF_Romaneio_Detalhe_Pedido_Romaneio, Libera> d(
            forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(&detalhe));
        d->carga = CargaMontagem::doRomaneioDetalhe(*lista, detalhe);
        d->show();
        std::vector<std::int64_t> pedidos;
        for (d->Q_Carga.first(); !d->Q_Carga.eof(); d->Q_Carga.next())
            pedidos.push_back(d->Q_Carga.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
        EXPECT_NE(std::find(pedidos.begin(), pedidos.end(), 8105), pedidos.end());
        EXPECT_EQ(d->caption(), "Montagem do Romaneio 7");
        // Addresses are compared: the edit has to show the load form's own totals, not a copy of
        // them.
        EXPECT_EQ(d->edtPesoBruto->dataSource(), &detalhe.DS_Peso);
        // The expected title follows the setting the load form has read, 1 for loading order and
        // otherwise boarding order, so the check holds under either setting.
        EXPECT_EQ(d->View_Carga->columnByFieldName("ORDEM_CARREGAMENTO")->caption(),
                  detalhe.v_ordem_carregamento_romaneio == 1 ? "Ordem Carregamento" : "Ordem Embarque");
        // Adding an order reopens the load form's totals.
        detalhe.Q_Peso.close();
        ASSERT_TRUE(d->Q_Pedido_Disponivel.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(8103))}));
        // locate() only moves the cursor; the row is also selected before the add button is used.
        d->View_Disponiveis->selectRow(d->View_Disponiveis->focusedRow());
        d->b_adicionaClick(nullptr);
        // The totals were closed just before, so they can be active only if adding the order
        // opened them again.
        EXPECT_TRUE(detalhe.Q_Peso.active());
        EXPECT_EQ(
            session->execute("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 8103", none)
                .rows.at(0)
                .at(0),
            db::Value(std::int64_t(7)));
        // carga also works in the other direction: a number set through it arrives in the load
        // form.
        d->carga.defineNumeroRomaneio(std::int64_t(7));
        EXPECT_EQ(detalhe.numero_romaneio, 7);
        d->close();
        aberto = true;
        // An edit still pending on the load is dropped before the form is left with Cancel, so
        // nothing of it is stored.
        if (detalhe.MainTable && detalhe.MainTable->editing()) detalhe.MainTable->cancel();
        f.setModalResult(forms::mrCancel);
    });
    lista->B_Altera->click();
    EXPECT_TRUE(aberto);
    lista.reset();
    database.setHandle(nullptr);
}

}  // namespace
}  // namespace loads::test
