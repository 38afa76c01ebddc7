/*
 * Runs both freight-bill layouts against a real database session and checks the placed texts, the
 * rendered lines, the calls on the print component and the raw bytes queued. A test inserts bills,
 * selects them in the window, prints, and then reads the component's last job. Printing reopens
 * the list, so a test that prints twice selects again in between. The queue and the window are
 * shared by the whole test and keep what earlier prints added to them.
 */
#include "freightprint/U_ImpressaoFrete.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/freightprint/FreightBillWindow.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using freightprint::ImprimeFreteCTRCColvane;
using freightprint::ImprimeFreteCTRCTessoral;
using testsupport::FreightBillWindow;

// One place of a layout as the tables give it: line, column, right, pitch, text.
using Place = std::tuple<int, int, bool, int, std::string>;
// For a right-aligned place the column is that of the last character: "0,00" at column 11 fills
// columns 8 to 11.
constexpr bool L = false, R = true;

// Sorting makes the comparison independent of the order in which the texts were placed, so a table
// may list them in any order. The pitch takes part in the comparison too.
std::vector<Place> placesOf(const textprint::TextPage& page) {
    std::vector<Place> places;
    for (const auto& t : page.texts) places.emplace_back(t.line, t.column, t.right, t.charactersPerInch, t.text);
    std::sort(places.begin(), places.end());
    return places;
}

// The expected page: the places put through the component's own placing rules.
std::vector<Place> expectedPlaces(const textprint::PageGeometry& geometry, const std::vector<Place>& table) {
    // Both sides of a comparison thus carry adjusted columns, and a table can use the layout's
    // nominal ones.
    textprint::TextPage page;
    for (const auto& [line, column, right, cpi, text] : table)
        page.texts.push_back(textprint::placeText(geometry, line, column, right, cpi, text));
    // Places whose text is empty are dropped from the expected side only, so an empty text left on
    // the real page would make the comparison fail.
    std::erase_if(page.texts, [](const textprint::PlacedText& t) { return t.text.empty(); });
    return placesOf(page);
}

// Pages of a raw job: each ends with its last line and a form feed.
int pagesIn(const std::string& raw) {
    int pages = 0;
    // The search resumes one character after each match. A form feed not preceded by a line end is
    // not counted.
    for (std::size_t at = raw.find("\r\n\f"); at != std::string::npos; at = raw.find("\r\n\f", at + 1)) ++pages;
    return pages;
}

