// The order-printing window: the dot-matrix sheet (lines and columns, one or
// two orders a page, the continuation), the layout and format rules, the
// report pages and the marking of printed orders.
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include "tests/support/Dia.h"
#include "tests/support/ErpDatabase.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_Preview.h"
#include "orders/PedidoSql.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Clock.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/testing/CapturingPrinters.h"
#include "platform/textprint/RawQueue.h"

#include <QDate>
#include <QVariant>

#include <cstdlib>

namespace {

using testsupport::dia;

// Stands in for the raw printer queue that dot-matrix jobs are sent to. It installs itself on
// construction and puts the previous queue back on destruction, so a test needs only to own one.
// Each send is counted and answered with the outcome the test chose, and nothing is printed.
class Fila : public textprint::RawQueue {
public:
    Fila() : anterior_(textprint::setRawQueue(this)) {}
    ~Fila() override { textprint::setRawQueue(anterior_); }
    // The job is counted before the outcome is looked at, so `trabalhos` holds attempts, refused
    // ones included.
    textprint::QueueAnswer send(const std::string&, const std::string&, const std::string&) override {
        ++trabalhos;
        return {resultado, "matricial", "sem papel"};
    }
    int trabalhos = 0;
    textprint::QueueAnswer::Outcome resultado = textprint::QueueAnswer::Outcome::sent;

private:
    // The queue in place before this one, put back by the destructor.
    textprint::RawQueue* anterior_;
};

// Seeds three similar orders and one printing window, narrowed to order 1 until a test calls
// chave2. Tests print or preview through the window's own handler and then look at the captured
// pages, the query's fields and the IMPRESSO column.
class ImpressaoPedidos : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // The clock stands at 17/12/2026, 0.4 of a day or 09:36, so nothing that depends on the
        // current date changes from run to run.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, FONE) VALUES (7, '(45) 3222-1000')");
        // The trade name is longer than the sheet's customer column on purpose, so that the cut
        // can be checked.
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF,"
            " ID_ENTIDADE) VALUES (10, 'MERCADO BOM PRECO DO CENTRO DA CIDADE LTDA', 'RUA DAS PALMEIRAS', '120',"
            " 'CENTRO', 'CASCAVEL', 'PR', 7)");
        exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, NOME_FANTASIA) VALUES (5, 'MARIA VENDAS')");
        exec(
            "INSERT INTO ORVEX_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (1, '28 "
            "DIAS')");
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (1, 'BOLETO')");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO,"
            " CODIGO_UNIDADE_PESO) VALUES (42, '1042', 'COXA E SOBRECOXA DE FRANGO CONGELADA IQF BANDEJA 1KG', 1, 1.1,"
            " 'KG')");
        // The customer is in PR (region 4). The product's ICMS group has a rate for category 1 there;
        // for category 2 (order 2's) only elsewhere.
        exec("INSERT INTO ORVEX_MAT.ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('PR', 4)");
        exec(
            "INSERT INTO ORVEX_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES (3, '03',"
            " 'CARNES')");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, DESTINO,"
            " ALIQUOTA_ICMS) VALUES (3, 1, 4, 12)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, DESTINO,"
            " ALIQUOTA_ICMS) VALUES (3, 2, 5, 7)");
        exec("UPDATE ORVEX_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 3, ALIQUOTA_IPI = 5 WHERE SEQUENCIAL_PRODUTO = 42");
        // Orders 1 to 3 get the numbers 501 to 503 and items keyed 100, 200 and 300. Order 2 alone
        // has category 2, which has no rate for the customer's region.
        for (int p = 1; p <= 3; ++p) {
            exec(
                "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
                " CODIGO_REPRESENTANTE, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SITUACAO, FECHADO,"
                " DATA_EMISSAO, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (" +
                std::to_string(p) + ", '" + std::to_string(500 + p) +
                "', 1, 10, 5, 1, 1, 'A', 1, TO_DATE('17/12/2026', 'DD/MM/YYYY'), " + (p == 2 ? "2" : "1") + ")");
            // 12 units at 8.50 make 102.00, the base of the tax figures expected further down.
            item(p * 100, p, "U", 12, 8.5);
        }
        item(101, 1, "P", 1234.5, 10.125);  // a price with three decimals: the whole order shows four
        janela = forms::Form::create<TF_DigitacaoPedidoParametroRelatorio>(nullptr);
        chave2({1});
    }
    void TearDown() override {
        // The window goes first, while the database its queries work on is still there. The empty
        // clock function then ends the fixed time, which would otherwise reach later tests.
        delete janela;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // Every item is of product 42. `tipo` selects the unit: "U" is printed as CX and "P" as KG on
    // the sheet.
    void item(int seq, int pedido, const char* tipo, double qtde, double preco) {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(pedido) + ", 42, '" + tipo + "', " + std::to_string(qtde) +
            ", " + std::to_string(preco) + ")");
    }
    // The orders the list hands over, and the dialog narrowed to them.
    void chave2(std::vector<int> pedidos) {
        // The numbered list is kept outside the window, so it is emptied first. Otherwise the
        // orders of an earlier call would stay selected along with the new ones.
        LimpaClausulaIn(2);
        for (int p : pedidos) InsereClausulaIn(2, QVariant(double(p)));
        janela->Q_Pedidos.close();
        janela->Q_Pedidos.sql().setText(janela->Q_Pedidos.sql().text());
        // The marker disappears with the first replacement. A second call in the same test skips
        // this step and changes just the list the filter reads.
        if (janela->Q_Pedidos.sql().text().find("/*FILTRO*/") != std::string::npos)
            SubstituiTextoSQL(janela->Q_Pedidos, "/*FILTRO*/", orders::kFiltroClausulaIn2);
    }
    // Prints the dot-matrix sheet (print button, the printer dialog answered).
    void imprimeMatricial(int formato) {
        // The layout must be chosen before the format, because choosing the dot-matrix layout sets
        // format 2 by itself and would overwrite an earlier choice. For the same reason format 2
        // needs no call of its own.
        janela->RadioGroup1->setItemIndex(1);
        if (formato != 2) janela->RadioGroup2->setItemIndex(formato);
        // The printer dialog opens inside the click, so its answer has to be waiting beforehand.
        ui.answerPrint("matricial");
        janela->B_ImprimeClick(janela->B_Imprime);
    }
    // Page numbers start at 0. at() throws for a page that was not printed, so a missing page
    // fails the test instead of reading past the end.
    std::vector<std::string> pagina(int i) {
        const auto& job = janela->RDprint1.job();
        return textprint::pageLines(job.geometry, job.pages.at(static_cast<std::size_t>(i)));
    }
    // Page lines may end in blanks, so these are removed before a comparison with a text that has
    // none.
    static std::string rtrim(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Reads the mark from the database and not from the window's query, which may hold older rows.
    double impresso(int p) {
        std::vector<db::BoundParam> none;
        const std::string sql = "SELECT IMPRESSO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p);
        return db::toFloat(onlyValue(session->execute(sql, none), sql), "IMPRESSO");
    }

    forms::testing::ScriptedUi ui;
    Fila fila;
    // Created in SetUp and deleted in TearDown.
    TF_DigitacaoPedidoParametroRelatorio* janela = nullptr;
};

