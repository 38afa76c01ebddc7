#pragma once
// Draws a window, as it stands, into a PNG picture of its size (works
// offscreen, so any window can be looked at without a display).
#include <string>

namespace forms {

class Control;

// Throws std::runtime_error when the file cannot be written.
void renderToPng(Control& window, const std::string& path);

}  // namespace forms
