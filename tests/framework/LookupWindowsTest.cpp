// The four shared lookup windows over the demo customers: choices returned,
// the search and its quoting, the operator lists, the title sorts, multiple
// selection with the active filter, and failures.
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Menu.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "tests/framework/DemoConnection.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace framework::test {
namespace {

using forms::testing::pressKey;
using forms::testing::typeText;
namespace keys = forms::keys;

// The five demo customers' entities (1001 to 1005): the entities below 900
// that are no agent's.
const std::string kCustomers =
    "SELECT CODIGO_ENTIDADE, NOME, FANTASIA FROM ORVEX_VEN.ENTIDADE WHERE ID_ENTIDADE < 900 AND ID_ENTIDADE NOT IN"
    " (SELECT ID_ENTIDADE FROM ORVEX_FIN.REPRESENTANTE) ORDER BY CODIGO_ENTIDADE";
// The constant 0 SEL gives the rows an unchecked mark that the report window can turn to 1. SEL
// stands in front of the code, yet ResultField 1 still returns CODIGO_ENTIDADE for this statement,
// so inserting another column ahead of the code would change what the tests get back.
const std::string kCustomersWithState =
    "SELECT 0 SEL, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA FROM ORVEX_VEN.ENTIDADE WHERE ID_ENTIDADE < 900 "
    "AND ID_ENTIDADE NOT IN (SELECT ID_ENTIDADE FROM ORVEX_FIN.REPRESENTANTE) ORDER BY CODIGO_ENTIDADE";

// Compares by text, so an expectation such as "1004" holds whichever alternative of db::Value the
// column arrives in.
std::string text(const db::Value& v) { return db::toText(v); }

// The row showing that customer (a condition around the statement does not
// keep its ordering).
int rowOf(const grid::TableView& view, int code) {
    // Reads the cells through the view, so the answer is a position in what the grid shows now. A
    // search or a sort can move the customer, and the row has to be looked up again afterwards.
    for (int row = 0; row < view.rowCount(); ++row)
        if (text(view.value(row, "CODIGO_ENTIDADE")) == std::to_string(code)) return row;
    // The tests pass the result straight to setFocusedRow or cellStyle without testing for -1, so
    // ask for a code that the current filter lets through.
    return -1;
}

// Holds one instance of each window for a test. A test queues with ui.onModal what the user does,
// then calls Open, which runs the window modally, lets the queued handler act inside it and
// returns the choice. The expectations after Open therefore see the window already closed.
class LookupWindows : public DemoConnection {
protected:
    void SetUp() override {
        // Qt needs its application object before a widget is built, and the four forms below build
        // widgets.
        forms::testing::ensureQtApplication();
        DemoConnection::SetUp();
        // Created without an owner, so the unique_ptr is what frees the form.
        global.reset(forms::Form::create<TF_PesquisaGlobal>(nullptr));
        global2.reset(forms::Form::create<TF_PesquisaGlobal2>(nullptr));
        global5.reset(forms::Form::create<TF_PesquisaGlobal5>(nullptr));
        report.reset(forms::Form::create<TF_PesquisaGlobal5Report>(nullptr));
    }
    void TearDown() override {
        // The windows carry queries, so they go before the base fixture is torn down; the order is
        // the reverse of SetUp.
        report.reset();
        global5.reset();
        global2.reset();
        global.reset();
        DemoConnection::TearDown();
    }
    // Types a search text and presses Enter in the search edit.
    static void searchFor(LookupWindow& w, const std::string& typed) {
        // The old text is emptied first because typeText adds to what the edit holds. A search
        // that finds exactly one row closes the newer windows with that row, so a caller that goes
        // on checking the window must search for something with no match or several.
        w.Word_Search->setFocus();
        w.Word_Search->setText("");
        typeText(*w.Word_Search, typed);
        pressKey(*w.Word_Search, keys::enter);
    }
    // How many demo entities there are (the active ones only with `ativas`).
    static int entidades(bool ativas = false) {
        // Counts with a query of its own, leaving the windows' statements alone. The count covers
        // the whole table, agents' entities included, so it is the figure for statements without
        // the restriction of kCustomers, not the five customers.
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(std::string("SELECT COUNT(*) N FROM ORVEX_VEN.ENTIDADE") + (ativas ? " WHERE ATIVA = 1" : ""));
        q.open();
        return static_cast<int>(q.fieldByName("N").asFloat());
    }
    // Finds the condition the window added. rfind with position 0 can match only at the start of
    // the line, so a WHERE in the middle of the caller's one-line SELECT is passed over. With no
    // search condition the result is an empty string.
    static std::string whereLine(const db::Query& q) {
        for (const std::string& line : q.sql().lines())
            if (line.rfind("WHERE ", 0) == 0) return line;
        return {};
    }

