#pragma once
// What the three newer lookup windows share: a query wrapped around the
// caller's statement, a grid over it, the search panel (field, operator,
// text and the case of the comparison), the toolbar with OK and Cancel and
// the two pop-up menus. The search rewrites the part of the statement after
// the marker "/* Clausula WHERE */"; the typed text only ever reaches the
// statement as a quoted literal with its quotes doubled.
#include "framework/ToolBarStrip.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/forms/Form.h"

#include <string>
#include <vector>

namespace forms {
class BevelLine;
class CheckBox;
class ComboBox;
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

// Whether a lookup offers its search panel.
enum pgStyle { pgSingle, pgWordSearch };

class LookupWindow : public forms::Form {
public:
    // The condition part for an operator of the operator list, over `valor`
    // trimmed and with every single quote doubled.
    static std::string Predicado(const std::string& operador, const std::string& valor);

    // Runs the search over the field, operator and text chosen in the panel.
    void Localiza();

    // Published components.
    db::Query Query{"Query"};
    db::DataSource DataSource1{&Query};
    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;
    forms::SpeedButton* B_Tabela;  // hidden
    forms::Panel* Panel1;  // the search panel
    forms::Label* Label2;
    forms::ComboBox* ComboBox1;  // fields
    forms::Label* Label3;
    forms::ComboBox* ComboBox2;  // operators
    forms::Label* Label4;
    forms::Edit* Word_Search;
    forms::RadioButton* RadioMaiuscula;
    forms::RadioButton* RadioMinuscula;
    forms::RadioButton* RadioIdentico;
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Pesquisar1;
    forms::MenuItem* OK1;
    forms::MenuItem* Cancela1;
    forms::PopupMenu* PopupMenu2;
    forms::MenuItem* Localizar1;

protected:
    // `searchName` and `searchCaption` name the toolbar's search button.
    LookupWindow(forms::Component* owner, std::string name, const char* searchName, const char* searchCaption,
                 const std::vector<std::string>& operators);
    ~LookupWindow() override;

    // Descendants create their grid and hand it over here.
    void setGrid(grid::TableView* view);
    // Creates the plain read-only grid, hands it over and sorts it by the
    // clicked title; its columns follow the query's fields, ROWID ones left
    // out (of the columns and of the search's field list) when `hideRowId`.
    grid::DataGrid* createDataGrid(bool hideRowId);
    // Opens `SQL` wrapped for the search (ordered by `orderField` when given),
    // readies the search panel for `style`, shows the window and returns
    // column `resultField` (from 1) of the row chosen with OK, else Null.
    // `defaultField` and `defaultOperator` preset the search as in
    // selectDefaults. The query is closed afterwards.
    db::Value showOver(const std::string& SQL, const std::string& orderField, int resultField, int defaultField,
                       int defaultOperator, pgStyle style);
    grid::TableView* gridView() const { return grid_; }
    forms::SpeedButton* searchButton() const { return searchButton_; }

    // Selects the field at `position` (from 1, in the query's field order)
    // and the operator at `operatorIndex` (from 1); out of range selects nothing.
    void selectDefaults(const std::vector<std::string>& fieldNames, int position, int operatorIndex);

    // Lines the search adds after its WHERE line (none here).
    virtual std::vector<std::string> extraConditions() const { return {}; }
    // Whether a search may run now (it may tell the user why not).
    virtual bool readyToSearch() { return true; }
    // Whether a search finding exactly one row chooses it at once.
    virtual bool closesOnSingleRow() const { return false; }

    // Sorts ascending by the column's field, keeping the search.
    void sortByTitle(grid::GridColumn& column);
    // Rebuilds the plain grid's columns from the open query's fields, unless
    // they are the same already; fields named ROWID are skipped when asked.
    void buildColumns(bool skipRowId);

    void FormShow(forms::Component* sender);
    void chooseOk();

private:
    grid::TableView* grid_ = nullptr;
    forms::SpeedButton* searchButton_ = nullptr;
    bool hideRowId_ = false;
};

// Sets the width of every shown column to its title and the texts of its
// first rows, up to `maxWidth`.
void fitColumnsToContents(grid::TableView& view, int maxWidth = 360);
