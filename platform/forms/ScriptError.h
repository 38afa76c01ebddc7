#pragma once
// Raised by the scripted test seams when a test did not script what the code
// asked for (a message answer, a modal step). The test has already been
// marked failed when it is thrown; window handlers swallow it.
#include <stdexcept>

namespace forms {

class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace forms
