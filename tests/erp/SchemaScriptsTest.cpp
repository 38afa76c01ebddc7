// Checks of the schema scripts themselves, independent of any backend.
#include "erp/EmbeddedSchema.h"
#include "erp/Schema.h"
#include "erp/SqlScript.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A script of a schema missing from the run order would silently never run.
TEST(ErpSchemaScripts, EveryScriptBelongsToASchemaOfTheRunOrder) {
    const auto& order = erp::schemaOrder();
    ASSERT_FALSE(erp::detail::embeddedSchemaScripts().empty());
    for (const auto& script : erp::detail::embeddedSchemaScripts())
        EXPECT_NE(std::find(order.begin(), order.end(), script.schema), order.end()) << script.schema;
}

// Each statement creates an object of the script's own schema, so that a
// table put in the wrong file, or stray text, shows up here.
TEST(ErpSchemaScripts, EveryStatementCreatesAnObjectOfItsOwnSchema) {
    const std::regex create(
        R"(^CREATE (GLOBAL TEMPORARY TABLE|TABLE|UNIQUE INDEX|INDEX|SEQUENCE|VIEW) ([A-Z_]+)\.[A-Z_0-9]+\b)");
    const std::regex onTable(R"(\bON ([A-Z_]+)\.[A-Z_0-9]+ \()");
    for (const auto& script : erp::detail::embeddedSchemaScripts()) {
        for (const std::string& statement : erp::splitSqlScript(script.text)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(statement, m, create)) << statement;
            EXPECT_EQ(m[2].str(), script.schema) << statement;
            if (m[1].str().find("INDEX") != std::string::npos) {
                ASSERT_TRUE(std::regex_search(statement, m, onTable)) << statement;
                EXPECT_EQ(m[1].str(), script.schema) << statement;
            }
        }
    }
}

TEST(ErpSchemaScripts, ScriptLookupIgnoresCaseAndKnowsMissingSchemas) {
    EXPECT_EQ(erp::schemaScript("orvex_ven"), erp::schemaScript("ORVEX_VEN"));
    EXPECT_NE(erp::schemaScript("ORVEX_VEN").find("CREATE TABLE ORVEX_VEN.ROMANEIO"), std::string_view::npos);
    EXPECT_TRUE(erp::schemaScript("NO_SUCH_SCHEMA").empty());
}

}  // namespace