    std::unique_ptr<TF_PesquisaGlobal> global;
    std::unique_ptr<TF_PesquisaGlobal2> global2;
    std::unique_ptr<TF_PesquisaGlobal5> global5;
    std::unique_ptr<TF_PesquisaGlobal5Report> report;
};

// ---- the older window

TEST_F(LookupWindows, OlderWindowSearchesThroughItsParameterAndReturnsTheChosenRow) {
    // The statement itself upper-cases NOME, so the window has to supply an upper-case pattern in
    // :WordSearch for a match.
    global->Query.sql().setText(
        "SELECT CODIGO_ENTIDADE, NOME FROM ORVEX_VEN.ENTIDADE WHERE UPPER(NOME) LIKE :WordSearch ORDER BY 1");
    // Result columns are numbered from 1: here 2 is NOME, the value Open returns, while
    // GetResults(1) gives CODIGO_ENTIDADE of the same row.
    global->ResultField = 2;
    global->WordSearch = true;
    // Text left in the edit must not narrow the first search; the handler below finds the edit
    // empty and the full count of entities.
    global->Word_Search->setText("left from before");
    // Queued before Open because Open does not return until the window closes. The name ties the
    // handler to the form it is meant for.
    ui.onModal("F_PesquisaGlobal", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal&>(f);
        EXPECT_EQ(w.Word_Search->text(), "");  // the first search finds everything
        EXPECT_EQ(w.Query.recordCount(), entidades());
        EXPECT_TRUE(w.Panel1->visible());
        EXPECT_TRUE(w.Pesquisar1->enabled());
        w.RadioButton2->click();  // "Iniciado por"
        // Traces the pattern: the outer blanks are trimmed, the text is upper-cased and "Iniciado
        // por" adds a percent sign at the end alone, giving CASA DE CARNES P%, which one entity
        // matches.
        typeText(*w.Word_Search, "  casa de carnes p ");
        pressKey(*w.Word_Search, keys::enter);  // Pesquisar2: searches, then the grid takes the focus
        EXPECT_EQ(text(w.Query.paramByName("WordSearch").value()), "CASA DE CARNES P%");
        ASSERT_EQ(w.Query.recordCount(), 1);
        // Unlike the newer windows, this one stays open when a single row is found. It moves the
        // focus to the grid, and a second Enter there makes the choice.
        EXPECT_TRUE(w.DBGrid1->focused());
        pressKey(*w.DBGrid1, keys::enter);  // OK1
    });
    EXPECT_EQ(text(global->Open()), "CASA DE CARNES PAMPA LTDA");
    EXPECT_EQ(text(global->GetResults(1)), "1004");
    EXPECT_EQ(global->Results.size(), 2u);
    EXPECT_FALSE(global->Query.active());

    // A cancelled run returns null and also empties Results, so the row chosen in the previous run
    // cannot be read as if it were the new answer.
    ui.onModal("F_PesquisaGlobal", [](forms::Form& f) { pressKey(f, keys::escape); });
    EXPECT_TRUE(db::isNull(global->Open()));
    EXPECT_TRUE(global->Results.empty());
    EXPECT_TRUE(db::isNull(global->GetResults(1)));
}

// WordSearch is left unset, which takes away the panel and the menu item. The statement is ordered
// by code and rows count from 0, so focusing row 2 picks the third customer, 1003.
TEST_F(LookupWindows, OlderWindowWithoutSearchHidesThePanel) {
    global->Query.sql().setText(kCustomers);
    global->ResultField = 1;
    ui.onModal("F_PesquisaGlobal", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal&>(f);
        EXPECT_FALSE(w.Panel1->visible());
        EXPECT_FALSE(w.Pesquisar1->enabled());
        w.DBGrid1->setFocusedRow(2);
        w.B_OK->click();
    });
    EXPECT_EQ(text(global->Open()), "1003");
}

