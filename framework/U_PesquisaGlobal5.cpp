/*
 * Sets up a lookup window with its own search button and grid, and passes Open on to the base
 * class's showOver, adding the ordering field.
 */
#include "framework/U_PesquisaGlobal5.h"

#include "platform/forms/Button.h"
#include "platform/grid/DataGrid.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(forms::Component* owner, std::string name)
    : LookupWindow(owner, std::move(name), "B_Localiza", "&Localizar",
                   {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}) {
    B_Localiza = searchButton();
    B_Localiza->setHint("Localiza um registro");
    // ROWID columns a statement carries for its caller are not shown.
    DBGrid1 = createDataGrid(true);
}

db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const std::string& OrderField) {
    // DefaultOperator counts from 1 in the constructor's list, so 3 is "Contendo". An omitted
    // OrderField arrives as an empty string.
    return showOver(SQL, OrderField, ResultField, DefaultField, DefaultOperator, Style);
}