TEST_F(ImpressaoPedidos, DotMatrixSheetOfOneOrder) {
    imprimeMatricial(1);  // "Um por Página": 33 lines
    ASSERT_EQ(janela->RDprint1.job().pages.size(), 1u);
    EXPECT_EQ(janela->RDprint1.job().geometry.lines, 33);
    const auto l = pagina(0);
    // The numbers are the sheet's line numbers, counted from 1, hence the n - 1 in the loop below.
    // Both item prices show four decimals because 10.125 does not fit in two.
    const std::pair<int, std::string> linhas[] = {
        {2, " PEDIDO 501" + std::string(54, ' ') + "DATA 17/12/2026"},
        {3, std::string(80, '-')},
        // The customer is cut to 49 characters; its last one falls under "VENDEDOR" at column 50.
        {4, " CLIENTE    10 - MERCADO BOM PRECO DO CENTRO DA CVENDEDOR MARIA VENDAS"},
        {5, " ENDERECO   RUA DAS PALMEIRAS, 120" + std::string(15, ' ') + "BAIRRO   CENTRO"},
        {6, " CIDADE     CASCAVEL-PR" + std::string(26, ' ') + "FONE     (45) 3222-1000"},
        {7, " COND PAGTO 28 DIAS - BOLETO"},
        {9, " PRODUTO DESCRIÇÃO" + std::string(33, ' ') + "UNID.   QTDE" + std::string(9, ' ') + "UNITÁRIO"},
        {11, " 1042    COXA E SOBRECOXA DE FRANGO CONGELADA IQF  CX      12,00" + std::string(10, ' ') + "8,5000"},
        {12, " 1042    COXA E SOBRECOXA DE FRANGO CONGELADA IQF  KG      1.234,50" + std::string(6, ' ') + "10,1250"},
        {29, "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"},
        {30, "  NAO ACEITAREMOS RECLAMACOES POSTERIORES"},
    };
    for (const auto& [n, texto] : linhas) EXPECT_EQ(rtrim(l.at(static_cast<std::size_t>(n - 1))), texto) << n;
    // Order 2 was not in the key, so its mark must stay 0: printing may mark the selected orders
    // and no others.
    EXPECT_EQ(impresso(1), 1);
    EXPECT_EQ(impresso(2), 0);
}

