/*
 * Makes a comparison between an expression and a text shaped like a date compare dates.
 * rewriteDateLiterals looks for comparison operators and BETWEEN in one level of the node tree,
 * without descending into groups. It replaces a suitable literal with a call of ORA_DATE_OPERAND
 * that receives a copy of the other side and the text. D > '25/12/2024' becomes D >
 * ORA_DATE_OPERAND(D, '25/12/2024'), so the decision whether D is a date is left until the
 * statement runs.
 */
#include "Rewrites.h"

#include <regex>

namespace oracle {
namespace {

bool isComparison(const Node& n) {
    return n.is("=") || n.is("<>") || n.is("!=") || n.is("<") || n.is(">") || n.is("<=") || n.is(">=");
}

// Text in the session's date format, with or without the time.
bool looksLikeDate(const Node& n) {
    // Only the shape is tested, not the calendar: '99/99/2024' matches too. The expression is
    // static so that it is compiled once.
    static const std::regex date(R"(\s*\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}(\s+\d{1,2}:\d{1,2}(:\d{1,2})?)?\s*)");
    return !n.group && n.token.kind == TokenKind::String && std::regex_match(n.token.text, date);
}

// ORA_DATE_OPERAND(other side, 'text'): the text as a date when the other side is one.
Node dateOperand(const Nodes& level, size_t begin, size_t end, const Node& text) {
    Nodes args(level.begin() + long(begin), level.begin() + long(end));
    args.push_back(Node::symbol(","));
    args.push_back(text);
    return Node::groupOf(std::move(args));
}

// The level grows by one node, so indexes after `at` shift by one and callers must correct them.
void wrap(Nodes& level, size_t at, Node args) {
    level[at] = Node::word("ORA_DATE_OPERAND");
    level.insert(level.begin() + long(at) + 1, std::move(args));
}

// A literal followed by one of these operators is part of a larger expression, and wrapping it
// alone would change what the operator works on.
bool standsAlone(const Nodes& level, size_t at) {
    return at + 1 >= level.size() || !(level[at + 1].is("||") || level[at + 1].is("+") || level[at + 1].is("-"));
}

}  // namespace

void rewriteDateLiterals(Nodes& level) {
    for (size_t k = 1; k + 1 < level.size(); ++k) {
        if (isComparison(level[k])) {
            if (looksLikeDate(level[k + 1]) && standsAlone(level, k + 1)) {
                const size_t begin = expressionStart(level, k);
                if (begin < k) wrap(level, k + 1, dateOperand(level, begin, k, level[k + 1]));
            } else if (looksLikeDate(level[k - 1]) && (k < 2 || !level[k - 2].is("||"))) {
                const size_t end = expressionEnd(level, k);
                if (end > k + 1) {
                    Node args = dateOperand(level, k + 1, end, level[k - 1]);
                    wrap(level, k - 1, std::move(args));
                    // The node inserted before the operator moved it to k + 1; without this step
                    // the same operator would be visited again.
                    ++k;
                }
            }
        } else if (level[k].is("BETWEEN")) {
            const size_t begin = expressionStart(level, k);
            if (begin == k) continue;
            size_t bound = k + 1;
            for (int side = 0; side < 2 && bound < level.size(); ++side) {
                if (looksLikeDate(level[bound]) && standsAlone(level, bound)) {
                    wrap(level, bound, dateOperand(level, begin, k, level[bound]));
                    // Steps from the function name to its argument group, so the search for AND
                    // starts behind the name. The insertions lie after BETWEEN, so begin and k
                    // stay valid for the second bound.
                    ++bound;
                }
                bound = findWord(level, "AND", bound) + 1;  // npos + 1 ends the loop
            }
        }
    }
}

}  // namespace oracle
