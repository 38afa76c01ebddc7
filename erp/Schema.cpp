/*
 * Builds the ERP's database objects from the scripts compiled into the library. createSchema
 * follows schemaOrder, fetches each text through schemaScript, cuts it with splitSqlScript and
 * executes the statements one at a time on the caller's session. The first failure stops the run,
 * and nothing here commits or rolls back, so that is left to the caller.
 */
#include "erp/Schema.h"

#include "erp/EmbeddedSchema.h"
#include "erp/SqlScript.h"
#include "platform/db/Convert.h"

#include <string>

namespace erp {

const std::vector<std::string_view>& schemaOrder() {
    // Schemas whose objects others refer to come first.
    static const std::vector<std::string_view> order{"ORVEX",     "ORVEX_FIS", "ORVEX_RH",  "ORVEX_FIN", "ORVEX_MAT",
                                                     "ORVEX_FRO", "ORVEX_PEC", "ORVEX_PCP", "ORVEX_VEN", "ORVEX_NFE"};
    return order;
}

std::string_view schemaScript(std::string_view schema) {
    for (const auto& script : detail::embeddedSchemaScripts())
        if (db::sameName(std::string(script.schema), std::string(schema))) return script.text;
    return {};
}

void createSchema(db::SqlSession& session) {
    for (std::string_view schema : schemaOrder()) {
        for (const std::string& statement : splitSqlScript(schemaScript(schema))) {
            std::vector<db::BoundParam> none;
            try {
                session.execute(statement, none);
            } catch (const db::DatabaseError& e) {
                // Puts the schema in front of the message, as in "schema ORVEX_FIN: ...", and
                // keeps the original error code.
                throw db::DatabaseError("schema " + std::string(schema) + ": " + e.what(), e.code());
            }
        }
    }
}

}  // namespace erp
