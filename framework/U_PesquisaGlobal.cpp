/*
 * Runs a lookup as a modal dialog over a query the caller has prepared, and sorts grids by
 * rewriting the SQL of their query. Open shows the rows and, on OK, copies the current record into
 * Results before a scope guard closes the query. With WordSearch set, search() binds the shaped
 * text and reopens the query; each opening fires afterOpen, which rebuilds the grid columns if the
 * field list has changed. The SQL, WordSearch and ResultField have to be set before Open.
 * OrdenaGridPesquisa needs nothing from the class and works on a grid whose dataset is a query.
 */
#include "framework/U_PesquisaGlobal.h"

#include "framework/LookupWindow.h"
#include "framework/SqlClauses.h"
#include "framework/ToolBarStrip.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"

#include <QString>

#include <algorithm>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

constexpr int kButtonHeight = 40;
constexpr int kButtonWidth = 70;

// Without the text's final line break.
std::string withoutFinalBreak(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Trailing CR and LF characters go in whatever number and order, so "A = 1\r\n" becomes "A =
    // 1"; a text of breaks alone comes back empty.
    return text;
}

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
    setPosition(forms::FormPosition::screenCenter);
    setBounds(0, 0, 600, 400);
    Query.setDatabaseName("Data_Base");

    placeToolBarStrip(*this, kButtonHeight);
    const auto button = [this](const char* buttonName, const char* caption) {
        return toolBarButton(*this, ToolBar1, buttonName, caption, kButtonWidth, kButtonHeight);
    };
    B_OK = button("B_OK", "&OK");
    B_Cancela = button("B_Cancela", "&Cancela");
    B_Tabela = button("B_Tabela", "&Tabela");
    B_Tabela->setVisible(false);

    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setBounds(0, 0, 600, 58);
    Panel1->setAlign(forms::Align::top);
    Word_Search = new forms::Edit(this, Panel1, "Word_Search");
    Word_Search->setBounds(8, 8, 380, 22);
    Word_Search->setText("%");
    B_Pesquisa = new forms::SpeedButton(this, Panel1, "B_Pesquisa", "&Pesquisar");
    B_Pesquisa->setBounds(396, 6, 90, 26);
    Label1 = new forms::Label(this, Panel1, "Label1", "Modo de Pesquisa:");
    Label1->setBounds(8, 36, 116, 16);
    RadioButton1 = new forms::RadioButton(this, Panel1, "RadioButton1", "Conteúdo");
    RadioButton1->setBounds(128, 35, 90, 17);
    // search() tests only the other two buttons, so this mode is also what applies when neither of
    // them is checked.
    RadioButton1->setChecked(true);
    RadioButton2 = new forms::RadioButton(this, Panel1, "RadioButton2", "Iniciado por");
    RadioButton2->setBounds(224, 35, 100, 17);
    RadioButton3 = new forms::RadioButton(this, Panel1, "RadioButton3", "Finalizado por");
    RadioButton3->setBounds(330, 35, 110, 17);

    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(&DataSource1);

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Pesquisar1 = new forms::MenuItem(this, PopupMenu1, "Pesquisar1", "&Pesquisar", "F3");
    OK1 = new forms::MenuItem(this, PopupMenu1, "OK1", "OK", "Enter");
    Cancela1 = new forms::MenuItem(this, PopupMenu1, "Cancela1", "Cancela", "Escape");
    DBGrid1->setPopupMenu(PopupMenu1);
    setPopupMenu(PopupMenu1);  // Escape cancels from the search panel too
    PopupMenu2 = new forms::PopupMenu(this, "PopupMenu2");
    Pesquisar2 = new forms::MenuItem(this, PopupMenu2, "Pesquisar2", "&Localizar", "Enter");
    // Enter is the shortcut of both OK1 and Pesquisar2. The panel has its own menu so that Enter
    // there searches, while over the rows it accepts the current one.
    Panel1->setPopupMenu(PopupMenu2);

    // Hooked to the query instead of being called from Open, so that reopenings by search() and by
    // the title-click sort also bring the columns up to date.
    Query.afterOpen = [this](db::Dataset&) { buildColumns(); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_OK->onClick = [this](forms::Component*) { setModalResult(forms::mrOk); };
    B_Cancela->onClick = [this](forms::Component*) { setModalResult(forms::mrCancel); };
    B_Pesquisa->onClick = [this](forms::Component* sender) { B_PesquisaClick(sender); };
    Pesquisar1->onClick = [this](forms::Component* sender) { B_PesquisaClick(sender); };
    OK1->onClick = [this](forms::Component*) { setModalResult(forms::mrOk); };
    Cancela1->onClick = [this](forms::Component*) { setModalResult(forms::mrCancel); };
    Pesquisar2->onClick = [this](forms::Component* sender) { Pesquisar2Click(sender); };
    DBGrid1->onDblClick = [this](forms::Component*) { setModalResult(forms::mrOk); };
    DBGrid1->onTitleClick = [](grid::TableView& view, grid::GridColumn& column) { OrdenaGridPesquisa(view, column); };
}

