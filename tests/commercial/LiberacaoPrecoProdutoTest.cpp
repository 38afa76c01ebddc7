// The release worksheet and its standard products over the demo rows: the
// header, the listing, writing rows through the block, the bands and the
// company of the combo.
#include "commercial/U_LiberacaoPrecoProduto.h"
#include "commercial/U_LiberacaoPrecoProdutoPadrao.h"
#include "framework/NumEdit.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "tests/framework/DemoConnection.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace commercial::test {
namespace {

using forms::mrOk;

class ReleaseWorksheet : public framework::test::DemoConnection {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        DemoConnection::SetUp();
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        pesquisa.reset(forms::Form::create<TF_PesquisaGlobal5>(nullptr));
        F_PesquisaGlobal5 = pesquisa.get();
        planilha.reset(forms::Form::create<TF_LiberacaoPrecoProduto>(nullptr));
        planilha->FormShow(planilha.get());
    }
    void TearDown() override {
        planilha.reset();
        F_PesquisaGlobal5 = nullptr;
        pesquisa.reset();
        DemoConnection::TearDown();
    }
    db::Query& linhas() { return *planilha->Q_Produtos; }
    // Client 101 through agent 60 under table 51 and condition "28".
    void cabecalho(const char* tabela = "51") {
        planilha->NumEdit2->SetValue(1001);
        planilha->NumEdit2Exit(nullptr);
        planilha->NumEdit3->setText(tabela);
        planilha->NumEdit3Exit(nullptr);
        planilha->b_executeClick(nullptr);
    }
    std::vector<std::string> codigos() {
        std::vector<std::string> r;
        for (linhas().first(); !linhas().eof(); linhas().next())
            r.push_back(linhas().fieldByName("CODIGO_PRODUTO").asString() +
                        (linhas().fieldByName("PADRAO").asInteger() == 1 ? "*" : ""));
        return r;
    }
    // Types a released price for the product and posts the row.
    void libera(const char* codigo, double preco) {
        ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string(codigo)})) << codigo;
        linhas().edit();
        linhas().fieldByName("PRECO_LIBERADO").setAsFloat(preco);
        linhas().post();
    }
    double numero(const std::string& sql) { return db::toFloat(value(sql), sql); }
    std::string liberacoes(const std::string& produto) {
        return "SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE CODIGO_CLIENTE = 101 AND SEQUENCIAL_PRODUTO = " +
               produto;
    }
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa;
    std::unique_ptr<TF_LiberacaoPrecoProduto> planilha;
};

TEST_F(ReleaseWorksheet, HeaderFromTheClientAndTheListing) {
    cabecalho();
    EXPECT_EQ(planilha->Label5->caption(), "BOA COMPRA");
    EXPECT_EQ(planilha->Label2->caption(), "RODOVIA");
    EXPECT_DOUBLE_EQ(planilha->v_codigo_representante, 60);
    EXPECT_EQ(planilha->NumEdit4->text(), "28");
    EXPECT_DOUBLE_EQ(planilha->v_sequencial_condicao_pagamento, 50);
    EXPECT_TRUE(planilha->B_Adiciona->enabled());
    // Standard products ordered by the digits of their codes, then the other released product.
    EXPECT_EQ(codigos(), (std::vector<std::string>{"B1*", "2*", "A10*", "1010*", "2020"}));
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("1010")}));
    EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_LIBERADO").asFloat(), 67.5);  // the demo release
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2")}));
    EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_ANTERIOR").asFloat(), 25.4);  // 24.90 + 2 %
    // The quantity column of a table varying by quantity.
    planilha->NumEdit3->setText("53");
    planilha->NumEdit3Exit(nullptr);
    planilha->b_executeClick(nullptr);
    grid::GridColumn* peso = planilha->DTVProduto->columnByFieldName("PESO_MINIMO_LIBERACAO");
    EXPECT_EQ(peso->caption(), "Qtde Prevista");
    EXPECT_EQ(linhas().fieldByName("PESO_MINIMO_LIBERACAO").displayFormat(), ",0");
    EXPECT_TRUE(peso->editable());
    // The forecast quantity prices the row by the table's quantity bands: 60 less 5 % plus the band's amount.
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("B1")}));
    for (const auto& [quantidade, preco] : {std::pair{50.0, 66.0}, std::pair{150.0, 63.0}, std::pair{5000.0, 60.0}}) {
        ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("1010")}));
        if (!linhas().editing()) linhas().edit();
        linhas().fieldByName("PESO_MINIMO_LIBERACAO").setAsFloat(quantidade);
        EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_ANTERIOR").asFloat(), preco) << quantidade;
    }
    linhas().cancel();
}