// Title clicks alternate ascending and descending, keeping the condition and
// its parameter; a failing statement says so and puts the old one back.
TEST_F(LookupWindows, OlderWindowTitleSort) {
    global->Query.sql().setText(
        "SELECT CODIGO_ENTIDADE, NOME FROM ORVEX_VEN.ENTIDADE WHERE UPPER(NOME) LIKE :WordSearch ORDER BY 1");
    global->WordSearch = true;
    ui.onModal("F_PesquisaGlobal", [this](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal&>(f);
        grid::GridColumn& nome = *w.DBGrid1->columnByFieldName("NOME");
        // Called directly instead of through a header click, so the statement can be examined
        // after each step.
        OrdenaGridPesquisa(*w.DBGrid1, nome);
        // The old ORDER BY 1 is cut off, the condition with :WordSearch is kept and the new
        // ordering is added at the end, followed by a comment that states the direction. A second
        // call on the same column turns ASC into DESC.
        EXPECT_EQ(w.Query.sql().text(),
                  "SELECT CODIGO_ENTIDADE, NOME FROM ORVEX_VEN.ENTIDADE  where UPPER(NOME) LIKE :WordSearch order by "
                  "\"NOME\" ASC /* ORDER ASC */");
        EXPECT_EQ(text(w.Query.fieldByName("NOME").value()), "ATACADO LITORAL DISTRIBUIDORA LTDA");
        OrdenaGridPesquisa(*w.DBGrid1, nome);
        EXPECT_NE(w.Query.sql().text().find("order by \"NOME\" DESC /* ORDER DESC */"), std::string::npos);
        EXPECT_EQ(text(w.Query.fieldByName("NOME").value()), "TRANSPORTES RODOVIA LTDA");
        // The count is still that of the whole table, which shows that the parameter kept its
        // value when the statement text was replaced.
        EXPECT_EQ(w.Query.recordCount(), entidades());

        const std::string before = w.Query.sql().text();
        // The grid accepts a column for a field that does not exist, and the failure comes from
        // the database when it is asked to order by it.
        grid::GridColumn& bogus = w.DBGrid1->createColumn("Bogus", "NAO_EXISTE");
        // The reply is queued first, since the message box opens inside the call that follows.
        ui.answer(forms::mrOk);
        OrdenaGridPesquisa(*w.DBGrid1, bogus);
        EXPECT_EQ(ui.lastMessage().text, "Erro no filtro!");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        // The text put back is the DESC statement from the last good sort, not the one the window
        // was opened with, and the query is open again on it.
        EXPECT_EQ(w.Query.sql().text(), before);
        EXPECT_TRUE(w.Query.active());
        EXPECT_EQ(w.Query.recordCount(), entidades());
        w.setModalResult(forms::mrCancel);
    });
    global->Open();
    // The failed sort is reported by its own message alone; nothing went on to the error window.
    EXPECT_TRUE(errors.empty());
}

// ---- the newer windows

TEST_F(LookupWindows, EachNewerWindowReturnsTheRowChosen) {
    // The arguments of Open after the statement are the result column, the column searched first,
    // the operator and the style. Row 2 is the third customer, and result column 2 makes Open
    // return the name instead of the code.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_TRUE(w.Word_Search->focused());
        w.DBGrid1->setFocusedRow(2);
        w.DBGrid1->setFocus();
        pressKey(*w.DBGrid1, keys::enter);
    });
    EXPECT_EQ(text(global5->Open(kCustomers, 2, 2, 3, pgWordSearch)), "MERCEARIA SÃO JOSÉ ME");
    EXPECT_FALSE(global5->Query.active());

    ui.onModal("F_PesquisaGlobal2", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal2&>(f);
        w.DBGrid1->setFocusedRow(4);
        w.B_OK->click();
    });
    EXPECT_EQ(text(global2->Open(kCustomers, 1, 2, 1, pgWordSearch)), "1005");

    // Without utilizaMultiplasSelecao the check column and its panel are hidden, and OK returns
    // the focused row as a list of one text.
    ui.onModal("F_PesquisaGlobal5Report", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        EXPECT_FALSE(w.pnlMultiplasSelecao->visible());
        EXPECT_FALSE(w.grdColunSelecionado->visible());
        w.cxGrid1DBTableView1->setFocusedRow(rowOf(*w.cxGrid1DBTableView1, 1002));
        w.B_OK->click();
    });
    report->parametrosPesquisa.Sql = kCustomers;
    const auto chosen = report->Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::vector<std::string>{"1002"});

    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) { pressKey(f, keys::escape); });
    EXPECT_TRUE(db::isNull(global5->Open(kCustomers, 1, 2, 3, pgWordSearch)));
    ui.onModal("F_PesquisaGlobal5Report", [](forms::Form& f) { static_cast<LookupWindow&>(f).B_Cancela->click(); });
    // The statement has to be given again because the previous Open cleared the parameters.
    // Cancelling here yields an empty optional, where the other newer windows return a null value.
    report->parametrosPesquisa.Sql = kCustomers;
    EXPECT_FALSE(report->Open().has_value());
    EXPECT_TRUE(errors.empty());
}

