/*
 * Runs a modal search dialog over a caller's SELECT and returns one field of the row the user
 * settles on. showOver wraps the statement as a subquery followed by two marker lines, one for the
 * condition and one for the order. Localiza and sortByTitle later find these markers in the
 * query's text, replace what belongs to them and reopen the query, so a search keeps the order and
 * a sort keeps the search. A grid has to be attached through setGrid or createDataGrid before rows
 * can be seen.
 */
#include "framework/LookupWindow.h"

#include "framework/SqlClauses.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Edit.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QFontMetrics>
#include <QString>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kButtonHeight = 40;
constexpr int kButtonWidth = 70;

// The detour through QString converts accented letters too, which a bytewise conversion of UTF-8
// text would not.
std::string upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }
std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

LookupWindow::LookupWindow(forms::Component* owner, std::string name, const char* searchName, const char* searchCaption,
                           const std::vector<std::string>& operators)
    : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
    setKeyPreview(true);
    setPosition(forms::FormPosition::screenCenter);
    setBounds(0, 0, 640, 420);
    Query.setDatabaseName("Data_Base");

    placeToolBarStrip(*this, kButtonHeight);
    const auto button = [this](const char* buttonName, const char* caption) {
        return toolBarButton(*this, ToolBar1, buttonName, caption, kButtonWidth, kButtonHeight);
    };
    B_OK = button("B_OK", "&OK");
    B_Cancela = button("B_Cancela", "&Cancela");
    searchButton_ = button(searchName, searchCaption);
    // Disabled because the search text starts empty; the onChange handler of Word_Search switches
    // it from then on.
    searchButton_->setEnabled(false);
    B_Tabela = button("B_Tabela", "&Tabela");
    B_Tabela->setVisible(false);

    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setBounds(0, 0, 640, 62);
    Panel1->setAlign(forms::Align::top);
    Label2 = new forms::Label(this, Panel1, "Label2", "Campo");
    Label2->setBounds(8, 4, 150, 16);
    ComboBox1 = new forms::ComboBox(this, Panel1, "ComboBox1", forms::ComboStyle::dropDownList);
    ComboBox1->setBounds(8, 20, 170, 22);
    Label3 = new forms::Label(this, Panel1, "Label3", "Operador");
    Label3->setBounds(184, 4, 90, 16);
    ComboBox2 = new forms::ComboBox(this, Panel1, "ComboBox2", forms::ComboStyle::dropDownList);
    ComboBox2->setBounds(184, 20, 96, 22);
    // These texts reach Predicado unchanged, so each must be one of the words it knows or an
    // operator that SQL itself understands.
    ComboBox2->setItems(operators);
    Label4 = new forms::Label(this, Panel1, "Label4", "Texto");
    Label4->setBounds(286, 4, 120, 16);
    Word_Search = new forms::Edit(this, Panel1, "Word_Search");
    Word_Search->setBounds(286, 20, 340, 22);
    RadioMaiuscula = new forms::RadioButton(this, Panel1, "RadioMaiuscula", "&Maiúsculas");
    RadioMaiuscula->setBounds(286, 44, 100, 17);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new forms::RadioButton(this, Panel1, "RadioMinuscula", "Mi&núsculas");
    RadioMinuscula->setBounds(392, 44, 100, 17);
    RadioIdentico = new forms::RadioButton(this, Panel1, "RadioIdentico", "&Idêntico");
    RadioIdentico->setBounds(498, 44, 100, 17);

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Pesquisar1 = new forms::MenuItem(this, PopupMenu1, "Pesquisar1", "&Localizar", "F3");
    OK1 = new forms::MenuItem(this, PopupMenu1, "OK1", "OK", "Enter");
    Cancela1 = new forms::MenuItem(this, PopupMenu1, "Cancela1", "Cancela", "Escape");
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new forms::PopupMenu(this, "PopupMenu2");
    Localizar1 = new forms::MenuItem(this, PopupMenu2, "Localizar1", "Localizar", "Enter");
    Word_Search->setPopupMenu(PopupMenu2);

    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_OK->onClick = [this](forms::Component*) { chooseOk(); };
    B_Cancela->onClick = [this](forms::Component*) { setModalResult(forms::mrCancel); };
    searchButton_->onClick = [this](forms::Component*) { Localiza(); };
    Pesquisar1->onClick = [this](forms::Component*) { Localiza(); };
    OK1->onClick = [this](forms::Component*) { chooseOk(); };
    Cancela1->onClick = [this](forms::Component*) { setModalResult(forms::mrCancel); };
    // Enter in the text box searches and then moves the focus to the grid, ready for picking a
    // row. If the search has already closed the window on a single row, the modal result is set
    // and the focus stays where it is.
    Localizar1->onClick = [this](forms::Component*) {
        Localiza();
        if (modalResult() == forms::mrNone && grid_ && grid_->canFocus()) grid_->setFocus();
    };
    Word_Search->onChange = [this](forms::Component*) { searchButton_->setEnabled(!Word_Search->text().empty()); };
}