TEST_F(ReleaseWorksheet, ClientExitMessages) {
    struct Caso {
        double entidade;
        const char* mensagem;
    };
    for (const Caso& c :
         {Caso{1005, "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
          Caso{1004,
               "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!"}}) {
        ui.answer(mrOk);
        planilha->NumEdit2->SetValue(c.entidade);
        EXPECT_THROW(planilha->NumEdit2Exit(nullptr), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, c.mensagem);
        EXPECT_FALSE(planilha->B_Adiciona->enabled());
    }
    ui.answer(mrOk);
    planilha->NumEdit1->SetValue(99999);
    EXPECT_THROW(planilha->NumEdit1Exit(nullptr), db::Abort);
    EXPECT_EQ(ui.lastMessage().text, "Representante não cadastrado!");
}

TEST_F(ReleaseWorksheet, SecondSaveUpdatesAlsoWithoutConditionAndZeroWritesNothing) {
    cabecalho();
    libera("2", 24.5);  // 3.54 % off: in band
    libera("2", 24.0);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6002")), 1);
    EXPECT_DOUBLE_EQ(
        numero(
            "SELECT PRECO_LIBERADO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE CODIGO_CLIENTE = 101 AND SEQUENCIAL_PRODUTO = "
            "6002"),
        24.0);
    // A price of 0 writes nothing, whatever the bands say of a 100 % discount.
    ownerRun("DELETE FROM ORVEX_VEN.FAIXA_LIBERACAO_PRECO_USER WHERE ID_FAIXA_LIBERACAO_PRECO = 3");
    libera("B1", 0);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6003")), 0);

    // A unit table: stored without condition, and still one release on a second save.
    planilha->NumEdit3->setText("50");
    planilha->NumEdit3Exit(nullptr);
    EXPECT_DOUBLE_EQ(planilha->v_sequencial_condicao_pagamento, 0);
    planilha->b_executeClick(nullptr);
    libera("A10", 45);
    libera("A10", 44.9);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6001") + " AND SEQUENCIAL_TABELA_PRECO = 50"), 1);
    EXPECT_DOUBLE_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_PRODUTO = 6001 AND "
                            "SEQUENCIAL_TABELA_PRECO = 50 AND SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL"),
                     1);
}

TEST_F(ReleaseWorksheet, RedeWritesNoMinimum) {
    ownerRun("UPDATE ORVEX_VEN.PARAMETROS SET LIBERAR_PRECO_ACORDO_QTDE_NEG = 1 WHERE CODIGO_EMPRESA = 1");
    cabecalho();
    planilha->CheckBox1->setChecked(true);
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2")}));
    linhas().edit();
    linhas().fieldByName("PESO_MINIMO_LIBERACAO").setAsFloat(300);
    linhas().fieldByName("PRECO_LIBERADO").setAsFloat(24.5);
    linhas().post();
    EXPECT_TRUE(value("SELECT PESO_MINIMO_LIBERACAO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_PRODUTO = 6002 "
                      "AND CODIGO_CLIENTE = 101")
                    .index() == 0);
    EXPECT_DOUBLE_EQ(numero("SELECT REDE FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_PRODUTO = 6002 AND "
                            "CODIGO_CLIENTE = 101"),
                     1);
}

// "<Todas>" lists releases of no company, while rows are still written and
// deleted for the connection's company.
TEST_F(ReleaseWorksheet, TodasListsNoReleaseAndWritesForTheCurrentCompany) {
    cabecalho();
    planilha->dblEmpresa->setKeyValue(std::int64_t(0));
    planilha->dblEmpresaClick(nullptr);
    // Company 1's releases of client 101 match no company: 2020 is gone, 1010 has no released price.
    EXPECT_EQ(codigos(), (std::vector<std::string>{"B1*", "2*", "A10*", "1010*"}));
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("1010")}));
    EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_LIBERADO").asFloat(), 0);
    EXPECT_TRUE(planilha->B_Adiciona->enabled());

    libera("B1", 39);
    EXPECT_EQ(linhas().state(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6003") + " AND CODIGO_EMPRESA = 1 AND PRECO_LIBERADO = 39"), 1);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6003") + " AND CODIGO_EMPRESA <> 1"), 0);

    // Deleting a row deletes the current company's matching releases.
    ASSERT_GT(numero(liberacoes("6004")), 0);
    planilha->B_AdicionaClick(nullptr);
    linhas().fieldByName("CODIGO_PRODUTO").setAsString("2020");
    linhas().fieldByName("PRECO_LIBERADO").setAsFloat(1000);
    linhas().post();
    EXPECT_DOUBLE_EQ(numero(liberacoes("6004") + " AND CODIGO_EMPRESA = 1 AND PRECO_LIBERADO = 1000"), 1);
    ui.answer(forms::mrYes);
    planilha->B_ExcluiClick(nullptr);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6004")), 0);

    // The table typed is looked for in the combo's company only: none, so the client's own table is taken.
    planilha->NumEdit3->setText("53");
    planilha->NumEdit3Exit(nullptr);
    EXPECT_EQ(planilha->NumEdit3->text(), "51");
}