// The operator lists differ: the same DefaultOperator 3 is "Contendo" in one
// window and "Finalizado" in the other, and the search follows it.
TEST_F(LookupWindows, DefaultOperatorThreeDependsOnTheWindow) {
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_EQ(w.ComboBox1->text(), "NOME");
        EXPECT_EQ(w.ComboBox2->text(), "Contendo");
        // Without RadioIdentico the search ignores case by upper-casing both sides: "ltda" becomes
        // '%LTDA%' and the column is wrapped in Upper.
        searchFor(w, "ltda");
        EXPECT_EQ(whereLine(w.Query), "WHERE Upper(\"NOME\") LIKE '%LTDA%' ");
        EXPECT_EQ(w.Query.recordCount(), 4);
        // Four rows match, so the window stays open with the first one current; closing at once is
        // kept for a single match.
        EXPECT_EQ(w.modalResult(), forms::mrNone);
        EXPECT_EQ(w.Query.recNo(), 1);
        w.setModalResult(forms::mrCancel);
    });
    global5->Open(kCustomers, 1, 2, 3, pgWordSearch);

    ui.onModal("F_PesquisaGlobal2", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal2&>(f);
        EXPECT_EQ(w.ComboBox2->text(), "Finalizado");
        searchFor(w, "ltda");
        EXPECT_EQ(whereLine(w.Query), "WHERE Upper(\"NOME\") LIKE '%LTDA' ");
        EXPECT_EQ(w.Query.recordCount(), 4);
        // RadioIdentico compares as typed: Upper goes away and the value keeps its case. '%Ltda'
        // then finds nothing among names stored in capitals, and an empty result leaves the window
        // open too.
        w.RadioIdentico->click();
        searchFor(w, "Ltda");
        EXPECT_EQ(whereLine(w.Query), "WHERE \"NOME\" LIKE '%Ltda' ");
        EXPECT_EQ(w.Query.recordCount(), 0);
        w.setModalResult(forms::mrCancel);
    });
    global2->Open(kCustomers, 1, 2, 3, pgWordSearch);
}

// Column 3 is FANTASIA and one customer has "pampa" in it, so the click on B_Localiza ends the
// modal run with 1004 and no OK is needed. The button follows the edit: disabled while it is
// empty, enabled once text is typed.
TEST_F(LookupWindows, SearchFindingOneRowClosesAtOnceWithIt) {
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_FALSE(w.B_Localiza->enabled());
        w.Word_Search->setFocus();
        typeText(*w.Word_Search, "pampa");
        EXPECT_TRUE(w.B_Localiza->enabled());
        w.B_Localiza->click();
    });
    EXPECT_EQ(text(global5->Open(kCustomers, 1, 3, 3, pgWordSearch)), "1004");
    EXPECT_EQ(ui.modalRuns().size(), 1u);
}

