#include "erp/Schema.h"

#include "erp/EmbeddedSchema.h"
#include "erp/SqlScript.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace erp {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

// Every built-in script must belong to a schema of the run order, or it
// would silently never run.
void checkScriptsAreOrdered() {
    for (const auto& script : detail::embeddedSchemaScripts()) {
        const auto& order = schemaOrder();
        if (std::ranges::none_of(order, [&](std::string_view s) { return sameName(s, script.schema); }))
            throw std::logic_error("schema script " + std::string(script.schema) + " is not in the schema order");
    }
}

}  // namespace

const std::vector<std::string_view>& schemaOrder() {
    // Schemas whose objects others refer to come first.
    static const std::vector<std::string_view> order{
        "ORVEX", "ORVEX_FIS", "ORVEX_RH", "ORVEX_FIN", "ORVEX_MAT",
        "ORVEX_FRO", "ORVEX_PEC", "ORVEX_PCP", "ORVEX_VEN", "ORVEX_NFE"};
    return order;
}

std::string_view schemaScript(std::string_view schema) {
    for (const auto& script : detail::embeddedSchemaScripts())
        if (sameName(script.schema, schema)) return script.text;
    return {};
}

void createSchema(db::SqlSession& session) {
    checkScriptsAreOrdered();
    for (std::string_view schema : schemaOrder()) {
        for (const std::string& statement : splitSqlScript(schemaScript(schema))) {
            std::vector<db::BoundParam> none;
            try {
                session.execute(statement, none);
            } catch (const db::DatabaseError& e) {
                throw db::DatabaseError("schema " + std::string(schema) + ": " + e.what(), e.code());
            }
        }
    }
}

}  // namespace erp
