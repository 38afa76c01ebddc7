/*
 * Runs Oracle statements on one SQLite connection. execute gets a Translation from the cache or
 * makes one, and run attaches the database links it names and acts on its kind; SQL texts go
 * through runStatement, which prepares or reuses a statement, binds, steps and collects the rows.
 * The session's own SQL takes the same path through runNative, and SQLite errors end in fail,
 * which throws. Sequences and the definitions of work tables live in ORA$ tables of the database,
 * while caches, current sequence values and package state belong to the session.
 */
#include "platform/oracle/internal/EmbeddedSession.h"

#include "platform/oracle/Clock.h"
#include "platform/oracle/Routines.h"
#include "platform/oracle/internal/ColumnTypes.h"
#include "platform/oracle/internal/PlSql.h"
#include "platform/oracle/internal/Roles.h"

#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"

#include <algorithm>
#include <mutex>

namespace oracle {
namespace {

// The type a hint gives: its own, or a date when the table column it names
// is declared as one (TRUNC of a DATE column is still a date).
db::DataType hintedType(sqlite3* h, const ColumnHint& hint) {
    // A hint without a table gives its own type, and so does one whose column SQLite cannot look
    // up. Only a column declared as a date overrides the hint.
    if (hint.table.empty()) return hint.type;
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(h, nullptr, hint.table.c_str(), hint.column.c_str(), &declared, nullptr, nullptr,
                                      nullptr, nullptr) != SQLITE_OK)
        return hint.type;
    const db::DataType type = declaredColumn(hint.column, declared).type;
    return type == db::DataType::DateTime ? type : hint.type;
}

constexpr size_t kCacheLimit = 4096;

// Whether the text is a SET ROLE statement, whose text must never be echoed.
bool isSetRole(const std::string& sql) {
    // Any text that begins with SET counts, which is wider than SET ROLE, so an error in such a
    // statement shows less rather than more.
    size_t b = sql.find_first_not_of(" \t\r\n");
    if (b == std::string::npos || sql.size() < b + 3) return false;
    return db::upperCase(sql.substr(b, 3)) == "SET";
}

// Whether the text after a prepared statement holds more than semicolons,
// white space and comments (a text that does not prepare counts as more).
bool hasFurtherStatement(sqlite3* h, const char* tail) {
    // Each round compiles the next piece without running it. A comment or a lone semicolon
    // compiles to no statement and moves the tail forward; if the tail does not move, the answer
    // is true, which also keeps the loop from running forever.
    while (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, -1, &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) return true;
        if (rest == tail) return true;
        tail = rest;
    }
    return false;
}

}  // namespace

// One compiled statement with what is needed to run it again. busy is set while it is being
// stepped, because a SQL function may run the same text once more in the meantime.
struct EmbeddedSession::Prepared {
    sqlite3_stmt* st = nullptr;
    bool busy = false;
    std::vector<std::string> paramNames;  // by bind index - 1
    std::vector<db::Column> columns;
    ~Prepared() { sqlite3_finalize(st); }
};

// Takes over the handle, which the destructor closes. A trusted session gets no authorizer at all.
// Work tables are built at once, so that the first statement already finds this connection's
// copies.
EmbeddedSession::EmbeddedSession(sqlite3* handle, std::string user, std::int64_t userId, bool trusted)
    : h_(handle),
      user_(std::move(user)),
      userId_(userId),
      trusted_(trusted) {
    registerFunctions(h_, this);
    registerTableFunctions(h_, this);
    if (!trusted_) sqlite3_set_authorizer(h_, &EmbeddedSession::authorize, this);
    createMissingTempTables();
}

// A user's statements never reach the stored users and roles, whatever way
// round they take (a join, UNION, subquery, view or trigger reads the table
// all the same); only the backend's own work does.
int EmbeddedSession::authorize(void* self, int action, const char* first, const char* second, const char*,
                               const char*) {
    // SQLite calls this while it compiles a statement. A denial makes the preparation fail with
    // SQLITE_AUTH, which fail reports as ORA-01031.
    const auto* session = static_cast<const EmbeddedSession*>(self);
    if (session->ownWork_ || !reachesCredentials(action, first, second)) return SQLITE_OK;
    return SQLITE_DENY;
}

EmbeddedSession::~EmbeddedSession() {
    // The statements are finalized first, since sqlite3_close_v2 puts off the real closing for as
    // long as one is left.
    statements_.clear();
    sqlite3_close_v2(h_);
}

double EmbeddedSession::now() { return serverNow().days; }

