#pragma once
// What the two list window bases (TF_EntryGrid2 and TF_EntryGrid5) build and
// do alike: the record menu, the toolbar's buttons and dividers, the reading
// of the user's rights and the query behind a grid view (the last two serve
// the detail window bases as well).
namespace db {
class Query;
}
namespace forms {
class Component;
class Form;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
}  // namespace forms
namespace grid {
class TableView;
}

// The list toolbar's buttons are this high (and 70 wide).
constexpr int kListButtonHeight = 40;

// The record menu: New, Alter, Delete, a line, Filter, Print, a line and Exit,
// with their shortcuts. The caller makes it the window's popup menu.
struct ListMenu {
    forms::PopupMenu* PopupMenu1 = nullptr;
    forms::MenuItem* Novo1 = nullptr;
    forms::MenuItem* Altera1 = nullptr;
    forms::MenuItem* Exclui1 = nullptr;
    forms::MenuItem* N1 = nullptr;
    forms::MenuItem* Filtro1 = nullptr;
    forms::MenuItem* Imprime1 = nullptr;
    forms::MenuItem* N2 = nullptr;
    forms::MenuItem* Sair1 = nullptr;
};
ListMenu buildListMenu(forms::Form& form);

// Builds the record menu on `window` into its members of the same names.
template <class Window>
void addListMenu(Window& window) {
    const ListMenu menu = buildListMenu(window);
    window.PopupMenu1 = menu.PopupMenu1;
    window.Novo1 = menu.Novo1;
    window.Altera1 = menu.Altera1;
    window.Exclui1 = menu.Exclui1;
    window.N1 = menu.N1;
    window.Filtro1 = menu.Filtro1;
    window.Imprime1 = menu.Imprime1;
    window.N2 = menu.N2;
    window.Sair1 = menu.Sair1;
}

// A flat toolbar button, left-aligned on `toolBar`.
forms::SpeedButton* listButton(forms::Form& form, forms::Panel* toolBar, const char* name, const char* caption,
                               const char* hint);
// A white divider between groups of toolbar buttons.
forms::Panel* listDivider(forms::Form& form, forms::Panel* toolBar, const char* name);

// The user's rights on a list or detail window (true = not allowed), read from the database.
struct ListRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
ListRights readListRights();

// The query behind a grid view's dataset (std::logic_error when it is not one).
db::Query& queryOf(grid::TableView& view);

// Connects the buttons Alter, Delete, Filter and Print and the menu items New,
// Alter, Delete, Filter and Print to their handlers of the same names.
template <class Window>
void connectListEvents(Window& window) {
    window.B_Altera->onClick = [&window](forms::Component* sender) { window.B_AlteraClick(sender); };
    window.B_Exclui->onClick = [&window](forms::Component* sender) { window.B_ExcluiClick(sender); };
    window.B_Filtro->onClick = [&window](forms::Component* sender) { window.B_FiltroClick(sender); };
    window.B_Print->onClick = [&window](forms::Component* sender) { window.B_PrintClick(sender); };
    window.Novo1->onClick = [&window](forms::Component* sender) { window.Novo1Click(sender); };
    window.Altera1->onClick = [&window](forms::Component* sender) { window.Altera1Click(sender); };
    window.Exclui1->onClick = [&window](forms::Component* sender) { window.Exclui1Click(sender); };
    window.Filtro1->onClick = [&window](forms::Component* sender) { window.Filtro1Click(sender); };
    window.Imprime1->onClick = [&window](forms::Component* sender) { window.Imprime1Click(sender); };
}
