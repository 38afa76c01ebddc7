#pragma once
// The warning sound of a refused key or value. Everything that beeps goes
// through beep(), so that a test can install a handler that counts instead.
#include <functional>

namespace forms {

using BeepHandler = std::function<void()>;

// Sounds the beep (QApplication::beep unless a handler is installed).
void beep();
// Installs a handler (empty: back to the system beep); returns the previous one.
BeepHandler setBeepHandler(BeepHandler handler);

}  // namespace forms
