/*
 * Cuts token lists for the block runner: it splits arguments at commas outside parentheses, takes
 * the INTO targets out of a SELECT, and finds which registered routine a dotted name means.
 */
#include "platform/oracle/internal/PlSqlParts.h"

#include "platform/oracle/Routines.h"
#include "platform/oracle/internal/Translation.h"

namespace oracle {

std::vector<Tokens> splitArgs(const Tokens& t) {
    std::vector<Tokens> args(1);
    int depth = 0;
    for (const auto& tk : t) {
        if (tk.is("(")) ++depth;
        if (tk.is(")")) --depth;
        if (depth == 0 && tk.is(",")) args.emplace_back();
        else args.back().push_back(tk);
    }
    // Empty input leaves one empty argument, but a call such as F() has none.
    if (args.size() == 1 && args[0].empty()) args.clear();
    return args;
}

std::vector<Tokens> takeInto(Tokens& sql) {
    int depth = 0;
    for (size_t k = 0; k < sql.size(); ++k) {
        if (sql[k].is("(")) ++depth;
        if (sql[k].is(")")) --depth;
        if (depth || !sql[k].is("INTO")) continue;
        size_t e = k + 1;
        while (e < sql.size() && !sql[e].is("FROM")) ++e;
        // SELECT a, b INTO x, y FROM t returns x and y and leaves SELECT a, b FROM t.
        std::vector<Tokens> targets = splitArgs(Tokens(sql.begin() + long(k) + 1, sql.begin() + long(e)));
        sql.erase(sql.begin() + long(k), sql.begin() + long(e));
        return targets;
    }
    return {};
}

std::string routineName(const Tokens& t, size_t& end) {
    std::string name;
    size_t k = 0;
    while (k < t.size() && t[k].isName()) {
        name += (name.empty() ? "" : ".") + t[k].text;
        ++k;
        if (k < t.size() && t[k].is(".")) ++k;
        else break;
    }
    end = k;
    if (name.empty()) return {};
    if (findRoutine(name)) return name;
    // A name that already starts with a known schema is not tried under the default one.
    if (name.find('.') == std::string::npos || !isSchemaName(name.substr(0, name.find('.'))))
        if (findRoutine("ORVEX." + name)) return "ORVEX." + name;
    return {};
}

}  // namespace oracle
