// The older list window base over the demo loads, and its filter dialog:
// rights, filter statements, operator buttons, title sorting and the
// re-reading of one row.
#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "framework/C_EntryGrid2.h"
#include "framework/U_FiltroGlobal.h"
#include "framework/U_Listagem.h"
#include "framework/U_Preview.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/grid/DataGrid.h"
#include "platform/oracle/Embedded.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportViewer.h"
#include "tests/framework/FrameworkDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace framework::test {
namespace {

// Tests compare the window's statements with this text character by character, so a changed space
// here must be matched by the code that wraps it. The column order matters too: the filter dialog
// offers its fields in this order. The named parameter must get its value back each time a filter
// replaces the statement, which the row counts check.
const std::string kLoads =
    "SELECT SEQUENCIAL_ROMANEIO, DATA, PLACA_VEICULO, FRETE, OBSERVACOES, VALOR_FRETE FROM ORVEX_VEN.ROMANEIO "
    "WHERE CODIGO_EMPRESA = :EMPRESA";
// The flags are negative: a 1 means the action is denied, and NVL turns a missing answer into 0,
// which allows it. sentCount looks for this text literally to count how often the rights are read.
const std::string kRights =
    "SELECT NVL(orvex.pkg_orvex.get_NO_INSERT,0) NO_INSERT, NVL(orvex.pkg_orvex.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(orvex.pkg_orvex.get_NO_DELETE,0) NO_DELETE from DUAL";

// A list window over the demo loads of company 1, as a descendant sets it up.
class LoadList : public TF_EntryGrid2 {
public:
    // Sets up the query before the grid: the statement text goes in first, because the parameter
    // filled next is named in that text.
    explicit LoadList(forms::Component* owner) : TF_EntryGrid2(owner, "F_LoadList") {
        setCaption("Romaneios");
        setBounds(0, 0, 800, 420);
        query.setDatabaseName("Data_Base");
        query.sql().setText(kLoads);
        query.paramByName("EMPRESA").setAsInteger(1);
        // Posted edits stay in the query's cache until applyUpdates. The title sort tests need
        // this to put the list in a state where its rows differ from the database.
        query.setCachedUpdates(true);
        // Written only when cached edits are applied. The test of AtualizaValueFields also checks
        // that this text is unchanged after a refresh, whether it worked or failed.
        update.modifySql().setText(
            "UPDATE ORVEX_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = "
            ":OLD_SEQUENCIAL_ROMANEIO");
        query.setUpdateObject(&update);
        MainTable = &query;
        Grid = new grid::DataGrid(this, this, "DBGrid1");
        Grid->setAlign(forms::Align::client);
        Grid->setDataSource(&source);
        const std::pair<const char*, int> columns[] = {{"SEQUENCIAL_ROMANEIO", 140}, {"DATA", 130},
                                                       {"PLACA_VEICULO", 100},       {"FRETE", 50},
                                                       {"OBSERVACOES", 270},         {"VALOR_FRETE", 90}};
        for (const auto& [field, width] : columns) Grid->createColumn(std::string("C_") + field, field).setWidth(width);
        // The window's title handler is called through the grid's event, so a test can go through
        // onTitleClick or call OnCliqueTitulo directly and reach the same code.
        Grid->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) { OnCliqueTitulo(column); };
    }
    // The query and source are members of this class and are destroyed before the base class part,
    // which holds the Grid pointer. Detaching here keeps the grid from being left with a pointer
    // to a destroyed source.
    ~LoadList() override { Grid->setDataSource(nullptr); }

    // Must be declared before the source, which takes its address when constructed. Destruction
    // runs the other way round, so the source goes first.
    db::Query query{"Q_Romaneio"};
    db::UpdateSql update;
    db::DataSource source{&query};
};

// Gives each test a fresh demo database, a session that records the statements sent, and a
// scripted user who answers message boxes, input boxes and modal windows. The two aliases below
// only give the tests two suite names over the same setup.
class EntryGridDemo : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        // Makes the database name differ from test to test within one process: the first gets
        // entrygrid_0, the next entrygrid_1. With a shared in-memory database, a repeated name
        // could meet the tables of an earlier test.
        static int counter = 0;
        uri = "file:entrygrid_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        auto owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "role-secret", "user-secret");
        // The session takes over the owner's connection and keeps it for the whole test. A second
        // connection opened with the same uri reaches the same data, which the first test relies
        // on.
        session = std::make_unique<ScriptedSession>(std::move(owner));
        // The database only borrows the session; the unique_ptr owns it. A test that puts another
        // session here has to put this one back.
        database.setHandle(session.get());
        // The program number must be the one grant() writes, since the rights are looked up for
        // the current program.
        exec("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");
        grant(1, 1, 1);
        // Counted before a test changes anything, so expectations can be written relative to the
        // demo data instead of as fixed numbers.
        demoLoads = std::get<std::int64_t>(exec("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO").rows.at(0).at(0));
        companyLoads = std::get<std::int64_t>(
            exec("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1").rows.at(0).at(0));
    }
    // Runs after the test's local windows are destroyed, so no list is still open when the
    // borrowed session is taken away.
    void TearDown() override { database.setHandle(nullptr); }

    // The demo's loads, all and company 1's, as the database was created.
    std::int64_t demoLoads = 0;
    std::int64_t companyLoads = 0;

    // Runs a statement straight on the fixture's session, past the windows and queries being
    // tested. It uses that session even while the database handle points to another one.
    db::ResultSet exec(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return session->execute(sql, params);
    }
    // Deletes before inserting, so one row remains for this user and program however often it is
    // called. A 1 allows and a 0 denies: grant(1, 0, 1) lets the user insert and delete but not
    // change. The window reads the rights when it is shown, so call this before shownList().
    void grant(int inserir, int alterar, int excluir) {
        exec("DELETE FROM ORVEX.PERMISSAO_PROGRAMA WHERE USERNAME = USER AND PROGRAMA = 4232");
        exec(
            "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, "
            "4232, " +
            std::to_string(inserir) + ", " + std::to_string(alterar) + ", " + std::to_string(excluir) + ")");
    }
    // Counts statements that contain the text, not occurrences: one statement holding it twice
    // adds 1. The match is case-sensitive. Tests clear the recorded statements first to count from
    // a given moment.
    int sentCount(const std::string& part) const {
        int n = 0;
        for (const auto& s : session->statements) n += s.find(part) != std::string::npos;
        return n;
    }
    // Showing the window is what reads the rights and opens the query, so the list comes back with
    // its rows loaded. The caller owns it.
    std::unique_ptr<LoadList> shownList() {
        std::unique_ptr<LoadList> list(forms::Form::create<LoadList>(nullptr));
        list->show();
        return list;
    }
    // A filter dialog over the open list query, its fields offered, not shown.
    std::unique_ptr<TF_FiltroGlobal> dialogOver(db::Query& query) {
        std::unique_ptr<TF_FiltroGlobal> dialog(forms::Form::create<TF_FiltroGlobal>(nullptr));
        dialog->SQL_MAINTABLE = kLoads;
        dialog->CONDICAO_EXTRA = "1 = 2";  // keeps the hidden run below from being accepted by chance
        // No column has this name, so the test run fails when the database parses it.
        dialog->MemoWhere->setText("NOPE");
        // The failure opens a message box, and its answer has to be queued before the call that
        // raises it.
        ui.answer(forms::mrOk);
        EXPECT_THROW(dialog->Filtro(query, true), db::Abort);  // fills the lists, then the test run fails
        dialog->MemoWhere->clear();
        // If the extra condition stayed, a later B_OKClick would join it to the criterion and the
        // resulting statement would find no rows.
        dialog->CONDICAO_EXTRA.clear();
        return dialog;
    }
    // Selects by text because positions shift as fields move between the offered and the chosen
    // list.
    static void select(forms::ListBox& list, const std::string& item) { list.setItemIndex(list.indexOf(item)); }

    // Declared before the session and database, so it is destroyed after them.
    forms::testing::ScriptedUi ui;
    std::string uri;
    std::unique_ptr<ScriptedSession> session;
    // The name is the link: queries find this database through setDatabaseName with the same text.
    db::Database database{"Data_Base"};
};

