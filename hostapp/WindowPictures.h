#pragma once
// Drawing the windows on screen to PNG pictures, for a machine without a
// display or anyone who wants to look at them later.
#include <string>
#include <vector>

namespace hostapp {

// Draws every visible top-level window to DIR/<name>.png (the window's
// object name, which the library sets to its class, else its title) and
// closes it. Returns the files written; std::runtime_error when one cannot be.
std::vector<std::string> drawAndCloseWindows(const std::string& dir);

}  // namespace hostapp