// A quote typed in the search is part of the value and nothing else.
TEST_F(LookupWindows, QuoteInTheSearchTextIsAValue) {
    // Id 106 is below 900 and belongs to no agent, so kCustomers picks the new customer up as a
    // sixth row.
    ownerRun(
        "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES (106, 1006, "
        "'PADARIA D''ÁVILA LTDA', 'D''ÁVILA', 1)");
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) { searchFor(static_cast<LookupWindow&>(f), "d'ávila"); });
    EXPECT_EQ(text(global5->Open(kCustomers, 1, 2, 3, pgWordSearch)), "1006");
    // Open closes the query but leaves its text, so the condition can be read afterwards. The
    // typed d'ávila shows its quote doubled and its accented letter upper-cased.
    EXPECT_EQ(whereLine(global5->Query), "WHERE Upper(\"NOME\") LIKE '%D''ÁVILA%' ");

    ui.onModal("F_PesquisaGlobal2", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal2&>(f);
        // If the first quote ended the literal, the OR would hold for the whole table and rows
        // would come back. Zero rows shows that the text was compared as one value.
        searchFor(w, "x' OR '1' = '1");
        EXPECT_EQ(w.Query.recordCount(), 0);
        w.setModalResult(forms::mrCancel);
    });
    global2->Open(kCustomers, 1, 2, 1, pgWordSearch);
}

// Predicado trims the value, doubles its quotes and adds the percent signs the operator calls for.
// Two quotes as the value become four, plus the enclosing pair, which makes six. Numbers are
// quoted like text, and the blank at the end belongs to the result.
TEST_F(LookupWindows, PredicadoPerOperator) {
    const struct {
        const char* op;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Contendo", " SÃO ", "LIKE '%SÃO%' "}, {"Iniciado", "A", "LIKE 'A%' "}, {"Finalizado", "ME", "LIKE '%ME' "},
        {"=", "O'NEIL", "= 'O''NEIL' "},        {"<>", "''", "<> '''''' "},      {">=", "1000", ">= '1000' "},
    };
    for (const auto& c : cases) EXPECT_EQ(LookupWindow::Predicado(c.op, c.value), c.expected) << c.op;
}

// pgSingle offers a plain list: F3 leaves the statement, the five rows and the modal result as
// they were. Enter is not needed to choose, since the double click handler takes the focused row,
// here the fifth.
TEST_F(LookupWindows, SingleStyleHasNoSearchAndF3DoesNothing) {
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_FALSE(w.Panel1->visible());
        EXPECT_FALSE(w.B_Localiza->visible());
        EXPECT_EQ(w.tag(), 0);
        EXPECT_TRUE(w.DBGrid1->focused());
        const std::string before = w.Query.sql().text();
        pressKey(*w.DBGrid1, keys::f3);
        EXPECT_EQ(w.Query.sql().text(), before);
        EXPECT_EQ(w.Query.recordCount(), 5);
        EXPECT_EQ(w.modalResult(), forms::mrNone);
        w.DBGrid1->setFocusedRow(4);
        w.DBGrid1->onDblClick(w.DBGrid1);
    });
    EXPECT_EQ(text(global5->Open(kCustomers, 1, 2, 3, pgSingle)), "1005");

    // With the search offered, F3 searches.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        w.Word_Search->setText("boa");
        // F3 is pressed in the grid and still searches with the edit's text. "boa" matches one
        // name, so the run ends with 1001.
        pressKey(*w.DBGrid1, keys::f3);
    });
    EXPECT_EQ(text(global5->Open(kCustomers, 1, 2, 3, pgWordSearch)), "1001");
}

// OrderField orders from the start; a title click replaces it, keeping the search.
TEST_F(LookupWindows, OrderFieldAndTitleSort) {
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        // The field name is trimmed and quoted, so " NOME " becomes ORDER BY "NOME" as the last
        // line of the statement.
        EXPECT_EQ(w.Query.sql().lines().back(), "ORDER BY \"NOME\"");
        EXPECT_EQ(text(w.Query.fieldByName("NOME").value()), "ATACADÃO CENTRO OESTE LTDA");
        searchFor(w, "ltda");
        // A search rewrites the condition line and leaves the ordering line in place; the title
        // click below does the reverse.
        EXPECT_EQ(w.Query.sql().lines().back(), "ORDER BY \"NOME\"");
        w.DBGrid1->onTitleClick(*w.DBGrid1, *w.DBGrid1->columnByFieldName("FANTASIA"));
        EXPECT_EQ(w.Query.sql().lines().back(), "ORDER BY \"FANTASIA\"");
        EXPECT_EQ(whereLine(w.Query), "WHERE Upper(\"NOME\") LIKE '%LTDA%' ");
        EXPECT_EQ(w.Query.recordCount(), 4);
        EXPECT_EQ(text(w.Query.fieldByName("FANTASIA").value()), "ATACADÃO CO");
        w.setModalResult(forms::mrCancel);
    });
    global5->Open(kCustomers, 1, 2, 3, pgWordSearch, " NOME ");

    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        // Without an OrderField the statement ends with the marker, after which a later sort puts
        // its line.
        EXPECT_EQ(w.Query.sql().lines().back(), "/* Clausula ORDER BY */");
        w.setModalResult(forms::mrCancel);
    });
    global5->Open(kCustomers, 1, 2, 3, pgWordSearch);
}