using EntryGrid2 = EntryGridDemo;
using FiltroGlobal = EntryGridDemo;

// The criterion is SQL by design, but a user's SQL never reaches the stored
// users and roles: the filter is refused with the database's message and the
// list keeps what it showed.
TEST_F(EntryGrid2, ACriterionReachingTheStoredPasswordsIsRefusedAndTheListKept) {
    // A second connection to the same in-memory database, logged in as an ordinary demo user
    // instead of the owner, so that the database's own privileges apply.
    ScriptedSession user(oracle::openEmbedded({uri, erp::demo::demoUsers().front(), "user-secret"}));
    database.setHandle(&user);
    std::vector<db::BoundParam> none;
    // Package state belongs to a session, so the program set in SetUp does not count for this one
    // and has to be set again.
    user.execute("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;", none);
    auto list = shownList();
    const std::string shown = list->query.sql().text();
    const int rows = list->query.recordCount();
    // The filter puts the criterion between "where (" and ")". The first one closes that
    // parenthesis early and opens another at its end, so the whole still parses, and its UNION has
    // six columns to match the six of the list. The second stays inside the parentheses as a
    // subquery.
    for (const char* criterion : {
             "1 = 0) UNION SELECT 1, SYSDATE, NAME, 'x', RAWTOHEX(HASH), 0 FROM ORA$USERS WHERE (1 = 1",
             "EXISTS (SELECT 1 FROM ORA$ROLES WHERE HASH IS NOT NULL)",
         }) {
        ui.answer(forms::mrOk);
        ui.onModal("F_FiltroGlobal", [criterion](forms::Form& f) {
            auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
            d.MemoWhere->setText(criterion);
            d.B_OK->click();
            // A refused filter leaves the dialog open with no result. Cancelling ends the modal
            // call; otherwise the click on B_Filtro would not return.
            if (f.modalResult() == forms::mrNone) d.B_Cancela->click();
        });
        // The refusal may also leave the click as an exception. That is accepted only if it
        // carries the database's message for missing privileges.
        try {
            list->B_Filtro->click();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-01031"), std::string::npos) << e.what();
        }
        bool refused = false;
        for (const auto& m : ui.messages()) refused |= m.text.find("ORA-01031") != std::string::npos;
        EXPECT_TRUE(refused) << criterion;
        // The list must still have its earlier statement and row count, not merely show an error.
        EXPECT_EQ(list->query.sql().text(), shown) << criterion;
        EXPECT_EQ(list->query.recordCount(), rows);
    }
    // The window is closed while the user's session is still in place, then the fixture's session
    // is put back before the local one goes out of scope.
    list.reset();
    database.setHandle(session.get());
}

TEST_F(EntryGrid2, ToolbarAndMenuFollowTheRightsReadWhenShown) {
    struct Case {
        int inserir, alterar, excluir;
        bool novo;
        const char* altera;
        bool exclui;
    };
    // Each row gives the three rights, then the expected state of the buttons. Without the right
    // to change, the button is not disabled but gets another caption: {1, 0, 1} expects
    // "&Visualiza" while inserting and deleting stay enabled.
    const Case cases[] = {
        {1, 1, 1, true, "&Altera", true},  {0, 1, 1, false, "&Altera", true},     {1, 0, 1, true, "&Visualiza", true},
        {1, 1, 0, true, "&Altera", false}, {0, 0, 0, false, "&Visualiza", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inserir << c.alterar << c.excluir);
        // Has to come before the window is shown. Clearing the statements next makes the count of
        // the rights query cover this window alone.
        grant(c.inserir, c.alterar, c.excluir);
        session->statements.clear();
        auto list = shownList();
        EXPECT_EQ(sentCount(kRights), 1);
        EXPECT_EQ(list->NO_Insert, !c.inserir);
        EXPECT_EQ(list->NO_Update, !c.alterar);
        EXPECT_EQ(list->NO_Delete, !c.excluir);
        EXPECT_EQ(list->B_Novo->enabled(), c.novo);
        EXPECT_EQ(list->Novo1->enabled(), c.novo);
        EXPECT_EQ(list->B_Altera->caption(), c.altera);
        EXPECT_TRUE(list->B_Altera->enabled());  // viewing stays possible
        EXPECT_TRUE(list->Altera1->enabled());
        EXPECT_EQ(list->B_Exclui->enabled(), c.exclui);
        EXPECT_EQ(list->Exclui1->enabled(), c.exclui);
        // Printing is off in every case here, whatever the rights say. A test that prints has to
        // enable the button or call its handler.
        EXPECT_FALSE(list->B_Print->enabled());
        EXPECT_TRUE(list->query.active());
        EXPECT_EQ(list->query.recordCount(), companyLoads);
        // The initial statement is kept apart from the query's current text. Filters wrap this
        // one, so they do not pile up on each other.
        EXPECT_EQ(list->GetSQLPrincipal(), kLoads);
        EXPECT_EQ(list->MainTableFiltro, &list->query);
    }
}

