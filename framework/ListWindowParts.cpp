/*
 * Supplies the pieces list windows are put together from: menu, toolbar parts, the user's rights
 * and the query behind a grid view. The builders create their components on the form they are
 * given and hand back pointers, which the caller keeps in its own members. The rights come from a
 * query opened and closed within the call, so a later change in the database is seen only when
 * they are read again.
 */
#include "framework/ListWindowParts.h"

#include "framework/ToolBarStrip.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/grid/TableView.h"

#include <stdexcept>

namespace {

constexpr int kButtonWidth = 70;
constexpr int kDividerWidth = 8;

// NVL turns an unset flag into 0, so a missing value restricts nothing.
const char* const kRightsSql =
    "SELECT NVL(orvex.pkg_orvex.get_NO_INSERT,0) NO_INSERT, NVL(orvex.pkg_orvex.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(orvex.pkg_orvex.get_NO_DELETE,0) NO_DELETE from DUAL";

}  // namespace

ListMenu buildListMenu(forms::Form& form) {
    ListMenu menu;
    menu.PopupMenu1 = new forms::PopupMenu(&form, "PopupMenu1");
    const auto item = [&](const char* name, const char* caption, const char* shortcut = "") {
        return new forms::MenuItem(&form, menu.PopupMenu1, name, caption, shortcut);
    };
    menu.Novo1 = item("Novo1", "&Novo", "Insert");
    menu.Altera1 = item("Altera1", "&Altera", "Alt+Enter");
    menu.Exclui1 = item("Exclui1", "&Exclui", "Ctrl+Delete");
    menu.N1 = item("N1", "-");
    menu.Filtro1 = item("Filtro1", "&Filtro", "Ctrl+F");
    menu.Imprime1 = item("Imprime1", "&Imprime", "Ctrl+P");
    menu.N2 = item("N2", "-");
    menu.Sair1 = item("Sair1", "&Sair", "Alt+F4");
    return menu;
}

forms::SpeedButton* listButton(forms::Form& form, forms::Panel* toolBar, const char* name, const char* caption,
                               const char* hint) {
    auto* button = new forms::SpeedButton(&form, toolBar, name, caption);
    button->setHint(hint);
    button->setFlat(true);
    button->setBounds(0, 0, kButtonWidth, kListButtonHeight);
    button->setAlign(forms::Align::left);
    return button;
}

forms::Panel* listDivider(forms::Form& form, forms::Panel* toolBar, const char* name) {
    forms::Panel* divider = whitePanel(form, toolBar, name);
    divider->setBounds(0, 0, kDividerWidth, kListButtonHeight);
    divider->setAlign(forms::Align::left);
    return divider;
}

ListRights readListRights() {
    db::Query rights("Q_Direitos");
    rights.setDatabaseName("Data_Base");
    rights.sql().add(kRightsSql);
    rights.open();
    ListRights result;
    // The columns state prohibitions: exactly 1 takes the right away, while 0 or another number
    // leaves it.
    result.NO_Insert = rights.fieldByName("NO_INSERT").asInteger() == 1;
    result.NO_Update = rights.fieldByName("NO_UPDATE").asInteger() == 1;
    result.NO_Delete = rights.fieldByName("NO_DELETE").asInteger() == 1;
    rights.close();
    return result;
}

db::Query& queryOf(grid::TableView& view) {
    // The cast gives null both for a view without a dataset and for one showing another kind of
    // dataset, so both end in the exception.
    auto* query = dynamic_cast<db::Query*>(view.dataset());
    if (!query) throw std::logic_error("The grid " + view.name() + " does not show a query");
    return *query;
}