TEST_F(ImpressaoPedidos, TwoOrdersAPageAndTheContinuation) {
    chave2({1, 2, 3});
    imprimeMatricial(2);
    ASSERT_EQ(janela->RDprint1.job().pages.size(), 2u);
    // A page of 66 lines holds two blocks of 33. Orders 1 and 2 share the first page and order 3
    // opens the second.
    EXPECT_EQ(janela->RDprint1.job().geometry.lines, 66);
    EXPECT_EQ(pagina(0)[1].substr(0, 11), " PEDIDO 501");
    EXPECT_EQ(pagina(0)[35].substr(0, 11), " PEDIDO 502");
    EXPECT_EQ(pagina(1)[1].substr(0, 11), " PEDIDO 503");
    // Two-decimal prices print ",0.00#".
    EXPECT_EQ(rtrim(pagina(0)[35 + 9]).substr(59), "12,00" + std::string(12, ' ') + "8,50");
    for (int p : {1, 2, 3}) EXPECT_EQ(impresso(p), 1);

    // 20 items: 17 on the block's lines s+10 to s+26, the mark on s+27, the rest from s+11 of the next page.
    for (int i = 1; i < 20; ++i) item(300 + i, 3, "U", i, 2);
    chave2({3});
    imprimeMatricial(2);
    ASSERT_EQ(janela->RDprint1.job().pages.size(), 2u);
    // The 17th item is the one with quantity 16, as the item of 12 comes first. It takes the last
    // line before the mark, and the remaining quantities 17, 18 and 19 follow on the next page at
    // indexes 11 to 13.
    EXPECT_EQ(rtrim(pagina(0)[26]).substr(59), "16,00" + std::string(12, ' ') + "2,00");
    EXPECT_EQ(rtrim(pagina(0)[27]), std::string(68, ' ') + "**Continua**");
    EXPECT_EQ(rtrim(pagina(1)[11]).substr(59), "17,00" + std::string(12, ' ') + "2,00");
    EXPECT_EQ(rtrim(pagina(1)[13]).substr(59), "19,00" + std::string(12, ' ') + "2,00");
    EXPECT_TRUE(rtrim(pagina(1)[14]).empty());
    // The notice at the foot is printed on the page where the order ends, at its usual line and
    // not directly below the last item.
    EXPECT_EQ(rtrim(pagina(1)[28]), "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
}

TEST_F(ImpressaoPedidos, SituationAsTheOrderListWordsIt) {
    // The representative's minimum for payment kind 2 is above any of these orders.
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO)"
        " VALUES (5, 2, 100000)");
    // One row per order: its own situation, whether it is closed, its payment kind, and a SET
    // clause applied to both of its items. Orders 16 and 17 share the kind with the high minimum,
    // which makes the first incomplete but no longer matters once the other is invoiced.
    struct Caso {
        int pedido;
        const char* situacao;
        int fechado;
        int especie;
        const char* itens;  // what the order's items carry
        const char* esperado;
    } casos[] = {
        {11, "A", 1, 1, "EXPEDIDO = 1", "Expedido"},   {12, "A", 1, 1, "QUANTIDADE_PESO = 5", "Em Expedição"},
        {13, "A", 1, 1, "EXPEDIDO = 0", "Aprovado"},   {14, "E", 1, 1, "EXPEDIDO = 0", "Pendente"},
        {15, "E", 0, 1, "EXPEDIDO = 0", "Incompleto"}, {16, "E", 1, 2, "EXPEDIDO = 0", "Incompleto"},
        {17, "F", 1, 2, "EXPEDIDO = 1", "Faturado"},
    };
    std::vector<int> pedidos;
    for (const Caso& c : casos) {
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, SITUACAO, FECHADO, DATA_EMISSAO) VALUES (" +
            std::to_string(c.pedido) + ", '" + std::to_string(c.pedido) + "', 1, 10, 5, " + std::to_string(c.especie) +
            ", '" + c.situacao + "', " + std::to_string(c.fechado) + ", SYSDATE)");
        item(c.pedido * 100, c.pedido, "U", 3, 10);
        // With the item above the order totals 3 x 10 + 2 x 10 = 50, far below the minimum of
        // 100,000 for payment kind 2.
        item(c.pedido * 100 + 1, c.pedido, "U", 2, 10);
        exec(std::string("UPDATE ORVEX_VEN.ITEM_PEDIDO SET ") + c.itens +
             " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(c.pedido));
        pedidos.push_back(c.pedido);
    }
    // All seven orders are loaded by one query, so each wording is worked out per row, next to
    // orders in other situations.
    chave2(pedidos);
    janela->Q_Pedidos.open();
    for (const Caso& c : casos) {
        ASSERT_TRUE(janela->Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {db::Value(double(c.pedido))})) << c.pedido;
        EXPECT_EQ(janela->Q_Pedidos.fieldByName("SITUACAO_PED").asString(), c.esperado) << c.pedido;
    }
}