// Detaches the grid while DataSource1 still exists: members are destroyed before the base class
// part, so a grid that lives until then would keep pointing at a dead source.
LookupWindow::~LookupWindow() {
    if (grid_) grid_->setDataSource(nullptr);
}

// Makes a view the window's result grid. It must not be null, as it is used at once, and a double
// click on it counts as OK.
void LookupWindow::setGrid(grid::TableView* view) {
    grid_ = view;
    grid_->setAlign(forms::Align::client);
    grid_->setDataSource(&DataSource1);
    grid_->setPopupMenu(PopupMenu1);
    grid_->onDblClick = [this](forms::Component*) { chooseOk(); };
}

grid::DataGrid* LookupWindow::createDataGrid(bool hideRowId) {
    hideRowId_ = hideRowId;
    auto* view = new grid::DataGrid(this, this, "DBGrid1");
    view->setReadOnly(true);
    setGrid(view);
    view->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) { sortByTitle(column); };
    // Runs after each opening, also when a search or sort reopens the query; buildColumns then
    // returns early if the fields are the same.
    Query.afterOpen = [this](db::Dataset&) { buildColumns(hideRowId_); };
    return view;
}

// Shows the window over SQL and returns field resultField, counted from 1, of the query's current
// row; closing with anything but OK gives an empty value. Because SQL becomes a subquery,
// conditions and order can be added outside it by column name, whatever clauses it has itself.
db::Value LookupWindow::showOver(const std::string& SQL, const std::string& orderField, int resultField,
                                 int defaultField, int defaultOperator, pgStyle style) {
    Query.close();
    // The condition marker must stand before the order marker, since Localiza replaces the lines
    // between them.
    std::vector<std::string> lines = {"SELECT * FROM (", SQL, ")", kClausulaWhere, kClausulaOrderBy};
    const std::string order = db::trimmed(orderField);
    if (!order.empty()) lines.push_back("ORDER BY " + quotedSqlName(order));
    Query.sql().setLines(std::move(lines));
    // Closes the query on every way out, also when opening fails. The return value is built before
    // the guard runs, so the field is still readable there.
    const auto closeQuery = core::onScopeExit([this] { Query.close(); });
    Query.open();

    const bool search = style == pgWordSearch;
    searchButton_->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    // FormShow reads the tag to choose between the search text and the grid for the first focus.
    setTag(search ? 1 : 0);
    if (search) {
        std::vector<std::string> names;
        for (const db::Field* f : Query.fields()) names.push_back(f->fieldName());
        // The choice of fields may lack ROWID, but names keeps it, because defaultField counts
        // positions in the full field list.
        std::vector<std::string> listed;
        for (const std::string& n : names)
            if (!(hideRowId_ && db::upperCase(n) == "ROWID")) listed.push_back(n);
        ComboBox1->setItems(listed);
        selectDefaults(names, defaultField, defaultOperator);
    }

    if (showModal() != forms::mrOk) return {};
    return Query.field(resultField - 1).value();
}

void LookupWindow::chooseOk() { setModalResult(forms::mrOk); }

