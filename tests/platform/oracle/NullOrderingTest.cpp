// Rows come in Oracle's order, where a null sorts as the largest value:
// last in ascending order, first in descending order.
#include "tests/platform/oracle/OracleFixture.h"

#include "platform/db/Convert.h"

namespace {

// Both pointers refer to string literals, which live for the whole run, so copying a case into the
// parameter list needs no ownership.
struct Case {
    const char* sql;
    const char* order;  // the first column of each row, "-" for a null
};

// SetUp runs for each parameter as well as each plain test, so every statement starts from the
// same four rows, and a case may lock or change them without affecting the next.
class NullOrdering : public OracleFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // The base must run first: it opens the session that run() uses below.
        OracleFixture::SetUp();
        run("CREATE TABLE ORVEX_VEN.ORDEM (ID NUMBER(4), POS NUMBER(4), GRUPO VARCHAR2(1))");
        // Insertion order (1, 2, 3, 4) differs from ascending POS (3, 1, 4, 2), so a lost ORDER BY
        // shows up when sorting by POS.
        run("INSERT INTO ORVEX_VEN.ORDEM VALUES (1, 20, 'A')");
        run("INSERT INTO ORVEX_VEN.ORDEM VALUES (2, NULL, 'A')");
        run("INSERT INTO ORVEX_VEN.ORDEM VALUES (3, 10, 'B')");
        // The null GRUPO sits on another row than the null POS, so the two keys can be told apart:
        // GRUPO DESC puts 4 first, while POS DESC puts 2 first.
        run("INSERT INTO ORVEX_VEN.ORDEM VALUES (4, 30, NULL)");
    }
    // Joins the first column of the rows, in the order they arrive, into one string such as
    // "3,1,4,2". The comma is left out while the string is still empty, and a null becomes "-" so
    // that it keeps its place in the list.
    std::string order(const std::string& sql) {
        std::string out;
        for (const auto& row : run(sql).rows)
            out += (out.empty() ? "" : ",") + (db::isNull(row.at(0)) ? std::string("-") : db::toText(row.at(0)));
        return out;
    }
};

using OracleNullOrdering = NullOrdering;

TEST_P(NullOrdering, RowsComeInOraclesOrder) {
    const Case& c = GetParam();
    EXPECT_EQ(order(c.sql), c.order) << c.sql;
}

// Some results need working out. MOD(POS, 7) gives 6, null, 3 and 2 for IDs 1 to 4, so descending
// yields 2,1,3,4. The CASE key is null for both 2 and 3, so they come first and ID DESC puts 3
// ahead of 2. The framed SUM adds each POS to the one before it: 10, 30, 50, then 30 for the null
// row, as SUM skips nulls; listed by ID that is 30,30,10,50.
INSTANTIATE_TEST_SUITE_P(
    Oracle, NullOrdering,
    ::testing::Values(
        // Direction given or not, and NULLS FIRST / LAST as written.
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS", "3,1,4,2"},
        Case{"select id from orvex_ven.ordem order by pos asc", "3,1,4,2"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS DESC", "2,4,1,3"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS NULLS FIRST", "2,3,1,4"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS DESC NULLS LAST", "4,1,3,2"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY GRUPO DESC, POS", "4,3,1,2"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY GRUPO NULLS FIRST, POS DESC", "4,2,1,3"},
        // Keys that are expressions, positions and aliases.
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY (POS * 2)", "3,1,4,2"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY MOD(POS, 7) DESC", "2,1,3,4"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY CASE WHEN POS > 15 THEN POS END DESC, ID DESC", "3,2,4,1"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS + ID DESC", "2,4,1,3"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY GRUPO || 'x' DESC, ID", "4,3,1,2"},
        Case{"SELECT ID, POS FROM ORVEX_VEN.ORDEM ORDER BY 2 DESC", "2,4,1,3"},
        Case{"SELECT ID, POS P FROM ORVEX_VEN.ORDEM ORDER BY P", "3,1,4,2"},
        // Compound selects.
        Case{"SELECT ID, POS FROM ORVEX_VEN.ORDEM WHERE ID < 3 UNION ALL SELECT ID, POS FROM ORVEX_VEN.ORDEM "
             "WHERE ID >= 3 ORDER BY 2",
             "3,1,4,2"},
        Case{"SELECT ID, POS FROM ORVEX_VEN.ORDEM UNION SELECT 5, NULL FROM DUAL ORDER BY POS DESC, ID", "2,5,4,1,3"},
        Case{"SELECT ID, POS FROM ORVEX_VEN.ORDEM MINUS SELECT ID, POS FROM ORVEX_VEN.ORDEM WHERE ID = 4 ORDER BY 2",
             "3,1,2"},
        Case{"SELECT GRUPO FROM ORVEX_VEN.ORDEM INTERSECT SELECT GRUPO FROM ORVEX_VEN.ORDEM ORDER BY 1", "A,B,-"},
        // Subqueries: the top rows of an ordered list, and a scalar subquery.
        Case{"SELECT ID FROM (SELECT ID, POS FROM ORVEX_VEN.ORDEM ORDER BY POS DESC) WHERE ROWNUM <= 2", "2,4"},
        Case{"SELECT (SELECT O.ID FROM (SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY GRUPO DESC) O WHERE ROWNUM = 1) "
             "FROM DUAL",
             "4"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM WHERE ROWNUM <= 10 ORDER BY POS", "3,1,4,2"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS FOR UPDATE", "3,1,4,2"},
        // Window functions, with and without a partition and a frame.
        Case{"SELECT ROW_NUMBER() OVER (ORDER BY POS) FROM ORVEX_VEN.ORDEM ORDER BY ID", "2,4,1,3"},
        Case{"SELECT ROW_NUMBER() OVER (PARTITION BY GRUPO ORDER BY POS DESC) FROM ORVEX_VEN.ORDEM ORDER BY ID",
             "2,1,1,1"},
        Case{"SELECT ROW_NUMBER() OVER (ORDER BY POS NULLS FIRST) FROM ORVEX_VEN.ORDEM ORDER BY ID", "3,1,2,4"},
        Case{"SELECT SUM(POS) OVER (ORDER BY POS ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM ORVEX_VEN.ORDEM "
             "ORDER BY ID",
             "30,30,10,50"},
        Case{"SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY ROW_NUMBER() OVER (ORDER BY GRUPO DESC, POS DESC)", "4,3,2,1"}));

// The alias gives this plain test a suite name of its own, apart from the parameterized one. It
// has no parameter, so GetParam() must not be called here.
TEST_F(OracleNullOrdering, ViewsAndPlSqlBlocksSortAsOracleDoes) {
    run("CREATE VIEW ORVEX_VEN.V_ORDEM AS SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY GRUPO, ID");
    // The outer query has no ORDER BY, so the order comes from the view: group A (1, 2), group B
    // (3), then the null group (4).
    EXPECT_EQ(order("SELECT ID FROM ORVEX_VEN.V_ORDEM"), "1,2,3,4");
    std::vector<db::BoundParam> params{{"PRIMEIRO", db::Value{}}};
    // Calls the session directly because run() takes its parameters by value, and the value
    // written to PRIMEIRO would be lost with the copy.
    s->execute(
        "BEGIN SELECT ID INTO :PRIMEIRO FROM (SELECT ID FROM ORVEX_VEN.ORDEM ORDER BY POS DESC) WHERE "
        "ROWNUM = 1; END;",
        params);
    // Row 2 has the null POS, which comes first in descending order, so ROWNUM = 1 picks it.
    EXPECT_EQ(params[0].value, db::Value{std::int64_t(2)});
}

}  // namespace
