#pragma once
// The structured filter dialog of the newer list windows ("Filtro"): rows of
// criteria (connector, field, operator, one or two values) edited in a grid,
// from which the list's statement gets a new WHERE part at its marker
// "/* Clausula WHERE */", keeping the ordering tail from "/* Clausula ORDER
// BY */" on. The statement is test-run (with "1 = 0") before it is applied.
//
// Values never change the statement's structure: texts are quoted with inner
// quotes doubled, dates are read and written through TO_DATE, and a value for
// any other field (each item of "DENTRO" too) must read as a number with the
// library's separators and is written canonically, else the filter is refused.
//
// Criteria row columns (an in-memory row set over DUAL that is never written
// to the database): CONECTOR (2), CAMPO (30), OPERADOR (15), VALOR1 (40),
// VALOR2 (40). The items of "DENTRO" are separated by ';' when VALOR1 holds
// one, else by ','.
#include "framework/C_Filter.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db
namespace forms {
class Label;
}
namespace grid {
class GridColumn;
class TableView;
}  // namespace grid

// The statement of an empty criteria row set, and its update object, which
// writes nothing: the rows live only in memory.
void PreparaCriterios(db::Query& query, db::UpdateSql& update);
// Copies every row of `from` into `to` (reopened empty), fields by position.
void CopiaCriterios(db::Query& from, db::Query& to);

// A parameter value of the filtered query, kept by position.
struct TParametroFiltro2 {
    db::Value Value;
    db::DataType DataType = db::DataType::Unknown;
};

class TF_FiltroGlobal2 : public TFilter {
public:
    explicit TF_FiltroGlobal2(forms::Component* owner, std::string name = "F_FiltroGlobal2");
    ~TF_FiltroGlobal2() override;
    std::string className() const override { return "TF_FiltroGlobal2"; }

    // Shows the dialog over the query's fields; on OK rewrites the query's
    // WHERE part from the criteria rows, reopens it and sets OK. A refused
    // criterion leaves the query as it was.
    void Filtro(db::Query& MTable);

    // The operators a criteria row may take.
    static const std::vector<std::string>& Operadores();

    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);
    void NB_InsertClick(forms::Component* sender);
    void NB_DeleteClick(forms::Component* sender);

    forms::Label* Label1;  // "Critério de Seleção"
    forms::Label* Label2;  // "Campo"
    forms::Label* Label3;  // "Operador"
    forms::Label* Label4;  // "Valor"
    grid::TableView* DBCtrlGrid1;  // the criteria rows, one per line
    grid::GridColumn* DBComboBox3;  // CONECTOR: "E", "OU"
    grid::GridColumn* DBComboBox1;  // CAMPO: the list's fields
    grid::GridColumn* DBComboBox2;  // OPERADOR
    grid::GridColumn* DBEdit1;  // VALOR1
    grid::GridColumn* DBEdit2;  // VALOR2
    forms::Panel* DBNavigator1;
    forms::SpeedButton* NB_Insert;
    forms::SpeedButton* NB_Delete;
    std::unique_ptr<db::Query> Q_Criterio;
    std::unique_ptr<db::UpdateSql> Upd_Criterio;
    std::unique_ptr<db::DataSource> DS_Criterio;
    std::unique_ptr<db::Query> QryTeste;

    bool OK = false;  // the filter was applied
    std::string CampoDefault;  // the list's first field name
    std::vector<std::string> Campos;  // the list's field names, offered for CAMPO
    std::vector<TParametroFiltro2> ParametersValues;  // the list's parameters by position

private:
    // The row rules: defaults of a new row, values emptied by the operator,
    // the value cells open only where the operator takes them.
    void ligaRegras();
    void ajustaValores();
    // Builds and test-runs the statement; applies it when accepted.
    void aplica(db::Query& query, const std::vector<std::string>& sqlLines);
};
