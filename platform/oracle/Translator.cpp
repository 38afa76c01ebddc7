#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

#include <array>
#include <iterator>

namespace oracle {
namespace {

// Oracle divides numbers exactly; SQLite divides two integers as integers
// (7 / 2 gives 3, 1 / 24 gives 0). A factor of 1.0 before every division keeps
// the operands' order and precedence and makes the quotient exact.
void rewriteDivisions(Nodes& level) {
    for (size_t k = 0; k < level.size(); ++k) {
        if (level[k].group || !level[k].is("/")) continue;
        level.insert(level.begin() + long(k), {Node::symbol("*"), Node{{TokenKind::Number, "1.0"}, {}, false}});
        k += 2;
    }
}

void rewriteTree(Nodes& level) {
    for (auto& n : level)
        if (n.group) rewriteTree(n.children);
    rewriteDivisions(level);
    rewriteSelects(level);
    rewriteConcat(level);
    rewriteTextLiterals(level);
    rewriteNullOrdering(level);
}

// The column name Oracle gives an unnamed select-list expression.
std::string expressionName(const Tokens& item) {
    std::string s;
    for (const auto& t : item) s += t.kind == TokenKind::String ? "'" + t.text + "'" : render(t);
    return s;
}

bool endsValue(const Node& n) {
    if (n.group) return true;
    switch (n.token.kind) {
    case TokenKind::Word: return !isKeyword(n.token.text) || n.token.text == "END" || n.token.text == "NULL";
    case TokenKind::Symbol: return false;
    default: return true;
    }
}

// "expr alias", "expr AS alias": two values side by side end in an alias.
bool hasAlias(const Nodes& item) {
    if (item.size() < 2) return false;
    const Node& last = item.back();
    if (last.group || !(last.token.kind == TokenKind::Quoted || (last.isWord() && !isKeyword(last.token.text))))
        return false;
    const Node& before = item[item.size() - 2];
    return before.is("AS") || endsValue(before);
}

bool isPlainColumn(const Nodes& item) {
    if (item.size() == 1) return item[0].isName() || item[0].is("*");
    return item.size() == 3 && item[0].isName() && item[1].is(".") && (item[2].isName() || item[2].is("*"));
}

// Positions [begin, end) of the select list of the SELECT at `s`.
std::pair<size_t, size_t> selectList(const Nodes& level, size_t s) {
    size_t b = s + 1;
    if (b < level.size() && (level[b].is("DISTINCT") || level[b].is("ALL") || level[b].is("UNIQUE"))) ++b;
    size_t e = findWord(level, "FROM", b);
    return {b, e == std::string::npos ? level.size() : e};
}

// Names every unnamed expression of every select list after its Oracle text,
// as Oracle does ("NVL(A,0)"), before the rewrites change that text. One pass
// per level that moves the nodes, never copying a subtree.
void nameExpressions(Nodes& level) {
    for (auto& n : level)
        if (n.group) nameExpressions(n.children);
    if (findWord(level, "SELECT") == std::string::npos) return;
    Nodes out;
    out.reserve(level.size());
    auto take = [&](size_t from, size_t to) {
        out.insert(out.end(), std::make_move_iterator(level.begin() + long(from)),
                   std::make_move_iterator(level.begin() + long(to)));
    };
    size_t done = 0;
    for (size_t s = findWord(level, "SELECT"); s != std::string::npos; s = findWord(level, "SELECT", done)) {
        auto [b, e] = selectList(level, s);
        take(done, b);
        Nodes item;
        for (size_t k = b; k <= e; ++k) {
            if (k < e && !level[k].is(",")) {
                item.push_back(std::move(level[k]));
                continue;
            }
            const bool unnamed = !item.empty() && !hasAlias(item) && !isPlainColumn(item);
            std::string name = unnamed ? expressionName(flatten(item)) : std::string();
            out.insert(out.end(), std::make_move_iterator(item.begin()), std::make_move_iterator(item.end()));
            item.clear();
            if (unnamed) {
                out.push_back(Node::word("AS"));
                out.push_back(Node::quoted(name));
            }
            if (k < e) out.push_back(std::move(level[k]));
        }
        done = e;
    }
    take(done, level.size());
    level = std::move(out);
}

// Types of the outer select list known from the text: dates made by date
// functions, also through SELECT * FROM (subquery).
std::vector<db::DataType> columnHints(const Nodes& level) {
    size_t s = findWord(level, "SELECT");
    if (s == std::string::npos) return {};
    auto [b, e] = selectList(level, s);
    if (e == b + 1 && level[b].is("*") && e + 1 < level.size() && level[e + 1].group &&
        (e + 2 == level.size() || level[e + 2].isName() || level[e + 2].is("AS")))
        return columnHints(level[e + 1].children);
    std::vector<db::DataType> hints;
    for (const auto& item : splitCommas(Nodes(level.begin() + long(b), level.begin() + long(e))))
        hints.push_back(isDateExpression(item) ? db::DataType::DateTime : db::DataType::Unknown);
    return hints;
}

// UPDATE t R SET R.COL = ...: SQLite names the assigned columns without their table.
void unqualifySetTargets(Nodes& tree) {
    size_t set = findWord(tree, "SET");
    if (set == std::string::npos) return;
    size_t end = findWord(tree, "WHERE", set);
    if (end == std::string::npos) end = findWord(tree, "RETURNING", set);
    if (end == std::string::npos) end = tree.size();
    Nodes list = unqualifiedAssignments(Nodes(tree.begin() + long(set) + 1, tree.begin() + long(end)));
    Nodes rebuilt(tree.begin(), tree.begin() + long(set) + 1);
    rebuilt.insert(rebuilt.end(), list.begin(), list.end());
    rebuilt.insert(rebuilt.end(), tree.begin() + long(end), tree.end());
    tree = std::move(rebuilt);
}

// RETURNING a, b INTO :x, :y  ->  RETURNING a, b  (x and y receive the values)
void takeReturningInto(Nodes& tree, Translation& out) {
    size_t r = findWord(tree, "RETURNING");
    if (r == std::string::npos) return;
    size_t into = findWord(tree, "INTO", r);
    if (into == std::string::npos) throw db::DatabaseError("ORA-00925: missing INTO keyword", -925);
    for (size_t k = into + 1; k < tree.size(); ++k) {
        if (tree[k].is(",")) continue;
        if (tree[k].group || tree[k].token.kind != TokenKind::Param)
            throw db::DatabaseError("ORA-01744: inappropriate INTO", -1744);
        out.returningInto.push_back(tree[k].token.text);
    }
    tree.erase(tree.begin() + long(into), tree.end());
}

bool isDateFunction(const std::string& f) {
    return f == "ORA_SYSDATE" || f == "TO_DATE" || f == "ADD_MONTHS" || f == "LAST_DAY" || f == "NEXT_DAY";
}

bool givesDate(const Node* b, const Node* e);

// Whether the expression [b, e), which starts with a word, gives a date by
// what that word is: a date function, or TRUNC / ROUND / NVL and the like of one.
bool headGivesDate(const Node* b, const Node* e) {
    const std::string& f = b->token.text;
    if (isDateFunction(f)) return true;
    const bool firstArg = f == "TRUNC" || f == "ROUND";
    const bool anyArg = f == "NVL" || f == "COALESCE" || f == "GREATEST" || f == "LEAST";
    if ((!firstArg && !anyArg) || e - b < 2 || !b[1].group) return false;
    const Nodes& args = b[1].children;
    if (args.empty()) return false;
    const Node* argStart = args.data();
    const Node* end = args.data() + args.size();
    for (const Node* k = argStart; k <= end; ++k) {
        if (k < end && !k->is(",")) continue;
        if (givesDate(argStart, k)) return true;
        if (firstArg) return false;
        argStart = k + 1;
    }
    return false;
}

// Whether the select-list expression [b, e) gives a date. A date minus a date
// is a number of days: the expression is no date when any "-" in it is
// followed by a date. Decided once per node, from the right, so that a chain
// of subtractions costs its length.
bool givesDate(const Node* b, const Node* e) {
    const size_t n = size_t(e - b);
    if (n == 0 || !b->isWord()) return false;
    bool next = false, afterNext = false;  // whether the expressions from i + 1 and i + 2 give dates
    bool minusBeforeDate = false;  // a "-" in (i, n - 1) that a date follows
    bool date = false;
    for (size_t i = n; i-- > 0;) {
        if (i + 2 < n && b[i + 1].is("-") && afterNext) minusBeforeDate = true;
        const bool needed = i == 0 || b[i - 1].is("-");
        date = needed && b[i].isWord() && !minusBeforeDate && headGivesDate(b + i, e);
        afterNext = next;
        next = date;
    }
    return date;
}

}  // namespace

bool isSchemaName(const std::string& w) {
    static const std::array<const char*, 10> schemas = {"ORVEX",    "ORVEX_VEN", "ORVEX_FIN", "ORVEX_MAT", "ORVEX_FIS",
                                                        "ORVEX_RH", "ORVEX_PEC", "ORVEX_PCP", "ORVEX_FRO", "ORVEX_NFE"};
    for (auto* s : schemas)
        if (w == s) return true;
    return false;
}

std::string storedName(const std::string& schema, const std::string& name) { return schema + "$" + name; }

std::string renderStatement(Nodes& tree) {
    rewriteTree(tree);
    return render(flatten(tree));
}

bool isDateExpression(const Nodes& e) { return givesDate(e.data(), e.data() + e.size()); }

Translation translate(const std::string& oracleSql) {
    Tokens tokens = tokenize(oracleSql);
    while (!tokens.empty() && (tokens.back().is(";") || tokens.back().is("/"))) tokens.pop_back();
    Translation out;
    if (tokens.empty()) throw db::DatabaseError("ORA-00900: invalid SQL statement", -900);
    const Token first = tokens[0];
    if (first.is("BEGIN") || first.is("DECLARE")) {
        out.kind = StatementKind::Block;
        return out;
    }
    if (first.is("SET") && tokens.size() > 1 && tokens[1].is("ROLE")) {
        out.kind = StatementKind::SetRole;
        return out;
    }
    if ((first.is("COMMIT") || first.is("ROLLBACK")) && (tokens.size() == 1 || tokens[1].is("WORK"))) {
        out.kind = first.is("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
        return out;
    }
    Nodes named = buildTree(tokens);
    nameExpressions(named);
    tokens = flatten(named);
    if (translateDdl(tokens, out)) return out;
    Nodes tree = buildTree(rewriteTableCalls(rewriteNames(tokens, &out.links)));
    if (translateMerge(tree, out)) return out;
    if (first.is("SELECT") || first.is("WITH")) {
        rewriteTree(tree);
        out.columnHints = columnHints(tree);
    } else {
        takeReturningInto(tree, out);
        if (first.is("UPDATE")) unqualifySetTargets(tree);
        rewriteTree(tree);
    }
    out.sql = {render(flatten(tree))};
    return out;
}

}  // namespace oracle
