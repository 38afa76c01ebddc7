#include "framework/U_PesquisaGlobal5.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DataGrid.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(forms::Component* owner, std::string name)
    : LookupWindow(owner, std::move(name), "B_Localiza", "&Localizar",
                   {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}) {
    B_Localiza = searchButton();
    B_Localiza->setHint("Localiza um registro");
    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    setGrid(DBGrid1);
    DBGrid1->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) { sortByTitle(column); };
    // ROWID columns a statement carries for its caller are not shown.
    Query.afterOpen = [this](db::Dataset&) { buildColumns(true); };
}

db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const std::string& OrderField) {
    Query.close();
    std::vector<std::string> lines = {"SELECT * FROM (", SQL, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
    const std::string order = db::trimmed(OrderField);
    if (!order.empty()) lines.push_back("ORDER BY " + quotedFieldName(order));
    Query.sql().setLines(std::move(lines));
    const auto closeQuery = core::onScopeExit([this] { Query.close(); });
    Query.open();

    const bool search = Style == pgWordSearch;
    B_Localiza->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    setTag(search ? 1 : 0);
    if (search) {
        std::vector<std::string> names;
        for (const db::Field* f : Query.fields()) names.push_back(f->fieldName());
        std::vector<std::string> listed;
        for (const std::string& n : names)
            if (db::upperCase(n) != "ROWID") listed.push_back(n);
        ComboBox1->setItems(listed);
        selectDefaults(names, DefaultField, DefaultOperator);
    }

    if (showModal() != forms::mrOk) return {};
    return Query.field(ResultField - 1).value();
}
