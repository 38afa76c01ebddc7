#include "framework/U_PesquisaGlobal2.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DataGrid.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(forms::Component* owner, std::string name)
    : LookupWindow(owner, std::move(name), "B_Pesquisa", "&Pesquisar",
                   {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) {
    B_Pesquisa = searchButton();
    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    setGrid(DBGrid1);
    DBGrid1->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) { sortByTitle(column); };
    Query.afterOpen = [this](db::Dataset&) { buildColumns(false); };
}

db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style) {
    Query.close();
    Query.sql().setLines({"SELECT * FROM (", SQL, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
    const auto closeQuery = core::onScopeExit([this] { Query.close(); });
    Query.open();

    const bool search = Style == pgWordSearch;
    B_Pesquisa->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    setTag(search ? 1 : 0);
    if (search) {
        std::vector<std::string> names;
        for (const db::Field* f : Query.fields()) names.push_back(f->fieldName());
        ComboBox1->setItems(names);
        selectDefaults(names, DefaultField, DefaultOperator);
    }

    if (showModal() != forms::mrOk) return {};
    return Query.field(ResultField - 1).value();
}