TEST_F(ImpressaoPedidos, TaxRatesAndTheRegistryProblemOfEachItem) {
    // Product 43 has no ICMS group.
    exec("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (43, '1043', 'MIUDOS')");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (102, 1, 43, 'U', 2, 10)");
    exec("UPDATE ORVEX_VEN.PEDIDO SET TIPO_FRETE = 'C', VALOR_FRETE = 10 WHERE SEQUENCIAL_PEDIDO = 3");

    // IPI is charged on the rounded item value and rounded again. For item 101, 5% of 12,499.31 is
    // 624.97 and the total 13,124.28. For item 300, 102.00 + 5.10 + 10.00 freight gives 117.10.
    struct Caso {
        int item;
        double icms, ipi, valorIpi, totalItem;
        const char* problema;
    } casos[] = {
        {100, 12, 5, 5.10, 107.10, ""}, {101, 12, 5, 624.97, 13124.28, ""},  // 1234.5 x 10.125 = 12,499.31
        {102, 0, 0, 0, 20, "*"},  // a product without an ICMS group
        {200, 0, 5, 5.10, 107.10, "*"},  // the category has no rate for the customer's state
        {300, 12, 5, 5.10, 117.10, ""},  // plus the whole CIF freight of its order
    };
    db::Query& itens = janela->Q_ItemPedido;
    for (const Caso& c : casos) {
        itens.close();
        // Integer division turns the item key into its order: 102 / 100 is 1 and 200 / 100 is 2.
        // The query is closed before the parameter changes and opened again to load that order's
        // items.
        itens.paramByName("sequencial_pedido").setAsFloat(c.item / 100);
        itens.open();
        ASSERT_TRUE(itens.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(c.item))})) << c.item;
        EXPECT_DOUBLE_EQ(itens.fieldByName("ICMS").asFloat(), c.icms) << c.item;
        EXPECT_DOUBLE_EQ(itens.fieldByName("IPI").asFloat(), c.ipi) << c.item;
        EXPECT_NEAR(itens.fieldByName("VALOR_IPI").asFloat(), c.valorIpi, 1e-9) << c.item;
        EXPECT_NEAR(itens.fieldByName("TOTAL_ITEM").asFloat(), c.totalItem, 1e-9) << c.item;
        // The asterisk marks an item whose ICMS rate could not be found. Its ICMS is then 0, while
        // IPI is still charged if the product has a rate, as item 200 shows.
        EXPECT_EQ(itens.fieldByName("PROBLEMA_CADASTRAL").asString(), c.problema) << c.item;
    }
}

