#pragma once
// The user's wording of a raw database error message.
#include <string>
#include <string_view>

namespace erp::packages {

// An application error (ORA-20000 to ORA-20999) reads as its own text without
// the code and the error stack below it; a known server error reads as a
// plain Portuguese sentence; anything else reads as the raw message.
std::string userWording(std::string_view rawMessage);

}  // namespace erp::packages