// Members are built before SetUp runs, so the window's constructor only names the database and
// sets the SQL; the first query is opened by select(), when the session exists.
class ImpressaoFrete : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        forms::testing::ensureQtApplication();
        // The collection types reach a bill through its freight invoice: invoice 900 leads to
        // title 90 and type "AV", invoice 901 to title 91 and type "BO".
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'A VISTA', "
            "'AV')");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (2, 'BOLETO', 'BO')");
        exec("INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, ID_ESPECIE_COBRANCA) VALUES (90, 1)");
        exec("INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, ID_ESPECIE_COBRANCA) VALUES (91, 2)");
        exec(
            "INSERT INTO ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
            "VALUES (900, 90)");
        exec(
            "INSERT INTO ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) "
            "VALUES (901, 91)");
        // Property 7 has both a CNPJ and an owner's CPF, property 8 only the CPF, so the two show
        // which document is printed in each case.
        exec(
            "INSERT INTO ORVEX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE, NOME_PROPRIEDADE, CIDADE, UF, CNPJ, "
            "CPF_CNPJ_PROPRIETARIO, NOME_PROPRIETARIO, INSCRICAO_PRODUTOR) VALUES (7, 'FAZENDA BOA VISTA', "
            "'UMUARAMA', 'PR', '44.555.666/0001-77', '987.654.321-00', 'ANA LIMA', 'PR-778899')");
        exec(
            "INSERT INTO ORVEX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE, NOME_PROPRIEDADE, CIDADE, UF, CNPJ, "
            "CPF_CNPJ_PROPRIETARIO, NOME_PROPRIETARIO, INSCRICAO_PRODUTOR) VALUES (8, 'SITIO SAO JOSE', "
            "'PALOTINA', 'PR', NULL, '111.222.333-44', 'JOSE REIS', 'PR-112233')");
    }

    void exec(const std::string& sql, std::vector<db::BoundParam> params = {}) { session->execute(sql, params); }

    // A complete bill of company 1 issued on 05/03/2024; `sets` changes columns after.
    void insertBill(int seq, int numero, const std::string& sets = {}) {
        // The values follow the column list by position, so a column added to one must be added at
        // the same place in the other. Status 'P' and the March date keep the bill inside the
        // window's default filter. No remarks, freight invoice or addressee property are set here.
        exec(
            "INSERT INTO ORVEX_FRO.CONHECIMENTO_FRETE (SEQUENCIAL_CONHECIMENTO, NUMERO_CTRC, CODIGO_EMPRESA, SITUACAO, "
            "DATA_EMISSAO, CODIGO_NATUREZA, NOME_REMETENTE, END_REMETENTE, CID_REMETENTE, UF_REMETENTE, "
            "CPF_CNPJ_REMETENTE, RG_INSC_REMETENTE, PROPRIEDADE_RURAL_REMETENTE, NOME_DESTINATARIO, END_DESTIN, "
            "CID_DESTIN, UF_DESTIN, CPF_CNPJ_DESTINATARIO, RG_INSC_DESTINATARIO, NOME_CONSIGNATARIO, "
            "ENDERECO_CONSIGNATARIO, CIDADE_CONSIGNATARIO, UF_CONSIGNATARIO, QUEMPAGA, PESO_FRETE, VALOR_SUBTOTAL, "
            "VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, "
            "VALOR_ICMS, DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA, "
            "NOTA_SAIDA_TRANSPORTADA, RAZAO_SOCIAL_TRANSPORTADORA, ENDERECO_TRANSPORTADORA, CIDADE_TRANSPORTADORA, "
            "CGC_TRANSPORTADORA, TELEFONE_TRANSPORTADORA, NOME_MOTORISTA, CNH_MOTORISTA, RG_MOTORISTA, "
            "CPF_MOTORISTA, FONE_MOTORISTA, PLACA, PLACA_CARRETA, CIDADE_PLACA) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(numero) +
            ", 1, 'P', TO_DATE('05/03/2024', 'DD/MM/YYYY'), 5353, 'FRIGORIFICO VALE', 'RUA A, 10', 'CASCAVEL', "
            "'PR', '12.345.678/0001-90', '9012345678', 0, 'MERCADO BOM PRECO', 'AV B, 200', 'CURITIBA', 'PR', "
            "'11.222.333/0001-44', '1234567', 'ARMAZEM SUL', 'ROD BR 277 KM 5', 'PONTA GROSSA', 'PR', 0, 1500.5, "
            "1600, 12.3, 20, 45.6, 0, 1665.6, 1665.6, 12, 199.87, 'CARNE BOVINA', 320, 'CAIXAS', 8000.25, '32 M3', "
            "95000.1, 4512, 'TRANSPORTES RAPIDO LTDA', 'RUA C, 30', 'TOLEDO', '33.444.555/0001-66', "
            "'(45) 3333-4444', 'JOAO SILVA', '01234567890', '5.555.555-5', '123.456.789-00', '(45) 99999-0000', "
            "'ABC1D23', 'XYZ9F87', 'TOLEDO')");
        // The text goes into the UPDATE as raw SQL, so strings need their own quotes and NULL can
        // be written as it is.
        if (!sets.empty())
            exec("UPDATE ORVEX_FRO.CONHECIMENTO_FRETE SET " + sets +
                 " WHERE SEQUENCIAL_CONHECIMENTO = " + std::to_string(seq));
    }

    void setRemarks(int seq, const std::string& text) {
        // Bound as a parameter, so line breaks and quotes in the text need no escaping.
        exec("UPDATE ORVEX_FRO.CONHECIMENTO_FRETE SET OBSERVACAO = :T WHERE SEQUENCIAL_CONHECIMENTO = :S",
             {{"T", text}, {"S", std::int64_t(seq)}});
    }

    // A reference to the component's current job, not a copy: after another print it shows that
    // print's pages.
    const textprint::TextJob& job() { return window.printer.job(); }
    std::vector<std::string> lines(std::size_t page = 0) {
        return textprint::pageLines(job().geometry, job().pages.at(page));
    }
    // The text of a line from a column on (1-based).
    std::string at(int line, int column, std::size_t length, std::size_t page = 0) {
        // Both numbers are 1-based and lowered by one here. A page or line that does not exist
        // throws, while a line shorter than the requested range gives a shorter text. Asking for
        // one character more than the expected value, as many checks do, also proves that a blank
        // follows it.
        return lines(page).at(std::size_t(line - 1)).substr(std::size_t(column - 1), length);
    }

    // Declared before the window, so the recording queue is in place before the print component is
    // built and is removed only after it is gone.
    testsupport::RecordingQueue queue;
    FreightBillWindow window;
};

