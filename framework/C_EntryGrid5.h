#pragma once
// The newer base of list windows (the order list, the price-release and
// credit-request lists). It owns its list query MainTable (cached updates,
// update object UPD_MainTable), reads the user's rights when shown, keeps the
// toolbar and its menu in step with the rights and with whether the list has
// a current record, offers the structured filter of TF_FiltroGlobal2 (whose
// criteria rows stay for the next filter while the window is open) and sorts
// by a click on a column title of a plain grid or a grid-pack view.
//
// A descendant gives MainTable its SQL (with the markers "/* Clausula WHERE
// */" and "/* Clausula ORDER BY */" where the filter and the sorting rewrite
// it) and sets one of Grid, cxGridTV, cxGridBandTV.
#include "framework/ToolBarStrip.h"
#include "platform/forms/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db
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
namespace i18n {
class Translator;
}

class TF_FiltroGlobal2;
class TF_Listagem5;

class TF_EntryGrid5 : public forms::Form {
public:
    explicit TF_EntryGrid5(forms::Component* owner, std::string name = "F_EntryGrid5");
    ~TF_EntryGrid5() override;
    std::string className() const override { return "TF_EntryGrid5"; }

    // Opens the (empty) criteria rows, reads the rights, opens MainTable and
    // switches the buttons.
    void FormShow(forms::Component* sender);
    // Forgets the criteria rows.
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    // Closes MainTable.
    void FormDestroy(forms::Component* sender);
    void FormCreate(forms::Component* sender);
    // Enter: next column in a plain data grid (wrapping), else the next control.
    void FormKeyPress(forms::Component* sender, char16_t& key);

    // New after the insert right; Alter, Delete (with the delete right) and
    // Print only with a current record; the menu items like their buttons.
    void Ativa_Desativa_Botoes();
    void MainTableAfterOpen();
    void MainTableAfterPost();
    void MainTableAfterDelete();

    // Clears the active control so that a focused edit writes its text;
    // descendants call it first and then run their own search.
    void B_LocalizaClick(forms::Component* sender);
    void B_AlteraClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    // Runs the filter dialog over the window's criteria rows.
    void B_FiltroClick(forms::Component* sender);
    // The listing of the grid; arrives with the listing reports.
    void B_PrintClick(forms::Component* sender);
    void Novo1Click(forms::Component* sender);
    void Altera1Click(forms::Component* sender);
    void Exclui1Click(forms::Component* sender);
    void Filtro1Click(forms::Component* sender);
    void Imprime1Click(forms::Component* sender);
    void Sair1Click(forms::Component* sender);

    // Sorts the column's query by its field. A statement the database refuses
    // puts the previous one back and reports the error.
    void CliqueTitulo(grid::GridColumn& Column);
    // Sorts the view's query by the column, descending when the view shows it
    // ascending, else ascending; the view's sort marks follow.
    void CliqueTituloCxGrid(grid::TableView& pGrid, grid::GridColumn& Column);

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
    std::unique_ptr<db::Query> MainTable;
    std::unique_ptr<db::DataSource> DS_MainTable;
    std::unique_ptr<db::UpdateSql> UPD_MainTable;
    std::unique_ptr<db::Query> Q_Criterio_Filtro2;
    std::unique_ptr<db::UpdateSql> Upd_Criterio;
    forms::Panel* Template_Panel1;  // the toolbar strip
    forms::Panel* Panel_ToolBar;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;
    forms::BevelLine* Bevel_Panel;
    forms::SpeedButton* B_Novo;
    forms::SpeedButton* B_Altera;
    forms::SpeedButton* B_Exclui;
    forms::Panel* Template_Separator1;
    forms::SpeedButton* B_Localiza;
    forms::SpeedButton* B_Pesquisa_Principal;  // hidden
    forms::SpeedButton* B_Filtro;
    forms::Panel* Template_Separator2;
    forms::SpeedButton* B_Print;
    forms::Panel* Template_Separator3;
    forms::SpeedButton* B_Sair;
    i18n::Translator* siLang_F_EntryGrid5;

    // Public fields.
    bool NO_Insert = false;  // rights: true = not allowed
    bool NO_Update = false;
    bool NO_Delete = false;
    TF_Listagem5* Report = nullptr;
    grid::DataGrid* Grid = nullptr;
    grid::TableView* cxGridTV = nullptr;
    grid::BandedTableView* cxGridBandTV = nullptr;
    std::vector<std::string> ReportFields;
    std::string Log_Orvex;

private:
    // Rewrites the query's ordering to the field (and direction) and reopens it.
    void ordena(db::Query& query, const std::string& fieldName, const std::string& direction);

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
};
