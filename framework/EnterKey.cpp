/*
 * Turns Enter in a dialog into a step to the next column or control.
 */
#include "framework/EnterKey.h"

#include "platform/forms/Form.h"
#include "platform/forms/Memo.h"
#include "platform/grid/DataGrid.h"

void moveOnEnter(forms::Form& form, char16_t& key, bool memoTakesEnter) {
    if (key != u'\r') return;
    forms::Control* focused = form.activeControl();
    if (auto* grid = dynamic_cast<grid::DataGrid*>(focused)) {
        const int columns = static_cast<int>(grid->visibleColumns().size());
        // With 3 columns, column 2 goes to (2 + 1) % 3 = 0; the test avoids a modulo by zero.
        if (columns > 0) grid->setFocusedColumn((grid->focusedColumn() + 1) % columns);
        return;
    }
    if (memoTakesEnter && dynamic_cast<forms::Memo*>(focused)) return;
    key = 0;
    form.selectNext(focused);
}
