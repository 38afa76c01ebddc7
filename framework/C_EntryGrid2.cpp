/*
 * Runs a list window over a query: it opens the list with the user's rights applied, filters,
 * sorts and prints it, and refreshes single rows. FormShow must come first, because it settles
 * which query is filtered and keeps its starting SQL, on which the filter dialog and the row
 * refresh both build. Filter and title sort rewrite the text of a query and share the remembered
 * ordering, so a sort carries over to the next filter. Menu items go through the toolbar buttons.
 */
#include "framework/C_EntryGrid2.h"

#include "framework/FormEvents.h"
#include "framework/ListWindowParts.h"
#include "framework/Pictures.h"
#include "framework/SqlClauses.h"
#include "framework/U_FiltroGlobal.h"
#include "framework/U_Listagem.h"
#include "framework/U_Preview.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Application.h"
#include "platform/forms/BevelLine.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Rewrites the query's ordering to `field` followed by `direction` and shows
// the rows in that order; the list window that filters this query keeps the
// ordering. The statement keeps its rows (only the ordering changes), so the
// rows already read are sorted in memory when they are still those the
// statement reads; otherwise the query is reopened.
void sortQuery(grid::TableView& view, grid::GridColumn& column, const std::string& direction) {
    forms::HourGlass hourGlass;
    db::Query& query = queryOf(view);
    std::string sql = query.sql().text();
    // Everything from the first marker on is the old ordering and goes. A statement without the
    // marker is wrapped as a subquery, so an ordering of its own stays inside and the new one
    // applies outside.
    const auto marker = sql.find(kClausulaOrderBy);
    if (marker != std::string::npos) sql.erase(marker);
    else sql = "SELECT * FROM (" + sql + ") X";
    const std::string field = quotedSqlName(column.fieldName());
    if (!sql.empty() && sql.back() != '\n') sql += '\n';
    sql += std::string(kClausulaOrderBy) + "\nORDER BY " + field + direction;
    const std::string previous = query.sql().text();
    const bool wasOpen = query.active();
    // Only a list window that filters this very query takes the ordering over; its next filter
    // then starts from this field.
    const auto keepOrdering = [&] {
        if (auto* list = dynamic_cast<TF_EntryGrid2*>(view.form()); list && list->MainTableFiltro == &query)
            list->ULTIMO_ORDER_BY_Filtro = field;
    };
    // Sorts the rows in memory when it can, without a new read. The search for " DESC " relies on
    // the space before the comment in the direction text; an empty or ascending direction gives
    // false.
    if (query.reorderAs(sql, column.fieldName(), direction.find(" DESC ") != std::string::npos)) {
        keepOrdering();
        return;
    }
    try {
        query.close();
        query.sql().setText(sql);
        query.open();
    } catch (const db::Abort&) {
        throw;
    } catch (const std::exception& e) {
        // The list goes back to the statement it had and the sorting ends.
        query.close();
        query.sql().setText(previous);
        // A query that was closed before the sort ends closed.
        if (wasOpen) query.open();
        forms::messageDlg("Erro no filtro!\r" + std::string(e.what()), forms::MsgKind::error, {forms::MsgButton::ok});
        // The message has been shown, so callers get an abort in place of the error itself.
        throw db::Abort();
    }
    keepOrdering();
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setKeyPreview(true);
    setPosition(forms::FormPosition::screenCenter);
    setBounds(0, 0, 760, 480);

    addListMenu(*this);
    // addListMenu has to run first: PopupMenu1 has no value before it.
    N3 = new forms::MenuItem(this, PopupMenu1, "N3", "-");
    Permisses1 = new forms::MenuItem(this, PopupMenu1, "Permisses1", "Permissões");
    setPopupMenu(PopupMenu1);

    placeToolBarStrip(*this, kListButtonHeight);

    B_Novo = listButton(*this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = listButton(*this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = listButton(*this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
    ToolButton1 = listDivider(*this, ToolBar1, "ToolButton1");
    B_Filtro = listButton(*this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = listButton(*this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
    B_Print->setGlyph(printerGlyph(20));
    B_Print->setGlyphLayout(forms::GlyphLayout::top);
    // Stays off through FormShow, which switches only the new, change and delete buttons; a window
    // that prints has to enable it.
    B_Print->setEnabled(false);
    ToolButton2 = listDivider(*this, ToolBar1, "ToolButton2");
    B_Sair = listButton(*this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
    B_Sair->setGlyph(exitGlyph(20));
    B_Sair->setGlyphLayout(forms::GlyphLayout::top);

    connectFormEvents(*this);
    connectListEvents(*this);
    connectExitEvents(*this);
}

void TF_EntryGrid2::FormCreate(forms::Component*) {}

void TF_EntryGrid2::FormShow(forms::Component*) {
    // A descendant that named another query to filter keeps it; otherwise filter and list share
    // one query.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->sql().text();
    forms::application().processMessages();

    const ListRights rights = readListRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;

    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the button stays enabled and only its caption changes, so records
    // can still be viewed.
    B_Altera->setCaption(NO_Update ? "&Visualiza" : "&Altera");
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->enabled());
    Altera1->setEnabled(B_Altera->enabled());
    Exclui1->setEnabled(B_Exclui->enabled());

    if (MainTable) MainTable->open();
}

void TF_EntryGrid2::FormDestroy(forms::Component*) {
    if (MainTable) MainTable->close();
}

void TF_EntryGrid2::FormKeyPress(forms::Component*, char16_t& key) {
    if (key != u'\r') return;
    key = 0;
    selectNext(activeControl());
}

void TF_EntryGrid2::B_SairClick(forms::Component*) { close(); }
void TF_EntryGrid2::B_AlteraClick(forms::Component*) {}
void TF_EntryGrid2::B_ExcluiClick(forms::Component*) {}
// Passes the extra condition of the last AplicaFiltro again, so it stays in force under the user's
// own filter.
void TF_EntryGrid2::B_FiltroClick(forms::Component*) { runFilter(false, ULTIMA_CONDICAO_EXTRA); }

void TF_EntryGrid2::B_PrintClick(forms::Component*) {
    const std::string titulo = "Listagem " + caption();
    if (Grid) {
        auto relatorio = std::make_unique<TF_Listagem>();
        Report = relatorio.get();
        // Declared after relatorio, so it runs first on the way out: Report is cleared before the
        // listing it points at is destroyed, also when the preview throws.
        core::ScopeGuard esquece([this] { Report = nullptr; });
        relatorio->CriaRelatorio(*Grid);
        relatorio->QRLabel1->setCaption(titulo);
        VisualizaRelatorio(*relatorio);
    } else if (cxGridTV || cxGridBandTV) {
        ImprimeListagem5(nullptr, cxGridTV, cxGridBandTV, titulo);
    }
}

void TF_EntryGrid2::Novo1Click(forms::Component*) { B_Novo->click(); }
void TF_EntryGrid2::Altera1Click(forms::Component*) { B_Altera->click(); }
void TF_EntryGrid2::Exclui1Click(forms::Component*) { B_Exclui->click(); }
void TF_EntryGrid2::Filtro1Click(forms::Component*) { B_Filtro->click(); }
void TF_EntryGrid2::Imprime1Click(forms::Component*) { B_Print->click(); }
void TF_EntryGrid2::Sair1Click(forms::Component*) { B_Sair->click(); }

void TF_EntryGrid2::SetMaintableFiltro(db::Query* Query) { MainTableFiltro = Query; }
std::string TF_EntryGrid2::GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
std::string TF_EntryGrid2::GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { runFilter(true, Condicao); }

void TF_EntryGrid2::runFilter(bool hidden, const std::string& condition) {
    if (!MainTableFiltro) throw db::DatasetError(name() + ": no query to filter");
    const std::string kept = MainTableFiltro->sql().text();
    std::string result, criterion, ordering, extra;
    std::vector<TParameterValue> parameters;
    {
        // The dialog starts from the initial SQL, not the filtered one, so filters do not pile up;
        // the last criterion and ordering are put back into it.
        std::unique_ptr<TF_FiltroGlobal> dialog(forms::Form::create<TF_FiltroGlobal>(nullptr));
        dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialog->MemoWhere->setText(ULTIMO_CRITERIO_Filtro);
        dialog->CONDICAO_EXTRA = condition;
        dialog->setOrdering(ULTIMO_ORDER_BY_Filtro);
        result = dialog->Filtro(*MainTableFiltro, hidden);
        parameters = dialog->ParametersValues;
        criterion = dialog->MemoWhere->text();
        ordering = dialog->ordering();
        extra = dialog->CONDICAO_EXTRA;
    }
    // The same statement, compared without regard to case, leaves nothing to apply: the list is
    // not reopened and the remembered filter stays.
    if (db::upperCase(result) == db::upperCase(kept)) return;

    ULTIMO_CRITERIO_Filtro = criterion;
    ULTIMO_ORDER_BY_Filtro = ordering;
    if (hidden) ULTIMA_CONDICAO_EXTRA = extra;
    forms::HourGlass hourGlass;
    MainTableFiltro->close();
    MainTableFiltro->sql().setText(result);
    // Values go in after the new text and before the open. A parameter that the new statement
    // lacks is skipped.
    for (const TParameterValue& saved : parameters)
        if (db::Param* p = MainTableFiltro->params().findParam(saved.Name)) {
            p->setDataType(saved.DataType);
            p->setValue(saved.Value);
        }
    MainTableFiltro->open();
}

void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable) throw db::DatasetError(name() + ": no list query");
    db::Query row("Q_AtualizaValueFields");
    row.setDatabaseName(MainTable->databaseName());
    row.sql().add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    row.sql().add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    // The parameters of the initial SQL come first and the key last, so the others take
    // MainTable's values by position: with two in the list, 0 and 1 are copied and 2 is the key.
    // This needs the same order in both statements.
    for (int i = 0; i < row.paramCount(); ++i) {
        db::Param& p = row.params()[std::size_t(i)];
        if (db::sameName(p.name(), "pChaveUnica")) {
            const db::Field& key = MainTable->fieldByName(pChaveUnica);
            p.setDataType(key.dataType());
            p.setValue(key.value());
        } else if (i < MainTable->paramCount()) {
            const db::Param& same = MainTable->params()[std::size_t(i)];
            p.setDataType(same.dataType());
            p.setValue(same.value());
        }
    }
    row.open();
    // The initial SQL no longer yields the row; its old values stay in the list.
    if (row.isEmpty()) return;

    // The row buffer takes the values through a cached update that writes nothing.
    db::UpdateSql* update = MainTable->updateObject();
    if (!update) throw db::DatasetError(name() + ": the list query has no update object");
    const std::vector<std::string> modify = update->modifySql().lines();
    // Puts the real update statement back on every way out, exceptions included; otherwise later
    // edits would write nothing.
    const auto restore = core::onScopeExit([&] { update->modifySql().setLines(modify); });
    // DUAL is Oracle's one-row table, so the statement runs and changes no value.
    update->modifySql().setText("UPDATE DUAL SET DUMMY = DUMMY");
    MainTable->edit();
    // Fields are paired by position, so the columns of the initial SQL must come in the order of
    // the list's fields.
    const int count = std::min(MainTable->fieldCount(), row.fieldCount());
    for (int i = 0; i < count; ++i)
        if (!MainTable->field(i).calculated()) MainTable->field(i).setValue(row.field(i).value());
    MainTable->post();
    // Sends the changed row through the statement above and then clears it from the pending
    // updates, so that it is not written later.
    MainTable->applyUpdates();
    MainTable->commitUpdates();
}

void TF_EntryGrid2::OnCliqueTitulo(grid::GridColumn& Column) {
    grid::TableView& view = Column.view();
    // The comment in the direction text doubles as the record of the last sort. The first click on
    // a column finds no such text and sorts ascending, the second finds it and sorts descending,
    // the third finds DESC instead and sorts ascending again.
    const std::string ascending = " ASC /* ORDER ASC */";
    const std::string sql = queryOf(view).sql().text();
    const bool sortedAscending =
        sql.find("ORDER BY " + quotedSqlName(Column.fieldName()) + ascending) != std::string::npos;
    sortQuery(view, Column, sortedAscending ? " DESC /* ORDER DESC */" : ascending);
}

// No direction text is written, so SQL's default, ascending, applies, and a title click afterwards
// sorts ascending first.
void OrdenaColunaGrid(grid::TableView& grid, grid::GridColumn& column) { sortQuery(grid, column, ""); }
