// Oracle expressions and functions evaluated by the embedded backend.
#include "tests/platform/oracle/OracleFixture.h"

namespace {

using V = db::Value;

// One query and the single value it must give. The query is a string literal, so the pointer stays
// valid for as long as the test parameters do.
struct Case {
    const char* sql;
    V expected;
};

// Takes the database from the fixture and the query from the parameter, so each case runs as a
// test of its own. The plain tests below use an alias of the fixture instead, because they need no
// parameter.
class Functions : public OracleFixture, public ::testing::WithParamInterface<Case> {};

using OracleFunctions = OracleFixture;

TEST_P(Functions, GiveOracleResults) {
    const Case& c = GetParam();
    // The comparison covers the type held as well as the value: an int64 2 and a double 2.0 are
    // different results. V{} stands for NULL.
    EXPECT_EQ(first(c.sql), c.expected) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Oracle, Functions,
    ::testing::Values(
        Case{"SELECT 1 + 1 FROM DUAL", V{std::int64_t(2)}}, Case{"SELECT NVL(NULL, 5) FROM DUAL", V{std::int64_t(5)}},
        Case{"SELECT NVL('', 'vazio') FROM DUAL", V{std::string("vazio")}},
        Case{"SELECT NVL2(NULL, 1, 2) FROM DUAL", V{std::int64_t(2)}},
        Case{"SELECT DECODE(2, 1, 'a', 2, 'b', 'c') FROM DUAL", V{std::string("b")}},
        Case{"SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", V{std::string("nulo")}},
        Case{"SELECT DECODE(9, 1, 'a') FROM DUAL", V{}},
        Case{"SELECT TO_CHAR(TO_DATE('25/12/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS') FROM "
             "DUAL",
             V{std::string("25/12/2024 13:45:10")}},
        Case{"SELECT TO_CHAR(TO_DATE('05/01/2024', 'DD-MM-YYYY'), 'YYYY-MM-DD') FROM DUAL",
             V{std::string("2024-01-05")}},
        Case{"SELECT to_char(1, '09') FROM DUAL", V{std::string(" 01")}},
        Case{"SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL", V{std::string("1.234,50")}},
        Case{"SELECT TO_CHAR(0.5, '9G990D000') FROM DUAL", V{std::string("     0,500")}},
        Case{"SELECT TO_CHAR(1234.5, 'L999G999D00') FROM DUAL", V{std::string("   R$1.234,50")}},
        Case{"SELECT TO_CHAR(-7, 'FML990D00') FROM DUAL", V{std::string("R$-7,00")}},
        Case{"SELECT TO_CHAR(1234567, 'L999D00') FROM DUAL", V{std::string("#######")}},
        Case{"SELECT LISTAGG(X, ',') FROM (SELECT 'a' X FROM DUAL UNION ALL SELECT NULL FROM DUAL UNION ALL "
             "SELECT 'b' FROM DUAL)",
             V{std::string("a,b")}},
        Case{"SELECT LISTAGG(X) FROM (SELECT 'a' X FROM DUAL UNION ALL SELECT 'b' FROM DUAL)", V{std::string("ab")}},
        Case{"SELECT LISTAGG(X, ',') FROM (SELECT NULL X FROM DUAL)", V{}},
        Case{"SELECT TO_NUMBER('12,5') FROM DUAL", V{12.5}}, Case{"SELECT TRUNC(10.789, 2) FROM DUAL", V{10.78}},
        Case{"SELECT TRUNC(-2.5) FROM DUAL", V{std::int64_t(-2)}}, Case{"SELECT ROUND(2.675, 2) FROM DUAL", V{2.68}},
        Case{"SELECT ROUND(2.5) FROM DUAL", V{std::int64_t(3)}}, Case{"SELECT MOD(7, 3) FROM DUAL", V{std::int64_t(1)}},
        Case{"SELECT MOD(7, 0) FROM DUAL", V{std::int64_t(7)}},
        Case{"SELECT INSTR('abcabc', 'c', 1, 2) FROM DUAL", V{std::int64_t(6)}},
        Case{"SELECT INSTR('abcabc', 'x') FROM DUAL", V{std::int64_t(0)}},
        Case{"SELECT SUBSTR('romaneio', 3, 4) FROM DUAL", V{std::string("mane")}},
        Case{"SELECT SUBSTR('ação', 2, 2) FROM DUAL", V{std::string("çã")}},
        Case{"SELECT SUBSTR('abc', -2) FROM DUAL", V{std::string("bc")}},
        Case{"SELECT SUBSTR('abc', 5) FROM DUAL", V{}},
        Case{"SELECT LPAD('7', 3, '0') FROM DUAL", V{std::string("007")}},
        Case{"SELECT RPAD('ab', 4, '*') FROM DUAL", V{std::string("ab**")}},
        Case{"SELECT SUBSTR(RPAD(NVL(NULL, ' '), 22, ' '), 1, 3) FROM DUAL", V{std::string("   ")}},
        Case{"SELECT GREATEST(3, 9, 4) FROM DUAL", V{std::int64_t(9)}},
        Case{"SELECT LEAST('b', 'a') FROM DUAL", V{std::string("a")}}, Case{"SELECT GREATEST(1, NULL) FROM DUAL", V{}},
        Case{"SELECT UPPER('ção') FROM DUAL", V{std::string("ÇÃO")}},
        Case{"SELECT LOWER('AÇÚCAR É') FROM DUAL", V{std::string("açúcar é")}},
        Case{"SELECT 'a' || NULL || 1 FROM DUAL", V{std::string("a1")}},
        Case{"SELECT '(' || to_char(2, '09') || ') ' || 'X' FROM DUAL", V{std::string("( 02) X")}},
        Case{"SELECT 1 + 2 || 'x' FROM DUAL", V{std::string("3x")}}, Case{"SELECT NULL || '' FROM DUAL", V{}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'x' = ''", V{std::int64_t(0)}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'", V{std::int64_t(0)}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'A_c'", V{std::int64_t(1)}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'a%b' LIKE 'a\\%%' ESCAPE '\\'", V{std::int64_t(1)}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'ção' LIKE '_ã_'", V{std::int64_t(1)}},
        // A value that is not well-formed text (a cut multi-byte character) still matches safely.
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'a\xF0' LIKE '%b%'", V{std::int64_t(0)}},
        Case{"SELECT COUNT(*) FROM DUAL WHERE 'a\xF0' LIKE 'a_'", V{std::int64_t(1)}},
        Case{"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY') FROM DUAL",
             V{std::string("29/02/2024")}},
        Case{"SELECT TO_CHAR(LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY')), 'DD/MM/YYYY') FROM DUAL",
             V{std::string("28/02/2023")}},
        Case{"SELECT TO_CHAR(TRUNC(TO_DATE('10/02/2023 15:00', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI') FROM DUAL",
             V{std::string("10/02/2023 00:00")}},
        Case{"SELECT TO_CHAR(TRUNC(TO_DATE('10/02/2023', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY') FROM DUAL",
             V{std::string("01/02/2023")}},
        Case{"SELECT TO_DATE('02/01/1900', 'DD/MM/YYYY') - TO_DATE('30/12/1899', 'DD/MM/YYYY') FROM DUAL", V{3.0}},
        Case{"SELECT TO_CHAR(DATE '2024-12-25', 'DD/MM/YYYY') FROM DUAL", V{std::string("25/12/2024")}},
        Case{"SELECT USER FROM DUAL", V{std::string("ORVEX")}},
        Case{"SELECT UID CODIGO_USER FROM DUAL", V{std::int64_t(1)}},
        Case{"SELECT CASE WHEN 1 = 1 THEN 'a' || 'b' ELSE 'c' END FROM DUAL", V{std::string("ab")}}));

// The clock is replaced by a fixed moment, 15 March 2024 at 10:30, so the expected dates can be
// written out. Subtracting 3 keeps the time of day, while TRUNC drops it.
TEST_F(OracleFunctions, SysdateFollowsTheClockAndKeepsDateArithmetic) {
    oracle::setClockForTests([] { return date(2024, 3, 15, 10, 30); });
    auto rs = run("SELECT SYSDATE Data, SYSDATE - 3 ANTES, TRUNC(SYSDATE) HOJE FROM DUAL");
    ASSERT_EQ(rs.columns.size(), 3u);
    // Written as "Data" in the query: an unquoted alias comes back in upper case.
    EXPECT_EQ(rs.columns[0].name, "DATA");
    // The stored value alone does not say that it is a date, so the column has to be declared as
    // one for callers to treat it so.
    EXPECT_EQ(rs.columns[0].type, db::DataType::DateTime);
    EXPECT_EQ(rs.rows[0][0], V{date(2024, 3, 15, 10, 30)});
    EXPECT_EQ(rs.rows[0][1], V{date(2024, 3, 12, 10, 30)});
    EXPECT_EQ(rs.rows[0][2], V{date(2024, 3, 15)});
    // With the clock fixed, the range runs from 4 February to 15 March 2024, and both rows of the
    // fixture fall inside it. Dates in the table and dates computed from SYSDATE must therefore
    // compare on the same scale.
    EXPECT_EQ(
        first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE DATA BETWEEN TRUNC(SYSDATE) - 40 AND TRUNC(SYSDATE)"),
        V{std::int64_t(2)});
}

TEST_F(OracleFunctions, BadConversionsFailLikeOracle) {
    // February has no day 31, and the date must be refused rather than carried over into March.
    EXPECT_THROW(first("SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL"), db::DatabaseError);
    try {
        first("SELECT TO_NUMBER('abc') FROM DUAL");
        FAIL();
    } catch (const db::DatabaseError& e) {
        // Callers can tell errors apart by number, so the code must be the negative of the one in
        // the message: ORA-01722 gives -1722.
        EXPECT_EQ(e.code(), -1722);
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos);
    }
}

}  // namespace
