/*
 * Turns a token list into a tree in which a parenthesised stretch is one group node, and back
 * again. buildTree makes the tree and flatten writes it out as tokens. The list helpers work on
 * one level at a time, so code that splits at commas or looks for a word does not trip over those
 * of a nested subquery or call.
 */
#include "platform/oracle/internal/SqlTree.h"

#include "platform/db/SqlSession.h"

#include <iterator>
#include <string>
#include <unordered_set>

namespace oracle {

Nodes buildTree(const Tokens& tokens) {
    // The first entry is the top level and each further one an open parenthesis. For f(a), f goes
    // to the first entry, ( opens a second, a goes there, and ) wraps it as a group placed after
    // f.
    std::vector<Nodes> stack(1);
    for (const auto& t : tokens) {
        if (t.is("(")) {
            // The tokenizer refuses deeper text; rewrites add a few levels at most.
            if (stack.size() > 4 * kMaxNesting)
                throw db::DatabaseError("ORA-00907: parentheses nested deeper than " + std::to_string(4 * kMaxNesting) +
                                            " levels after rewriting",
                                        -907);
            stack.emplace_back();
        } else if (t.is(")")) {
            if (stack.size() == 1) throw db::DatabaseError("ORA-00933: SQL command not properly ended", -933);
            // The children are moved out before pop_back destroys their slot, and the group is
            // appended after it, when back() is the parent level.
            Node g = Node::groupOf(std::move(stack.back()));
            stack.pop_back();
            stack.back().push_back(std::move(g));
        } else {
            stack.back().push_back(Node{t, {}, false});
        }
    }
    if (stack.size() != 1) throw db::DatabaseError("ORA-00907: missing right parenthesis", -907);
    return std::move(stack.front());
}

void flattenInto(const Nodes& nodes, Tokens& out) {
    for (const auto& n : nodes) {
        if (!n.group) {
            out.push_back(n.token);
            continue;
        }
        // A group keeps no parenthesis tokens among its children, so a new pair is written around
        // them; an empty group still gives ().
        out.push_back({TokenKind::Symbol, "("});
        flattenInto(n.children, out);
        out.push_back({TokenKind::Symbol, ")"});
    }
}

Tokens flatten(const Nodes& nodes) {
    Tokens out;
    flattenInto(nodes, out);
    return out;
}

bool isKeyword(const std::string& w) {
    // The lookup is exact and the words are in upper case, so the caller must pass upper case.
    static const std::unordered_set<std::string> words = {
        "SELECT",     "FROM",    "WHERE",   "AND",       "OR",      "NOT",       "NULL",      "IS",
        "IN",         "EXISTS",  "BETWEEN", "LIKE",      "ESCAPE",  "AS",        "ON",        "JOIN",
        "LEFT",       "RIGHT",   "FULL",    "INNER",     "OUTER",   "CROSS",     "NATURAL",   "GROUP",
        "BY",         "ORDER",   "HAVING",  "UNION",     "ALL",     "MINUS",     "INTERSECT", "DISTINCT",
        "CASE",       "WHEN",    "THEN",    "ELSE",      "END",     "INSERT",    "INTO",      "VALUES",
        "UPDATE",     "SET",     "DELETE",  "CREATE",    "TABLE",   "INDEX",     "VIEW",      "ASC",
        "DESC",       "NULLS",   "OVER",    "PARTITION", "PRIMARY", "KEY",       "UNIQUE",    "CONSTRAINT",
        "REFERENCES", "FOREIGN", "DEFAULT", "CHECK",     "DROP",    "ALTER",     "WITH",      "RETURNING",
        "USING",      "MERGE",   "MATCHED", "FOR",       "CONNECT", "START",     "PRIOR",     "LIMIT",
        "ANY",        "SOME",    "WINDOW",  "ROWS",      "RANGE",   "UNBOUNDED", "PRECEDING", "FOLLOWING",
        "CURRENT"};
    return words.count(w) > 0;
}

std::vector<Nodes> splitCommas(const Nodes& nodes) {
    // Starting with one part means empty input gives one empty part, and a trailing comma an empty
    // last one. The list f(a, b), c gives two parts, as the inner comma lies inside a group.
    std::vector<Nodes> parts(1);
    for (const auto& n : nodes) {
        if (n.is(",")) parts.emplace_back();
        else parts.back().push_back(n);
    }
    return parts;
}

// Moves the nodes out, so the caller must not rely on the contents of parts afterwards.
Nodes joinCommas(std::vector<Nodes>&& parts) {
    Nodes out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.push_back(Node::symbol(","));
        out.insert(out.end(), std::make_move_iterator(parts[i].begin()), std::make_move_iterator(parts[i].end()));
    }
    return out;
}

// The copy is a temporary, so this picks the moving overload instead of calling itself, and the
// caller's parts stay intact.
Nodes joinCommas(const std::vector<Nodes>& parts) { return joinCommas(std::vector<Nodes>(parts)); }

// Does not descend into groups. No match, or a from past the end, gives npos, so test the result
// before using it as an index.
size_t findWord(const Nodes& nodes, const char* word, size_t from) {
    for (size_t i = from; i < nodes.size(); ++i)
        if (nodes[i].is(word)) return i;
    return std::string::npos;
}

}  // namespace oracle