// Covers the whole Tessoral page: a text that is missing, extra, moved or in another pitch fails
// the comparison.
TEST_F(ImpressaoFrete, TessoralPrintsTheBillAsItsTableSays) {
    insertBill(1, 123);
    setRemarks(1, "A\r\nB");
    window.select({123});
    ImprimeFreteCTRCTessoral(window);
    const textprint::PageGeometry geometry{36, 140, 6, 17};
    // The expected places are computed from the local geometry, so the job's own is checked
    // against the same numbers.
    EXPECT_EQ(job().geometry.lines, 36);
    EXPECT_EQ(job().geometry.columns, 140);
    EXPECT_EQ(job().geometry.charactersPerInch, 17);
    const int P = 17;
    // Numbers show the formats: 1500.5 becomes "1500,50", the rate 12 becomes "12,0" with one
    // decimal, bill 123 is padded to "000123" and invoice 4512 to "004512". The remark's CR and LF
    // each become one space, giving "A  B".
    const std::vector<Place> table = {
        {2, 120, L, P, "5353"},
        {3, 120, L, P, "000123"},
        {4, 120, L, P, "05/03/2024"},
        {8, 12, L, P, "FRIGORIFICO VALE"},
        {9, 12, L, P, "RUA A, 10"},
        {10, 12, L, P, "CASCAVEL"},
        {10, 60, L, P, "PR"},
        {11, 12, L, P, "9012345678"},
        {11, 41, L, P, "12.345.678/0001-90"},
        {8, 81, L, P, "MERCADO BOM PRECO"},
        {9, 81, L, P, "AV B, 200"},
        {10, 81, L, P, "CURITIBA"},
        {10, 130, L, P, "PR"},
        {11, 81, L, P, "1234567"},
        {11, 110, L, P, "11.222.333/0001-44"},
        {13, 12, L, P, "ARMAZEM SUL"},
        {14, 12, L, P, "ROD BR 277 KM 5"},
        {15, 12, L, P, "PONTA GROSSA"},
        {15, 60, L, P, "PR"},
        {17, 24, L, P, "X"},
        {20, 11, R, P, "1500,50"},
        {20, 29, R, P, "1600,00"},
        {20, 43, R, P, "0,00"},
        {20, 56, R, P, "0,00"},
        {20, 66, R, P, "20,00"},
        {20, 76, R, P, "0,00"},
        {20, 94, R, P, "1665,60"},
        {20, 110, R, P, "1665,60"},
        {20, 119, R, P, "12,0"},
        {20, 132, R, P, "199,87"},
        {23, 3, L, P, "CARNE BOVINA"},
        {23, 25, L, P, "320"},
        {23, 37, L, P, "CAIXAS"},
        {23, 63, R, P, "8000,25"},
        {23, 84, R, P, "95000,10"},
        {25, 3, L, P, "004512"},
        {28, 6, L, P, "A  B"},
    };
    // An assertion that ends the test, because the next line indexes the page.
    ASSERT_EQ(job().pages.size(), 1u);
    EXPECT_EQ(placesOf(job().pages[0]), expectedPlaces(geometry, table));
    EXPECT_EQ(at(3, 120, 6), "000123");
    EXPECT_EQ(at(4, 120, 10), "05/03/2024");
    EXPECT_EQ(at(28, 6, 5), "A  B ");
    ASSERT_EQ(queue.jobs.size(), 1u);
    // Ties the page checks to the output: the queued bytes must be exactly the rendering of the
    // job examined above.
    EXPECT_EQ(queue.jobs[0], textprint::rawJob(job()));
}

