/*
 * Cuts a script into statements in one pass over its characters. Quoted text is copied whole with
 * the help of skipQuoted, so semicolons and comment markers inside it have no effect. Comments are
 * dropped, and each remaining semicolon closes the statement collected so far.
 */
#include "erp/SqlScript.h"

#include "platform/db/Convert.h"

namespace erp {
namespace {

// Index just past the quoted text that starts at `i` (a quote doubled inside
// stays inside), or the end of the script when it is never closed.
std::size_t skipQuoted(std::string_view s, std::size_t i) {
    const char quote = s[i];
    // For 'a''b' the pair in the middle is stepped over as one, and the result is the index after
    // the last quote.
    for (++i; i < s.size(); ++i) {
        if (s[i] != quote) continue;
        if (i + 1 < s.size() && s[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

}  // namespace

std::vector<std::string> splitSqlScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    // Blank statements are dropped, so ";;" or trailing blank lines add nothing.
    auto finish = [&] {
        std::string statement = db::trimmed(current);
        if (!statement.empty()) statements.push_back(std::move(statement));
        current.clear();
    };
    std::size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = skipQuoted(script, i);
            current.append(script.substr(i, end - i));
            i = end;
        } else if (script.substr(i, 2) == "--") {
            const std::size_t eol = script.find('\n', i);
            // Stops at the line break, which is then copied and keeps the words on either side
            // apart.
            i = eol == std::string_view::npos ? script.size() : eol;
        } else if (script.substr(i, 2) == "/*") {
            const std::size_t close = script.find("*/", i + 2);
            i = close == std::string_view::npos ? script.size() : close + 2;
            current += ' ';
        } else if (c == ';') {
            finish();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

}  // namespace erp