// The cache holds pointers, so a returned reference stays valid when nested statements add further
// entries.
const Translation& EmbeddedSession::translation(const std::string& sql) {
    auto it = translations_.find(sql);
    if (it != translations_.end()) return *it->second;
    auto t = std::make_unique<Translation>(translate(sql));
    if (t->kind == StatementKind::SetRole) {  // never kept: the text holds a password
        // Static because the caller receives a reference. It needs no text of its own: run hands
        // the original statement to setRole.
        static const Translation setRole{StatementKind::SetRole, {}, {}, {}, {}, 1, 1, {}};
        return setRole;
    }
    if (depth_ == 0 && translations_.size() >= kCacheLimit) translations_.clear();
    return *translations_.emplace(sql, std::move(t)).first->second;
}

// params is read and written: values of RETURNING INTO come back through it, and a name the caller
// did not supply is appended as an output parameter.
db::ResultSet EmbeddedSession::execute(const std::string& sql, std::vector<db::BoundParam>& params) {
    core::ValueRollback depth(depth_, depth_ + 1);
    return run(translation(sql), sql, params);
}

db::ResultSet EmbeddedSession::run(const Translation& t, const std::string& original,
                                   std::vector<db::BoundParam>& params) {
    // Links come first, as SQLite cannot compile a statement that names a database not yet
    // attached.
    if (!t.links.empty()) attachLinks(t);
    switch (t.kind) {
    case StatementKind::Sql: {
        db::ResultSet last;
        // One Oracle statement may have become several, such as a table and its triggers. They run
        // in order and the caller gets the result of the last.
        for (const auto& s : t.sql) last = runStatement(s, t, original, params);
        return last;
    }
    case StatementKind::CreateSequence: createSequence(t); return {};
    case StatementKind::DropSequence: runNative("DELETE FROM ORA$SEQUENCES WHERE NAME = ?", {t.objectName}); return {};
    case StatementKind::CreateTempTable: createTempTable(t, original); return {};
    case StatementKind::DropTable:
        // The stored definition goes only after the drop has succeeded. If it stayed,
        // createMissingTempTables would bring the table back; for a permanent table the DELETE
        // matches no row.
        runStatement(t.sql.at(0), t, original, params);
        runNative("DELETE FROM ORA$TEMP_TABLES WHERE NAME = ?", {t.objectName});
        return {};
    // objectName is the indexed table. The index text is added to its stored DDL, which is
    // replayed when a connection builds its copy; a permanent table has no row there, so nothing
    // is changed.
    case StatementKind::CreateIndex:
        runStatement(t.sql.at(0), t, original, params);
        // Each session's copy of a work table gets the index too.
        runNative("UPDATE ORA$TEMP_TABLES SET DDL = DDL || ? || ';' WHERE NAME = ?", {t.sql.at(0), t.objectName});
        return {};
    case StatementKind::Commit:
        // Without an open transaction SQLite rejects COMMIT and ROLLBACK, so both are passed over
        // then.
        if (inTransaction()) commit();
        return {};
    case StatementKind::Rollback:
        if (inTransaction()) rollback();
        return {};
    case StatementKind::SetRole: setRole(original); return {};
    case StatementKind::Block: runBlock(*this, original, params); return {};
    }
    return {};
}

