#pragma once
// Input for the scenario tests: a control's real widget found by the
// control's name on its window, and only Qt input events sent to it (mouse
// clicks, key presses, picks in a combo's popup, clicks where a grid draws a
// cell or its check). A control that is missing, hidden or disabled fails the
// test naming it (forms::ScriptError is raised, which window handlers let through).
//
//   click(form, "B_Novo"); doubleClick(form, name);
//   typeInto(form, "DBEdit1", "123");        // click, select all, type
//   pressKey(form, name, Qt::Key_F3);         // on that control
//   pressKey(Qt::Key_Escape);                 // on the focused widget
//   tab();
//   pickInCombo(form, name, "text");          // opens the popup, clicks the item
//   pickInComboByKeys(form, name, "text");    // focus, arrow keys
//   gridRowCount / cellText(form, grid, row, "Column caption") / clickCell /
//   doubleClickCell / tickCell(form, grid, row, "Column caption")
//   text(form, name) as shown; isEnabled / isVisible
//   activeModal() / findForm("TF_...")        // windows the road opened
#include <Qt>

#include <string>
#include <vector>

class QWidget;

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace scenarios {

// The control of that name on the form (fails when there is none).
forms::Control& controlOf(forms::Form& form, const std::string& name);
// The control's widget, shown and enabled (fails otherwise).
QWidget& widgetOf(forms::Form& form, const std::string& name);

void click(forms::Form& form, const std::string& name);
void doubleClick(forms::Form& form, const std::string& name);
void typeInto(forms::Form& form, const std::string& name, const std::string& text);
void pressKey(forms::Form& form, const std::string& name, Qt::Key key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// On the widget that has the focus (the active window's, else the form's).
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeKeys(const std::string& text);
void tab();

void pickInCombo(forms::Form& form, const std::string& name, const std::string& text);
void pickInComboByKeys(forms::Form& form, const std::string& name, const std::string& text);
// The entries of a combo's list, in order.
std::vector<std::string> comboItems(forms::Form& form, const std::string& name);

int gridRowCount(forms::Form& form, const std::string& grid);
std::string cellText(forms::Form& form, const std::string& grid, int row, const std::string& column);
void clickCell(forms::Form& form, const std::string& grid, int row, const std::string& column);
void doubleClickCell(forms::Form& form, const std::string& grid, int row, const std::string& column);
void tickCell(forms::Form& form, const std::string& grid, int row, const std::string& column);
bool cellTicked(forms::Form& form, const std::string& grid, int row, const std::string& column);

// The text the control shows (edit text, combo text, caption, label).
std::string text(forms::Form& form, const std::string& name);
bool isEnabled(forms::Form& form, const std::string& name);
bool isVisible(forms::Form& form, const std::string& name);

// The modal window being run (the innermost), or nullptr.
forms::Form* activeModal();
// A shown window by its form name or class name ("F_Romaneio", "TF_Romaneio").
forms::Form* findForm(const std::string& name);

}  // namespace scenarios