// DataSource1 and Query are members, destroyed before the base part of the form that owns the
// grid. Detaching here keeps the grid from holding a pointer to a dead data source.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { DBGrid1->setDataSource(nullptr); }

db::Value TF_PesquisaGlobal::Open() {
    // Emptied first, so that after a cancelled showing GetResults gives Null and not a value from
    // an earlier row.
    Results.clear();
    // Closes the query on every way out, including an exception from the opening.
    const auto closeQuery = core::onScopeExit([this] { Query.close(); });
    Panel1->setVisible(WordSearch);
    // F3 is switched off without the search, because search() binds a parameter the statement
    // would not have.
    Pesquisar1->setEnabled(WordSearch);
    if (WordSearch) {
        // The first search finds everything.
        Word_Search->setText("");
        // search() does the opening itself. The empty text becomes "%%", or "%" when one of the
        // other modes is still checked from before.
        search();
    } else if (!Query.active()) {
        // A query the caller has already opened is shown as it stands and is not run again.
        Query.open();
    }
    if (showModal() != forms::mrOk) return {};
    // The values have to be copied while the query is still open, as the guard closes it on
    // return. Field 0 becomes Results[0], which GetResults calls column 1.
    for (int i = 0; i < Query.fieldCount(); ++i) Results.push_back(Query.field(i).value());
    return GetResults(ResultField);
}

db::Value TF_PesquisaGlobal::GetResults(int index) const {
    // Index 3 reads Results[2]; 0, a negative number or one past the last column gives Null, so a
    // ResultField out of range is not an error.
    if (index < 1 || index > int(Results.size())) return {};
    return Results[std::size_t(index - 1)];
}

