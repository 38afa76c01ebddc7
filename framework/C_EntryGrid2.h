#pragma once
// The older base of list windows: a toolbar with New, Alter, Delete, Filter,
// Print and Exit that follows the user's insert, update and delete rights
// (read when the window is shown), the filter dialog over the list's SQL,
// sorting by a click on a column title, and the re-reading of one row after
// it was changed elsewhere.
//
// A descendant sets MainTable and one of Grid, cxGridTV, cxGridBandTV in its
// creation handler (and MainTableFiltro when the filter acts on another query).
#include "framework/ToolBarStrip.h"
#include "platform/forms/Form.h"

#include <string>
#include <vector>

namespace db {
class Query;
}
namespace forms {
class MenuItem;
class PopupMenu;
class SpeedButton;
}  // namespace forms
namespace grid {
class BandedTableView;
class DataGrid;
class GridColumn;
class TableView;
}  // namespace grid

class TF_Listagem;

class TF_EntryGrid2 : public forms::Form {
public:
    explicit TF_EntryGrid2(forms::Component* owner, std::string name = "F_EntryGrid2");
    std::string className() const override { return "TF_EntryGrid2"; }

    // Descendants that handle these events call them first.
    void FormCreate(forms::Component* sender);
    // Takes the filtered query's SQL as the initial one, reads the rights,
    // switches the buttons and menu items after them and opens MainTable.
    void FormShow(forms::Component* sender);
    // Closes MainTable.
    void FormDestroy(forms::Component* sender);
    // Enter is swallowed and the focus moves to the next control, also in grids.
    void FormKeyPress(forms::Component* sender, char16_t& key);

    void B_SairClick(forms::Component* sender);
    void B_AlteraClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    // Shows the filter dialog and applies what it returns.
    void B_FiltroClick(forms::Component* sender);
    // Previews the listing of the grid, titled "Listagem " and the caption:
    // a TF_Listagem of Grid, else a TF_Listagem5 of cxGridTV or cxGridBandTV.
    void B_PrintClick(forms::Component* sender);
    void Novo1Click(forms::Component* sender);
    void Altera1Click(forms::Component* sender);
    void Exclui1Click(forms::Component* sender);
    void Filtro1Click(forms::Component* sender);
    void Imprime1Click(forms::Component* sender);
    void Sair1Click(forms::Component* sender);

    void SetMaintableFiltro(db::Query* Query);
    std::string GetCriterioFiltro() const;
    std::string GetSQLPrincipal() const;
    // Applies a filter with `Condicao` as the extra condition, without showing the dialog.
    void AplicaFiltro(const std::string& Condicao);
    // Re-reads MainTable's current row, found by the field `pChaveUnica`,
    // into its buffer without writing anything to the database.
    void AtualizaValueFields(const std::string& pChaveUnica);
    // Sorts by the column's field, ascending, then descending on the next click.
    void OnCliqueTitulo(grid::GridColumn& Column);

    // Published components.
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Novo1;
    forms::MenuItem* Altera1;
    forms::MenuItem* Exclui1;
    forms::MenuItem* N1;
    forms::MenuItem* Filtro1;
    forms::MenuItem* Imprime1;
    forms::MenuItem* N2;
    forms::MenuItem* Sair1;
    forms::MenuItem* N3;
    forms::MenuItem* Permisses1;
    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;
    forms::SpeedButton* B_Novo;
    forms::SpeedButton* B_Altera;
    forms::SpeedButton* B_Exclui;
    forms::Panel* ToolButton1;  // divider
    forms::SpeedButton* B_Filtro;
    forms::SpeedButton* B_Print;
    forms::Panel* ToolButton2;  // divider
    forms::SpeedButton* B_Sair;

    // Public fields.
    std::string SQL_INICIAL_Filtro;  // the SQL of the filtered query when the window was shown
    std::string ULTIMO_CRITERIO_Filtro;  // the last criterion typed in the filter dialog
    std::string ULTIMO_ORDER_BY_Filtro;  // comma-separated field names, each optionally + " desc"
    std::string ULTIMA_CONDICAO_EXTRA;  // a condition a descendant adds to every filter
    bool NO_Insert = false;  // rights: true = not allowed
    bool NO_Update = false;
    bool NO_Delete = false;
    db::Query* MainTableFiltro = nullptr;
    TF_Listagem* Report = nullptr;  // the listing being previewed
    grid::DataGrid* Grid = nullptr;
    grid::TableView* cxGridTV = nullptr;
    grid::BandedTableView* cxGridBandTV = nullptr;
    db::Query* MainTable = nullptr;
    std::vector<std::string> ReportFields;
    std::string Log_Orvex;

private:
    // Runs the filter dialog (hidden with an extra condition, or shown) and
    // applies its result to MainTableFiltro.
    void runFilter(bool hidden, const std::string& condition);
};

// Sorts the query of the grid's dataset ascending by the column's field.
void OrdenaColunaGrid(grid::TableView& grid, grid::GridColumn& column);
