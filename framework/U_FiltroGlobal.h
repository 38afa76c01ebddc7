#pragma once
// The filter dialog of the older list windows ("Filtro"): a free-text
// selection criterion built with operator buttons over the query's fields,
// and an ordering. It wraps the list's initial SQL as
//     SELECT * FROM ( <SQL> ) X where (<criterion>) AND (<extra condition>)
//     /* Clausula ORDER BY */ order by <fields>
// and test-runs the result (with "1 = 0") before handing it back.
//
// Values typed into the input boxes never change the statement's structure:
// texts are quoted with inner quotes doubled, dates are read and written
// through TO_DATE, and a value for any other field must read as a number,
// written canonically, or it is refused naming the field. The criterion memo
// itself stays free text: typing SQL there is what it is for.
#include "framework/C_Filter.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace db {
class Field;
class Query;
}  // namespace db
namespace forms {
class CheckBox;
class GroupBox;
class Label;
class ListBox;
class Memo;
class PageControl;
class TabSheet;
}  // namespace forms

// A parameter of the filtered query as the dialog saved it.
struct TParameterValue {
    db::Value Value;
    std::string Name;
    db::DataType DataType = db::DataType::Unknown;
};

class TF_FiltroGlobal : public TFilter {
public:
    explicit TF_FiltroGlobal(forms::Component* owner, std::string name = "F_FiltroGlobal");
    ~TF_FiltroGlobal() override;
    std::string className() const override { return "TF_FiltroGlobal"; }

    // Offers the query's fields, runs the dialog (or, hidden, its OK step
    // straight away) and returns the new SQL; the query's present SQL when
    // the user cancels. A hidden run whose filter the database refuses ends
    // with the silent abort after the message.
    std::string Filtro(db::Query& MainTable, bool Oculto);

    // The ordering list as text: its items joined by commas (each a field
    // name, optionally followed by " desc"); set from the same text, where a
    // name may also come in double quotes.
    std::string ordering() const;
    void setOrdering(const std::string& text);

    // Handlers.
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);
    void SpeedButton1Click(forms::Component* sender);  // &Limpar
    void SpeedButton2Click(forms::Component* sender);  // &Restaurar
    void B_adicionaClick(forms::Component* sender);
    void B_RemoveClick(forms::Component* sender);

    forms::PageControl* PageControl1;
    forms::TabSheet* TabSheet1;  // "Critério de Seleção"
    forms::Label* Label1;
    forms::ListBox* ListFieldWhere;
    forms::Label* Label2;
    forms::Memo* MemoWhere;
    forms::SpeedButton* SpeedButton1;
    forms::SpeedButton* SpeedButton2;
    forms::GroupBox* GroupBox1;  // "Operadores"
    forms::SpeedButton* B_Igual;
    forms::SpeedButton* B_Diferente;
    forms::SpeedButton* B_Menor;
    forms::SpeedButton* B_Maior;
    forms::SpeedButton* B_MenorIgual;
    forms::SpeedButton* B_MaiorIgual;
    forms::SpeedButton* B_IniciadoPor;
    forms::SpeedButton* B_Contendo;
    forms::SpeedButton* B_FinalizadoPor;
    forms::SpeedButton* B_Periodo;
    forms::SpeedButton* B_E;
    forms::SpeedButton* B_OU;
    forms::SpeedButton* B_AbreParenteses;
    forms::SpeedButton* B_FechaParenteses;
    forms::TabSheet* TabSheet2;  // "Classificação"
    forms::Label* Label3;
    forms::ListBox* ListFieldOrder;
    forms::Label* Label4;
    forms::ListBox* ListFieldOrderSelect;
    forms::CheckBox* ckDesc;
    forms::SpeedButton* B_adiciona;
    forms::SpeedButton* B_Remove;
    std::unique_ptr<db::Query> Query1;

    std::string SQLCommand;  // the test statement of the last OK step
    std::string ResultCommand;
    std::string Valor;  // the last value typed in an input box
    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;
    std::vector<TParameterValue> ParametersValues;
    int ParametersCount = 0;

private:
    // The selected field of ListFieldWhere, or nullptr.
    const db::Field* selectedField() const;
    // The value as the selected field's class writes it in SQL; false (after
    // a message) when it does not read.
    bool formatValue(const db::Field& field, const std::string& value, std::string& out) const;
    void compare(const char* caption, const char* op);
    void like(const char* caption, bool percentBefore, bool percentAfter);
    void between();
    void append(const std::string& text);
    // The OK step; false when the database refused the filter.
    bool runOk();

    db::Query* MTable = nullptr;
    std::string StrWhere;
};
