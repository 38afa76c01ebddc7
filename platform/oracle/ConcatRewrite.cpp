#include "platform/oracle/internal/Rewrites.h"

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

void rewriteConcat(Nodes& level) {
    for (size_t k = 0; k < level.size(); ++k) {
        if (!level[k].is("||") || k == 0) continue;
        const size_t begin = expressionStart(level, k);
        const size_t end = expressionEnd(level, k);
        if (begin == k || end == k + 1) continue;  // malformed: SQLite reports it
        std::vector<Nodes> operands(1);  // the operands move into the call: no subtree is copied
        for (size_t j = begin; j < end; ++j) {
            if (level[j].is("||")) operands.emplace_back();
            else operands.back().push_back(std::move(level[j]));
        }
        level[begin] = Node::word("ORA_CONCAT");
        level[begin + 1] = Node::groupOf(joinCommas(std::move(operands)));
        level.erase(level.begin() + long(begin) + 2, level.begin() + long(end));
        k = begin + 1;
    }
}

}  // namespace oracle
