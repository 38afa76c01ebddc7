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

// What the text tells of a select-list item's type: a date made by a date
// function, or, for TRUNC or ROUND of a table column, that column's type when
// it is a date (looked up in the schema when the statement is prepared).
struct ColumnHint {
    db::DataType type = db::DataType::Unknown;
    std::string table;  // stored name of the table whose column decides, or empty
    std::string column;
};

struct Translation {
    StatementKind kind = StatementKind::Sql;
    std::vector<std::string> sql;  // SQLite statements, run in order
    std::vector<std::string> returningInto;  // parameters that receive RETURNING values
    std::vector<ColumnHint> columnHints;  // of the select-list items, in order, as far as known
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
