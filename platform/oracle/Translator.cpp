#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

#include <algorithm>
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

// Oracle's longest name, in characters.
constexpr size_t kNameLimit = 128;

// Appends `piece` to `name` up to the limit; false once it is reached.
bool appendCut(const std::string& piece, std::string& name, size_t& chars) {
    for (char c : piece) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // a character's first byte
        if (starts && chars == kNameLimit) return false;
        chars += starts;
        name += c;
    }
    return true;
}

bool appendName(const Nodes& nodes, std::string& name, size_t& chars) {
    for (const Node& n : nodes) {
        const Token& t = n.token;
        if (!appendCut(t.kind == TokenKind::String ? "'" + t.text + "'" : render(t), name, chars)) return false;
        if (n.group && !(appendName(n.children, name, chars) && appendCut(")", name, chars))) return false;
    }
    return true;
}

// The column name Oracle gives an unnamed select-list expression: its text,
// cut at Oracle's longest name. Reads only as much of the text as it keeps.
std::string expressionName(const Nodes& item) {
    std::string name;
    size_t chars = 0;
    appendName(item, name, chars);
    return name;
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

// Names every unnamed expression of the select lists of one level after its
// Oracle text, as Oracle does ("NVL(A,0)"), before the rewrites change that
// text. One pass that moves the nodes, never copying a subtree.
void nameLevel(Nodes& level) {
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
            std::string name = unnamed ? expressionName(item) : std::string();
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

// Each level is named before the levels inside it, so that a name is made of
// the text the user wrote, never of the names given to inner expressions.
void nameExpressions(Nodes& level) {
    if (findWord(level, "SELECT") != std::string::npos) nameLevel(level);
    for (auto& n : level)
        if (n.group) nameExpressions(n.children);
}

// A table or subquery of a FROM clause and the name it is known by.
struct Source {
    std::string alias;
    std::string table;  // empty for a subquery
    const Node* subquery = nullptr;
};

// The sources of the FROM clause that starts at `from`. After the name
// rewrite a schema table reads "SCHEMA$TABLE" AS alias.
std::vector<Source> fromSources(const Nodes& level, size_t from) {
    size_t end = level.size();
    for (const char* w : {"WHERE", "GROUP", "HAVING", "ORDER", "UNION", "MINUS", "INTERSECT", "CONNECT", "START"})
        end = std::min(end, findWord(level, w, from + 1));
    std::vector<Source> out;
    bool expectSource = true;
    for (size_t k = from + 1; k < end; ++k) {
        const Node& n = level[k];
        if (n.is(",") || n.is("JOIN")) {
            expectSource = true;
            continue;
        }
        if (!expectSource || !(n.group || n.isName())) continue;
        expectSource = false;
        Source src;
        if (n.group) src.subquery = &n;
        else if (k + 2 < end && level[k + 1].is(".")) k += 2;  // LINK.TABLE of another database: not looked up
        else src.table = n.token.text;
        if (k + 1 < end && level[k + 1].is("AS")) ++k;
        if (k + 1 < end && level[k + 1].isName() && !(level[k + 1].isWord() && isKeyword(level[k + 1].token.text)))
            src.alias = level[++k].token.text;
        else src.alias = src.table;
        out.push_back(std::move(src));
    }
    return out;
}

const Source* sourceNamed(const std::vector<Source>& sources, const std::string& alias) {
    for (const Source& s : sources)
        if (s.alias == alias) return &s;
    return nullptr;
}

// TRUNC(col) / ROUND(col, ...) of a plain column of a table: that column decides.
ColumnHint columnHint(const Nodes& item, const std::vector<Source>& sources) {
    ColumnHint hint;
    if (isDateExpression(item)) {
        hint.type = db::DataType::DateTime;
        return hint;
    }
    const size_t n = hasAlias(item) ? item.size() - (item[item.size() - 2].is("AS") ? 2 : 1) : item.size();
    if (n != 2 || !(item[0].is("TRUNC") || item[0].is("ROUND")) || !item[1].group) return hint;
    const std::vector<Nodes> args = splitCommas(item[1].children);
    if (args.empty() || !isPlainColumn(args[0]) || args[0].back().is("*")) return hint;
    const Nodes& col = args[0];
    const Source* src = col.size() == 3       ? sourceNamed(sources, col[0].token.text)
                        : sources.size() == 1 ? &sources[0]
                                              : nullptr;
    if (!src || src->table.empty()) return hint;
    hint.table = src->table;
    hint.column = col.back().token.text;
    return hint;
}

// Hints of the select list of the first SELECT of `level`, appended to
// `hints`; "*" and "alias.*" take those of their subquery. False when a "*"
// of a table leaves the width of the rest unknown.
bool collectHints(const Nodes& level, std::vector<ColumnHint>& hints) {
    const size_t s = findWord(level, "SELECT");
    if (s == std::string::npos) return false;
    const auto [b, e] = selectList(level, s);
    const std::vector<Source> sources = e < level.size() ? fromSources(level, e) : std::vector<Source>{};
    for (const auto& item : splitCommas(Nodes(level.begin() + long(b), level.begin() + long(e)))) {
        if (!item.empty() && item.back().is("*")) {
            const Source* src = item.size() == 1   ? (sources.size() == 1 ? &sources[0] : nullptr)
                                : item.size() == 3 ? sourceNamed(sources, item[0].token.text)
                                                   : nullptr;
            if (!src || !src->subquery || !collectHints(src->subquery->children, hints)) return false;
            continue;
        }
        hints.push_back(columnHint(item, sources));
    }
    return true;
}

// Types of the outer select list known from the text, as far as they go.
std::vector<ColumnHint> columnHints(const Nodes& level) {
    std::vector<ColumnHint> hints;
    collectHints(level, hints);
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