TEST_F(EntryGrid2, MenuItemsCarryTheirShortcutsAndClickTheirButtons) {
    auto list = shownList();
    const std::pair<forms::MenuItem*, const char*> items[] = {
        {list->Novo1, "Ins"},      {list->Altera1, "Alt+Enter"}, {list->Exclui1, "Ctrl+Del"},
        {list->Filtro1, "Ctrl+F"}, {list->Imprime1, "Ctrl+P"},   {list->Sair1, "Alt+F4"},
        {list->Permisses1, ""},
    };
    // A menu item without a shortcut gives an empty text, as expected for Permisses1.
    for (const auto& [item, shortCut] : items) EXPECT_EQ(forms::shortCutToText(item->shortCut()), shortCut);
    EXPECT_EQ(list->Permisses1->caption(), "Permissões");
    EXPECT_EQ(list->B_Print->hint(), "Imprime relatório de conferência");

    int clicks = 0;
    // Replacing the button's handler shows that the menu item clicks the button. If it called the
    // window's method directly, the count would stay 0.
    list->B_Novo->onClick = [&](forms::Component*) { ++clicks; };
    list->Novo1->click();
    EXPECT_EQ(clicks, 1);
    // Printing previews the listing of the grid, titled after the window.
    std::string title;
    int pages = 0;
    // The handler must be registered before the click, because the preview is modal and the click
    // returns only after the handler has closed it. The report's values are copied out for the
    // checks that follow.
    ui.onModal("F_Preview", [&](forms::Form& f) {
        auto& preview = dynamic_cast<TF_Preview&>(f);
        // The cast to a reference throws if the preview holds some other kind of report, so it
        // also checks the type.
        title = dynamic_cast<TF_Listagem&>(*preview.ppViewer1->report()).QRLabel1->caption();
        pages = preview.ppViewer1->pageCount();
        f.close();
    });
    // The menu item works through the button, which is disabled when the window is shown.
    list->B_Print->setEnabled(true);
    list->Imprime1->click();
    EXPECT_EQ(title, "Listagem Romaneios");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(list->Report, nullptr);
}

TEST_F(EntryGrid2, AFilterWithNothingSetWrapsTheInitialStatement) {
    auto list = shownList();
    // Drops the statements sent while showing the window, so that only those of the filter are
    // counted.
    session->statements.clear();
    // The argument is the extra condition. With that and the criterion both empty no where clause
    // is added, yet the statement is still wrapped. It is first tried with "where 1 = 0", which
    // makes the database check it without returning rows, and then opened for real.
    list->AplicaFiltro("");
    EXPECT_EQ(list->query.sql().text(), "SELECT * FROM ( " + kLoads + ") X");
    EXPECT_EQ(sentCount("SELECT * FROM ( " + kLoads + ") X where 1 = 0"), 1);  // the test run
    EXPECT_TRUE(list->query.active());
    EXPECT_EQ(list->query.recordCount(), companyLoads);  // the parameter was given back
    EXPECT_EQ(list->ULTIMA_CONDICAO_EXTRA, "");
}

TEST_F(EntryGrid2, ConditionShapesFollowTheCriterionAndTheExtraCondition) {
    struct Case {
        const char* criterion;
        const char* extra;
        const char* where;
    };
    // The criterion and the extra condition each get their own parentheses, so an OR in one cannot
    // take in the other: "A OR B" with the extra "C" becomes (A OR B) AND (C). An extra condition
    // of blanks counts as none, as the fourth case shows.
    const Case cases[] = {
        {"", "", ""},
        {"UF_X = 1", "", " where (UF_X = 1)"},
        {"", "LIBERADO = 1", " where (LIBERADO = 1)"},
        {"VALOR_FRETE > 700", "  ", " where (VALOR_FRETE > 700)"},
        {"VALOR_FRETE > 700", "VALOR_FRETE < 1000", " where (VALOR_FRETE > 700) AND (VALOR_FRETE < 1000)"},
    };
    auto list = shownList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::unique_ptr<TF_FiltroGlobal> dialog(forms::Form::create<TF_FiltroGlobal>(nullptr));
        // Filtro builds on this statement and not on the text of the query it is given, which
        // still holds kLoads here.
        dialog->SQL_MAINTABLE = "SELECT * FROM ORVEX_VEN.ROMANEIO";
        dialog->MemoWhere->setText(c.criterion);
        dialog->CONDICAO_EXTRA = c.extra;
        if (std::string(c.criterion).find("UF_X") != std::string::npos) {
            ui.answer(forms::mrOk);  // no such column: refused by the test run
            EXPECT_THROW(dialog->Filtro(list->query, true), db::Abort);
            // Searching backwards from position 0 can only match at the very start, so this checks
            // the beginning of the message and leaves open what follows it.
            EXPECT_EQ(ui.lastMessage().text.rfind(
                          "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r", 0),
                      0u);
            continue;
        }
        // With true as the second argument, Filtro builds and tries the statement without showing
        // the dialog. It returns the finished text.
        EXPECT_EQ(dialog->Filtro(list->query, true),
                  std::string("SELECT * FROM ( SELECT * FROM ORVEX_VEN.ROMANEIO) X") + c.where);
    }

    // Applied without the dialog, the extra condition is kept for the next filters.
    list->AplicaFiltro("VALOR_FRETE >= 850");
    EXPECT_EQ(list->ULTIMA_CONDICAO_EXTRA, "VALOR_FRETE >= 850");
    EXPECT_EQ(list->query.sql().text(), "SELECT * FROM ( " + kLoads + ") X where (VALOR_FRETE >= 850)");
    // Being above zero and below the full count shows that the condition removed some rows but not
    // all of them.
    const int expensive = list->query.recordCount();
    EXPECT_GT(expensive, 0);
    EXPECT_LT(expensive, companyLoads);
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        d.MemoWhere->setText("FRETE = 'C'");
        d.B_OK->click();
    });
    list->B_Filtro->click();
    // The criterion typed in the dialog comes first and the remembered extra condition after it.
    EXPECT_EQ(list->query.sql().text(),
              "SELECT * FROM ( " + kLoads + ") X where (FRETE = 'C') AND (VALOR_FRETE >= 850)");
    // The window remembers only what the user typed. The extra condition is held separately in
    // ULTIMA_CONDICAO_EXTRA.
    EXPECT_EQ(list->GetCriterioFiltro(), "FRETE = 'C'");
}

