/*
 * Turns one MERGE into at most two plain statements: an UPDATE for the matched rows and an INSERT
 * ... SELECT for the missing ones. translateMerge cuts the node list at USING, ON and WHEN,
 * assembles both statements from those slices, and appends their rendered text to out.sql. A tree
 * that does not start with MERGE INTO returns false; a MERGE in a form not handled here throws
 * through unsupported().
 */
#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

namespace oracle {
namespace {

[[noreturn]] void unsupported() {
    throw db::DatabaseError("ORA-00905: missing keyword (MERGE form not supported)", -905);
}

// The nodes from b up to e; clauses out of order (ON before USING) are refused.
Nodes slice(const Nodes& n, size_t b, size_t e) {
    if (b > e || e > n.size()) unsupported();
    return Nodes(n.begin() + long(b), n.begin() + long(e));
}

void append(Nodes& to, const Nodes& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

// Drops the qualifier of the column being set, so a.x = b.y becomes x = b.y; the right-hand side
// is left alone. An item that does not start with name, dot, name, equals sign, such as x = 1,
// passes unchanged.
Nodes unqualifiedAssignments(const Nodes& assignments) {
    std::vector<Nodes> items = splitCommas(assignments);
    for (auto& item : items)
        if (item.size() > 3 && item[0].isName() && item[1].is(".") && item[2].isName() && item[3].is("="))
            item.erase(item.begin(), item.begin() + 2);
    return joinCommas(std::move(items));
}

// MERGE INTO t a USING src b ON (cond)
//   WHEN MATCHED THEN UPDATE SET ...  -> UPDATE t AS a SET ... FROM src b WHERE cond
//   WHEN NOT MATCHED THEN INSERT (c) VALUES (v)
//                                     -> INSERT INTO t (c) SELECT v FROM src b WHERE NOT EXISTS (t a WHERE cond)
bool translateMerge(const Nodes& tree, Translation& out) {
    if (tree.size() < 2 || !tree[0].is("MERGE") || !tree[1].is("INTO")) return false;
    const size_t usingAt = findWord(tree, "USING");
    const size_t on = findWord(tree, "ON");
    // The condition must be one parenthesised node right after ON. Both statements reuse that node
    // whole, so an OR inside it cannot come loose when AND is added after it.
    if (usingAt == std::string::npos || on == std::string::npos || on + 1 >= tree.size() || !tree[on + 1].group)
        unsupported();
    const Nodes target = slice(tree, 2, usingAt);
    const Nodes source = slice(tree, usingAt + 1, on);
    const Node& condition = tree[on + 1];
    // MERGE INTO USING ... would leave no target, and target[0] is read further down.
    if (target.empty()) unsupported();
    std::vector<std::string> statements;
    std::vector<Nodes> clauses;
    // WHEN itself is not stored, so a clause starts with MATCHED or NOT, which the next loop
    // tests. Nodes between the condition and the first WHEN are refused.
    for (size_t k = on + 2; k < tree.size(); ++k) {
        if (tree[k].is("WHEN")) clauses.emplace_back();
        else if (clauses.empty()) unsupported();
        else clauses.back().push_back(tree[k]);
    }
    Nodes update, insert;
    for (const auto& c : clauses) {
        const bool notMatched = !c.empty() && c[0].is("NOT");
        const size_t then = findWord(c, "THEN");
        if (then == std::string::npos || then + 1 >= c.size()) unsupported();
        if (!notMatched && c[then + 1].is("UPDATE") && then + 2 < c.size() && c[then + 2].is("SET")) {
            size_t where = findWord(c, "WHERE", then);
            update = {Node::word("UPDATE")};
            append(update, target);
            update.push_back(Node::word("SET"));
            // The assignments start after THEN UPDATE SET and run to the clause's own WHERE, or to
            // its end when there is none.
            append(update, unqualifiedAssignments(slice(c, then + 3, where == std::string::npos ? c.size() : where)));
            update.push_back(Node::word("FROM"));
            append(update, source);
            update.push_back(Node::word("WHERE"));
            update.push_back(condition);
            if (where != std::string::npos) {
                update.push_back(Node::word("AND"));
                // Grouped so that cond AND (x OR y) keeps its meaning.
                update.push_back(Node::groupOf(slice(c, where + 1, c.size())));
            }
        } else if (notMatched && c[then + 1].is("INSERT")) {
            size_t values = findWord(c, "VALUES", then);
            if (values == std::string::npos || values + 1 >= c.size() || !c[values + 1].group) unsupported();
            // Just the first target node goes here, leaving the alias out. The probe below takes
            // the whole target, because the condition refers to that alias.
            insert = {Node::word("INSERT"), Node::word("INTO"), target[0]};
            append(insert, slice(c, then + 2, values));
            insert.push_back(Node::word("SELECT"));
            // The children go in without their parentheses: VALUES (b.id, 1) gives SELECT b.id, 1,
            // evaluated for each source row.
            append(insert, c[values + 1].children);
            insert.push_back(Node::word("FROM"));
            append(insert, source);
            insert.push_back(Node::word("WHERE"));
            insert.push_back(Node::word("NOT"));
            insert.push_back(Node::word("EXISTS"));
            Nodes probe{Node::word("SELECT"), Node{{TokenKind::Number, "1"}, {}, false}, Node::word("FROM")};
            append(probe, target);
            probe.push_back(Node::word("WHERE"));
            probe.push_back(condition);
            insert.push_back(Node::groupOf(probe));
            size_t where = findWord(c, "WHERE", values);
            if (where != std::string::npos) {
                insert.push_back(Node::word("AND"));
                insert.push_back(Node::groupOf(slice(c, where + 1, c.size())));
            }
        } else {
            unsupported();
        }
    }
    // Matched rows are updated before the missing ones are inserted, as one MERGE does.
    if (!update.empty()) out.sql.push_back(renderStatement(update));
    // In the other order, the UPDATE would also reach rows that the INSERT had just added.
    if (!insert.empty()) out.sql.push_back(renderStatement(insert));
    if (out.sql.empty()) unsupported();
    return true;
}

}  // namespace oracle