// Runs one SQLite statement from the cache or newly prepared. sqliteSql is the cache key and what
// SQLite sees; original is only used in error messages and to recognise SET texts.
db::ResultSet EmbeddedSession::runStatement(const std::string& sqliteSql, const Translation& t,
                                            const std::string& original, std::vector<db::BoundParam>& params) {
    std::unique_ptr<Prepared> own;
    Prepared* p = nullptr;
    auto it = statements_.find(sqliteSql);
    // A busy entry is in use further up the call stack, and stepping it here would disturb that
    // run. The nested call gets a private statement instead, which is freed on return.
    if (it != statements_.end() && !it->second->busy) {
        p = it->second.get();
    } else {
        own = std::make_unique<Prepared>();
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(h_, sqliteSql.c_str(), -1, &own->st, &tail);
        // Another connection may have registered a work table since this one last looked. Its copy
        // is built now and the preparation is tried once more.
        if (rc != SQLITE_OK && std::string(sqlite3_errmsg(h_)).rfind("no such table", 0) == 0) {
            createMissingTempTables();
            rc = sqlite3_prepare_v2(h_, sqliteSql.c_str(), -1, &own->st, &tail);
        }
        const bool echo = !isSetRole(original);  // a role's password is never echoed
        if (rc != SQLITE_OK) fail(original, echo);
        auto refuse = [&](const std::string& message, int code) {
            throw db::DatabaseError(echo ? message + "\n" + original : message, code);
        };
        // One text is one statement, as on the server: anything but
        // semicolons, white space and comments after it refuses the whole
        // text, which then runs in no part.
        if (own->st && hasFurtherStatement(h_, tail))
            refuse("ORA-00911: invalid character (text after the end of the statement)", -911);
        // Text that holds no statement (white space, a comment) prepares to
        // nothing: never run, never kept.
        if (!own->st) refuse("ORA-00900: invalid SQL statement (no statement in the text)", -900);
        // SQLite counts parameters from 1, and a name used twice has one index. The leading colon
        // is cut off so that names match those in params; a nameless parameter gets an empty name.
        for (int i = 1; i <= sqlite3_bind_parameter_count(own->st); ++i) {
            const char* n = sqlite3_bind_parameter_name(own->st, i);
            own->paramNames.push_back(n ? n + 1 : "");
        }
        describe(*own, t);
        p = own.get();
        // Only a text not yet in the cache is stored. When its entry is merely busy, p keeps
        // pointing to the private statement held by own.
        if (it == statements_.end()) {
            if (depth_ == 1 && statements_.size() >= kCacheLimit) statements_.clear();
            p = statements_.emplace(sqliteSql, std::move(own)).first->second.get();
        }
    }
    // Declared after own, so it runs before own is destroyed and the reset still has a live
    // statement. It also covers the throws below, so a failed run does not leave a cached
    // statement busy or holding old values.
    auto release = core::onScopeExit([p] {
        sqlite3_reset(p->st);
        sqlite3_clear_bindings(p->st);
        p->busy = false;
    });
    p->busy = true;
    // SQLite would treat an unbound parameter as NULL, so a missing name is an error here.
    // Supplied parameters the statement does not use are ignored.
    for (size_t i = 0; i < p->paramNames.size(); ++i) {
        db::BoundParam* bp = db::findBound(params, p->paramNames[i]);
        if (!bp)
            throw db::DatabaseError("ORA-01008: not all variables bound (" + p->paramNames[i] + ")\n" + original,
                                    -1008);
        // Text with a declared type is converted by declaredValue, which also gets the current
        // server time. Other values, and text of unknown type, are bound as they are.
        if (std::holds_alternative<std::string>(bp->value) && bp->type != db::DataType::Unknown)
            bindValue(p->st, int(i) + 1, declaredValue(*bp, now()));
        else bindValue(p->st, int(i) + 1, bp->value);
    }
    db::ResultSet rs;
    // SQLite prepares a statement again inside the step, so the column count can only be compared
    // after the first one.
    int rc = sqlite3_step(p->st);
    // A statement SQLite prepared again after a change of the schema may have other columns.
    if (size_t(sqlite3_column_count(p->st)) != p->columns.size()) describe(*p, t);
    rs.columns = p->columns;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(p->st)) {
        std::vector<db::Value> row;
        row.reserve(p->columns.size());
        for (size_t c = 0; c < p->columns.size(); ++c) row.push_back(readColumn(p->st, int(c), p->columns[c].type));
        rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(original, !isSetRole(original));
    if (!t.returningInto.empty()) {
        // The first returned row fills the INTO names by position. If no row was affected, each of
        // them gets an empty value, so no value from an earlier run remains. The rows are then
        // removed, since the caller of such a statement expects none.
        for (size_t k = 0; k < t.returningInto.size(); ++k) {
            db::Value v = rs.rows.empty() || k >= rs.rows[0].size() ? db::Value{} : rs.rows[0][k];
            if (auto* bp = db::findBound(params, t.returningInto[k])) bp->value = outputValue(v, bp->type);
            else params.push_back({t.returningInto[k], v, db::DataType::Unknown, db::ParamDirection::Output});
        }
        rs.rows.clear();
        rs.columns.clear();
    }
    // A reading statement reports its rows. For a writing one SQLite counts direct changes only,
    // so the UPDATE in a conversion trigger does not raise the number.
    rs.rowsAffected = sqlite3_stmt_readonly(p->st) ? std::int64_t(rs.rows.size()) : sqlite3_changes64(h_);
    return rs;
}

// The declared type of a table column comes first. An expression has none, so its type is taken
// from the hint at the same position, if there is one.
void EmbeddedSession::describe(Prepared& p, const Translation& t) {
    p.columns.clear();
    for (int c = 0; c < sqlite3_column_count(p.st); ++c) {
        db::Column col = declaredColumn(sqlite3_column_name(p.st, c), sqlite3_column_decltype(p.st, c));
        if (col.type == db::DataType::Unknown && size_t(c) < t.columnHints.size())
            col.type = hintedType(sqlite3_db_handle(p.st), t.columnHints[size_t(c)]);
        p.columns.push_back(col);
    }
}