TEST_F(ImpressaoPedidos, PrintedOnlyAfterAJobWentOut) {
    // A refused job raises an error out of the print handler, and the order must not be marked
    // before the queue has accepted it.
    fila.resultado = textprint::QueueAnswer::Outcome::refused;
    EXPECT_THROW(imprimeMatricial(1), std::runtime_error);
    EXPECT_EQ(impresso(1), 0);
    fila.resultado = textprint::QueueAnswer::Outcome::sent;
    ui.cancelPrint();  // the printer dialog cancelled: nothing at all
    janela->B_ImprimeClick(janela->B_Imprime);
    // The count is still 1, the refused attempt from above: cancelling the printer dialog sent no
    // job.
    EXPECT_EQ(fila.trabalhos, 1);
    // A preview closed without printing marks nothing.
    ui.onModal([](forms::Form& f) { f.setModalResult(forms::mrCancel); });
    // Both buttons share this handler, and the sender passed in decides between printing and
    // showing the preview.
    janela->B_ImprimeClick(janela->B_Visualiza);
    EXPECT_EQ(fila.trabalhos, 1);
    EXPECT_EQ(impresso(1), 0);
}

TEST_F(ImpressaoPedidos, AReportPrintMarksTheOrdersWhereverItWentOutFrom) {
    report::testing::CapturingPrinters impressoras;
    chave2({1, 2});
    // Presses the preview's own print button and then closes the window, so that the dialog's call
    // can return.
    auto imprimeDaVisualizacao = [](forms::Form& f) {
        static_cast<TF_Preview&>(f).B_ImprimeClick(&f);
        f.setModalResult(forms::mrCancel);
    };
    // A print the printer system refuses marks nothing.
    {
        // An inner set with no printers takes over for this block, so the preview's print is
        // refused. When the block ends, the outer one captures again.
        report::testing::CapturingPrinters nenhuma({}, "");
        ui.onModal("F_Preview", [](forms::Form& f) {
            EXPECT_THROW(static_cast<TF_Preview&>(f).B_ImprimeClick(&f), std::runtime_error);
            f.setModalResult(forms::mrCancel);
        });
        janela->B_ImprimeClick(janela->B_Visualiza);
        EXPECT_EQ(impresso(1), 0);
    }
    // The preview's own print button.
    ui.onModal("F_Preview", imprimeDaVisualizacao);
    janela->B_ImprimeClick(janela->B_Visualiza);
    // Exactly one print is captured, so the refused attempt left nothing here either. The ASSERT
    // protects the access to prints()[0].
    ASSERT_EQ(impressoras.prints().size(), 1u);
    EXPECT_EQ(impressoras.prints()[0].jobName, "Pedidos de Venda");
    EXPECT_EQ(impresso(1), 1);
    EXPECT_EQ(impresso(2), 1);
    // Order 3 is outside the key, so the report may not mark it.
    EXPECT_EQ(impresso(3), 0);

    // The dialog's print button on a report layout ("Distribuição").
    exec("UPDATE ORVEX_VEN.PEDIDO SET IMPRESSO = 0");
    // The marks were reset just before, so those found after this print come from the dialog's
    // button and not from the preview.
    janela->RadioGroup1->setItemIndex(2);
    ui.answerPrint("PDF");
    janela->B_ImprimeClick(janela->B_Imprime);
    ASSERT_EQ(impressoras.prints().size(), 2u);
    EXPECT_EQ(impressoras.prints()[1].printer, "PDF");
    EXPECT_EQ(impresso(1), 1);
    EXPECT_EQ(impresso(3), 0);
}