TEST_F(EntryGrid2, OrderingListBecomesAnOrderByWithDescendingNamesQuoted) {
    auto list = shownList();
    // Adds DATA descending with the button, PLACA_VEICULO ascending by double click, and
    // VALOR_FRETE descending with the button, then takes the last one back. The ordering left is
    // "DATA desc,PLACA_VEICULO".
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        select(*d.ListFieldOrder, "DATA");
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
        select(*d.ListFieldOrder, "PLACA_VEICULO");
        d.ckDesc->setChecked(false);
        d.ListFieldOrder->doubleClick();
        select(*d.ListFieldOrder, "VALOR_FRETE");
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
        // A chosen field leaves the offered list, so it cannot be chosen twice.
        EXPECT_EQ(d.ListFieldOrder->items(), (std::vector<std::string>{"SEQUENCIAL_ROMANEIO", "FRETE", "OBSERVACOES"}));
        // Taken back without its " desc".
        select(*d.ListFieldOrderSelect, "VALOR_FRETE desc");
        d.B_Remove->click();
        // A field taken back goes to the end of the offered list, not to its former place.
        EXPECT_EQ(d.ListFieldOrder->items().back(), "VALOR_FRETE");
        d.ListFieldOrderSelect->setItemIndex(-1);
        d.B_Remove->click();  // nothing selected: nothing happens
        EXPECT_EQ(d.ListFieldOrderSelect->count(), 2);
        d.B_OK->click();
    });
    list->B_FiltroClick(nullptr);
    // Only the descending name is quoted in the statement. The remembered ordering on the next
    // line has no quotes, and from it the next dialog fills its list.
    EXPECT_EQ(list->query.sql().text(),
              "SELECT * FROM ( " + kLoads + ") X/* Clausula ORDER BY */ order by \"DATA\" desc,PLACA_VEICULO");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "DATA desc,PLACA_VEICULO");
    // Compares the first and last rows only, which is enough to tell descending from ascending.
    // Equal dates are allowed.
    list->query.first();
    const double newest = list->query.fieldByName("DATA").asFloat();
    list->query.last();
    EXPECT_GE(newest, list->query.fieldByName("DATA").asFloat());

    // The next dialog starts from that ordering and offers only the other fields.
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        EXPECT_EQ(d.ListFieldOrderSelect->items(), (std::vector<std::string>{"DATA desc", "PLACA_VEICULO"}));
        EXPECT_EQ(d.ListFieldOrder->items(),
                  (std::vector<std::string>{"SEQUENCIAL_ROMANEIO", "FRETE", "OBSERVACOES", "VALOR_FRETE"}));
        d.B_Cancela->click();
    });
    list->B_FiltroClick(nullptr);
}

TEST_F(EntryGrid2, CancellingOrAResultEqualButForCaseChangesNothing) {
    auto list = shownList();
    // The remembered criterion and ordering are set by hand, so the checks below can tell whether
    // a cancelled dialog overwrote them.
    list->ULTIMO_CRITERIO_Filtro = "VALOR_FRETE > 0";
    list->ULTIMO_ORDER_BY_Filtro = "DATA";
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        d.MemoWhere->setText("FRETE = 'F'");
        d.B_Cancela->click();
    });
    session->statements.clear();
    list->B_FiltroClick(nullptr);
    EXPECT_EQ(list->query.sql().text(), kLoads);
    EXPECT_EQ(list->GetCriterioFiltro(), "VALOR_FRETE > 0");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "DATA");
    // Cancelling sends nothing at all, not even the test run.
    EXPECT_TRUE(session->statements.empty());

    // The same statement in other letters is no change: the query is not reopened.
    list->ULTIMO_CRITERIO_Filtro.clear();
    list->ULTIMO_ORDER_BY_Filtro.clear();
    list->query.close();
    list->query.sql().setText("select * from ( " + kLoads + ") x");
    // The parameter is set again because the statement text was just replaced.
    list->query.paramByName("EMPRESA").setAsInteger(1);
    list->query.open();
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) { dynamic_cast<TF_FiltroGlobal&>(f).B_OK->click(); });
    session->statements.clear();
    list->B_FiltroClick(nullptr);
    EXPECT_EQ(list->query.sql().text(), "select * from ( " + kLoads + ") x");
    // The dialog's own test run starts with upper-case SELECT, so this lower-case search misses
    // it. Only reopening the query would send the lower-case text, and the count of 0 shows that
    // it did not happen.
    EXPECT_EQ(sentCount("select * from ( "), 0);
}

