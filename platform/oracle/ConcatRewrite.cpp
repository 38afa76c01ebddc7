#include "platform/oracle/internal/Rewrites.h"

#include <iterator>

namespace oracle {
namespace {

bool isArithmetic(const Node& n) { return n.is("+") || n.is("-") || n.is("*") || n.is("/") || n.is("||"); }

bool isValue(const Node& n) {
    if (n.group) return true;
    switch (n.token.kind) {
    case TokenKind::Word: return !isKeyword(n.token.text) || n.token.text == "NULL";
    case TokenKind::Symbol: return false;
    default: return true;
    }
}

// Start of the operand that ends at `k` (inclusive), or npos.
size_t operandStart(const Nodes& l, size_t k) {
    if (l[k].is("END")) {
        int depth = 0;
        for (size_t j = k + 1; j-- > 0;) {
            if (l[j].is("END")) ++depth;
            else if (l[j].is("CASE") && --depth == 0) return j;
        }
        return std::string::npos;
    }
    if (!isValue(l[k])) return std::string::npos;
    size_t s = k;
    if (l[k].group && s > 0 && l[s - 1].isName() && !isKeyword(l[s - 1].token.text)) --s;  // function call
    while (s >= 2 && l[s - 1].is(".") && l[s - 2].isName()) s -= 2;
    return s;
}

// One past the end of the operand that starts at `k`, or npos.
size_t operandEnd(const Nodes& l, size_t k) {
    if (l[k].is("CASE")) {
        int depth = 0;
        for (size_t j = k; j < l.size(); ++j) {
            if (l[j].is("CASE")) ++depth;
            else if (l[j].is("END") && --depth == 0) return j + 1;
        }
        return std::string::npos;
    }
    if (!isValue(l[k])) return std::string::npos;
    size_t e = k + 1;
    while (e + 1 < l.size() && l[e].is(".") && l[e + 1].isName()) e += 2;
    if (!l[k].group && e < l.size() && l[e].group) ++e;  // function call
    return e;
}

}  // namespace

size_t expressionStart(const Nodes& level, size_t k) {
    size_t begin = k;
    for (size_t j = k; j > 0;) {  // walk left over operands and operators
        size_t s = operandStart(level, j - 1);
        if (s == std::string::npos) break;
        begin = s;
        if (s == 0 || !isArithmetic(level[s - 1]) || s - 1 == 0) break;
        j = s - 1;
    }
    return begin;
}

size_t expressionEnd(const Nodes& level, size_t k) {
    size_t end = k + 1;
    for (size_t j = k + 1; j < level.size();) {  // walk right
        size_t e = operandEnd(level, j);
        if (e == std::string::npos) break;
        end = e;
        if (e >= level.size() || !isArithmetic(level[e])) break;
        j = e + 1;
    }
    return end;
}

// One pass that moves the level into a new one, so that a level of many
// concatenations (a long UNION) costs its length.
void rewriteConcat(Nodes& level) {
    Nodes out;
    size_t copied = 0;  // level[0, copied) is in `out`
    for (size_t k = 1; k < level.size(); ++k) {
        if (!level[k].is("||")) continue;
        const size_t begin = expressionStart(level, k);
        const size_t end = expressionEnd(level, k);
        if (begin == k || end == k + 1 || begin < copied) continue;  // malformed: SQLite reports it
        if (out.empty()) out.reserve(level.size());
        out.insert(out.end(), std::make_move_iterator(level.begin() + long(copied)),
                   std::make_move_iterator(level.begin() + long(begin)));
        std::vector<Nodes> operands(1);  // the operands move into the call: no subtree is copied
        for (size_t j = begin; j < end; ++j) {
            if (level[j].is("||")) operands.emplace_back();
            else operands.back().push_back(std::move(level[j]));
        }
        out.push_back(Node::word("ORA_CONCAT"));
        out.push_back(Node::groupOf(joinCommas(std::move(operands))));
        copied = end;
        k = end - 1;
    }
    if (copied == 0) return;
    out.insert(out.end(), std::make_move_iterator(level.begin() + long(copied)), std::make_move_iterator(level.end()));
    level = std::move(out);
}

}  // namespace oracle