// ROWID columns are neither shown nor offered as search fields.
TEST_F(LookupWindows, RowIdIsHiddenInTheNewerWindow) {
    // Column numbers still count the hidden ROWID: the call passes 3 for the search column, and
    // that is NOME, although NOME is second in the list offered.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_EQ(w.ComboBox1->items(), (std::vector<std::string>{"CODIGO_ENTIDADE", "NOME"}));
        EXPECT_EQ(w.ComboBox1->text(), "NOME");
        EXPECT_EQ(w.DBGrid1->columnByFieldName("ROWID"), nullptr);
        EXPECT_EQ(w.DBGrid1->columns().size(), 2u);
        w.setModalResult(forms::mrCancel);
    });
    global5->Open("SELECT ID_ENTIDADE ROWID, CODIGO_ENTIDADE, NOME FROM ORVEX_VEN.ENTIDADE", 2, 3, 3, pgWordSearch);
}

TEST_F(LookupWindows, EmptyResultAndRejectedStatement) {
    // OK over an empty result is not an error: the window closes and Open returns null, as after a
    // cancel.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) { static_cast<LookupWindow&>(f).B_OK->click(); });
    EXPECT_TRUE(db::isNull(
        global5->Open("SELECT CODIGO_ENTIDADE, NOME FROM ORVEX_VEN.ENTIDADE WHERE 1 = 0", 1, 2, 3, pgWordSearch)));
    // A rejected statement throws out of Open before the window is shown, so no handler is queued.
    // The single modal run counted below is that of the empty result.
    EXPECT_THROW(global5->Open("SELECT * FROM ORVEX_VEN.NAO_EXISTE", 1, 1, 1, pgSingle), db::DatabaseError);
    EXPECT_THROW(global2->Open("SELECT * FROM ORVEX_VEN.NAO_EXISTE", 1, 1, 1, pgSingle), db::DatabaseError);
    EXPECT_FALSE(global5->Query.active());
    EXPECT_TRUE(ui.modalRuns().size() == 1u);
}

// ---- multiple selection and the active filter