void LookupWindow::FormShow(forms::Component*) {
    if (tag() == 1 && Word_Search->canFocus()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else if (grid_ && grid_->canFocus()) {
        grid_->setFocus();
    }
}

// Builds the part of the condition after the field. The value is trimmed and its apostrophes are
// doubled, so that they do not end the literal: Contendo with d'água gives LIKE '%d''água%'. An
// operator other than the three words is copied as it stands, so = with 10 gives = '10'.
std::string LookupWindow::Predicado(const std::string& operador, const std::string& valor) {
    std::string quoted;
    for (char c : db::trimmed(valor)) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    if (operador == "Contendo") return "LIKE '%" + quoted + "%' ";
    if (operador == "Iniciado") return "LIKE '" + quoted + "%' ";
    if (operador == "Finalizado") return "LIKE '%" + quoted + "' ";
    return operador + " '" + quoted + "' ";
}

void LookupWindow::Localiza() {
    if (!readyToSearch()) return;
    forms::HourGlass hourGlass;
    std::vector<std::string> lines = Query.sql().lines();
    // The last match counts because the markers follow the caller's SQL, which could hold the same
    // text when it is itself such a wrapped statement.
    const int where = lastLineHolding(lines, kClausulaWhere);
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    // This also catches a missing order marker, as a negative index lies below any valid where.
    if (where < 0 || order < where) throw db::DatasetError(name() + ": the statement has no search markers");
    lines.erase(lines.begin() + std::ptrdiff_t(where), lines.begin() + std::ptrdiff_t(order));

    const std::string field = quotedSqlName(ComboBox1->text());
    // Field and value must be converted alike or they would not match: with RadioMaiuscula, casa
    // is compared as CASA against Upper(field). With RadioIdentico both stay as they are.
    std::string expression = field;
    std::string value = Word_Search->text();
    if (RadioMaiuscula->checked()) {
        expression = "Upper(" + field + ")";
        value = upper(value);
    } else if (RadioMinuscula->checked()) {
        expression = "Lower(" + field + ")";
        value = lower(value);
    }
    std::vector<std::string> added = {kClausulaWhere,
                                      "WHERE " + expression + " " + Predicado(ComboBox2->text(), value)};
    // The extra lines come straight after the WHERE line, so they have to continue that condition,
    // for example with AND.
    for (std::string& extra : extraConditions()) added.push_back(std::move(extra));
    lines.insert(lines.begin() + std::ptrdiff_t(where), added.begin(), added.end());

    Query.close();
    Query.sql().setLines(std::move(lines));
    Query.open();
    // With a single hit the window may close by itself; showOver then reads its result from that
    // row.
    if (closesOnSingleRow() && Query.recordCount() == 1) {
        chooseOk();
        return;
    }
    Query.first();
}

// Replaces everything from the order marker to the end, which relies on the order being the
// statement's last part. The marker is written again so that the next sort or search finds it. The
// order is ascending on each click, as no direction is given.
void LookupWindow::sortByTitle(grid::GridColumn& column) {
    forms::HourGlass hourGlass;
    std::vector<std::string> lines = Query.sql().lines();
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    if (order >= 0) lines.erase(lines.begin() + std::ptrdiff_t(order), lines.end());
    lines.push_back(kClausulaOrderBy);
    lines.push_back("ORDER BY " + quotedSqlName(column.fieldName()));
    Query.close();
    Query.sql().setLines(std::move(lines));
    Query.open();
}

// Translates positions counted from 1 into list indexes counted from 0. The field goes by name,
// since the list may lack ROWID: with ROWID first and hidden, position 2 becomes index 0. A
// position out of range, or that of the hidden field, selects nothing (-1).
void LookupWindow::selectDefaults(const std::vector<std::string>& fieldNames, int position, int operatorIndex) {
    const std::vector<std::string> listed = ComboBox1->items();
    int index = -1;
    if (position >= 1 && position <= int(fieldNames.size())) {
        const auto it = std::find(listed.begin(), listed.end(), fieldNames[std::size_t(position - 1)]);
        if (it != listed.end()) index = int(it - listed.begin());
    }
    ComboBox1->setItemIndex(index);
    ComboBox2->setItemIndex(operatorIndex >= 1 && operatorIndex <= int(ComboBox2->items().size()) ? operatorIndex - 1
                                                                                                  : -1);
}

void LookupWindow::buildColumns(bool skipRowId) {
    std::vector<db::Field*> shown;
    for (db::Field* f : Query.fields())
        if (!(skipRowId && db::upperCase(f->fieldName()) == "ROWID")) shown.push_back(f);
    const auto& columns = grid_->columns();
    // Comparing names in order lets a reopened query keep its columns and their widths. It also
    // keeps alive the column whose title click started a sort, as its handler is still running.
    // The size test comes first because std::equal is given no end for shown.
    const bool same = columns.size() == shown.size() &&
                      std::equal(columns.begin(), columns.end(), shown.begin(),
                                 [](grid::GridColumn* c, db::Field* f) { return c->fieldName() == f->fieldName(); });
    if (same) return;
    grid_->beginUpdate();
    while (!grid_->columns().empty()) forms::Component::destroy(grid_->columns().back());
    for (db::Field* f : shown) grid_->createColumn("Col_" + f->fieldName(), f->fieldName());
    fitColumnsToContents(*grid_);
    grid_->endUpdate();
}

// Sets each measured column to its widest text, title included, taking at most the first 200 rows
// to limit the work on long lists; longer text further down may not fit. Without rows the title
// alone decides.
void fitColumnsToContents(grid::TableView& view, int maxWidth) {
    constexpr int kRowsMeasured = 200;
    const QFontMetrics metrics(view.tableWidget()->font());
    // Titles are measured in bold, so a column with short contents still has room for its caption.
    QFont bold = view.tableWidget()->font();
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    const int rows = std::min(view.rowCount(), kRowsMeasured);
    for (grid::GridColumn* column : view.columns()) {
        if (!column->visible() || column->isCheckBox()) continue;
        int width = titleMetrics.horizontalAdvance(QString::fromStdString(column->caption()));
        for (int r = 0; r < rows; ++r)
            width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(view.displayText(r, *column))));
        // The 16 pixels are added before the limit applies: with maxWidth 300, a text of 100 gives
        // 116 and one of 290 gives 300.
        column->setWidth(std::min(width + 16, maxWidth));
    }
}
