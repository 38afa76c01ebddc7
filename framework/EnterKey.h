#pragma once
// Enter in the plain dialog bases (their key preview): in a plain data grid
// the selected column moves to the next one (from the last back to the
// first) and the grid still gets the key; in a memo the key stays with the
// memo when `memoTakesEnter`; anywhere else the key is swallowed and the
// focus moves to the next control in tab order. Other keys pass unchanged.
namespace forms {
class Form;
}

void moveOnEnter(forms::Form& form, char16_t& key, bool memoTakesEnter);
