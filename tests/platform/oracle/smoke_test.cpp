/*
 * Opens an in-memory session and runs one select, checking that parameter names ignore case and
 * column names come back upper-cased.
 */
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

TEST(EmbeddedSession, RunsAStatementWithNamedParameters) {
    auto s = oracle::openEmbedded({":memory:", "", ""});
    std::vector<db::BoundParam> p{{"X", std::int64_t(41)}};
    auto rs = s->execute("select :x + 1 as answer", p);
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.columns[0].name, "ANSWER");
    EXPECT_EQ(std::get<std::int64_t>(rs.rows[0][0]), 42);
}
