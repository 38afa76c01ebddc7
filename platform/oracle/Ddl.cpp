/*
 * Translates Oracle CREATE, DROP and ALTER TABLE ADD statements into SQLite SQL. translateDdl
 * picks a branch from the leading words and fills a Translation with the SQL texts to run in
 * order, the statement kind and the object name. Most branches rewrite the names, build a node
 * tree, keep the part SQLite understands and render it again; sequences yield only a name and
 * numbers, since the session keeps them in a table. Object names are read from the tokens as they
 * were before rewriteNames.
 */
#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

namespace oracle {
namespace {

bool isLiteral(const Nodes& e) {
    // A single word such as SYSDATE is not a literal here and gets parentheses; a number, a string
    // or a signed number such as -1 does not need them.
    if (e.size() == 1) return !e[0].group && e[0].token.kind != TokenKind::Word;
    return e.size() == 2 && (e[0].is("-") || e[0].is("+")) && e[1].token.kind == TokenKind::Number;
}

// DEFAULT <expression> needs parentheses in SQLite unless it is a literal.
Nodes columnDefinition(const Nodes& def) {
    size_t d = findWord(def, "DEFAULT");
    if (d == std::string::npos) return def;
    size_t e = d + 1;
    // The expression ends at the next constraint word of this level. A parenthesised part is one
    // group node, so a word inside it does not end the expression. DEFAULT SYSDATE NOT NULL
    // becomes DEFAULT (SYSDATE) NOT NULL.
    while (e < def.size() &&
           !(def[e].is("NOT") || def[e].is("NULL") || def[e].is("CONSTRAINT") || def[e].is("PRIMARY") ||
             def[e].is("UNIQUE") || def[e].is("CHECK") || def[e].is("REFERENCES")))
        ++e;
    Nodes expr(def.begin() + long(d) + 1, def.begin() + long(e));
    if (isLiteral(expr) || (expr.size() == 1 && expr[0].group)) return def;
    Nodes out(def.begin(), def.begin() + long(d) + 1);
    out.push_back(Node::groupOf(expr));
    out.insert(out.end(), def.begin() + long(e), def.end());
    return out;
}

// Name of the object after the given position: SCHEMA.NAME or NAME (upper case).
std::string objectName(const Tokens& t, size_t at) {
    if (at >= t.size() || !t[at].isName()) throw db::DatabaseError("ORA-00903: invalid table name", -903);
    if (at + 2 < t.size() && t[at + 1].is(".")) return t[at].text + "." + t[at + 2].text;
    return t[at].text;
}

// Looks for the words a and b followed by a number with an optional minus sign: INCREMENT BY -5
// gives -5. A missing clause gives the fallback.
long long numberAfter(const Tokens& t, const char* a, const char* b, long long fallback) {
    for (size_t k = 0; k + 2 < t.size(); ++k) {
        if (!t[k].is(a) || !t[k + 1].is(b)) continue;
        size_t v = k + 2;
        bool negative = t[v].is("-");
        if (negative) ++v;
        if (v < t.size() && t[v].kind == TokenKind::Number) return (negative ? -1 : 1) * std::stoll(t[v].text);
    }
    return fallback;
}

// Oracle reads text written into a DATE or NUMBER column with the session's
// formats ('25/12/2024', '1,5'): triggers convert what SQLite kept as text.
std::vector<std::string> conversionTriggers(const Node& table, const std::vector<Nodes>& defs, bool temporary) {
    std::vector<std::pair<std::string, const char*>> columns;
    for (const auto& d : defs) {
        // An entry that starts with a keyword, or whose second token is no word, is not taken as a
        // column with a type.
        if (d.size() < 2 || !d[0].isName() || !d[1].isWord() || isKeyword(d[0].token.text)) continue;
        const std::string& type = d[1].token.text;
        if (type == "DATE") columns.emplace_back(render(d[0].token), "ORA_IMPLICIT_DATE");
        else if (type == "NUMBER" || type == "INTEGER" || type == "FLOAT")
            columns.emplace_back(render(d[0].token), "ORA_IMPLICIT_NUMBER");
    }
    if (columns.empty()) return {};
    std::string when, set;
    // One text value is enough to fire the trigger, but SET then passes each DATE and number
    // column through its function, so those functions must accept values that are already
    // converted. Once no column holds text, the WHEN condition is false and the trigger's own
    // UPDATE does not convert again.
    for (const auto& [col, fn] : columns) {
        when += (when.empty() ? "" : " OR ") + std::string("typeof(NEW.") + col + ") = 'text'";
        set += (set.empty() ? "" : ", ") + col + " = " + fn + "(" + col + ")";
    }
    const std::string name = table.token.text;
    const std::string body = " FOR EACH ROW WHEN " + when + " BEGIN UPDATE " + render(table.token) + " SET " + set +
                             " WHERE ROWID = NEW.ROWID; END";
    const std::string create = temporary ? "CREATE TEMP TRIGGER " : "CREATE TRIGGER ";
    return {create + render(Token{TokenKind::Quoted, name + "$TEXT_INS"}) + " AFTER INSERT ON " + render(table.token) +
                body,
            create + render(Token{TokenKind::Quoted, name + "$TEXT_UPD"}) + " AFTER UPDATE ON " + render(table.token) +
                body};
}

// A name without a schema gets the default one, so that both spellings lead to the same stored
// sequence.
std::string sequenceName(const Tokens& t, size_t at) {
    std::string name = objectName(t, at);
    return name.find('.') == std::string::npos ? "ORVEX." + name : name;
}

void createTable(const Tokens& raw, size_t tableWord, bool temporary, Translation& out) {
    Nodes tree = buildTree(rewriteNames(raw));
    // The node after the table's name: its column list or AS SELECT.
    size_t name = 0;
    while (name < tree.size() && !tree[name].is("TABLE")) ++name;
    ++name;
    if (name >= tree.size()) throw db::DatabaseError("ORA-00903: invalid table name", -903);
    Nodes head{Node::word("CREATE")};
    if (temporary) head.push_back(Node::word("TEMP"));
    head.push_back(Node::word("TABLE"));
    head.push_back(tree[name]);
    // Only the column list is copied, so clauses after it, such as ON COMMIT or TABLESPACE, are
    // dropped. The triggers follow the table in out.sql because they can only be created once it
    // exists.
    if (name + 1 < tree.size() && tree[name + 1].group) {
        std::vector<Nodes> defs = splitCommas(tree[name + 1].children);
        for (auto& d : defs) d = columnDefinition(d);
        head.push_back(Node::groupOf(joinCommas(defs)));
        out.sql = {render(flatten(head))};
        for (auto& trigger : conversionTriggers(tree[name], defs, temporary)) out.sql.push_back(trigger);
    } else if (name + 1 < tree.size() && tree[name + 1].is("AS")) {
        // The query is kept to its end and goes through renderStatement; this form gets no
        // conversion triggers.
        Nodes rest(tree.begin() + long(name) + 1, tree.end());
        head.insert(head.end(), rest.begin(), rest.end());
        out.sql = {renderStatement(head)};
    } else {
        throw db::DatabaseError("ORA-00906: missing left parenthesis", -906);
    }
    // Taken from the raw tokens, so SCHEMA.NAME keeps its dot. createMissingTempTables relies on
    // that form when it derives the name of the table in SQLite.
    out.objectName = objectName(raw, tableWord + 1);
}

}  // namespace

namespace {

// ALTER TABLE t ADD (a NUMBER, b DATE): SQLite adds one column per statement.
bool alterTableAdd(const Tokens& t, Translation& out) {
    Nodes tree = buildTree(rewriteNames(t));
    size_t add = findWord(tree, "ADD");
    if (tree.size() < 2 || !tree[1].is("TABLE") || add == std::string::npos || add + 1 >= tree.size() ||
        !tree[add + 1].group)
        return false;
    // The part before ADD is repeated for each column: ADD (A NUMBER, B DATE) gives two ALTER
    // TABLE statements, in the order written.
    Nodes head(tree.begin(), tree.begin() + long(add));
    for (const auto& def : splitCommas(tree[add + 1].children))
        out.sql.push_back(render(flatten(head)) + " ADD COLUMN " + render(flatten(columnDefinition(def))));
    return true;
}

}  // namespace

// Returns false for a statement it does not translate. The order of the tests matters: a CREATE
// that reaches the end of the branches is handled as an index, so a new kind of object needs its
// test before that. Branches that set no kind leave the one already in out.
bool translateDdl(const Tokens& t, Translation& out) {
    if (!t.empty() && t[0].is("ALTER")) return alterTableAdd(t, out);
    if (t.empty() || !(t[0].is("CREATE") || t[0].is("DROP"))) return false;
    size_t k = 1;
    // Moves k past OR REPLACE, to 3; the view branch later reads k > 1 as the sign that an old
    // view has to be dropped.
    if (t[0].is("CREATE") && k + 1 < t.size() && t[k].is("OR") && t[k + 1].is("REPLACE")) k += 2;
    if (k + 1 < t.size() && t[k].is("GLOBAL") && t[k + 1].is("TEMPORARY")) {
        k += 2;
        if (k >= t.size() || !t[k].is("TABLE")) return false;
        out.kind = StatementKind::CreateTempTable;
        createTable(t, k, true, out);
        return true;
    }
    if (k >= t.size()) return false;
    if (t[k].is("SEQUENCE")) {
        out.kind = t[0].is("CREATE") ? StatementKind::CreateSequence : StatementKind::DropSequence;
        out.objectName = sequenceName(t, k + 1);
        out.start = numberAfter(t, "START", "WITH", 1);
        out.increment = numberAfter(t, "INCREMENT", "BY", 1);
        return true;
    }
    if (t[0].is("CREATE") && t[k].is("TABLE")) {
        createTable(t, k, false, out);
        return true;
    }
    if (t[0].is("CREATE") && t[k].is("VIEW")) {
        // CREATE OR REPLACE VIEW: the old one goes first.
        Nodes tree = buildTree(rewriteNames(Tokens(t.begin() + long(k), t.end())));
        size_t as = findWord(tree, "AS");
        if (as == std::string::npos) throw db::DatabaseError("ORA-00905: missing keyword", -905);
        Nodes body(tree.begin() + long(as) + 1, tree.end());
        // The head keeps VIEW, the name and AS, which makes head[1] the name to drop. The query
        // after AS is rendered separately as a statement.
        Nodes head(tree.begin(), tree.begin() + long(as) + 1);
        if (k > 1) out.sql.push_back("DROP VIEW IF EXISTS " + render(head[1].token));
        out.sql.push_back("CREATE " + render(flatten(head)) + " " + renderStatement(body));
        return true;
    }
    if (t[0].is("CREATE")) {
        // CREATE [UNIQUE] INDEX name ON table (columns) [storage clauses]
        Nodes tree = buildTree(rewriteNames(t));
        size_t cols = 0;
        while (cols < tree.size() && !tree[cols].group) ++cols;
        // Everything after the first group, which is the column list, is cut off, as SQLite has no
        // storage clauses.
        Nodes kept(tree.begin(), tree.begin() + long(std::min(cols + 1, tree.size())));
        out.sql = {render(flatten(kept))};
        out.kind = StatementKind::CreateIndex;
        // For an index, objectName is the table after ON and not the index itself: the session
        // uses it to find a work table whose stored DDL must grow.
        for (size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k].is("ON")) out.objectName = objectName(t, k + 1);
        return true;
    }
    // DROP TABLE / VIEW / INDEX name [CASCADE CONSTRAINTS | PURGE]
    Tokens named = rewriteNames(t);
    // Keeps DROP, the object type and the name, so CASCADE CONSTRAINTS and PURGE disappear. This
    // needs a qualified name to be one token after rewriteNames.
    named.resize(std::min<size_t>(named.size(), 3));
    out.sql = {render(named)};
    if (t[k].is("TABLE")) {
        out.kind = StatementKind::DropTable;
        out.objectName = objectName(t, k + 1);
    }
    return true;
}

}  // namespace oracle
