#pragma once
// The embedded database's plan for an Oracle statement, to check that a
// statement finds its rows through the indexes the schema gives it.
#include "platform/db/SqlSession.h"

#include <string>
#include <vector>

namespace oracle {

// Translates `oracleSql` and prepares it on the session's database without
// running it (parameters stay unbound); returns SQLite's query-plan lines
// ("SCAN ...", "SEARCH ... USING INDEX ..."), tables under their stored names.
// Preparing checks every table and column the statement names: a name the
// schema does not have raises db::DatabaseError. A PL/SQL block has no plan
// and is refused, as is a session of another backend.
std::vector<std::string> queryPlan(db::SqlSession& session, const std::string& oracleSql);

}  // namespace oracle