TEST_F(EntryGrid2, ARejectedFilterKeepsTheDialogOpenAndTheListUnchanged) {
    auto list = shownList();
    // The filter adds "(" before and ")" after each text. The second criterion closes the first
    // parenthesis and leaves one open for the last; the third hides the closing one behind a
    // comment mark.
    const char* criteria[] = {
        "PLACA_VEICULO = ",  // does not parse
        "1 = 1); DELETE FROM ORVEX_VEN.ROMANEIO; SELECT (1",  // a second statement is never run
        "1 = 1) and 1 = 0; DELETE FROM ORVEX_VEN.ROMANEIO --",
    };
    for (const char* criterion : criteria) {
        SCOPED_TRACE(criterion);
        int okClicks = 0;
        ui.onModal("F_FiltroGlobal", [&](forms::Form& f) {
            auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
            d.MemoWhere->setText(criterion);
            // The answer for the error box is queued before the click, since the box opens and
            // closes within it.
            ui.answer(forms::mrOk);
            d.B_OK->click();
            // Reached only if the click returned normally, so a count of 1 proves both that the
            // dialog opened and that the error did not escape the OK button.
            ++okClicks;
            EXPECT_EQ(d.modalResult(), forms::mrNone);  // still open
            d.B_Cancela->click();
        });
        list->B_FiltroClick(nullptr);
        EXPECT_EQ(okClicks, 1);
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_EQ(
            ui.lastMessage().text.rfind("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r", 0),
            0u)
            << ui.lastMessage().text;
        EXPECT_EQ(list->query.sql().text(), kLoads);
        EXPECT_EQ(list->GetCriterioFiltro(), "");
        // The DELETE inside two of the criteria must not have run, so the table still has its full
        // count.
        EXPECT_EQ(std::get<std::int64_t>(exec("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO").rows.at(0).at(0)), demoLoads);
    }
}

TEST_F(EntryGrid2, TitleClicksSortAscendingThenDescendingAndTheFilterKeepsTheOrdering) {
    auto list = shownList();
    grid::GridColumn& placa = *list->Grid->columnByFieldName("PLACA_VEICULO");
    grid::GridColumn& valor = *list->Grid->columnByFieldName("VALOR_FRETE");
    // The title sort writes its own form: no blank after the parenthesis, and line breaks around
    // the ordering mark. The filter writes "( " and keeps everything on one line, so the two texts
    // are not interchangeable.
    const std::string wrapped = "SELECT * FROM (" + kLoads + ") X\n/* Clausula ORDER BY */\nORDER BY ";

    list->Grid->onTitleClick(*list->Grid, placa);
    EXPECT_EQ(list->query.sql().text(), wrapped + "\"PLACA_VEICULO\" ASC /* ORDER ASC */");
    list->query.first();
    EXPECT_EQ(list->query.fieldByName("PLACA_VEICULO").asString(), "ABC1D23");
    // A second click on the same column turns the order round, while a click on another column
    // starts ascending again.
    list->OnCliqueTitulo(placa);
    EXPECT_EQ(list->query.sql().text(), wrapped + "\"PLACA_VEICULO\" DESC /* ORDER DESC */");
    list->OnCliqueTitulo(valor);
    // The new ordering replaces the old one. The statement is still wrapped just once after three
    // clicks.
    EXPECT_EQ(list->query.sql().text(), wrapped + "\"VALOR_FRETE\" ASC /* ORDER ASC */");
    EXPECT_EQ(list->query.recordCount(), companyLoads);
    // The column is remembered with its quotes but without the direction.
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"VALOR_FRETE\"");

    // The plain routine sorts ascending without a direction.
    OrdenaColunaGrid(*list->Grid, placa);
    EXPECT_EQ(list->query.sql().text(), wrapped + "\"PLACA_VEICULO\"");

    // The next filter keeps the last ordering.
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        // The dialog shows the remembered column without the quotes that the title sort gave it.
        EXPECT_EQ(d.ListFieldOrderSelect->items(), std::vector<std::string>{"PLACA_VEICULO"});
        d.MemoWhere->setText("FRETE = 'C'");
        d.B_OK->click();
    });
    list->B_FiltroClick(nullptr);
    EXPECT_EQ(list->query.sql().text(),
              "SELECT * FROM ( " + kLoads + ") X where (FRETE = 'C')/* Clausula ORDER BY */ order by PLACA_VEICULO");
    // ... and a title click on the filtered list replaces that ordering.
    list->OnCliqueTitulo(valor);
    // The filtered statement already has its wrapper, so it is not wrapped again. Only the part
    // from the ordering mark on is exchanged, and the where clause stays.
    EXPECT_EQ(list->query.sql().text(), "SELECT * FROM ( " + kLoads +
                                            ") X where (FRETE = 'C')\n/* Clausula ORDER BY */\nORDER BY "
                                            "\"VALOR_FRETE\" ASC /* ORDER ASC */");
}

