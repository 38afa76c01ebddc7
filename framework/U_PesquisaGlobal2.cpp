/*
 * Sets up a lookup window whose operator list starts with "Contendo" and passes Open on to the
 * base class's showOver.
 */
#include "framework/U_PesquisaGlobal2.h"

#include "platform/forms/Button.h"
#include "platform/grid/DataGrid.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(forms::Component* owner, std::string name)
    : LookupWindow(owner, std::move(name), "B_Pesquisa", "&Pesquisar",
                   {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) {
    B_Pesquisa = searchButton();
    DBGrid1 = createDataGrid(false);
}

db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style) {
    // The empty argument stands where TF_PesquisaGlobal5 passes OrderField. DefaultOperator 1
    // means "Contendo" here, not "Iniciado".
    return showOver(SQL, {}, ResultField, DefaultField, DefaultOperator, Style);
}
