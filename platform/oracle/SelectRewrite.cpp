/*
 * Rewrites one level of a statement tree from Oracle's SELECT syntax to forms for SQLite.
 * rewriteSelects cuts the level at its set operators. Each segment with a SELECT loses its FOR
 * UPDATE, then has (+) joins turned into LEFT JOINs and ROWNUM bounds into a LIMIT. To do so, the
 * condition is split at its ANDs, sorted into parts that move and parts that stay, and put
 * together again. Last, the whole level is searched for leftover ROWNUM words and distinct counts
 * over a window.
 */
#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace oracle {
namespace {

bool isSetOperator(const Node& n) { return n.is("UNION") || n.is("MINUS") || n.is("INTERSECT"); }

bool endsWhere(const Node& n) {
    return n.is("GROUP") || n.is("ORDER") || n.is("HAVING") || n.is("CONNECT") || n.is("START") || n.is("FOR") ||
           n.is("RETURNING") || isSetOperator(n);
}

// The tree holds (+) as a group whose only child is the plus sign.
bool isOuterMark(const Node& n) { return n.group && n.children.size() == 1 && n.children[0].is("+"); }

// Splits a WHERE condition at its top-level ANDs (not the AND of a BETWEEN).
std::vector<Nodes> splitAnd(const Nodes& cond) {
    std::vector<Nodes> parts(1);
    int caseDepth = 0;
    bool between = false;
    for (const auto& n : cond) {
        if (n.is("CASE")) ++caseDepth;
        else if (n.is("END")) --caseDepth;
        else if (n.is("BETWEEN")) between = true;
        // The AND that follows a BETWEEN stays in its part: a BETWEEN 1 AND 5 AND b = 2 gives the
        // two parts a BETWEEN 1 AND 5 and b = 2. An AND inside CASE ... END splits nothing.
        if (n.is("AND") && caseDepth == 0) {
            if (between) between = false;
            else {
                parts.emplace_back();
                continue;
            }
        }
        parts.back().push_back(n);
    }
    return parts;
}

// Each part becomes a parenthesised group, so p and q come out as (p) AND (q). No parts give no
// nodes, and callers leave out the WHERE themselves in that case.
Nodes joinAnd(const std::vector<Nodes>& parts) {
    Nodes out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.push_back(Node::word("AND"));
        out.push_back(Node::groupOf(parts[i]));
    }
    return out;
}

// The name a FROM item is known by: its alias, or its table's own name.
std::string itemName(const Nodes& item) {
    if (item.empty() || !item.back().isName()) return {};
    std::string name = item.back().token.text;
    // Without an alias, a table name is cut after its first $, so S$ORDERS is known as ORDERS, the
    // name a condition would use.
    if (item.size() == 1) {
        auto dollar = name.find('$');
        if (dollar != std::string::npos) name = name.substr(dollar + 1);
    }
    return name;
}

// Alias marked optional by a (+) in the condition; removes the marks.
std::optional<std::string> takeOuterMarks(Nodes& cond) {
    std::optional<std::string> alias;
    for (size_t k = 0; k < cond.size(); ++k) {
        if (!isOuterMark(cond[k])) continue;
        // The mark follows alias, dot and column, so the alias stands three nodes before it: in
        // b.x(+) the mark is at index 3 and b at index 0.
        if (k >= 3 && cond[k - 2].is(".") && cond[k - 3].isName()) alias = cond[k - 3].token.text;
        else throw db::DatabaseError("ORA-01416: two tables cannot be outer-joined to each other", -1416);
        cond.erase(cond.begin() + long(k));
        // Makes the loop look at the node that moved into this place. k is at least 3 here, so it
        // cannot wrap below zero.
        --k;
    }
    return alias;
}

bool mentions(const Nodes& nodes, const std::string& alias) {
    for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        if (nodes[k].isName() && nodes[k].token.text == alias && nodes[k + 1].is(".")) return true;
        if (nodes[k].group && mentions(nodes[k].children, alias)) return true;
    }
    return false;
}