// Rewrites each ? to :P1, :P2 and so on, because runStatement finds values by name: NAME = ?
// becomes NAME = :P1 with the first value. The replacement does not look at quotes, so the text
// must not hold a question mark inside a string. Too few values throw from at().
db::ResultSet EmbeddedSession::runNative(const std::string& sqliteSql, const std::vector<db::Value>& values) {
    static const Translation plain;
    std::vector<db::BoundParam> params;
    std::string numbered = sqliteSql;
    for (size_t k = 0, n = 1; (k = numbered.find('?', k)) != std::string::npos; ++n) {
        std::string name = ":P" + std::to_string(n);
        numbered.replace(k, 1, name);
        params.push_back({name.substr(1), values.at(n - 1)});
    }
    return runStatement(numbered, plain, sqliteSql, params);
}

// Always throws. An exception waiting in pendingError goes before SQLite's own message, and is
// cleared first so that a later failure does not report it again.
void EmbeddedSession::fail(const std::string& original, bool echo) {
    if (pendingError) {
        auto e = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(e);
    }
    // The extended code tells the constraints apart: a duplicate key becomes ORA-00001 with code
    // -1, a NULL in a mandatory column ORA-01400. Other errors keep SQLite's message and code 0.
    const int ext = sqlite3_extended_errcode(h_);
    std::string message = sqlite3_errmsg(h_);
    int code = 0;
    if (ext == SQLITE_AUTH) {
        message = "ORA-01031: insufficient privileges";
        code = -1031;
    } else if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
        message = "ORA-00001: unique constraint violated (" + message + ")";
        code = -1;
    } else if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        message = "ORA-01400: cannot insert NULL (" + message + ")";
        code = -1400;
    }
    throw db::DatabaseError(echo ? message + "\n" + original : message, code);
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// halfway, when a transaction that began by reading may be unable to start writing.
void EmbeddedSession::startTransaction() { runNative("BEGIN IMMEDIATE"); }
void EmbeddedSession::commit() { runNative("COMMIT"); }
void EmbeddedSession::rollback() { runNative("ROLLBACK"); }
// Asks SQLite rather than keeping a flag, so a transaction that SQLite itself rolled back after an
// error is no longer seen as open.
bool EmbeddedSession::inTransaction() const { return !sqlite3_get_autocommit(h_); }

void EmbeddedSession::createSequence(const Translation& t) {
    if (!runNative("SELECT 1 FROM ORA$SEQUENCES WHERE NAME = ?", {t.objectName}).rows.empty())
        throw db::DatabaseError("ORA-00955: name is already used by an existing object", -955);
    // NEXT_VALUE is the number to be given out next, so it starts at START WITH itself.
    runNative("INSERT INTO ORA$SEQUENCES (NAME, NEXT_VALUE, INCREMENT) VALUES (?, ?, ?)",
              {t.objectName, t.start, t.increment});
}

std::int64_t EmbeddedSession::nextValue(const std::string& sequence) {
    // Reading and advancing are one statement, so two connections cannot get the same number.
    // RETURNING sees the row after the change, hence the subtraction: with 10 stored and an
    // increment of 5, the row becomes 15 and the result is 10.
    auto rs = runNative(
        "UPDATE ORA$SEQUENCES SET NEXT_VALUE = NEXT_VALUE + INCREMENT WHERE NAME = ? "
        "RETURNING NEXT_VALUE - INCREMENT",
        {sequence});
    if (rs.rows.empty()) throw db::DatabaseError("ORA-02289: sequence does not exist", -2289);
    std::int64_t v = std::get<std::int64_t>(rs.rows.at(0).at(0));
    currentValues_[sequence] = v;
    return v;
}

std::int64_t EmbeddedSession::currentValue(const std::string& sequence) {
    // Answers from the session's memory and not from the table, so numbers drawn by other sessions
    // do not show, and asking before the first nextValue is an error.
    auto it = currentValues_.find(sequence);
    if (it == currentValues_.end())
        throw db::DatabaseError("ORA-08002: sequence " + sequence + ".CURRVAL is not yet defined in this session",
                                -8002);
    return it->second;
}

