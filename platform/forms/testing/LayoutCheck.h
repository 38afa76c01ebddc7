#pragma once
// Test support: checks a window's layout as it is drawn. A visible control's
// text must fit its width (or be elided with a visible mark), two visible
// controls may not overlap unless one holds the other, and every visible
// control lies inside its window.
#include <string>
#include <vector>

namespace forms {
class Control;
}

namespace forms::testing {

// One line per fault, naming the control and what is wrong; empty when sound.
std::vector<std::string> layoutFaults(Control& window);

// Fails the running test with each fault of the window's layout, and draws
// the window to `<ORVEX_SCREENS>/<picture>` when ORVEX_SCREENS names a folder.
void checkLayout(Control& window, const std::string& picture);

}  // namespace forms::testing
