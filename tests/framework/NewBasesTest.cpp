// The newer list and detail window bases over the demo loads: the rights and
// the toolbar, the structured filter dialog and the statements it writes,
// title sorting, and the editing protocol of the newer detail editor. Also
// the older list window's title sort when the database refuses it.
#include "dbutil/U_Global_Library.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid2.h"
#include "framework/C_EntryGrid5.h"
#include "framework/U_FiltroGlobal2.h"
#include "framework/U_Listagem.h"
#include "framework/U_Preview.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/i18n/Translator.h"
#include "platform/report/ReportViewer.h"
#include "tests/framework/DemoConnection.h"

#include <QHeaderView>
#include <QTableView>

#include <cstdlib>
#include <memory>

namespace framework::test {
namespace {

using forms::mrCancel;
using forms::mrNo;
using forms::mrYes;

// The company's loads as a newer list states them: the base statement, the
// WHERE marker and the ordering tail.
const std::vector<std::string> kLoads = {
    "SELECT * FROM (SELECT SEQUENCIAL_ROMANEIO, DATA, PLACA_VEICULO, FRETE, OBSERVACOES, VALOR_FRETE",
    "  FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :EMPRESA) X", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
    "ORDER BY SEQUENCIAL_ROMANEIO"};
// One text covers the different reasons for refusing a value; dates have a message of their own.
const char* const kRefused = "Erro no Critério de Seleção!";

// A list window over the demo loads with a grid-pack table view, as a descendant sets it up.
class TF_ListaCargas5 : public TF_EntryGrid5 {
public:
    // Sets up what the base leaves to a descendant: the statement, its company, the update
    // statement and a grid. The statement goes in as separate lines because filtering and sorting
    // replace whole lines around the markers; joined into one line it would not match the expected
    // texts.
    explicit TF_ListaCargas5(forms::Component* owner) : TF_EntryGrid5(owner, "F_ListaCargas5") {
        setCaption("Romaneios");
        MainTable->sql().setLines(kLoads);
        MainTable->paramByName("EMPRESA").setAsInteger(1);
        // The plate is the one column written back. The OLD_ prefix stands for the field's value
        // before the edit, so the row is found by the key it was read with.
        UPD_MainTable->modifySql().setText(
            "UPDATE ORVEX_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO WHERE SEQUENCIAL_ROMANEIO = "
            ":OLD_SEQUENCIAL_ROMANEIO");
        cxGridTV = new grid::TableView(this, this, "cxGridDBTableView1");
        cxGridTV->setAlign(forms::Align::client);
        cxGridTV->setDataSource(DS_MainTable.get());
        const std::pair<const char*, int> columns[] = {{"SEQUENCIAL_ROMANEIO", 150}, {"DATA", 130},
                                                       {"PLACA_VEICULO", 100},       {"FRETE", 50},
                                                       {"OBSERVACOES", 250},         {"VALOR_FRETE", 90}};
        // The column components are named after their fields with "cx" in front, for example
        // cxDATA for DATA, which keeps the names distinct within the form.
        for (const auto& [field, width] : columns)
            cxGridTV->createColumn(std::string("cx") + field, field).setWidth(width);
        // Leads to the sort that alternates direction. CliqueTitulo, which a test calls directly,
        // is the variant for plain grids and writes no direction.
        cxGridTV->onTitleClick = [this](grid::TableView& view, grid::GridColumn& column) {
            CliqueTituloCxGrid(view, column);
        };
    }
};

// One criteria row as typed in the dialog.
struct Row {
    // Holds the texts as typed. An empty conector means the default of the dialog is left alone,
    // and that default is E, so a second row without one is joined with AND.
    std::string conector, campo, operador, valor1, valor2;
};

// Base for the suites in this file. The aliases below give the same fixture other suite names,
// while DetailGrid5 derives from it to add an editor.
class NewBases : public DemoConnection {
protected:
    // Changes BRUNO's rights for program 4232 as the owner, with 1 granting and 0 withholding. A
    // window reads them when it is shown or opens a record, so call this before that step.
    void rights(int inserir, int alterar, int excluir) {
        ownerRun("UPDATE ORVEX.PERMISSAO_PROGRAMA SET INSERIR = " + std::to_string(inserir) +
                 ", ALTERAR = " + std::to_string(alterar) + ", EXCLUIR = " + std::to_string(excluir) +
                 " WHERE USERNAME = 'BRUNO' AND PROGRAMA = 4232");
    }
    // Showing is what reads the rights and opens the query, so the list is returned ready to be
    // filtered. The caller owns it.
    std::unique_ptr<TF_ListaCargas5> shownList() {
        std::unique_ptr<TF_ListaCargas5> list(forms::Form::create<TF_ListaCargas5>(nullptr));
        list->show();
        return list;
    }
    // Runs the filter dialog: types the rows (after the rows it already has) and clicks OK.
    void filter(TF_EntryGrid5& list, const std::vector<Row>& rows, bool clearFirst = false) {
        // Queued before the click below, which runs the dialog modally. The rows are captured by
        // value so the handler has its own copy.
        ui.onModal("F_FiltroGlobal2", [rows, clearFirst](forms::Form& f) {
            // The cast is to a reference, so a form of another class throws here instead of being
            // misread.
            auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
            // Rows accepted earlier come back when the dialog opens. With clearFirst they are
            // deleted one at a time until none is left; otherwise the new ones are added after
            // them.
            if (clearFirst)
                while (!d.Q_Criterio->isEmpty()) d.NB_Delete->click();
            for (const Row& r : rows) {
                d.NB_Insert->click();
                if (!r.conector.empty()) d.Q_Criterio->fieldByName("CONECTOR").setText(r.conector);
                d.Q_Criterio->fieldByName("CAMPO").setText(r.campo);
                // The operator goes in before the values: changing it empties the values it has no
                // use for, and a second value is accepted under ENTRE alone. Set afterwards, it
                // could wipe what was typed.
                d.Q_Criterio->fieldByName("OPERADOR").setText(r.operador);
                d.Q_Criterio->fieldByName("VALOR1").setText(r.valor1);
                d.Q_Criterio->fieldByName("VALOR2").setText(r.valor2);
                d.Q_Criterio->post();
            }
            d.B_OK->click();
        });
        list.B_FiltroClick(nullptr);
    }
    // Builds the expected statement. With criteria it is two base lines, the marker, a bare WHERE
    // line, one line per criterion and the two ordering lines, so a single criterion gives seven
    // lines. Without criteria the marker is left out as well and four lines remain.
    static std::vector<std::string> withWhere(const std::vector<std::string>& criteria) {
        std::vector<std::string> lines(kLoads.begin(), kLoads.begin() + 2);
        if (!criteria.empty()) {
            lines.push_back("/* Clausula WHERE */");
            lines.push_back("WHERE ");
            lines.insert(lines.end(), criteria.begin(), criteria.end());
        }
        lines.insert(lines.end(), kLoads.end() - 2, kLoads.end());
        return lines;
    }
    // Counts the rows the list keeps between two runs of the dialog, not those being edited in it.
    int criteriaRows(TF_EntryGrid5& list) { return list.Q_Criterio_Filtro2->recordCount(); }
};

using EntryGrid5 = NewBases;
using FiltroGlobal2 = NewBases;

// The three combinations separate the rules: New follows the insert right alone, Alter and Print
// follow the presence of a record, and Delete needs both a record and its right.
TEST_F(EntryGrid5, ShowReadsTheRightsAndTheButtonsFollowThemAndTheCurrentRecord) {
    struct Case {
        int inserir, alterar, excluir;
    };
    for (const Case c : {Case{1, 1, 1}, Case{0, 1, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.inserir << c.alterar << c.excluir);
        // Set before the list is created, because showing the list reads the rights.
        rights(c.inserir, c.alterar, c.excluir);
        auto list = shownList();
        EXPECT_EQ(list->NO_Insert, c.inserir == 0);
        EXPECT_EQ(list->NO_Update, c.alterar == 0);
        EXPECT_EQ(list->NO_Delete, c.excluir == 0);
        EXPECT_EQ(list->MainTable->recordCount(), companyLoads);
        // Alter follows the record even without the right to alter, since the detail window can
        // still open it for viewing. Each button is checked along with its menu item, as the two
        // must agree.
        const auto expectButtons = [&](bool record) {
            EXPECT_EQ(list->B_Novo->enabled(), c.inserir == 1);
            EXPECT_EQ(list->Novo1->enabled(), c.inserir == 1);
            EXPECT_EQ(list->B_Altera->enabled(), record);
            EXPECT_EQ(list->Altera1->enabled(), record);
            // Without the delete right Delete is never enabled, with or without a record.
            EXPECT_EQ(list->B_Exclui->enabled(), record && c.excluir == 1);
            EXPECT_EQ(list->Exclui1->enabled(), record && c.excluir == 1);
            EXPECT_EQ(list->B_Print->enabled(), record);
            EXPECT_EQ(list->Imprime1->enabled(), record);
        };
        expectButtons(true);
        // A filter that finds nothing leaves no current record.
        filter(*list, {{"", "PLACA_VEICULO", "IGUAL", "NENHUMA", ""}});
        EXPECT_TRUE(list->MainTable->isEmpty());
        expectButtons(false);
        // ... and one that finds rows again switches them back on.
        filter(*list, {}, true);
        expectButtons(true);
        // Posting a change runs the switch too.
        list->MainTable->edit();
        list->MainTable->fieldByName("PLACA_VEICULO").setAsString("AAA0A00");
        list->MainTable->post();
        expectButtons(true);
    }
    // The text after << is evaluated when the expectation fails, that is, when errors has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EntryGrid5, MenuShortcutsAndTranslatedListingTitle) {
    i18n::Dispatcher main(nullptr, "siLangDispatcher_Main");
    // Made the main dispatcher before the list is created, so that the list's own translation
    // component follows its language.
    i18n::setMainDispatcher(&main);
    auto list = shownList();
    EXPECT_EQ(forms::shortCutToText(list->Novo1->shortCut()), "Ins");
    EXPECT_EQ(forms::shortCutToText(list->Exclui1->shortCut()), "Ctrl+Del");
    EXPECT_EQ(forms::shortCutToText(list->Filtro1->shortCut()), "Ctrl+F");
    EXPECT_EQ(forms::shortCutToText(list->Sair1->shortCut()), "Alt+F4");
    EXPECT_FALSE(list->B_Pesquisa_Principal->visible());
    const std::vector<std::string> titles = {"Listagem ", "Listado", "Report"};
    for (int language = 1; language <= 3; ++language) {
        // Languages are numbered from 1 and the vector from 0, so language 2 is compared with
        // titles[1], "Listado".
        main.setActiveLanguage(language);
        EXPECT_EQ(list->siLang_F_EntryGrid5->getTextOrDefault("IDS_0"), titles[std::size_t(language - 1)]);
    }
    // Back to Portuguese before printing, since the title is translated when the listing is made.
    main.setActiveLanguage(i18n::portuguese);
    EXPECT_EQ(list->B_Sair->caption(), "&Sair");
    // Printing previews the listing of the grid, titled with the translated "Listagem " and the caption.
    std::string title;
    // Captures by reference so the title is still there after the preview closes. Closing the form
    // ends the modal run started by B_PrintClick.
    ui.onModal("F_Preview", [&](forms::Form& f) {
        auto& preview = dynamic_cast<TF_Preview&>(f);
        title = dynamic_cast<TF_Listagem5&>(*preview.ppViewer1->report()).QRLabel1->caption();
        f.close();
    });
    list->B_PrintClick(nullptr);
    // The blank at the end of the translated word is what separates it from the caption: "Listagem
    // Romaneios".
    EXPECT_EQ(title, "Listagem " + list->caption());
}

TEST_F(FiltroGlobal2, OkWithoutCriteriaDropsTheWherePartAndKeepsTheOrdering) {
    auto list = shownList();
    // Five loads have this value, few enough to differ from the company's total, so the count
    // tells whether the filter was applied.
    filter(*list, {{"", "FRETE", "IGUAL", "C", ""}});
    EXPECT_EQ(list->MainTable->sql().lines(), withWhere({"  \"FRETE\" = 'C'"}));
    EXPECT_EQ(list->MainTable->recordCount(), 5);
    EXPECT_EQ(criteriaRows(*list), 1);

    // The rows come back in the next filter; deleting them all and OK shows every row.
    ui.onModal("F_FiltroGlobal2", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
        ASSERT_EQ(d.Q_Criterio->recordCount(), 1);
        EXPECT_EQ(db::trimmed(d.Q_Criterio->fieldByName("CAMPO").asString()), "FRETE");
        d.NB_Delete->click();
        d.B_OK->click();
    });
    list->B_FiltroClick(nullptr);
    // With no criteria left the WHERE marker goes too, not just the condition, while the ordering
    // marker and its line stay.
    EXPECT_EQ(list->MainTable->sql().lines(), withWhere({}));
    EXPECT_EQ(list->MainTable->recordCount(), companyLoads);
    list->MainTable->first();
    const std::int64_t first = list->MainTable->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
    list->MainTable->last();
    EXPECT_LT(first, list->MainTable->fieldByName("SEQUENCIAL_ROMANEIO").asInteger());  // the ordering tail holds
    EXPECT_EQ(criteriaRows(*list), 0);

    // Closing the window forgets the criteria.
    filter(*list, {{"", "FRETE", "IGUAL", "F", ""}});
    EXPECT_EQ(criteriaRows(*list), 1);
    // The criteria last as long as the window is open. Hiding and showing the same instance starts
    // with none.
    list->close();
    list->show();
    EXPECT_EQ(criteriaRows(*list), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FiltroGlobal2, CriteriaBecomeLinesWithValuesWrittenAsLiteralsOfTheirFields) {
    // Gives one load a text with an apostrophe, so that two of the cases below have something to
    // find.
    ownerRun("UPDATE ORVEX_VEN.ROMANEIO SET OBSERVACOES = 'CARGA D''OESTE' WHERE OBSERVACOES = 'PROGRAMADA'");
    struct Case {
        std::vector<Row> rows;
        std::vector<std::string> lines;
        int found;
    };
    // Shows how numbers are read. In "850; 1.200 ;640,5" the semicolon separates the items, the
    // point groups thousands and the comma is the decimal sign, giving 850, 1200 and 640.5. In
    // "850,1500" there is no semicolon, so the comma separates two items. The first criterion
    // starts with two blanks where a later one has AND or OR, and a row without a connector gets
    // AND.
    const Case cases[] = {
        // "DENTRO" on a number field: numbers with the library's separators, written canonically.
        {{{"", "VALOR_FRETE", "DENTRO", "850; 1.200 ;640,5", ""}}, {"  \"VALOR_FRETE\" IN (850,1200,640.5)"}, 3},
        {{{"", "VALOR_FRETE", "DENTRO", "850,1500", ""}}, {"  \"VALOR_FRETE\" IN (850,1500)"}, 2},
        // An apostrophe in a text value.
        {{{"", "OBSERVACOES", "IGUAL", "CARGA D'OESTE", ""}}, {"  \"OBSERVACOES\" = 'CARGA D''OESTE'"}, 1},
        {{{"", "OBSERVACOES", "CONTENDO", "D'O", ""}}, {"  \"OBSERVACOES\" LIKE '%D''O%'"}, 1},
        {{{"", "PLACA_VEICULO", "DENTRO", "ABC1D23,RTY7U89", ""}}, {"  \"PLACA_VEICULO\" IN ('ABC1D23','RTY7U89')"}, 3},
        {{{"", "OBSERVACOES", "INICIADO", "ENTREGA", ""}, {"OU", "OBSERVACOES", "NULO", "", ""}},
         {"  \"OBSERVACOES\" LIKE 'ENTREGA%'", "OR  \"OBSERVACOES\" IS NULL "},
         4},
        {{{"", "VALOR_FRETE", "ENTRE", "640,5", "1.200"}, {"E", "PLACA_VEICULO", "FINALIZADO", "23", ""}},
         {"  \"VALOR_FRETE\" BETWEEN 640.5 AND 1200", "AND  \"PLACA_VEICULO\" LIKE '%23'"},
         2},
        {{{"", "VALOR_FRETE", "MAIOR IGUAL", "900", ""}, {"", "FRETE", "DIFERENTE", "F", ""}},
         {"  \"VALOR_FRETE\" >= 900", "AND  \"FRETE\" <> 'F'"},
         2},
        {{{"", "DATA", "MENOR", "01/01/2000", ""}}, {"  \"DATA\" < TO_DATE('01/01/2000', 'DD-MM-YYYY')"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // A fresh list for each case keeps the criteria of the previous one from being joined to
        // it.
        auto list = shownList();
        filter(*list, c.rows);
        EXPECT_EQ(list->MainTable->sql().lines(), withWhere(c.lines));
        EXPECT_EQ(list->MainTable->recordCount(), c.found);
        // The company parameter must survive the rewriting of the statement; without its value the
        // query could not show this company's loads.
        EXPECT_EQ(list->MainTable->paramByName("EMPRESA").asInteger(), 1);
        EXPECT_EQ(criteriaRows(*list), int(c.rows.size()));
    }
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FiltroGlobal2, RefusedCriteriaLeaveTheListAndItsRowsAsTheyWere) {
    auto list = shownList();
    // Starts from a filtered list of five rows, so that a refusal which fell back to the
    // unfiltered statement would be noticed.
    filter(*list, {{"", "FRETE", "IGUAL", "C", ""}});
    const std::vector<std::string> filtered = list->MainTable->sql().lines();
    struct Case {
        Row row;
        std::string message;
    };
    // A value for a number field must read as a number from end to end, item by item under DENTRO,
    // and CONTENDO does not apply to numbers. "12.5" fails because a point has to be followed by a
    // group of three digits, as in 1.200. 31/02/2024 has the right form but is no calendar date,
    // and under ENTRE the second date is checked like the first.
    const Case cases[] = {
        {{"", "VALOR_FRETE", "IGUAL", "1) OR (1=1", ""}, kRefused},
        {{"", "VALOR_FRETE", "DENTRO", "850, 0) OR (1 = 1", ""}, kRefused},
        {{"", "VALOR_FRETE", "MAIOR", "12.5", ""}, kRefused},  // a point is the thousands separator
        {{"", "VALOR_FRETE", "CONTENDO", "5", ""}, kRefused},
        {{"", "VALOR_FRETE", "IGUAL", "", ""}, kRefused},
        {{"", "DATA", "IGUAL", "31/02/2024", ""}, "Data Inválida!\nFormato válido : DD/MM/AAAA"},
        {{"", "DATA", "ENTRE", "01/01/2024", "amanhã"}, "Data Inválida!\nFormato válido : DD/MM/AAAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.valor1);
        const std::size_t shown = ui.messages().size();
        // The message opens while the dialog handles OK, so its reply must be queued before the
        // dialog runs.
        ui.answer(forms::mrOk);
        filter(*list, {c.row});
        ASSERT_EQ(ui.messages().size(), shown + 1);
        EXPECT_EQ(ui.lastMessage().text, c.message);
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        // Statement, rows and kept criteria are checked separately: the refused row must not enter
        // the list's criteria either, or it would return in the next filter.
        EXPECT_EQ(list->MainTable->sql().lines(), filtered);
        EXPECT_EQ(list->MainTable->recordCount(), 5);
        EXPECT_EQ(criteriaRows(*list), 1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FiltroGlobal2, RowRulesDefaultsValuesAndTheirCells) {
    auto list = shownList();
    ui.onModal("F_FiltroGlobal2", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
        db::Query& q = *d.Q_Criterio;
        // The default field is the first column of the list's query, and a new row starts with it,
        // with connector E and operator IGUAL.
        EXPECT_EQ(d.CampoDefault, "SEQUENCIAL_ROMANEIO");
        d.NB_Insert->click();
        EXPECT_EQ(db::trimmed(q.fieldByName("CONECTOR").asString()), "E");
        EXPECT_EQ(db::trimmed(q.fieldByName("OPERADOR").asString()), "IGUAL");
        EXPECT_EQ(db::trimmed(q.fieldByName("CAMPO").asString()), "SEQUENCIAL_ROMANEIO");
        EXPECT_TRUE(d.DBEdit1->editable());
        EXPECT_FALSE(d.DBEdit2->editable());

        // Lower case is accepted for an operator. ENTRE is the one that opens the second value's
        // cell.
        q.fieldByName("OPERADOR").setText("entre");
        EXPECT_TRUE(d.DBEdit2->editable());
        q.fieldByName("VALOR1").setText("1");
        q.fieldByName("VALOR2").setText("2");
        // The first value survives the change because MAIOR still uses it, while the second is
        // emptied and its cell locked.
        q.fieldByName("OPERADOR").setText("MAIOR");  // any operator but ENTRE empties the second value
        EXPECT_EQ(q.fieldByName("VALOR1").asString(), "1");
        EXPECT_EQ(q.fieldByName("VALOR2").asString(), "");
        EXPECT_FALSE(d.DBEdit2->editable());
        // The rule is kept by the field as well as by the cell, so a value set in code is refused
        // too.
        EXPECT_THROW(q.fieldByName("VALOR2").setText("3"), db::DatasetError);
        q.fieldByName("OPERADOR").setText("NULO");  // NULO empties both
        EXPECT_EQ(q.fieldByName("VALOR1").asString(), "");
        EXPECT_FALSE(d.DBEdit1->editable());
        EXPECT_THROW(q.fieldByName("VALOR1").setText("3"), db::DatasetError);
        // Operator, connector and field each take a value from a fixed set. A text outside it is
        // refused when it is set, before the row is posted.
        EXPECT_THROW(q.fieldByName("OPERADOR").setText("PARECIDO"), db::DatasetError);
        EXPECT_THROW(q.fieldByName("CONECTOR").setText("NEM"), db::DatasetError);
        EXPECT_THROW(q.fieldByName("CAMPO").setText("SENHA"), db::DatasetError);
        q.post();
        // The rows live in memory only: applying them writes nothing.
        q.applyUpdates();
        d.B_Cancela->click();
    });
    list->B_FiltroClick(nullptr);
    // The dialog works on rows apart from the list's own, so posting there changes nothing in the
    // list until OK.
    EXPECT_EQ(criteriaRows(*list), 0);  // cancelled: the window's rows stay as they were
    EXPECT_EQ(list->MainTable->sql().lines(), kLoads);
}

TEST_F(EntryGrid5, TitleClicksSortAndHeaderClicksAlternate) {
    auto list = shownList();
    grid::GridColumn& placa = *list->cxGridTV->columnByFieldName("PLACA_VEICULO");
    grid::GridColumn& valor = *list->cxGridTV->columnByFieldName("VALOR_FRETE");
    // Gives the expected statement of an unfiltered list: the base lines with the WHERE marker,
    // then the ordering marker and the line passed in. The original ordering by key is replaced,
    // not extended.
    const auto ordered = [&](const std::string& last) {
        std::vector<std::string> lines(kLoads.begin(), kLoads.begin() + 3);
        lines.push_back("/* Clausula ORDER BY */");
        lines.push_back(last);
        return lines;
    };
    list->cxGridTV->onTitleClick(*list->cxGridTV, placa);
    EXPECT_EQ(list->MainTable->sql().lines(), ordered("ORDER BY \"PLACA_VEICULO\" ASC"));
    EXPECT_EQ(placa.sortOrder(), grid::SortOrder::ascending);
    // A second click on the sorted column reverses it, and a third goes back to ASC; there is no
    // unsorted step in between.
    list->cxGridTV->onTitleClick(*list->cxGridTV, placa);
    EXPECT_EQ(list->MainTable->sql().lines(), ordered("ORDER BY \"PLACA_VEICULO\" DESC"));
    list->MainTable->first();
    EXPECT_EQ(list->MainTable->fieldByName("PLACA_VEICULO").asString(), "ZXC0V12");
    list->cxGridTV->onTitleClick(*list->cxGridTV, placa);
    EXPECT_EQ(list->MainTable->sql().lines(), ordered("ORDER BY \"PLACA_VEICULO\" ASC"));
    // Another column starts at ASC whatever the previous direction was, and the arrow on the old
    // column is cleared so that one column at a time is marked.
    list->cxGridTV->onTitleClick(*list->cxGridTV, valor);
    EXPECT_EQ(list->MainTable->sql().lines(), ordered("ORDER BY \"VALOR_FRETE\" ASC"));
    EXPECT_EQ(placa.sortOrder(), grid::SortOrder::none);

    // A plain grid's title: no direction.
    list->CliqueTitulo(valor);
    EXPECT_EQ(list->MainTable->sql().lines(), ordered("ORDER BY \"VALOR_FRETE\""));
    // A filter keeps the ordering tail of the last sort.
    filter(*list, {{"", "FRETE", "IGUAL", "C", ""}});
    // Filtering and sorting change different parts of the statement, so either can follow the
    // other without undoing it.
    EXPECT_EQ(list->MainTable->sql().lines().back(), "ORDER BY \"VALOR_FRETE\"");
    EXPECT_EQ(list->MainTable->recordCount(), 5);

    // A column the database cannot sort by puts the statement back.
    const std::vector<std::string> before = list->MainTable->sql().lines();
    grid::GridColumn& bad = list->cxGridTV->createColumn("cxNada", "NAO_EXISTE");
    // The error still reaches the caller, but by then the former statement is back and open, with
    // its filter and five rows.
    EXPECT_THROW(list->CliqueTitulo(bad), db::DatabaseError);
    EXPECT_EQ(list->MainTable->sql().lines(), before);
    EXPECT_TRUE(list->MainTable->active());
    EXPECT_EQ(list->MainTable->recordCount(), 5);
}

// ---- the older list window's title sort

class TF_ListaCargas2 : public TF_EntryGrid2 {
public:
    // Points the base at a query and a grid of this class. C_NADA names a field the query lacks,
    // so sorting by it is refused by the database.
    explicit TF_ListaCargas2(forms::Component* owner) : TF_EntryGrid2(owner, "F_ListaCargas2") {
        query.setDatabaseName("Data_Base");
        query.sql().setText(
            "SELECT SEQUENCIAL_ROMANEIO, PLACA_VEICULO FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1");
        MainTable = &query;
        Grid = new grid::DataGrid(this, this, "DBGrid1");
        Grid->setDataSource(&source);
        Grid->createColumn("C_PLACA", "PLACA_VEICULO");
        Grid->createColumn("C_NADA", "NAO_EXISTE");
        Grid->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) { OnCliqueTitulo(column); };
    }
    // The members are destroyed after this body and before the base class, so the grid would
    // otherwise still refer to a data source that is gone.
    ~TF_ListaCargas2() override { Grid->setDataSource(nullptr); }
    // Declared before source, whose initializer takes its address; members are built in this order
    // and destroyed in the reverse one.
    db::Query query{"Q_Romaneio"};
    db::DataSource source{&query};
};

TEST_F(NewBases, OlderListTitleSortFailureShowsTheMessageAndPutsTheStatementBack) {
    std::unique_ptr<TF_ListaCargas2> list(forms::Form::create<TF_ListaCargas2>(nullptr));
    list->show();
    const std::string before = list->query.sql().text();
    ui.answer(forms::mrOk);
    // db::Abort is the exception that shows nothing by itself; the user has already seen the
    // message, and the throw merely stops the work under way.
    EXPECT_THROW(list->OnCliqueTitulo(*list->Grid->columnByFieldName("NAO_EXISTE")), db::Abort);  // silent
    ASSERT_EQ(ui.messages().size(), 1u);
    // Compares the start of the text alone, as more may follow the fixed words.
    EXPECT_EQ(ui.lastMessage().text.rfind("Erro no filtro!", 0), 0u) << ui.lastMessage().text;
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    EXPECT_EQ(list->query.sql().text(), before);
    EXPECT_TRUE(list->query.active());
    EXPECT_EQ(list->query.recordCount(), companyLoads);
    // The grid's own title click runs it the same way, the error window staying shut.
    ui.answer(forms::mrOk);
    // Section 1 is the second column, C_NADA. The signal is the one Qt sends for a header click,
    // so the whole path runs, and the Abort must not escape from it.
    emit list->Grid->tableWidget()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(list->query.sql().text(), before);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- the newer detail editor

// The list's query of the company's loads, with cached updates.
struct LoadQuery {
    // With cached updates a post stays in memory until the updates are applied through the update
    // object. This lets the tests tell a value typed in the form from one stored in the table.
    LoadQuery() {
        query.setDatabaseName("Data_Base");
        query.sql().add("SELECT SEQUENCIAL_ROMANEIO, DATA, PLACA_VEICULO, UF_PLACA, OBSERVACOES, VALOR_FRETE");
        query.sql().add("  FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 ORDER BY SEQUENCIAL_ROMANEIO");
        query.setCachedUpdates(true);
        update.modifySql().add(
            "UPDATE ORVEX_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO, OBSERVACOES = :OBSERVACOES, "
            "VALOR_FRETE = :VALOR_FRETE WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
        update.deleteSql().add("DELETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
        // The update object is attached before the query opens, so its statements are in place for
        // the first change.
        query.setUpdateObject(&update);
        query.open();
    }
    // Reads the key of the current record, which is the lowest one just after opening. Take it
    // before a deletion, as the query then stands on another record.
    std::int64_t key() { return query.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(); }
    db::Query query{"Q_Romaneio"};
    db::UpdateSql update;
};

// A detail editor over a load, as the order forms build theirs.
class TF_CargaTeste5 : public TF_DetailGrid5 {
public:
    // The data source refers to a query owned elsewhere, so the query must outlive the form. The
    // class adds the fields of a load and one exit handler that can refuse.
    TF_CargaTeste5(forms::Component* owner, db::Query& list) : TF_DetailGrid5(owner, "F_CargaTeste5"), source(&list) {
        setCaption("Romaneio de Carga");
        setBounds(0, 0, 560, 230);
        // Builds a label and an edit bound to one field. The label sits 3 pixels lower than the
        // edit so their texts line up.
        auto field = [this](const char* name, const char* caption, const char* fieldName, int top, int width) {
            auto* label = new forms::Label(this, this, std::string("L_") + name, caption);
            label->setBounds(12, top + 3, 110, 16);
            auto* edit = new forms::DBEdit(this, this, name);
            edit->setBounds(126, top, width, 22);
            edit->setDataSource(&source);
            edit->setDataField(fieldName);
            return edit;
        };
        E_Sequencial = field("E_Sequencial", "Romaneio", "SEQUENCIAL_ROMANEIO", 44, 90);
        // The key finds the row when it is updated or deleted, so it is shown but cannot be typed
        // over.
        E_Sequencial->setReadOnly(true);
        E_Placa = field("E_Placa", "Placa do veículo", "PLACA_VEICULO", 72, 90);
        E_Frete = field("E_Frete", "Valor do frete", "VALOR_FRETE", 100, 110);
        E_Observacoes = field("E_Observacoes", "Observações", "OBSERVACOES", 128, 400);
        // This edit has the focus when the editor opens, which the tests rely on when they check
        // the active control.
        FirstTabField = E_Placa;
        // Refuses a plate that is not seven characters long.
        E_Placa->onExit = [this](forms::Component*) {
            // Counted before the check, so refused exits are included and a test can tell how
            // often the handler ran.
            ++placaExits;
            // Measures the stored field and not the edit's text, so what was typed has to reach
            // the field before this handler runs. "XX1" has 3 characters and is refused; "BOA1B22"
            // has 7 and passes.
            if (MainTable->fieldByName("PLACA_VEICULO").asString().size() != 7) {
                forms::messageDlg("Atenção! Placa inválida.", forms::MsgKind::warning, {forms::MsgButton::ok});
                // Stops the action that moved the focus, such as closing or saving, without a
                // second message.
                throw db::Abort();
            }
        };
    }
    db::DataSource source;
    forms::DBEdit* E_Sequencial;
    forms::DBEdit* E_Placa;
    forms::DBEdit* E_Frete;
    forms::DBEdit* E_Observacoes;
    int placaExits = 0;
};

// Adds an open query of loads and an editor over it. Tests run the editor through AlteraRegistro,
// ConsultaRegistro or ExcluiRegistro, then compare the table, the query's state and the recorded
// commits.
class DetailGrid5 : public NewBases {
protected:
    void SetUp() override {
        NewBases::SetUp();
        list = std::make_unique<LoadQuery>();
        form.reset(forms::Form::create<TF_CargaTeste5>(nullptr, list->query));
        // Records the flag of each commit: true comes from a deletion, false from a save. The
        // vector thus shows how many commits there were, and of which kind.
        form->OnCommit = [this](bool exclusao) { commits.push_back(exclusao); };
    }
    void TearDown() override {
        // The form goes first because its data source still points into the list's query.
        form.reset();
        list.reset();
        NewBases::TearDown();
    }
    // Asks the database with a statement of its own, so a change that is merely cached in the
    // list's query does not show up here.
    std::string stored(std::int64_t key, const char* column) {
        return db::toText(value(std::string("SELECT ") + column +
                                " FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(key)));
    }
    std::int64_t loads() { return std::get<std::int64_t>(value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO")); }
    // Selecting the text first makes the typing replace the old value instead of adding to it. The
    // value is typed and not set, so the edit goes through its normal change and exit steps.
    static void typeInto(forms::Edit* edit, const std::string& text) {
        edit->setFocus();
        edit->selectAll();
        forms::testing::typeText(*edit, text);
    }
    static TF_CargaTeste5& carga(forms::Form& f) { return static_cast<TF_CargaTeste5&>(f); }

    std::unique_ptr<LoadQuery> list;
    std::unique_ptr<TF_CargaTeste5> form;
    std::vector<bool> commits;
};

TEST_F(DetailGrid5, ExcluiRegistroDeletesOnlyWhenTheAnswerIsYes) {
    const std::int64_t kept = list->key();
    // With the question switched off, the last argument is taken as the answer: 7 leaves the
    // record alone and 6 deletes it. When the question is asked, the reply decides instead, as the
    // later calls show by passing the opposite number.
    form->ExcluiRegistro(list->query, false, 7);
    EXPECT_EQ(loads(), demoLoads);
    EXPECT_TRUE(commits.empty());

    form->ExcluiRegistro(list->query, false, 6);  // no question asked
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(loads(), demoLoads - 1);
    EXPECT_EQ(commits, std::vector<bool>{true});
    // Looks for the key read at the start, which shows that the current record was the one deleted
    // and not just that the count went down.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(kept)),
              db::Value(std::int64_t(0)));

    // Asked: the answer counts, whatever was passed.
    ui.answer(mrNo);
    form->ExcluiRegistro(list->query, true, 6);
    EXPECT_EQ(ui.lastMessage().text, "Deseja excluir registro?");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::confirmation);
    EXPECT_EQ(loads(), demoLoads - 1);
    ui.answer(mrYes);
    form->ExcluiRegistro(list->query, true, 7);
    EXPECT_EQ(loads(), demoLoads - 2);
    // The deletions were applied to the database, not left waiting in the cache.
    EXPECT_FALSE(list->query.updatesPending());
}

TEST_F(DetailGrid5, ARejectingExitHandlerRunsBeforeTheCloseQuestionAndKeepsTheWindowOpen) {
    const std::int64_t key = list->key();
    const std::string before = stored(key, "PLACA_VEICULO");
    // Handlers are used up in the order they are queued. This one ends with the window still open,
    // so the same modal run goes on to the next handler.
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste5& c = carga(f);
        EXPECT_EQ(f.activeControl(), c.E_Placa);
        typeInto(c.E_Placa, "XX1");
        c.B_Sair->click();  // the handler refuses: no question, the window stays
    });
    // Replies are queued in the order the messages will come: first the plate warning, later the
    // question about saving.
    ui.answer(forms::mrOk);  // the handler's message
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste5& c = carga(f);
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(c.placaExits, 1);
        EXPECT_EQ(f.activeControl(), c.E_Placa);  // the focus came back to the edit
        typeInto(c.E_Placa, "BOA1B22");
        c.B_Sair->click();  // now the question comes, after the handler accepted
    });
    // Answering No drops the accepted plate as well: the table keeps its old value and the query
    // returns to Browse with no edit left open.
    ui.answer(mrNo);
    form->AlteraRegistro(list->query);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, "Atenção! Placa inválida.");
    EXPECT_EQ(ui.messages()[1].text, "Dados alterados. Deseja gravar o registro?");
    // One refused exit and one accepted. The question came after the second alone, so two messages
    // were shown in all.
    EXPECT_EQ(form->placaExits, 2);
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), before);
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
}

TEST_F(DetailGrid5, SaveButtonSavesTheValueTypedIntoTheFocusedEdit) {
    const std::int64_t key = list->key();
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste5& c = carga(f);
        // The edit still has the focus when the save button is clicked. The click must first make
        // it hand its text to the field and run its exit handler, or the old plate would be saved.
        typeInto(c.E_Placa, "NOV1A23");
        c.B_Grava->click();
    });
    form->AlteraRegistro(list->query);
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), "NOV1A23");
    // The handler runs once for the whole save, so leaving the edit and saving do not both trigger
    // it.
    EXPECT_EQ(form->placaExits, 1);
    EXPECT_EQ(commits, std::vector<bool>{false});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DetailGrid5, ConsultaRegistroGivesEachButtonItsOwnStateBack) {
    // Sets one button apart before viewing. If leaving the view simply enabled the buttons, this
    // one would come back enabled; the state each had before must be restored.
    form->B_Grava->setEnabled(false);
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste5& c = carga(f);
        EXPECT_FALSE(c.B_Grava->enabled());
        EXPECT_FALSE(c.B_Novo->enabled());
        EXPECT_FALSE(c.Grava1->enabled());
        EXPECT_FALSE(c.Novo1->enabled());
        c.B_Sair->click();
    });
    form->ConsultaRegistro(list->query);
    EXPECT_FALSE(form->B_Grava->enabled());
    EXPECT_TRUE(form->B_Novo->enabled());
    EXPECT_TRUE(form->Grava1->enabled());
    EXPECT_TRUE(form->Novo1->enabled());
}