// FROM a, b WHERE a.x = b.x(+)  ->  FROM a LEFT JOIN b ON (a.x = b.x)
void rewriteOuterJoins(Nodes& seg, size_t from, size_t where, size_t whereEnd) {
    std::vector<Nodes> conds = splitAnd(Nodes(seg.begin() + long(where) + 1, seg.begin() + long(whereEnd)));
    std::vector<std::pair<std::string, Nodes>> outer;
    std::vector<Nodes> kept;
    // Marked conditions go to the ON of their optional table. Left in the WHERE, they would remove
    // the rows for which the LEFT JOIN supplies nulls.
    for (auto& c : conds) {
        if (auto alias = takeOuterMarks(c)) outer.emplace_back(*alias, c);
        else kept.push_back(c);
    }
    if (outer.empty()) return;
    Nodes fromList(seg.begin() + long(from) + 1, seg.begin() + long(where));
    if (findWord(fromList, "JOIN") != std::string::npos)
        throw db::DatabaseError("ORA-25156: old style outer join (+) cannot be used with ANSI joins", -25156);
    std::vector<Nodes> items = splitCommas(fromList);
    std::vector<Nodes> inner;
    std::vector<std::pair<std::string, Nodes>> optional;  // name, item
    for (auto& item : items) {
        std::string name = itemName(item);
        bool isOptional = std::any_of(outer.begin(), outer.end(), [&](auto& o) { return o.first == name; });
        if (isOptional) optional.emplace_back(name, item);
        else inner.push_back(item);
    }
    // With FROM a, c, b WHERE a.x = b.x(+) AND b.y = c.y(+), this starts as a. Table c has to
    // wait, since its condition names b, and the result is a LEFT JOIN b ON (a.x = b.x) LEFT JOIN
    // c ON (b.y = c.y).
    Nodes joined = joinCommas(inner);
    std::vector<std::string> placed;
    while (!optional.empty()) {
        // An optional table joins after every other optional table its conditions name.
        auto ready = std::find_if(optional.begin(), optional.end(), [&](auto& o) {
            return std::none_of(optional.begin(), optional.end(), [&](auto& other) {
                if (other.first == o.first) return false;
                return std::any_of(outer.begin(), outer.end(),
                                   [&](auto& c) { return c.first == o.first && mentions(c.second, other.first); });
            });
        });
        // Tables whose conditions name each other are never ready; taking the first one left makes
        // the loop end.
        if (ready == optional.end()) ready = optional.begin();
        std::vector<Nodes> on;
        for (auto& c : outer)
            if (c.first == ready->first) on.push_back(c.second);
        joined.push_back(Node::word("LEFT"));
        joined.push_back(Node::word("JOIN"));
        joined.insert(joined.end(), ready->second.begin(), ready->second.end());
        joined.push_back(Node::word("ON"));
        Nodes onNodes = joinAnd(on);
        joined.insert(joined.end(), onNodes.begin(), onNodes.end());
        optional.erase(ready);
    }
    Nodes rebuilt(seg.begin(), seg.begin() + long(from) + 1);
    rebuilt.insert(rebuilt.end(), joined.begin(), joined.end());
    if (!kept.empty()) {
        rebuilt.push_back(Node::word("WHERE"));
        Nodes w = joinAnd(kept);
        rebuilt.insert(rebuilt.end(), w.begin(), w.end());
    }
    rebuilt.insert(rebuilt.end(), seg.begin() + long(whereEnd), seg.end());
    seg = std::move(rebuilt);
}

// ROWNUM <= n, ROWNUM < n, ROWNUM = 1 (n a number or a parameter): the LIMIT
// expression it sets, or none.
std::optional<Nodes> rownumLimit(const Nodes& c) {
    if (c.size() != 3) return std::nullopt;
    auto isBound = [](const Node& n) {
        return !n.group && (n.token.kind == TokenKind::Number || n.token.kind == TokenKind::Param);
    };
    bool reversed = false;
    const Node* bound;
    // The bound may stand on either side. `reversed` flips the comparison, so 5 >= ROWNUM is read
    // as ROWNUM <= 5.
    if (c[0].is("ROWNUM") && isBound(c[2])) bound = &c[2];
    else if (c[2].is("ROWNUM") && isBound(c[0])) bound = &c[0], reversed = true;
    else return std::nullopt;
    const Node& op = c[1];
    if (op.is("=")) {
        if (bound->token.kind == TokenKind::Number && bound->token.text == "1") return Nodes{*bound};
        return std::nullopt;
    }
    if (op.is(reversed ? ">=" : "<=")) return Nodes{*bound};
    // ROWNUM < 11 gives LIMIT (11 - 1), which is 10, and so does 11 > ROWNUM. The subtraction is
    // left to the database because the bound may be a parameter with no value known here.
    if (op.is(reversed ? ">" : "<"))
        return Nodes{Node::groupOf({*bound, Node::symbol("-"), Node{{TokenKind::Number, "1"}, {}, false}})};
    return std::nullopt;
}