// The rows already read are put in the order the re-run statement gives,
// without asking the database again: nulls, ties, numbers, dates and texts.
TEST_F(EntryGrid2, TitleSortsTheRowsHeldInTheDatabaseOrderWithoutReadingThemAgain) {
    // Nulls, a tie in every column, a lower-case and an accented text.
    for (const char* values : {"1, TRUNC(SYSDATE) - 5, NULL, 'F', 'entrega baixa', 900",
                               "1, TRUNC(SYSDATE) - 5, 'ABC1D23', NULL, 'ÁREA RURAL', NULL",
                               "1, TRUNC(SYSDATE) - 3 + 0.3, NULL, 'C', 'CARGA DO DIA', -12.75"})
        exec(std::string("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PLACA_VEICULO, "
                         "FRETE, OBSERVACOES, VALOR_FRETE) VALUES (ORVEX_VEN.SQ_ROMANEIO.NEXTVAL, ") +
             values + ")");
    // Shown after the inserts, so the three new rows, all of company 1, are among those read.
    auto list = shownList();
    db::Query& q = list->query;
    ASSERT_EQ(q.recordCount(), companyLoads + 3);
    // Records the keys in the order first read. This is the reference for ties in every later
    // sort, not the arrangement left by the previous click.
    std::vector<std::int64_t> readOrder;
    for (int r = 0; r < q.recordCount(); ++r)
        readOrder.push_back(std::get<std::int64_t>(q.valueAt(r, q.fieldByName("SEQUENCIAL_ROMANEIO"))));
    int scrolls = 0;
    q.afterScroll = [&](db::Dataset&) { ++scrolls; };

    for (const char* name : {"PLACA_VEICULO", "DATA", "FRETE", "OBSERVACOES", "VALOR_FRETE", "SEQUENCIAL_ROMANEIO"}) {
        for (const char* direction : {"ASC", "DESC"}) {
            SCOPED_TRACE(std::string(name) + " " + direction);
            // Starts on the last row so that ending on row 1 proves the sort moved there. Moving
            // to the last row may itself count as a scroll, hence the reset after it.
            q.last();
            scrolls = 0;
            const std::size_t sentBefore = session->statements.size();
            list->OnCliqueTitulo(*list->Grid->columnByFieldName(name));
            EXPECT_EQ(session->statements.size(), sentBefore);  // nothing read again
            EXPECT_NE(q.sql().text().find(std::string("ORDER BY \"") + name + "\" " + direction), std::string::npos);
            // The first row is current, as after reading the rows again.
            EXPECT_EQ(q.recNo(), 1);
            EXPECT_EQ(scrolls, 1);

            // The database orders the column the same way.
            const db::ResultSet fresh = exec(q.sql().text(), {{"EMPRESA", std::int64_t{1}}});
            // The wrapped statement selects all columns in their original order, so the field's
            // index also finds the column in the fresh result.
            const int column = q.fieldByName(name).index();
            // Stops the test if the counts differ, because the loop below uses the same row number
            // in both results.
            ASSERT_EQ(fresh.rows.size(), std::size_t(q.recordCount()));
            for (int r = 0; r < q.recordCount(); ++r)
                EXPECT_EQ(q.valueAt(r, q.fieldByName(name)), fresh.rows[std::size_t(r)][std::size_t(column)])
                    << "row " << r;

            // Rows of equal values keep the order they were read in.
            for (int r = 1; r < q.recordCount(); ++r) {
                // Only neighbours with equal values say anything about ties. In a sorted list
                // equal values stand together, so comparing neighbours covers them all.
                if (q.valueAt(r, q.fieldByName(name)) != q.valueAt(r - 1, q.fieldByName(name))) continue;
                // Gives a row's place in the original reading, found by its key. Two tied rows
                // read as A, B must stay A, B in both directions, so descending is not simply the
                // ascending list reversed.
                const auto position = [&](int row) {
                    const auto id = std::get<std::int64_t>(q.valueAt(row, q.fieldByName("SEQUENCIAL_ROMANEIO")));
                    return std::find(readOrder.begin(), readOrder.end(), id) - readOrder.begin();
                };
                EXPECT_LT(position(r - 1), position(r)) << "row " << r;
            }
        }
    }
}

// When the rows held may not be those the statement reads, the title click
// reads them again.
TEST_F(EntryGrid2, TitleSortReadsAgainWhenTheRowsHeldMayDiffer) {
    struct Case {
        const char* what;
        std::function<void(LoadList&)> change;
        std::int64_t rows;
    };
    // The first case expects the loads outside company 1, which takes all the others to belong to
    // company 2. The edits in the other cases change a plate only, so the number of rows stays the
    // same.
    const Case cases[] = {
        {"parameter changed", [](LoadList& l) { l.query.paramByName("EMPRESA").setAsInteger(2); },
         demoLoads - companyLoads},
        {"cached change pending",
         [](LoadList& l) {
             // Post leaves the edit in the cache only. Sorting the held rows would show a value
             // the database does not have.
             l.query.edit();
             l.query.fieldByName("PLACA_VEICULO").setAsString("NEW0A00");
             l.query.post();
         },
         companyLoads},
        {"cached change written",
         [](LoadList& l) {
             l.query.edit();
             l.query.fieldByName("PLACA_VEICULO").setAsString("NEW0A00");
             l.query.post();
             // Here the edit is written and the cache emptied, so nothing is pending any more. The
             // click must still read again, which means that checking for pending updates alone
             // would not be enough.
             l.query.applyUpdates();
             l.query.commitUpdates();
         },
         companyLoads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window but the database is not reset, so the plate written by the
        // last case would be seen by a case added after it.
        auto list = shownList();
        c.change(*list);
        const std::size_t sentBefore = session->statements.size();
        list->OnCliqueTitulo(*list->Grid->columnByFieldName("PLACA_VEICULO"));
        // Exactly one more statement: the title sort reopens the query without a test run before
        // it.
        EXPECT_EQ(session->statements.size(), sentBefore + 1);
        EXPECT_EQ(list->query.recordCount(), c.rows);
        EXPECT_FALSE(list->query.updatesPending());
    }
}

TEST_F(EntryGrid2, AtualizaValueFieldsRefreshesTheCurrentRowAndWritesNothing) {
    auto list = shownList();
    db::Query& q = list->query;
    // The refresh works on the current row, so the right one has to be found first. The rest of
    // the test makes no sense without it.
    ASSERT_TRUE(q.locate("PLACA_VEICULO", {std::string("BRA2E19")}));
    const db::Value key = q.fieldByName("SEQUENCIAL_ROMANEIO").value();
    // Changes the row directly in the database, so the list still holds the old plate and value
    // until it is refreshed.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET PLACA_VEICULO = 'NOV0A00', VALOR_FRETE = 1300 WHERE SEQUENCIAL_ROMANEIO = :K",
         {{"K", key}});
    const std::string modify = list->update.modifySql().text();
    session->statements.clear();

    list->AtualizaValueFields("SEQUENCIAL_ROMANEIO");
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "NOV0A00");
    EXPECT_EQ(q.fieldByName("VALOR_FRETE").asFloat(), 1300);
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_ROMANEIO").value(), key);
    // The refreshed values must not leave the row in edit state or count as a pending change, or
    // they would later be written back as if the user had typed them.
    EXPECT_EQ(q.state(), db::DatasetState::Browse);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(list->update.modifySql().text(), modify);
    EXPECT_EQ(sentCount("UPDATE ORVEX_VEN.ROMANEIO"), 0);
    // The row is read by wrapping the list's own statement and adding the key as a parameter, so
    // its columns are the same as those of the list.
    EXPECT_EQ(sentCount("SELECT * FROM ( " + kLoads + " )\n WHERE SEQUENCIAL_ROMANEIO = :pChaveUnica"), 1);
    EXPECT_EQ(q.recordCount(), companyLoads);
    ASSERT_TRUE(q.locate("PLACA_VEICULO", {std::string("ABC1D23")}));  // the other rows as they were

    // A row gone from the database leaves the buffer alone.
    exec("DELETE FROM ORVEX_VEN.ROMANEIO WHERE PLACA_VEICULO = 'ABC1D23'");
    list->AtualizaValueFields("SEQUENCIAL_ROMANEIO");
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC1D23");
    EXPECT_EQ(q.state(), db::DatasetState::Browse);

    // A failure puts the modify statement back.
    ASSERT_TRUE(q.locate("PLACA_VEICULO", {std::string("NOV0A00")}));
    // Makes the session fail a statement that the refresh sends on its way, one that does not
    // touch the loads table.
    session->failOn = "UPDATE DUAL";
    EXPECT_THROW(list->AtualizaValueFields("SEQUENCIAL_ROMANEIO"), db::DatabaseError);
    EXPECT_EQ(list->update.modifySql().text(), modify);
}