TEST_F(DetailGrid5, RightsDisableNewAndRefuseSavingAnAlteredRecord) {
    // Neither inserting nor altering is granted, so the record opens as a view. Deleting is left
    // granted and plays no part here.
    rights(0, 0, 1);
    const std::int64_t key = list->key();
    const std::string before = stored(key, "PLACA_VEICULO");
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste5& c = carga(f);
        EXPECT_FALSE(c.B_Novo->enabled());
        EXPECT_FALSE(c.Novo1->enabled());
        EXPECT_FALSE(c.B_Grava->enabled());  // the read-only view
        // Changes the field in code, past the disabled controls, to show that saving checks the
        // right itself and does not lean on the button's state.
        c.MainTable->fieldByName("PLACA_VEICULO").setAsString("SEM0D00");
        EXPECT_THROW(c.Grava(), db::Abort);  // whatever button was left enabled
        EXPECT_THROW(c.Novo(), db::Abort);
        c.B_Sair->click();
    });
    // Two replies, one for the refusal to alter and one for the refusal to insert, in the order of
    // the two calls above.
    ui.answer(forms::mrOk);
    ui.answer(forms::mrOk);
    form->AlteraRegistro(list->query);
    EXPECT_EQ(ui.messages()[0].text, "Usuário sem permissão para alterar registros nesta tela!");
    EXPECT_EQ(ui.messages()[1].text, "Usuário sem permissão para incluir registros nesta tela!");
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), before);
    // The value set in the handler is discarded on leaving, so no later save of the list can carry
    // it to the database.
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    EXPECT_FALSE(list->query.updatesPending());

    // The view is undone for a user who has the rights again.
    rights(1, 1, 1);
    ui.onModal([](forms::Form& f) {
        EXPECT_TRUE(carga(f).B_Grava->enabled());
        EXPECT_TRUE(carga(f).B_Novo->enabled());
        carga(f).B_Sair->click();
    });
    form->AlteraRegistro(list->query);
}