// WHERE a = 1 AND ROWNUM <= 5 becomes WHERE (a = 1) with LIMIT 5 at the end of the segment. When
// the bound was the whole condition, the WHERE disappears.
void rewriteRownum(Nodes& seg, size_t where, size_t whereEnd) {
    std::vector<Nodes> conds = splitAnd(Nodes(seg.begin() + long(where) + 1, seg.begin() + long(whereEnd)));
    std::optional<Nodes> limit;
    std::vector<Nodes> kept;
    for (auto& c : conds) {
        auto n = rownumLimit(c);
        if (n && !limit) limit = n;
        else kept.push_back(c);
    }
    if (!limit) return;
    Nodes rebuilt(seg.begin(), seg.begin() + long(where));
    if (!kept.empty()) {
        rebuilt.push_back(Node::word("WHERE"));
        Nodes w = joinAnd(kept);
        rebuilt.insert(rebuilt.end(), w.begin(), w.end());
    }
    rebuilt.insert(rebuilt.end(), seg.begin() + long(whereEnd), seg.end());
    rebuilt.push_back(Node::word("LIMIT"));
    rebuilt.insert(rebuilt.end(), limit->begin(), limit->end());
    seg = std::move(rebuilt);
}

void rewriteSegment(Nodes& seg) {
    auto clause = [&](const char* w) { return findWord(seg, w); };
    size_t where = clause("WHERE");
    if (where == std::string::npos) return;
    auto whereEnd = [&] {
        size_t e = where + 1;
        while (e < seg.size() && !endsWhere(seg[e])) ++e;
        return e;
    };
    // The condition is taken apart (and copied) only when it holds what is rewritten.
    auto whereHas = [&](bool (*wanted)(const Node&)) {
        return std::any_of(seg.begin() + long(where) + 1, seg.begin() + long(whereEnd()), wanted);
    };
    size_t from = clause("FROM");
    if (from != std::string::npos && from < where && whereHas(isOuterMark))
        rewriteOuterJoins(seg, from, where, whereEnd());
    where = clause("WHERE");
    if (where != std::string::npos && whereHas([](const Node& n) { return n.is("ROWNUM"); }))
        rewriteRownum(seg, where, whereEnd());
}

// Bare ROWNUM (in a select list): the row's number.
void numberRows(Nodes& level) {
    for (size_t k = 0; k < level.size(); ++k) {
        if (!level[k].is("ROWNUM")) continue;
        level[k] = Node::word("ROW_NUMBER");
        // The empty groups are the two pairs of parentheses: SELECT ROWNUM, a becomes SELECT
        // ROW_NUMBER() OVER (), a.
        Nodes over{Node::groupOf({}), Node::word("OVER"), Node::groupOf({})};
        level.insert(level.begin() + long(k) + 1, over.begin(), over.end());
    }
}

// COUNT(DISTINCT x) OVER (...) -> ORA_COUNT_DISTINCT(x) OVER (...)
void countDistinctWindows(Nodes& level) {
    for (size_t k = 0; k + 2 < level.size(); ++k) {
        Node& args = level[k + 1];
        if (!level[k].is("COUNT") || !args.group || args.children.empty() || !args.children[0].is("DISTINCT") ||
            !level[k + 2].is("OVER"))
            continue;
        // SQLite refuses DISTINCT in a window function, so a separate function does the counting.
        // COUNT(DISTINCT x) without OVER is left alone.
        level[k] = Node::word("ORA_COUNT_DISTINCT");
        args.children.erase(args.children.begin());
    }
}

// SELECT ... FOR UPDATE [OF ...] [NOWAIT]: rows are locked by the write transaction anyway.
void dropForUpdate(Nodes& seg) {
    for (size_t k = 0; k + 1 < seg.size(); ++k)
        if (seg[k].is("FOR") && seg[k + 1].is("UPDATE")) {
            seg.erase(seg.begin() + long(k), seg.end());
            return;
        }
}

}  // namespace

void rewriteSelects(Nodes& level) {
    Nodes out;
    Nodes seg;
    auto flush = [&] {
        if (findWord(seg, "SELECT") != std::string::npos) {
            // Has to come first: a LIMIT added by rewriteSegment would stand after FOR UPDATE and
            // be erased along with it.
            dropForUpdate(seg);
            rewriteSegment(seg);
        }
        out.insert(out.end(), std::make_move_iterator(seg.begin()), std::make_move_iterator(seg.end()));
        seg.clear();
    };
    for (auto& n : level) {  // the nodes move: a level never copies the subtrees below it
        // In UNION ALL the word ALL is no operator here; it becomes the first node of the next
        // segment and passes through.
        if (isSetOperator(n)) {
            flush();
            out.push_back(n.is("MINUS") ? Node::word("EXCEPT") : std::move(n));
        } else {
            seg.push_back(std::move(n));
        }
    }
    flush();
    // Runs after the segments, because rewriteRownum has to find its bounds before the remaining
    // ROWNUM words are replaced.
    numberRows(out);
    countDistinctWindows(out);
    level = std::move(out);
}

}  // namespace oracle