TEST_F(FiltroGlobal, OperatorButtonsAppendQuotedFieldsAndSafelyFormattedValues) {
    auto list = shownList();
    struct Case {
        const char* field;
        // A pointer to a member lets the table name a button before any dialog exists. It is
        // applied to the dialog in the loop.
        forms::SpeedButton* TF_FiltroGlobal::*button;
        // One answer for each input box the button opens: two for B_Periodo, none for the
        // connecting words and parentheses.
        std::vector<std::string> inputs;
        std::string appended;
    };
    // Values are written according to the field's type. Numbers lose blanks, signs and zeros that
    // say nothing, and a decimal comma becomes a point: "1,50" gives 1.5 and " +0700 " gives 700.
    // Dates are filled up, 5/3/2024 to 05/03/2024. Texts are quoted with inner quotes doubled, so
    // D'AVILA becomes 'D''AVILA'. The leading blank separates each piece from what is already
    // typed.
    const Case cases[] = {
        {"PLACA_VEICULO", &TF_FiltroGlobal::B_Igual, {"ABC1D23"}, " \"PLACA_VEICULO\" = 'ABC1D23'"},
        {"OBSERVACOES", &TF_FiltroGlobal::B_Diferente, {"D'AVILA"}, " \"OBSERVACOES\" <> 'D''AVILA'"},
        {"VALOR_FRETE", &TF_FiltroGlobal::B_Menor, {"1,50"}, " \"VALOR_FRETE\" < 1.5"},
        {"VALOR_FRETE", &TF_FiltroGlobal::B_Maior, {" +0700 "}, " \"VALOR_FRETE\" > 700"},
        {"SEQUENCIAL_ROMANEIO", &TF_FiltroGlobal::B_MenorIgual, {"-3.0"}, " \"SEQUENCIAL_ROMANEIO\" <= -3"},
        {"DATA", &TF_FiltroGlobal::B_MaiorIgual, {"5/3/2024"}, " \"DATA\" >= TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {"OBSERVACOES", &TF_FiltroGlobal::B_IniciadoPor, {"  ENTREGA "}, " \"OBSERVACOES\" like 'ENTREGA%'"},
        {"OBSERVACOES", &TF_FiltroGlobal::B_Contendo, {"O'B"}, " \"OBSERVACOES\" like '%O''B%'"},
        {"OBSERVACOES", &TF_FiltroGlobal::B_FinalizadoPor, {"OESTE"}, " \"OBSERVACOES\" like '%OESTE'"},
        {"DATA",
         &TF_FiltroGlobal::B_Periodo,
         {"01/01/2024", "31/12/2024"},
         " \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
        {"PLACA_VEICULO", &TF_FiltroGlobal::B_Periodo, {"", ""}, " \"PLACA_VEICULO\" BETWEEN '' AND ''"},
        {"PLACA_VEICULO", &TF_FiltroGlobal::B_Igual, {""}, ""},  // an empty answer appends nothing
        {"OBSERVACOES", &TF_FiltroGlobal::B_Contendo, {"   "}, ""},
        {"", &TF_FiltroGlobal::B_E, {}, " AND "},
        {"", &TF_FiltroGlobal::B_OU, {}, " OR "},
        {"", &TF_FiltroGlobal::B_AbreParenteses, {}, " ( "},
        {"", &TF_FiltroGlobal::B_FechaParenteses, {}, " ) "},
    };
    auto dialog = dialogOver(list->query);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appended);
        // The X shows that a button adds to the criterion and does not replace it.
        dialog->MemoWhere->setText("X");
        select(*dialog->ListFieldWhere, c.field);
        for (const std::string& input : c.inputs) ui.answerInput(input);
        ((*dialog).*(c.button))->click();
        EXPECT_EQ(dialog->MemoWhere->text(), "X" + c.appended);
    }
    // The last case that asks for a value is the blank one for B_Contendo, so its input box is the
    // latest entry recorded.
    EXPECT_EQ(ui.messages().back().caption, "Contendo");  // input boxes with their captions
    EXPECT_EQ(ui.messages().back().text, "");

    // What the buttons built runs as it reads: the quotes never end a literal early.
    ui.answerInput("REGIÃO OESTE");
    dialog->MemoWhere->clear();
    select(*dialog->ListFieldWhere, "OBSERVACOES");
    dialog->B_FinalizadoPor->click();
    dialog->B_OU->click();
    ui.answerInput("D'AVILA");
    dialog->B_Igual->click();
    // The handler is called directly because the dialog is not shown. It leaves the finished
    // statement in ResultCommand.
    dialog->B_OKClick(nullptr);
    db::Query check("Q_Check");
    check.setDatabaseName("Data_Base");
    check.sql().setText(dialog->ResultCommand);
    // The wrapped statement still contains the list's parameter, so a new query has to be given
    // its value.
    check.paramByName("EMPRESA").setAsInteger(1);
    check.open();
    EXPECT_EQ(check.recordCount(), 1);
}