void EmbeddedSession::createTempTable(const Translation& t, const std::string& original) {
    std::string ddl;
    // Each text ends in a semicolon, so the whole can be run by sqlite3_exec and index definitions
    // can be appended later.
    for (const auto& s : t.sql) ddl += s + ";\n";
    if (!runNative("SELECT 1 FROM ORA$TEMP_TABLES WHERE NAME = ?", {t.objectName}).rows.empty())
        throw db::DatabaseError("ORA-00955: name is already used by an existing object\n" + original, -955);
    char* err = nullptr;
    if (sqlite3_exec(h_, ddl.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw db::DatabaseError(m + "\n" + original);
    }
    // Stored only after the DDL has worked here, so other connections are not given a definition
    // that fails.
    runNative("INSERT INTO ORA$TEMP_TABLES (NAME, DDL) VALUES (?, ?)", {t.objectName, ddl});
}

// Work tables of the session: each connection has its own copy in TEMP.
void EmbeddedSession::createMissingTempTables() {
    sqlite3_stmt* st = nullptr;
    // Prepared directly and not through runNative, because a failure here must not throw: without
    // the table of definitions there is nothing to build.
    if (sqlite3_prepare_v2(h_, "SELECT NAME, DDL FROM ORA$TEMP_TABLES", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    std::vector<std::pair<std::string, std::string>> tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    // The list is read completely and the statement finalized before any DDL runs, so no read is
    // open while tables are created.
    sqlite3_finalize(st);
    for (auto& [name, ddl] : tables) {
        std::string stored = name;
        // Definitions are stored under the dotted name, but the table itself has a dollar sign in
        // its place: A.B is looked up as A$B. A copy that already exists is left alone, with its
        // rows.
        std::replace(stored.begin(), stored.end(), '.', '$');
        if (!runNative("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?", {stored}).rows.empty())
            continue;
        sqlite3_exec(h_, ddl.c_str(), nullptr, nullptr, nullptr);
    }
}

void EmbeddedSession::setRole(const std::string& sql) { enableRole(*this, sql); }

// Both kinds of routine receive the session's one packageState_, which is how package variables
// last from one call to the next.
db::Value EmbeddedSession::callRoutine(const std::string& name, std::vector<db::Value>& args) {
    const Routine* routine = findRoutine(name);
    if (!routine) throw db::DatabaseError("ORA-06550: PLS-00201: identifier '" + name + "' must be declared", -6550);
    RoutineCall call{*this, args, packageState_};
    return (*routine)(call);
}

std::vector<std::vector<db::Value>> EmbeddedSession::callTableRoutine(const std::string& name,
                                                                      std::vector<db::Value>& args) {
    const TableRoutine* routine = findTableRoutine(name);
    if (!routine) throw db::DatabaseError("ORA-06550: PLS-00201: identifier '" + name + "' must be declared", -6550);
    RoutineCall call{*this, args, packageState_};
    return routine->rows(call);
}

}  // namespace oracle

namespace oracle {

namespace {

// Guards the resolver, which all sessions of the process share even when they run on different
// threads.
std::mutex linkMutex;
std::function<std::string(const std::string&)> linkResolver;

}  // namespace

void setDatabaseLinkResolver(std::function<std::string(const std::string& link)> resolver) {
    std::lock_guard<std::mutex> lock(linkMutex);
    linkResolver = std::move(resolver);
}

void EmbeddedSession::attachLinks(const Translation& t) {
    for (const std::string& link : t.links) {
        // A link is attached once per session and resolved only then; a later change of the
        // resolver does not move it.
        if (attachedLinks_.count(link)) continue;
        std::string path;
        {
            // The resolver runs while the lock is held, so it must not call
            // setDatabaseLinkResolver, which would wait for the same mutex.
            std::lock_guard<std::mutex> lock(linkMutex);
            if (linkResolver) path = linkResolver(link);
        }
        if (path.empty())
            throw db::DatabaseError("ORA-02019: connection description for remote database not found: " + link, -2019);
        sqlite3_stmt* st = nullptr;
        // Marks the rest of this round as the session's own work, which the authorizer lets
        // through.
        auto own = ownWork();
        const std::string sql = "ATTACH DATABASE ? AS \"" + link + "\"";
        int rc = sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        // Copied before the statement is finalized, as that call may replace the connection's
        // message.
        const std::string message = sqlite3_errmsg(h_);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_OK)
            throw db::DatabaseError("ORA-02019: the database of link " + link + " cannot be opened: " + message, -2019);
        // Recorded only after success, so a link that could not be opened is tried again by the
        // next statement that names it.
        attachedLinks_[link] = path;
    }
}

}  // namespace oracle