// An unknown code says so and drops the row: a new row goes, an edited row gets its values back.
TEST_F(ReleaseWorksheet, UnknownProductCodeDropsTheRow) {
    cabecalho();
    const int antes = linhas().recordCount();
    ui.answer(mrOk);
    planilha->B_AdicionaClick(nullptr);
    EXPECT_THROW(linhas().fieldByName("CODIGO_PRODUTO").setAsString("XYZ"), db::Abort);
    EXPECT_EQ(ui.lastMessage().text, "Produto não encontrado!");
    EXPECT_EQ(linhas().state(), db::DatasetState::Browse);
    EXPECT_EQ(linhas().recordCount(), antes);

    ui.answer(mrOk);
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2020")}));
    linhas().edit();
    linhas().fieldByName("PRECO_LIBERADO").setAsFloat(1);
    EXPECT_THROW(linhas().fieldByName("CODIGO_PRODUTO").setAsString("XYZ"), db::Abort);
    EXPECT_EQ(ui.lastMessage().text, "Produto não encontrado!");
    EXPECT_EQ(linhas().state(), db::DatasetState::Browse);
    EXPECT_EQ(linhas().fieldByName("CODIGO_PRODUTO").asString(), "2020");
    EXPECT_NE(linhas().fieldByName("PRECO_LIBERADO").asFloat(), 1);
    EXPECT_DOUBLE_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE PRECO_LIBERADO = 1"), 0);
    EXPECT_EQ(linhas().recordCount(), antes);

    // Typed into the grid's new row: the row goes and the grid stays usable.
    planilha->show();
    ui.answer(mrOk);
    planilha->B_AdicionaClick(nullptr);
    QTableView& tabela = *planilha->DTVProduto->tableWidget();
    const QModelIndex celula = tabela.model()->index(tabela.model()->rowCount() - 1, 0);
    tabela.window()->activateWindow();
    QApplication::processEvents();
    tabela.scrollTo(celula);
    QTest::mouseDClick(tabela.viewport(), Qt::LeftButton, Qt::NoModifier, tabela.visualRect(celula).center());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "XYZ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ui.lastMessage().text, "Produto não encontrado!");
    EXPECT_EQ(linhas().state(), db::DatasetState::Browse);
    EXPECT_EQ(linhas().recordCount(), antes);
    EXPECT_EQ(tabela.model()->rowCount(), antes);
}

TEST_F(ReleaseWorksheet, MergedBandsOfThePartsExampleAndTheRight) {
    // The supervisor keeps a value range 0-50 and a percentage range 5-10 (the last, deciding).
    ownerRun("DELETE FROM ORVEX_VEN.FAIXA_LIBERACAO_PRECO_USER WHERE ID_FAIXA_LIBERACAO_PRECO = 1");
    cabecalho();
    // 1010 at 71.30: 8 % off is 5.70 (in the percentage range): in band.
    libera("1010", 65.6);
    EXPECT_DOUBLE_EQ(numero("SELECT LIBERADO_PRECO_FORA_ALCADA FROM ORVEX_VEN.LIBERACAO_PRECO WHERE "
                            "SEQUENCIAL_PRODUTO = 6000 AND CODIGO_CLIENTE = 101 AND SEQUENCIAL_TABELA_PRECO = 51"),
                     0);
    // 3 % off on "2" (25.40): below the percentage range, refused without the right.
    ui.answer(mrOk);
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2")}));
    linhas().edit();
    linhas().fieldByName("PRECO_LIBERADO").setAsFloat(24.64);
    EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_ANTERIOR").asFloat(), 25.4);
    EXPECT_THROW(linhas().post(), db::Abort);
    EXPECT_EQ(ui.lastMessage().text, "Usuário não tem permissão de liberação de preço de 2,99%");
    // With the right it is written out of band.
    ownerRun("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1 WHERE USERNAME = 'BRUNO'");
    linhas().post();
    EXPECT_DOUBLE_EQ(numero("SELECT LIBERADO_PRECO_FORA_ALCADA FROM ORVEX_VEN.LIBERACAO_PRECO WHERE "
                            "SEQUENCIAL_PRODUTO = 6002 AND CODIGO_CLIENTE = 101"),
                     1);
}

