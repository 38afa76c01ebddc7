/*
 * Translates an Oracle statement and collects SQLite's EXPLAIN QUERY PLAN text for each SQL
 * statement the translation gives, in order.
 */
#include "platform/oracle/QueryPlan.h"

#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Translation.h"

#include <sqlite3.h>

namespace oracle {

std::vector<std::string> queryPlan(db::SqlSession& session, const std::string& oracleSql) {
    auto* embedded = dynamic_cast<EmbeddedSession*>(&session);
    if (!embedded) throw db::DatabaseError("query plan: not an embedded session");
    const Translation t = translate(oracleSql);
    if (t.kind != StatementKind::Sql) throw db::DatabaseError("query plan: not a plain statement: " + oracleSql);
    std::vector<std::string> lines;
    for (const std::string& sql : t.sql) {
        sqlite3_stmt* stmt = nullptr;
        const std::string explain = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(embedded->handle(), explain.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            // Copied before sqlite3_finalize, because later SQLite calls may overwrite the
            // message.
            const std::string message = sqlite3_errmsg(embedded->handle());
            sqlite3_finalize(stmt);
            throw db::DatabaseError(message + " in: " + oracleSql);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // EXPLAIN QUERY PLAN returns id, parent, an unused column and then the readable
            // detail, which is column 3.
            const auto* detail = sqlite3_column_text(stmt, 3);
            lines.emplace_back(detail ? reinterpret_cast<const char*>(detail) : "");
        }
        sqlite3_finalize(stmt);
    }
    return lines;
}

}  // namespace oracle
