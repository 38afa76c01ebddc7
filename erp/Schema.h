#pragma once
// The ERP's Oracle schemas: tables, indexes and sequences, one script per
// schema, built into the library.
#include "platform/db/SqlSession.h"

#include <string_view>
#include <vector>

namespace erp {

// The schemas in the order their scripts run.
const std::vector<std::string_view>& schemaOrder();

// The DDL script of one schema (any case), empty when the schema has none.
std::string_view schemaScript(std::string_view schema);

// Creates every table, index and sequence of the ERP on the session, schema
// by schema in dependency order. A failing statement raises a
// db::DatabaseError naming the schema.
void createSchema(db::SqlSession& session);

}  // namespace erp