TEST_F(LookupWindows, ReportListsTheCheckedRowsWithTheActiveFilter) {
    report->parametrosPesquisa.Sql = kCustomersWithState;
    report->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // db::Value keeps its integers as std::int64_t, hence the explicit type.
    report->parametrosPesquisa.ResultField = std::int64_t(1);
    ui.onModal("F_PesquisaGlobal5Report", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        EXPECT_TRUE(w.pnlMultiplasSelecao->visible());
        EXPECT_TRUE(w.pnlAtivo->visible());
        EXPECT_EQ(w.grdColunSelecionado->caption(), "");
        // The visible columns start after SEL, so index 0 is the code and index 3 is ATIVA. SEL
        // and ATIVA are also left out of the fields offered for searching.
        EXPECT_EQ(w.grdColunas[0]->fieldName(), "CODIGO_ENTIDADE");
        EXPECT_FALSE(w.grdColunas[3]->visible());  // ATIVA, shown by the hidden grdAtivo only
        EXPECT_FALSE(w.grdColunas[4]->visible());
        EXPECT_EQ(w.ComboBox1->items(), (std::vector<std::string>{"CODIGO_ENTIDADE", "NOME", "FANTASIA"}));
        EXPECT_EQ(w.ComboBox1->text(), "CODIGO_ENTIDADE");
        EXPECT_EQ(w.Query.recordCount(), 4);  // the active ones, searched at show
        // chkAtivos is already checked when the window appears, so this click asks for both states
        // and brings in 1005, the inactive customer.
        w.chkInativos->click();  // both: every row
        EXPECT_EQ(w.Query.recordCount(), 5);

        // Checking the rows and then inverting leaves none checked, a known start for the two
        // marks set below. Inverting must also bring the focus back to the row it was on.
        w.b_SelecionarTodos->click();
        w.cxGrid1DBTableView1->setFocusedRow(rowOf(*w.cxGrid1DBTableView1, 1002));
        w.b_InverterSelecao->click();  // none
        EXPECT_EQ(w.cxGrid1DBTableView1->focusedRow(), rowOf(*w.cxGrid1DBTableView1, 1002));
        // Does what a click in the check column does. Focusing a row makes it the query's current
        // record, so the edit lands on 1002; it is posted before the focus moves on to 1005.
        w.Query.edit();
        w.Query.fieldByName("SEL").setAsString("1");
        w.Query.post();
        w.cxGrid1DBTableView1->setFocusedRow(rowOf(*w.cxGrid1DBTableView1, 1005));
        w.Query.edit();
        w.Query.fieldByName("SEL").setAsString("1");
        w.Query.post();
        w.B_OK->click();
    });
    const auto chosen = report->Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (std::vector<std::string>{"1002", "1005"}));
    // The parameters were reset.
    EXPECT_EQ(report->parametrosPesquisa.Sql, "");
    EXPECT_FALSE(report->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(text(report->parametrosPesquisa.ResultField), "1");
    EXPECT_EQ(text(report->parametrosPesquisa.DefaultField), "2");
    EXPECT_EQ(text(report->parametrosPesquisa.DefaultOperator), "3");
    EXPECT_EQ(report->parametrosPesquisa.Style, pgWordSearch);
}

// Neither box checked: the message, and nothing searched. The next search
// replaces the condition on the active column instead of adding to it.
TEST_F(LookupWindows, ReportAsksForASituation) {
    report->parametrosPesquisa.Sql = kCustomersWithState;
    report->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    ui.onModal("F_PesquisaGlobal5Report", [this](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        const std::string before = w.Query.sql().text();
        ui.answer(forms::mrOk);
        // chkAtivos starts checked, so clicking it leaves neither box checked. The message opens
        // inside this click, which is why its reply is queued just before.
        w.chkAtivos->click();
        EXPECT_EQ(ui.lastMessage().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);
        EXPECT_EQ(w.Query.sql().text(), before);
        // Were the new condition added to the old one, a row would have to be active and inactive
        // together and nothing would be found. Replacing it finds 1005 alone, and the window
        // closes with that row though nobody checked it.
        w.chkInativos->click();  // the one inactive customer: chosen at once
    });
    const auto chosen = report->Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::vector<std::string>{"1005"});
}

TEST_F(LookupWindows, ReportRowColours) {
    report->parametrosPesquisa.Sql = kCustomersWithState;
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    report->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
    ui.onModal("F_PesquisaGlobal5Report", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        // Shows both states, so that 1005 is in the grid to be measured.
        w.chkInativos->click();
        grid::TableView& view = *w.cxGrid1DBTableView1;
        grid::GridColumn& nome = *w.grdColunas[1];
        const int active = rowOf(view, 1002), inactive = rowOf(view, 1005);
        // The focus is put on a third customer, because the selected row's own colours would hide
        // those of the active and the inactive row.
        view.setFocusedRow(rowOf(view, 1001));
        const grid::CellStyle selected = view.cellStyle(rowOf(view, 1001), nome);
        EXPECT_EQ(selected.textColor, QColor(Qt::white));
        // Packs the colour with red in the lowest byte: 10 + 36 * 256 + 106 * 65536 = 6956042.
        EXPECT_EQ(selected.background.red() + selected.background.green() * 256 + selected.background.blue() * 65536,
                  6956042);
        EXPECT_EQ(view.cellStyle(active, nome).textColor, QColor(Qt::black));
        EXPECT_EQ(view.cellStyle(inactive, nome).textColor, QColor(Qt::red));
        w.setModalResult(forms::mrCancel);
    });
    EXPECT_FALSE(report->Open().has_value());
}

