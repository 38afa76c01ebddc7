#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Oracle SQL text translated once into what the embedded SQLite backend runs.
#include "platform/db/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

enum class StatementKind {
    Sql,  // runs as `sql` (query, DML or DDL)
    CreateSequence,  // objectName, start, increment
    DropSequence,  // objectName
    CreateTempTable,  // objectName, sql = CREATE TEMP TABLE ...
    DropTable,  // objectName; a work table leaves the catalog too
    CreateIndex,  // objectName = the indexed table (a work table's index goes with the table)
    Commit,
    Rollback,
    SetRole,  // handled by the session, never cached
    Block,  // PL/SQL, handled by the block runner
};

struct Translation {
    StatementKind kind = StatementKind::Sql;
    std::vector<std::string> sql;  // SQLite statements, run in order
    std::vector<std::string> returningInto;  // parameters that receive RETURNING values
    std::vector<db::DataType> columnHints;  // type of select-list items known from the text
    std::string objectName;
    std::int64_t start = 1;
    std::int64_t increment = 1;
    std::vector<std::string> links;  // database links the statement reads (attached before it runs)
};

// Schema of the ten schemas the database holds, in upper case, or empty.
bool isSchemaName(const std::string& upperWord);
// Name of a schema-qualified object inside the one SQLite database.
std::string storedName(const std::string& schema, const std::string& name);

// Translates one statement. Throws db::DatabaseError for forms that cannot run.
Translation translate(const std::string& oracleSql);

}  // namespace oracle
