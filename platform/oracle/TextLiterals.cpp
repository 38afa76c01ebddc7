#include "platform/oracle/internal/Rewrites.h"

#include <regex>

namespace oracle {
namespace {

bool isComparison(const Node& n) {
    return n.is("=") || n.is("<>") || n.is("!=") || n.is("<") || n.is(">") || n.is("<=") || n.is(">=");
}

// The function that reads the text as Oracle would beside a date (in the
// session's format, with or without the time) or a number; nullptr for text
// that stays text.
const char* conversionOf(const Node& n) {
    static const std::regex date(R"(\s*\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}(\s+\d{1,2}:\d{1,2}(:\d{1,2})?)?\s*)");
    static const std::regex number(R"(\s*[-+]?[\d.]*\d(,\d*)?\s*)");
    // Longer text is neither a date nor a number (and the matcher's recursion
    // grows with the length of the text).
    constexpr size_t kLongest = 64;
    if (n.group || n.token.kind != TokenKind::String || n.token.text.size() > kLongest) return nullptr;
    if (std::regex_match(n.token.text, date)) return "ORA_DATE_OPERAND";
    if (std::regex_match(n.token.text, number)) return "ORA_NUMBER_OPERAND";
    return nullptr;
}
bool convertible(const Node& n) { return conversionOf(n) != nullptr; }

// Whether the expression [begin, end) is small enough to be repeated inside
// the conversion: comparisons nested in comparisons would otherwise double
// the statement at each level.
bool repeatable(const Nodes& level, size_t begin, size_t end) {
    constexpr size_t kMostNodes = 1000;
    size_t seen = 0;
    std::vector<const Nodes*> pending;
    auto visit = [&](const Node& n) {
        ++seen;
        if (n.group) pending.push_back(&n.children);
    };
    for (size_t k = begin; k < end && seen <= kMostNodes; ++k) visit(level[k]);
    while (!pending.empty() && seen <= kMostNodes) {
        const Nodes* children = pending.back();
        pending.pop_back();
        for (size_t k = 0; k < children->size() && seen <= kMostNodes; ++k) visit((*children)[k]);
    }
    return seen <= kMostNodes;
}

// FUNCTION(other side, 'text'): the text read as the other side's kind.
Node operandArgs(const Nodes& level, size_t begin, size_t end, const Node& text) {
    Nodes args(level.begin() + long(begin), level.begin() + long(end));
    args.push_back(Node::symbol(","));
    args.push_back(text);
    return Node::groupOf(std::move(args));
}

void wrap(Nodes& level, size_t at, Node args) {
    level[at] = Node::word(conversionOf(level[at]));
    level.insert(level.begin() + long(at) + 1, std::move(args));
}

bool standsAlone(const Nodes& level, size_t at) {
    return at + 1 >= level.size() || !(level[at + 1].is("||") || level[at + 1].is("+") || level[at + 1].is("-"));
}

}  // namespace

void rewriteTextLiterals(Nodes& level) {
    for (size_t k = 1; k + 1 < level.size(); ++k) {
        if (isComparison(level[k])) {
            if (convertible(level[k + 1]) && standsAlone(level, k + 1)) {
                const size_t begin = expressionStart(level, k);
                if (begin < k && repeatable(level, begin, k))
                    wrap(level, k + 1, operandArgs(level, begin, k, level[k + 1]));
            } else if (convertible(level[k - 1]) && (k < 2 || !level[k - 2].is("||"))) {
                const size_t end = expressionEnd(level, k);
                if (end > k + 1 && repeatable(level, k + 1, end)) {
                    Node args = operandArgs(level, k + 1, end, level[k - 1]);
                    wrap(level, k - 1, std::move(args));
                    ++k;
                }
            }
        } else if (level[k].is("BETWEEN")) {
            const size_t begin = expressionStart(level, k);
            if (begin == k || !repeatable(level, begin, k)) continue;
            size_t bound = k + 1;
            for (int side = 0; side < 2 && bound < level.size(); ++side) {
                if (convertible(level[bound]) && standsAlone(level, bound)) {
                    wrap(level, bound, operandArgs(level, begin, k, level[bound]));
                    ++bound;
                }
                bound = findWord(level, "AND", bound) + 1;  // npos + 1 ends the loop
            }
        }
    }
}

}  // namespace oracle