TEST_F(FiltroGlobal, BadValuesAndMissingFieldsAppendNothing) {
    auto list = shownList();
    auto dialog = dialogOver(list->query);
    struct Case {
        const char* field;
        forms::SpeedButton* TF_FiltroGlobal::*button;
        std::vector<std::string> inputs;
        std::string message;
    };
    // Each case must give an error and add nothing. 31/02/2024 has the right form but is no
    // calendar day. For numbers the message names the field, and a thousands point as in
    // "1.234,56" is refused. For a period one bad end is enough: "01/01/2024" is dropped together
    // with "amanhã".
    const Case cases[] = {
        {"", &TF_FiltroGlobal::B_Igual, {"1"}, "Selecione um campo disponível!"},
        {"", &TF_FiltroGlobal::B_Periodo, {}, "Selecione um campo disponível!"},
        {"", &TF_FiltroGlobal::B_Contendo, {}, "Nenhum campo foi selecionado !"},
        {"DATA", &TF_FiltroGlobal::B_Igual, {"31/02/2024"}, "Data Inválida!\nEstilo válido : DD/MM/AAAA"},
        {"DATA", &TF_FiltroGlobal::B_Periodo, {"01/01/2024", "amanhã"}, "Data Inválida!\nEstilo válido : DD/MM/AAAA"},
        {"VALOR_FRETE", &TF_FiltroGlobal::B_Igual, {"1 or 1=1"}, "VALOR_FRETE"},
        {"SEQUENCIAL_ROMANEIO", &TF_FiltroGlobal::B_Maior, {"1.234,56"}, "SEQUENCIAL_ROMANEIO"},
        {"VALOR_FRETE", &TF_FiltroGlobal::B_Periodo, {"", "10"}, "VALOR_FRETE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialog->MemoWhere->setText("X");
        // An empty name has the terminating zero as its first character, so the test is false and
        // -1 clears the selection left by the case before.
        dialog->ListFieldWhere->setItemIndex(c.field[0] ? dialog->ListFieldWhere->indexOf(c.field) : -1);
        for (const std::string& input : c.inputs) ui.answerInput(input);
        ui.answer(forms::mrOk);
        ((*dialog).*(c.button))->click();
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_NE(ui.lastMessage().text.find(c.message), std::string::npos) << ui.lastMessage().text;
        // The criterion is exactly as it was, with no field name or operator left behind.
        EXPECT_EQ(dialog->MemoWhere->text(), "X");
    }
}

TEST_F(FiltroGlobal, LimparRestaurarAndTheSavedParameters) {
    auto list = shownList();
    std::unique_ptr<TF_FiltroGlobal> dialog(forms::Form::create<TF_FiltroGlobal>(nullptr));
    dialog->SQL_MAINTABLE = kLoads;
    dialog->MemoWhere->setText("FRETE = 'C'");
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        // SpeedButton1 empties the criterion. SpeedButton2 then brings back the text the dialog
        // was opened with, not the one typed in between.
        d.SpeedButton1->click();
        EXPECT_EQ(d.MemoWhere->text(), "");
        d.MemoWhere->setText("OUTRA");
        d.SpeedButton2->click();
        EXPECT_EQ(d.MemoWhere->text(), "FRETE = 'C'");
        d.B_OK->click();
    });
    // With false the dialog is shown, so the handler above runs before Filtro returns.
    EXPECT_EQ(dialog->Filtro(list->query, false), "SELECT * FROM ( " + kLoads + ") X where (FRETE = 'C')");
    // Stops here if no parameter was saved, since the next lines read the first entry.
    ASSERT_EQ(dialog->ParametersCount, 1);
    EXPECT_EQ(dialog->ParametersValues[0].Name, "EMPRESA");
    EXPECT_EQ(dialog->ParametersValues[0].Value, db::Value(std::int64_t(1)));
    EXPECT_EQ(dialog->ParametersValues[0].DataType, db::DataType::Integer);
    EXPECT_EQ(dialog->ListFieldWhere->items(), (std::vector<std::string>{"SEQUENCIAL_ROMANEIO", "DATA", "PLACA_VEICULO",
                                                                         "FRETE", "OBSERVACOES", "VALOR_FRETE"}));
    EXPECT_EQ(dialog->Query1->paramByName("EMPRESA").asInteger(), 1);  // the test run had the value
}

// Draws the list over the demo loads and the filter dialog when ORVEX_SCREENS names a folder.
TEST_F(EntryGrid2, WindowsDrawnToPictures) {
    auto list = shownList();
    // Sorting first lets the picture show the list after a title click.
    list->OnCliqueTitulo(*list->Grid->columnByFieldName("DATA"));
    forms::testing::checkLayout(*list, "TF_EntryGrid2.png");
    ui.onModal("F_FiltroGlobal", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal&>(f);
        select(*d.ListFieldWhere, "OBSERVACOES");
        // The two blanks after AND are what the buttons would produce: " AND " followed by a piece
        // that begins with a blank.
        d.MemoWhere->setText(" \"OBSERVACOES\" like 'ENTREGA%' AND  \"VALOR_FRETE\" > 700");
        forms::testing::checkLayout(f, "TF_FiltroGlobal.png");
        // The ordering controls are on the second page, which has to be in front to appear in the
        // picture.
        d.PageControl1->setActivePage(d.TabSheet2);
        select(*d.ListFieldOrder, "PLACA_VEICULO");
        d.ckDesc->setChecked(true);
        forms::testing::checkLayout(f, "TF_FiltroGlobal_Classificacao.png");
        d.B_Cancela->click();
    });
    list->B_FiltroClick(nullptr);
    // The listing of the demo loads, with the demo company's logo, in the preview window.
    exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    ui.onModal("F_Preview", [](forms::Form& f) {
        auto& preview = dynamic_cast<TF_Preview&>(f);
        forms::testing::checkLayout(f, "TF_Preview_Listagem.png");
        // Without the variable, getenv gives null and the page image and PDF of the listing are
        // not written.
        if (const char* dir = std::getenv("ORVEX_SCREENS")) {
            preview.ppViewer1->pages()->pageImage(0).save(
                QString::fromStdString(std::string(dir) + "/TF_Listagem.png"));
            preview.ppViewer1->pages()->writePdf(std::string(dir) + "/TF_Listagem.pdf");
        }
        f.close();
    });
    // The handler is called directly because the print button is disabled when the window is
    // shown.
    list->B_PrintClick(nullptr);
}

}  // namespace
}  // namespace framework::test