TEST_F(ReleaseWorksheet, AFailingBlockCommitsNothingAndKeepsTheRow) {
    cabecalho();
    // The block fails after it has inserted the release.
    std::string bloco = planilha->Q_Atualiza->sql().text();
    bloco.replace(bloco.rfind("END;"), 4, "  INSERT INTO ORVEX_VEN.NAO_EXISTE (X) VALUES (1);\nEND;");
    planilha->Q_Atualiza->sql().setText(bloco);
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2")}));
    linhas().edit();
    linhas().fieldByName("PRECO_LIBERADO").setAsFloat(24.5);
    EXPECT_THROW(linhas().post(), db::DatabaseError);
    EXPECT_EQ(linhas().state(), db::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(linhas().fieldByName("PRECO_LIBERADO").asFloat(), 24.5);
    EXPECT_DOUBLE_EQ(numero(liberacoes("6002")), 0);
}

TEST_F(ReleaseWorksheet, StandardProductsListAddAndRemove) {
    // Only the worksheet's own demo products: the lookup below lists every product not yet standard.
    ownerRun("DELETE FROM ORVEX_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO NOT BETWEEN 6000 AND 6099");
    std::unique_ptr<TF_LiberacaoPrecoProdutoPadrao> padrao(
        forms::Form::create<TF_LiberacaoPrecoProdutoPadrao>(nullptr));
    padrao->FormShow(padrao.get());
    db::Query& q = *padrao->Q_ProdutosPadrao;
    std::vector<std::string> lista;
    for (q.first(); !q.eof(); q.next()) lista.push_back(q.fieldByName("CODIGO_PRODUTO").asString());
    EXPECT_EQ(lista, (std::vector<std::string>{"B1", "2", "A10", "1010"}));
    // The lookup offers only the products not yet standard.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        std::vector<std::string> oferecidos;
        for (w.Query.first(); !w.Query.eof(); w.Query.next()) oferecidos.push_back(w.Query.field(0).asString());
        EXPECT_EQ(oferecidos, std::vector<std::string>{"2020"});
        w.Query.first();
        w.setModalResult(forms::mrOk);
    });
    padrao->B_AdicionaClick(nullptr);
    EXPECT_EQ(q.recordCount(), 5);
    ASSERT_TRUE(q.locate("CODIGO_PRODUTO", {std::string("1010")}));
    ui.answer(forms::mrYes);
    padrao->B_ExcluiClick(nullptr);
    EXPECT_EQ(q.recordCount(), 4);
    ownerRun("DELETE FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO WHERE SEQUENCIAL_PRODUTO = 6004");
    // The worksheet still shows it where it has a matching release, as a released product.
    cabecalho();
    EXPECT_EQ(codigos(), (std::vector<std::string>{"B1*", "2*", "A10*", "1010", "2020"}));
}

TEST_F(ReleaseWorksheet, DeletingARowDeletesItsMatchingReleases) {
    cabecalho();
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2020")}));
    EXPECT_TRUE(planilha->B_Exclui->enabled());  // not a standard product
    ui.answer(forms::mrYes);
    planilha->B_Exclui->click();
    EXPECT_DOUBLE_EQ(numero(liberacoes("6004")), 0);
    EXPECT_EQ(codigos(), (std::vector<std::string>{"B1*", "2*", "A10*", "1010*"}));
    ASSERT_TRUE(linhas().locate("CODIGO_PRODUTO", {std::string("2")}));
    EXPECT_FALSE(planilha->B_Exclui->enabled());
}

TEST_F(ReleaseWorksheet, WorksheetDrawnToPictures) {
    cabecalho();
    forms::testing::checkLayout(*planilha, "TF_LiberacaoPrecoProduto.png");
    std::unique_ptr<TF_LiberacaoPrecoProdutoPadrao> padrao(
        forms::Form::create<TF_LiberacaoPrecoProdutoPadrao>(nullptr));
    padrao->FormShow(padrao.get());
    forms::testing::checkLayout(*padrao, "TF_LiberacaoPrecoProdutoPadrao.png");
}

}  // namespace
}  // namespace commercial::test