TEST_F(ImpressaoPedidos, LayoutAndFormatRules) {
    // FormShow is called by hand because the window is never shown here, and it sets the state the
    // rules start from.
    janela->FormShow(janela);
    EXPECT_FALSE(janela->CheckBox2->enabled());
    janela->RadioGroup1->setItemIndex(2);
    EXPECT_TRUE(janela->CheckBox2->enabled());
    EXPECT_EQ(janela->RelatorioEscolhido(), janela->Report2.get());
    janela->RadioGroup1->setItemIndex(1);  // "Venda (Matricial)" forces "Dois por Página"
    EXPECT_FALSE(janela->CheckBox2->enabled());
    EXPECT_EQ(janela->RadioGroup2->itemIndex(), 2);
    EXPECT_EQ(janela->RelatorioEscolhido(), nullptr);
    // The message appears while setItemIndex is still running, so the answer is queued first. The
    // refused choice is then put back to index 2.
    ui.answer(forms::mrOk);
    janela->RadioGroup2->setItemIndex(0);
    EXPECT_EQ(ui.lastMessage().text, "Opção não permitida para \"Venda (Matricial)\"");
    EXPECT_EQ(janela->RadioGroup2->itemIndex(), 2);

    auto* b = forms::Form::create<TF_DigitacaoPedidoParametroRelatorio>(nullptr);
    // The model must be set before FormShow, which reads it to select the first layout with one
    // order a page and to lock both groups.
    b->ModeloImpressao = "B";
    b->NomeEmpresa = "[01] Frigorífico Modelo";
    b->FormShow(b);
    EXPECT_EQ(b->RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(b->RadioGroup2->itemIndex(), 1);
    EXPECT_FALSE(b->RadioGroup1->enabled());
    EXPECT_FALSE(b->RadioGroup2->enabled());
    EXPECT_EQ(b->RelatorioEscolhido(), b->RepModeloB.get());
    delete b;
}

TEST_F(ImpressaoPedidos, ReportPagesFollowTheFormatAndSkipPrintedOrders) {
    chave2({1, 2, 3});
    exec("UPDATE ORVEX_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 2");
    // The query is opened again before each report is prepared, so that it starts at the first
    // order and not where the previous report stopped.
    auto paginas = [&](report::Report& r) {
        janela->Q_Pedidos.close();
        janela->Q_Pedidos.open();
        return r.prepare()->pageCount();
    };
    // Format: pages of Report1 and of the (landscape) second model; orders run on when "Contínuo".
    const int formatos[][3] = {{0, 1, 2}, {1, 3, 3}, {2, 2, 2}};
    // Three orders at one a page give 3 pages, and at two a page 2, the last one half full. Order
    // 2 counts although it is marked as printed, because the check box is still off.
    for (const auto& [formato, venda, modeloB] : formatos) {
        janela->RadioGroup2->setItemIndex(formato);
        EXPECT_EQ(paginas(*janela->Report1), venda) << formato;
        EXPECT_EQ(paginas(*janela->RepModeloB), modeloB) << formato;
    }
    // "Somente Pedidos não Impressos" with "Distribuição" leaves order 2 out.
    janela->RadioGroup2->setItemIndex(1);
    janela->RadioGroup1->setItemIndex(2);
    janela->CheckBox2->setChecked(true);
    // The preview is closed without printing. It is opened because the handler is what applies the
    // filter on printed orders.
    ui.onModal("F_Preview", [](forms::Form& f) { f.setModalResult(forms::mrCancel); });
    janela->B_ImprimeClick(janela->B_Visualiza);
    // Orders 1 and 3 remain, and at one order a page the distribution report has 2 pages.
    EXPECT_EQ(janela->Q_Pedidos.recordCount(), 2);
    EXPECT_EQ(janela->Report2->prepare()->pageCount(), 2);

    // Runs only when the environment variable names a folder. The first page of each report is
    // then saved there as a PNG, with the filter taken off so that all three orders are available.
    // It checks nothing.
    if (const char* dir = std::getenv("ORVEX_SCREENS")) {
        janela->CheckBox2->setChecked(false);
        janela->Q_Pedidos.setFiltered(false);
        janela->RadioGroup1->setItemIndex(0);
        janela->RadioGroup2->setItemIndex(2);
        struct Saida {
            report::Report* r;
            const char* nome;
        } saidas[] = {{janela->Report1.get(), "Report1"},
                      {janela->RepModeloB.get(), "RepModeloB"},
                      {janela->Report2.get(), "Report2"}};
        for (const Saida& s : saidas) {
            janela->Q_Pedidos.close();
            janela->Q_Pedidos.open();
            s.r->prepare()->pageImage(0).save(
                QString::fromStdString(std::string(dir) + "/TF_DigitacaoPedidoParametroRelatorio_" + s.nome + ".png"));
        }
    }
}

}  // namespace