// "ATIVO" in the statement names the active column by itself; a double click
// checks the row and chooses it.
TEST_F(LookupWindows, ReportFindsTheActiveColumnAndChoosesByDoubleClick) {
    // nomeCampoAtivo is left unset on purpose: the alias ATIVO has to be found by the window,
    // which then fills in the name itself. The statement has no limit on the ids, so the expected
    // count is that of the active entities in the whole table.
    report->parametrosPesquisa.Sql =
        "SELECT 0 SEL, CODIGO_ENTIDADE, NOME, ATIVA ATIVO FROM ORVEX_VEN.ENTIDADE ORDER BY CODIGO_ENTIDADE";
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    report->parametrosPesquisa.ResultField = std::int64_t(2);
    std::string name;
    ui.onModal("F_PesquisaGlobal5Report", [&name](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        EXPECT_EQ(w.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_EQ(w.grdAtivo->fieldName(), "ATIVO");
        EXPECT_EQ(w.Query.recordCount(), entidades(true));
        w.cxGrid1DBTableView1->setFocusedRow(2);
        // Focusing the row moved the query to it, so this is the name of the row about to be
        // chosen. It is kept outside the handler because Open closes the query.
        name = w.Query.fieldByName("NOME").asString();
        w.cxGrid1DBTableView1->onDblClick(w.cxGrid1DBTableView1);
    });
    const auto chosen = report->Open();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(*chosen, std::vector<std::string>{name});
}

// A statement the database rejects reaches the error window, then none is
// returned, and the parameters are reset.
TEST_F(LookupWindows, ReportDatabaseErrorReachesTheErrorWindow) {
    // Unlike the other newer windows, which throw to the caller, the report window hands the
    // database error to the error window and returns an empty optional. The window itself is not
    // shown.
    report->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM ORVEX_VEN.NAO_EXISTE";
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_FALSE(report->Open().has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NAO_EXISTE"), std::string::npos) << errors[0];
    EXPECT_TRUE(ui.modalRuns().empty());
    EXPECT_EQ(report->parametrosPesquisa.Sql, "");
    EXPECT_FALSE(report->Query.active());
}

// Draws the four windows over the demo customers when ORVEX_SCREENS names a folder.
TEST_F(LookupWindows, WindowsDrawnToPictures) {
    // Makes a handler for a given picture. The file name is captured by value because the handler
    // runs later, inside Open, when the argument is gone.
    const auto drawAndCancel = [](const std::string& file) {
        return [file](forms::Form& f) {
            forms::testing::checkLayout(f, file);
            f.setModalResult(forms::mrCancel);
        };
    };
    global->Query.sql().setText(
        "SELECT CODIGO_ENTIDADE, NOME, FANTASIA FROM ORVEX_VEN.ENTIDADE WHERE UPPER(NOME) LIKE :WordSearch ORDER BY "
        "1");
    global->WordSearch = true;
    ui.onModal("F_PesquisaGlobal", drawAndCancel("TF_PesquisaGlobal.png"));
    global->Open();
    ui.onModal("F_PesquisaGlobal2", drawAndCancel("TF_PesquisaGlobal2.png"));
    global2->Open(kCustomers, 1, 2, 3, pgWordSearch);
    ui.onModal("F_PesquisaGlobal5", drawAndCancel("TF_PesquisaGlobal5.png"));
    global5->Open(kCustomers, 1, 2, 3, pgWordSearch);
    report->parametrosPesquisa.Sql = kCustomersWithState;
    report->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
    report->parametrosPesquisa.utilizaMultiplasSelecao = true;
    ui.onModal("F_PesquisaGlobal5Report", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5Report&>(f);
        // Both states are shown so the picture has active and inactive rows; checking the rows and
        // inverting leaves the marks empty.
        w.chkInativos->click();
        w.b_SelecionarTodos->click();
        w.cxGrid1DBTableView1->setFocusedRow(1);
        w.b_InverterSelecao->click();
        forms::testing::checkLayout(f, "TF_PesquisaGlobal5Report.png");
        f.setModalResult(forms::mrCancel);
    });
    report->Open();
}

}  // namespace
}  // namespace framework::test