TEST_F(ImpressaoFrete, ColvanePrintsTheBillAsItsTableSays) {
    insertBill(1, 123);
    setRemarks(1, "  A\r\nB  ");
    window.select({123});
    ImprimeFreteCTRCColvane(window);
    const textprint::PageGeometry geometry{48, 140, 6, 17};
    EXPECT_EQ(job().geometry.lines, 48);
    // This layout mixes two pitches on one page, so each place names its own: N is 10 characters
    // per inch, C is 17, the same as the page.
    const int N = 10, C = 17;
    const std::vector<Place> table = {
        {6, 86, L, N, "5353"},
        {8, 83, L, N, "05"},
        {8, 90, L, N, "03"},
        {8, 97, L, N, "2024"},
        {10, 11, L, N, "FRIGORIFICO VALE"},
        {12, 11, L, N, "RUA A, 10"},
        {13, 11, L, N, "CASCAVEL"},
        {13, 76, L, N, "PR"},
        {14, 11, L, N, "12.345.678/0001-90"},
        {15, 11, L, N, "9012345678"},
        {17, 11, L, N, "MERCADO BOM PRECO"},
        {19, 11, L, N, "AV B, 200"},
        {20, 11, L, N, "CURITIBA"},
        {20, 76, L, N, "PR"},
        {21, 11, L, N, "11.222.333/0001-44"},
        {22, 11, L, N, "1234567"},
        {24, 12, L, N, "X"},
        {24, 63, L, N, "CURITIBA"},
        {28, 1, L, C, "CARNE BOVINA"},
        {28, 29, L, N, "320"},
        {28, 42, L, N, "CAIXAS"},
        {28, 71, R, N, "8000,25"},
        {28, 83, R, N, "32 M3"},
        {28, 86, L, N, "004512"},
        {28, 130, R, N, "95000,10"},
        {32, 16, R, C, "1500,50"},
        {32, 35, R, N, "1600,00"},
        {32, 47, R, C, "12,30"},
        {32, 58, R, C, "20,00"},
        {32, 67, R, C, "45,60"},
        {32, 76, R, C, "0,00"},
        {32, 94, R, N, "1665,60"},
        {32, 110, R, N, "1665,60"},
        {32, 119, R, N, "12,0"},
        {32, 130, R, N, "199,87"},
        {34, 82, L, C, "A  B"},
        {36, 10, L, N, "TRANSPORTES RAPIDO LTDA"},
        {36, 78, L, N, "JOAO SILVA"},
        {37, 10, L, N, "RUA C, 30"},
        {37, 78, L, N, "01234567890"},
        {37, 105, L, N, "5.555.555-5"},
        {38, 10, L, N, "TOLEDO"},
        {38, 78, L, N, "ABC1D23"},
        {38, 112, L, N, "XYZ9F87"},
        {39, 10, L, N, "33.444.555/0001-66"},
        {39, 47, L, N, "(45) 3333-4444"},
        {39, 78, L, N, "TOLEDO"},
        {40, 78, L, N, "(45) 99999-0000"},
        {40, 105, L, N, "123.456.789-00"},
    };
    ASSERT_EQ(job().pages.size(), 1u);
    EXPECT_EQ(placesOf(job().pages[0]), expectedPlaces(geometry, table));
    // The date is split into three places here; these checks read it from the rendered line, at
    // the same columns as in the table.
    EXPECT_EQ(at(8, 83, 2), "05");
    EXPECT_EQ(at(8, 90, 2), "03");
    EXPECT_EQ(at(8, 97, 4), "2024");
}

// In Tessoral the collection type picks a pair of columns, 24 and 30 for "AV" or 50 and 57 for
// "BO", and a nonzero payer, here 1 or 3, takes the second of the pair. In the Colvane cases payer
// 0 gives column 12 and payer 1 column 24.
TEST_F(ImpressaoFrete, PayerMarkFollowsCollectionTypeAndWhoPays) {
    struct Case {
        bool tessoral;
        const char* notaFrete;  // invoice that bills the freight
        int quemPaga;
        int line;
        int column;
    };
    const Case cases[] = {
        {true, "NULL", 0, 17, 24},  // no receivables: "AV"
        {true, "NULL", 1, 17, 30}, {true, "900", 3, 17, 30},  {true, "900", 0, 17, 24},  {true, "901", 0, 17, 50},
        {true, "901", 1, 17, 57},  {false, "901", 0, 24, 12}, {false, "900", 1, 24, 24},
    };
    int seq = 0;
    for (const Case& c : cases) {
        // Every case adds its own bill, numbered from 101, since earlier ones stay in the table.
        // The trace shows the case's position when a check fails.
        ++seq;
        SCOPED_TRACE(seq);
        insertBill(
            seq, 100 + seq,
            "SEQUENCIAL_NOTA_SAIDA_FRETE = " + std::string(c.notaFrete) + ", QUEMPAGA = " + std::to_string(c.quemPaga));
        window.select({100 + seq});
        if (c.tessoral) ImprimeFreteCTRCTessoral(window);
        else ImprimeFreteCTRCColvane(window);
        const std::string line = lines().at(std::size_t(c.line - 1));
        // The first and the last X must be at the same place, which proves there is exactly one
        // mark in the range searched.
        EXPECT_EQ(line.find('X'), std::size_t(c.column - 1)) << line;
        EXPECT_EQ(line.rfind('X', c.line == 24 ? 40 : std::string::npos), std::size_t(c.column - 1)) << line;
    }
}