TEST_F(DetailGrid5, TitleSortOfAPlainGridAndTheTranslatedQuestions) {
    db::Query pesagens("Q_Pesagens");
    pesagens.setDatabaseName("Data_Base");
    // The ordering marker stands on a line of its own, because the sort replaces what follows it
    // and keeps the marker for the next one.
    pesagens.sql().setLines(
        {"SELECT ID_PESAGEM, PLACA, TARA FROM ORVEX_PEC.PESAGEM", "/* Clausula ORDER BY */", "ORDER BY ID_PESAGEM"});
    pesagens.open();
    db::DataSource source(&pesagens);
    auto* grid = new grid::DataGrid(form.get(), form.get(), "DBGrid1");
    grid->setDataSource(&source);
    grid::GridColumn& placa = grid->createColumn("C_PLACA", "PLACA");
    form->CliqueTitulo(placa);
    EXPECT_EQ(pesagens.sql().lines(), (std::vector<std::string>{"SELECT ID_PESAGEM, PLACA, TARA FROM ORVEX_PEC.PESAGEM",
                                                                "/* Clausula ORDER BY */", "ORDER BY \"PLACA\""}));
    EXPECT_TRUE(pesagens.active());
    // The grid belongs to the form and outlives this test's local data source, so it is detached
    // before that source goes out of scope.
    grid->setDataSource(nullptr);

    i18n::Dispatcher main(nullptr, "siLangDispatcher_Main");
    // In place before the second editor is created, so its texts follow the language switched
    // below.
    i18n::setMainDispatcher(&main);
    std::unique_ptr<TF_DetailGrid5> detail(forms::Form::create<TF_DetailGrid5>(nullptr));
    const std::vector<std::string> delete_ = {"Deseja excluir registro?", "Desea borrar el registro?",
                                              "Do you delete record?"};
    const std::vector<std::string> save = {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                                           "Do you save record?"};
    for (int language = 1; language <= 3; ++language) {
        main.setActiveLanguage(language);
        // IDS_0 holds the question about deleting and IDS_1 the one about saving. Language numbers
        // start at 1, hence the subtraction.
        EXPECT_EQ(detail->siLang_F_DetailGrid5->getTextOrDefault("IDS_0"), delete_[std::size_t(language - 1)]);
        EXPECT_EQ(detail->siLang_F_DetailGrid5->getTextOrDefault("IDS_1"), save[std::size_t(language - 1)]);
    }
    // The loop ended on language 3, so the hints are in English here without being asked for
    // again.
    EXPECT_EQ(detail->B_Sair->hint(), "Close the window");
    main.setActiveLanguage(i18n::portuguese);
    EXPECT_EQ(detail->B_Novo->hint(), "Gravar e inserir um registro");
}

