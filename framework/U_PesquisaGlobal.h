#pragma once
// The older lookup window: the caller prepares its query (with the parameter
// WordSearch when it offers the search), then calls Open.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/forms/Form.h"

#include <vector>

namespace forms {
class BevelLine;
class Edit;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class RadioButton;
class SpeedButton;
}  // namespace forms
namespace grid {
class DataGrid;
class GridColumn;
class TableView;
}  // namespace grid

class TF_PesquisaGlobal : public forms::Form {
public:
    explicit TF_PesquisaGlobal(forms::Component* owner, std::string name = "F_PesquisaGlobal");
    ~TF_PesquisaGlobal() override;
    std::string className() const override { return "TF_PesquisaGlobal"; }

    // Shows the query's rows. OK: column ResultField (from 1) of the chosen
    // row, and Results holds all its columns; otherwise Null. The query is
    // closed afterwards. A statement the database rejects raises its error here.
    db::Value Open();
    // Column `index` (from 1) of the row chosen by the last Open; Null when
    // there is none.
    db::Value GetResults(int index) const;

    void FormShow(forms::Component* sender);
    // Gives the search text, shaped by the search mode, to the parameter
    // WordSearch and reopens the query.
    void B_PesquisaClick(forms::Component* sender);
    void Pesquisar2Click(forms::Component* sender);

    db::Query Query{"Query"};
    db::DataSource DataSource1{&Query};
    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;
    forms::SpeedButton* B_Tabela;  // hidden
    forms::Panel* Panel1;
    forms::Edit* Word_Search;
    forms::SpeedButton* B_Pesquisa;
    forms::Label* Label1;
    forms::RadioButton* RadioButton1;  // "Conteúdo"
    forms::RadioButton* RadioButton2;  // "Iniciado por"
    forms::RadioButton* RadioButton3;  // "Finalizado por"
    grid::DataGrid* DBGrid1;
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Pesquisar1;
    forms::MenuItem* OK1;
    forms::MenuItem* Cancela1;
    forms::PopupMenu* PopupMenu2;
    forms::MenuItem* Pesquisar2;

    std::vector<db::Value> Results;  // every column of the chosen row
    int ResultField = 1;
    bool WordSearch = false;  // the query has the parameter WordSearch

private:
    void search();
    void buildColumns();
};

// Sorts the grid's query by the clicked column: ascending, then descending on
// the next click, keeping its condition and parameters. Grids over anything
// but a query are left alone; a failing statement shows "Erro no filtro!"
// and the query is put back as it was.
void OrdenaGridPesquisa(grid::TableView& grid, grid::GridColumn& column);

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
