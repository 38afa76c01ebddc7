#pragma once
// Splitting a DDL script into its statements.
#include <string>
#include <string_view>
#include <vector>

namespace erp {

// The statements of a script, each without its terminating semicolon and
// without comments. A semicolon inside quotes or a comment ends nothing;
// text after the last semicolon counts as one more statement.
std::vector<std::string> splitSqlScript(std::string_view script);

}  // namespace erp