// Draws the list, the filter dialog and the detail editor over the demo loads
// when ORVEX_SCREENS names a folder.
TEST_F(DetailGrid5, WindowsDrawnToPictures) {
    auto lista = shownList();
    lista->cxGridTV->onTitleClick(*lista->cxGridTV, *lista->cxGridTV->columnByFieldName("DATA"));
    forms::testing::checkLayout(*lista, "TF_EntryGrid5.png");
    // Leaves one accepted criterion, so the dialog drawn next shows it together with the row added
    // there.
    filter(*lista, {{"", "FRETE", "IGUAL", "C", ""}});
    ui.onModal("F_FiltroGlobal2", [](forms::Form& f) {
        auto& d = dynamic_cast<TF_FiltroGlobal2&>(f);
        d.NB_Insert->click();
        d.Q_Criterio->fieldByName("CONECTOR").setText("OU");
        d.Q_Criterio->fieldByName("CAMPO").setText("VALOR_FRETE");
        d.Q_Criterio->fieldByName("OPERADOR").setText("ENTRE");
        d.Q_Criterio->fieldByName("VALOR1").setText("640,5");
        d.Q_Criterio->fieldByName("VALOR2").setText("1.200");
        d.Q_Criterio->post();
        forms::testing::checkLayout(f, "TF_FiltroGlobal2.png");
        // Cancelled, so the second row serves the picture alone and the list keeps its filter.
        d.B_Cancela->click();
    });
    lista->B_FiltroClick(nullptr);
    ui.onModal([](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_DetailGrid5.png");
        carga(f).B_Sair->click();
    });
    // The picture is taken inside the modal run, with the editor showing the query's current load.
    // Nothing is typed, so closing it raises no question and no reply is queued.
    form->AlteraRegistro(list->query);
}

}  // namespace
}  // namespace framework::test