void TF_PesquisaGlobal::FormShow(forms::Component*) {
    if (WordSearch && Word_Search->canFocus()) Word_Search->setFocus();
    else if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal::search() {
    // The upper-casing goes through QString so that accented letters in the UTF-8 text are
    // converted too, which a byte-by-byte loop would miss.
    const std::string text = db::trimmed(QString::fromStdString(Word_Search->text()).toUpper().toStdString());
    // Typing " ana " gives "%ANA%" here, "ANA%" for "Iniciado por" and "%ANA" for "Finalizado
    // por". A % typed by the user is passed on unchanged.
    std::string value = "%" + text + "%";
    if (RadioButton2->checked()) value = text + "%";
    else if (RadioButton3->checked()) value = "%" + text;
    Query.close();
    Query.paramByName("WordSearch").setAsString(value);
    Query.open();
}

void TF_PesquisaGlobal::B_PesquisaClick(forms::Component*) {
    forms::HourGlass hourGlass;
    search();
}

void TF_PesquisaGlobal::Pesquisar2Click(forms::Component* sender) {
    B_PesquisaClick(sender);
    // With the focus on the rows, the next Enter chooses a record instead of searching again.
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal::buildColumns() {
    const auto& columns = DBGrid1->columns();
    const auto& fields = Query.fields();
    // Repeated searches and sorts bring the same fields in the same order; the existing columns,
    // with their widths, are then kept.
    const bool same = columns.size() == fields.size() &&
                      std::equal(columns.begin(), columns.end(), fields.begin(),
                                 [](grid::GridColumn* c, db::Field* f) { return c->fieldName() == f->fieldName(); });
    if (same) return;
    DBGrid1->beginUpdate();
    while (!DBGrid1->columns().empty()) forms::Component::destroy(DBGrid1->columns().back());
    for (db::Field* f : fields) DBGrid1->createColumn("Col_" + f->fieldName(), f->fieldName());
    fitColumnsToContents(*DBGrid1);
    DBGrid1->endUpdate();
}

void OrdenaGridPesquisa(grid::TableView& grid, grid::GridColumn& column) {
    auto* query = dynamic_cast<db::Query*>(grid.dataset());
    // The cast gives null for a grid without a dataset as well as for one over another kind of
    // dataset.
    if (!query) return;
    forms::HourGlass hourGlass;
    struct Kept {
        std::string name;
        db::DataType type;
        db::Value value;
    };
    // Replacing the SQL text can rebuild the parameter list, so names, types and values are copied
    // out first and put back by name before each opening.
    std::vector<Kept> kept;
    for (int i = 0; i < query->paramCount(); ++i) {
        const db::Param& p = query->params()[std::size_t(i)];
        kept.push_back({p.name(), p.dataType(), p.value()});
    }
    const auto restoreParams = [&] {
        for (const Kept& k : kept)
            if (db::Param* p = query->params().findParam(k.name)) {
                p->setDataType(k.type);
                p->setValue(k.value);
            }
    };
    // Serves both as the source for the split below and as the text to return to if the new
    // statement fails.
    const std::string old = query->sql().text();
    // The keywords are found in the text lower-cased letter by letter, so
    // that the offsets hold for the original text.
    std::string ascii = old;
    std::transform(ascii.begin(), ascii.end(), ascii.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    const std::size_t where = ascii.find("where");
    const std::size_t order = ascii.find("order by");
    std::string first, condition, ordering;
    if (where != std::string::npos) {
        first = old.substr(0, where);
        // The 5 skips the word "where", as the 8 below skips "order by". From "select * from T
        // where A = 1 order by B" come first "select * from T ", condition " A = 1 " and ordering
        // " B".
        condition = order != std::string::npos && order > where ? old.substr(where + 5, order - where - 5)
                                                                : old.substr(where + 5);
    } else if (order != std::string::npos) {
        first = old.substr(0, order);
    } else {
        first = old;
    }
    if (order != std::string::npos) ordering = old.substr(order + 8);
    first = withoutFinalBreak(first);
    condition = withoutFinalBreak(condition);
    ordering = withoutFinalBreak(ordering);

    const std::string field = quotedSqlName(column.fieldName());
    std::string text = first;
    if (!db::trimmed(condition).empty()) text += " where " + db::trimmed(condition);
    // The direction is remembered in the statement itself: the next click on the same column finds
    // this exact text after the field name and turns to DESC, and the click after that no longer
    // finds it and returns to ASC.
    const std::string ascending = " ASC /* ORDER ASC */";
    const std::string direction =
        old.find(" order by " + field + ascending) != std::string::npos ? " DESC /* ORDER DESC */" : ascending;
    if (db::trimmed(ordering) != field) text += " order by " + field + direction;

    try {
        query->close();
        query->sql().setLines({text});
        restoreParams();
        query->open();
    } catch (const db::Abort&) {
        // Caught ahead of the general handler, so that an Abort reaches the caller without the
        // error message.
        throw;
    } catch (const std::exception&) {
        forms::messageDlg("Erro no filtro!", forms::MsgKind::error, {forms::MsgButton::ok});
        // The old text goes in before the parameters, since they are looked up in the list that
        // belongs to it. If this reopening fails as well, its exception leaves the function.
        query->close();
        query->sql().setText(old);
        restoreParams();
        query->open();
    }
}