// The sender uses property 8 and the addressee property 7, while the bill keeps its ordinary
// address columns, so the checks also show that the property's data replaces them.
TEST_F(ImpressaoFrete, RuralPropertiesFillTheirBlocksAndTypedAddresseeColumnsWin) {
    insertBill(1, 77,
               "PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 8, "
               "PROPRIEDADE_RURAL_DESTINATARIO = 1, ID_PROPRIEDADE_DESTINATARIO = 7, CIDADE_DESTINATARIO = 'MARINGA'");
    window.select({77});
    ImprimeFreteCTRCTessoral(window);
    // Sender: the property's name in the address place, its city and state, the owner's CPF.
    EXPECT_EQ(at(9, 12, 15), "SITIO SAO JOSE ");
    // PALOTINA comes from the property; the bill's own sender city is CASCAVEL.
    EXPECT_EQ(at(10, 12, 9), "PALOTINA ");
    EXPECT_EQ(at(11, 12, 10), "PR-112233 ");
    EXPECT_EQ(at(11, 41, 15), "111.222.333-44 ");
    // Addressee: the typed city, else the property's; its CNPJ and registration, at column 80.
    EXPECT_EQ(at(9, 81, 18), "FAZENDA BOA VISTA ");
    // MARINGA is the bill's typed city. It wins over the property's UMUARAMA and over CURITIBA in
    // the ordinary address columns.
    EXPECT_EQ(at(10, 81, 8), "MARINGA ");
    EXPECT_EQ(at(10, 130, 2), "PR");
    EXPECT_EQ(at(11, 80, 10), "PR-778899 ");
    EXPECT_EQ(at(11, 110, 18), "44.555.666/0001-77");

    window.select({77});  // the refresh made new bookmarks
    ImprimeFreteCTRCColvane(window);
    // In Colvane the chosen city appears twice, in the addressee block and beside the payer mark,
    // and both must agree.
    EXPECT_EQ(at(20, 11, 8), "MARINGA ");
    EXPECT_EQ(at(24, 63, 8), "MARINGA ");
    EXPECT_EQ(at(21, 11, 18), "44.555.666/0001-77");
    EXPECT_EQ(at(22, 11, 10), "PR-778899 ");
}

TEST_F(ImpressaoFrete, ColvaneCityFallsBackToTheAddresseesAndNullsPrintEmptyOrZero) {
    insertBill(1, 5,
               "PESO_FRETE = NULL, ALIQUOTA = NULL, QTDE_VOLUMES = NULL, "
               "NOTA_SAIDA_TRANSPORTADA = NULL, NOME_REMETENTE = NULL, OBSERVACAO = NULL, CIDADE_DESTINATARIO = NULL");
    window.select({5});
    ImprimeFreteCTRCColvane(window);
    // With no typed city the place beside the payer mark takes CID_DESTIN, which is CURITIBA.
    EXPECT_EQ(at(24, 63, 9), "CURITIBA ");
    window.select({5});
    ImprimeFreteCTRCTessoral(window);
    EXPECT_EQ(at(3, 120, 7), "000005 ");
    // The sender's name starts at column 12, so thirty blanks from column 1 show that a null name
    // prints nothing.
    EXPECT_EQ(at(8, 1, 30), std::string(30, ' '));
    // A null weight prints as zero, right-aligned to column 11.
    EXPECT_EQ(at(20, 8, 4), "0,00");
    // A null rate keeps its single decimal: "0,0" fills columns 117 to 119, with a blank before
    // it.
    EXPECT_EQ(at(20, 116, 4), " 0,0");
    EXPECT_EQ(at(23, 25, 2), "0 ");
    // A null invoice number is padded like a real one, so it prints six zeros and not a blank.
    EXPECT_EQ(at(25, 3, 7), "000000 ");
}

