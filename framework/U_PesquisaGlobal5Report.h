#pragma once
// Lookup window with multiple selection and an active/inactive filter: it
// returns a list of the chosen rows' values.
#include "framework/LookupWindow.h"
#include "platform/db/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {
class Button;
}
namespace grid {
class GridColumn;
class TableView;
}  // namespace grid

// What the caller fills before TF_PesquisaGlobal5Report::Open.
struct TParametrosPesquisa {
    std::string Sql;
    db::Value ResultField;  // from 1; with multiple selection counted after SEL
    db::Value DefaultField;  // from 1, in the statement's field order
    db::Value DefaultOperator;  // from 1
    std::string nomeCampoAtivo;  // the column telling whether a row is active
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;  // the statement's first field, SEL, holds the check
};

class TF_PesquisaGlobal5Report : public LookupWindow {
public:
    explicit TF_PesquisaGlobal5Report(forms::Component* owner, std::string name = "F_PesquisaGlobal5Report");
    std::string className() const override { return "TF_PesquisaGlobal5Report"; }

    // Shows the rows of parametrosPesquisa.Sql. OK: a list with the
    // ResultField value of the chosen row or of every checked row, as text;
    // otherwise none. A failure goes to the application's error window before
    // none is returned. The parameters are reset either way.
    std::optional<std::vector<std::string>> Open();
    // Puts the parameters back to their reset values.
    void LimpaParametrosPesquisa();
    // Opens the query wrapped around parametrosPesquisa.Sql.
    void AbreConsultaPesquisa();

    void chkAtivosClick(forms::Component* sender);
    void b_SelecionarTodosClick(forms::Component* sender);
    void b_DesmarcarTodosClick(forms::Component* sender);
    void b_InverterSelecaoClick(forms::Component* sender);

    TParametrosPesquisa parametrosPesquisa;

    grid::TableView* cxGrid1DBTableView1;
    grid::GridColumn* grdColunSelecionado;  // the check column, checked value "1"
    std::vector<grid::GridColumn*> grdColunas;  // the nine data columns
    grid::GridColumn* grdAtivo;  // hidden
    forms::SpeedButton* B_Localiza;
    forms::Panel* pnlMultiplasSelecao;
    forms::Button* b_SelecionarTodos;
    forms::Button* b_DesmarcarTodos;
    forms::Button* b_InverterSelecao;
    forms::Panel* pnlAtivo;
    forms::CheckBox* chkAtivos;
    forms::CheckBox* chkInativos;

protected:
    std::vector<std::string> extraConditions() const override;
    bool readyToSearch() override;
    bool closesOnSingleRow() const override { return true; }

private:
    void showing(forms::Component* sender);
    void bindColumns(const std::vector<std::string>& fieldNames);
    // Sets SEL of every row through `mark` (given the row's SEL text), keeping the current row.
    void markRows(const std::function<std::string(const std::string&)>& mark);
    std::vector<std::string> chosenValues();

    bool settingChecks_ = false;
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
