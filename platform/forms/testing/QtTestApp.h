#pragma once
// Test support: the one QApplication of a test program (offscreen unless the
// environment chose a platform) and simulated typing.
#include "platform/forms/Keys.h"

#include <string>

class QApplication;

namespace forms {
class Control;
}

namespace forms::testing {

QApplication& ensureQtApplication();

// Presses a key on a control (on a form: on its active control, or the form).
void pressKey(Control& target, Key key, ShiftState shift = {});
// Types text character by character as the user would.
void typeText(Control& target, const std::string& text);

}  // namespace forms::testing