TEST_F(ImpressaoFrete, EverySelectedBillGetsItsPageInTheGridsOrder) {
    insertBill(1, 10);
    insertBill(2, 20);
    // The numbers are in reverse order of insertion, so a page order taken from the table instead
    // of the selection would be noticed.
    window.select({20, 10});
    ImprimeFreteCTRCTessoral(window);
    // The page break comes between bills, not after each: two bills need one Novapagina, and
    // Fechar ends the last page.
    EXPECT_EQ(window.printer.calls, (std::vector<std::string>{"Abrir", "Novapagina", "Fechar"}));
    ASSERT_EQ(job().pages.size(), 2u);
    EXPECT_EQ(at(3, 120, 6, 0), "000020");
    EXPECT_EQ(at(3, 120, 6, 1), "000010");
    ASSERT_EQ(queue.jobs.size(), 1u);
    EXPECT_EQ(pagesIn(queue.jobs[0]), 2);
}

TEST_F(ImpressaoFrete, NoSelectionClosesAnEmptyJobAndTheRefreshFollowsTheBoxes) {
    insertBill(1, 10);
    // Status 'I' puts bill 10 under the impressos box, while bill 20 stays under pendentes.
    exec("UPDATE ORVEX_FRO.CONHECIMENTO_FRETE SET SITUACAO = 'I' WHERE SEQUENCIAL_CONHECIMENTO = 1");
    insertBill(2, 20);
    window.select({});
    window.impressos = false;
    ImprimeFreteCTRCColvane(window);
    // The component is opened and closed even with nothing to print, but no job reaches the queue.
    EXPECT_EQ(window.printer.calls, (std::vector<std::string>{"Abrir", "Fechar"}));
    EXPECT_TRUE(queue.jobs.empty());
    ASSERT_TRUE(window.fretes().active());
    // select() had listed both bills; after the print only bill 20 is left, so the list was
    // reopened with the impressos box off.
    EXPECT_EQ(window.fretes().recordCount(), 1);
    EXPECT_EQ(window.fretes().fieldByName("NUMERO_CTRC").asFloat(), 20);

    // With no box ticked the list is still opened and is empty, rather than left closed or showing
    // every status.
    window.pendentes = window.impressos = window.cancelados = false;
    freightprint::AtualizaListaFretes(window);
    EXPECT_TRUE(window.fretes().active());
    EXPECT_EQ(window.fretes().recordCount(), 0);

    window.pendentes = window.impressos = true;
    // The boxes would now admit both bills, so the empty list can only come from the end date, one
    // day before their issue.
    window.dataFinal = 45355;  // 04/03/2024: before the bills
    freightprint::AtualizaListaFretes(window);
    EXPECT_EQ(window.fretes().recordCount(), 0);
}

TEST_F(ImpressaoFrete, AFailureStopsAtItsBillAfterClosingTheJobAndRefreshing) {
    insertBill(1, 10);
    // Only this bill refers to a rural property, so only its printing needs the property query.
    insertBill(2, 20, "PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 8");
    insertBill(3, 30);
    window.select({10, 20, 30});
    // Armed after select(), so opening the list beforehand is not affected.
    session->failOn = "PROPRIEDADE_RURAL";
    EXPECT_THROW(ImprimeFreteCTRCTessoral(window), db::DatabaseError);
    session->failOn.clear();
    // No Novapagina: the failure at bill 20 comes before its page is started, and bill 30 is not
    // reached.
    EXPECT_EQ(window.printer.calls, (std::vector<std::string>{"Abrir", "Fechar"}));
    ASSERT_EQ(queue.jobs.size(), 1u);
    // The page of bill 10, finished before the failure, is still sent.
    EXPECT_EQ(pagesIn(queue.jobs[0]), 1);
    EXPECT_TRUE(window.fretes().active());
    // The list ends open with all three bills, although the exception went on to the caller.
    EXPECT_EQ(window.fretes().recordCount(), 3);
}

TEST_F(ImpressaoFrete, SubstituiQuebrasLinhaKeepsTheLength) {
    // CR and LF are replaced one for one, so a CR LF pair gives two spaces and the eight
    // characters stay eight.
    EXPECT_EQ(freightprint::SubstituiQuebrasLinha("A\r\nB\nC\rD"), "A  B C D");
    EXPECT_EQ(freightprint::SubstituiQuebrasLinha(""), "");
}

}  // namespace
