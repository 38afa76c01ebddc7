// Hostile and pathological statement text: every case ends in a database
// error that names what was wrong, in bounded time and memory, with nothing
// half-applied, and the session goes on answering.
#include "platform/oracle/DateFormat.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/NumberFormat.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Translation.h"

#include "platform/db/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using V = db::Value;

// Each test gets a private in-memory database with one empty table, opened as its owner. The
// helpers run a statement, take its first value or demand its error, and expectUsable() then shows
// that the session survived.
class HostileSession : public ::testing::Test {
protected:
    void SetUp() override {
        s = oracle::openOwner(":memory:");
        run("CREATE TABLE ORVEX.NOTA (ID NUMBER(10), VALOR NUMBER, TEXTO VARCHAR2(100))");
    }

    // The parameters are a copy, so values that a statement writes into output parameters are lost
    // here. A test that reads them back calls s->execute with a vector of its own.
    db::ResultSet run(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return s->execute(sql, params);
    }
    // A result without rows gives the same empty value as a NULL, so a test that must tell them
    // apart uses run().
    V first(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto rs = run(sql, std::move(params));
        return rs.rows.empty() || rs.rows[0].empty() ? V{} : rs.rows[0][0];
    }
    // The message of the database error the statement raises; a statement that
    // runs, or any other failure, fails the test.
    std::string errorOf(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        // Only a DatabaseError counts as a refusal. Another exception type passes through and
        // fails the test, and a statement that runs is reported with no more than its first 200
        // characters, as some texts here are huge.
        try {
            run(sql, std::move(params));
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error from: " << sql.substr(0, 200);
        return {};
    }
    // Also demands that NOTA is empty, which is how "nothing half-applied" is checked. A test that
    // leaves rows behind cannot call it afterwards.
    void expectUsable() {
        EXPECT_EQ(first("SELECT 1 FROM DUAL"), V{std::int64_t(1)});
        EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA"), V{std::int64_t(0)});
    }
    static std::string repeat(const std::string& s, size_t n) {
        std::string out;
        for (size_t k = 0; k < n; ++k) out += s;
        return out;
    }

    std::unique_ptr<db::SqlSession> s;
};

// The empty classes below add no behaviour; they only group the tests by subject, so that a group
// can be selected by name.
class StatementText : public HostileSession {};
class SelectList : public HostileSession {};
class BlockNesting : public HostileSession {};
class StatementNesting : public HostileSession {};
class DateRange : public HostileSession {};
class NumberLimits : public HostileSession {};
class TextLimits : public HostileSession {};

TEST_F(StatementText, NulByteIsRefusedWithItsOffset) {
    using namespace std::string_literals;
    // The s suffix keeps the length of each literal. Through a plain const char* the text would
    // end at the NUL and the case would test nothing. "SELECT 1 FROM DUAL;" has 19 characters, so
    // the NUL after it stands at offset 19.
    const std::pair<std::string, const char*> cases[] = {
        {"\0SELECT 1 FROM DUAL"s, "offset 0"},
        {"SELECT 1 FROM DUAL;\0SELECT 2 FROM DUAL"s, "offset 19"},
        {"INSERT INTO ORVEX.NOTA (ID, TEXTO) VALUES (1, 'a\0b')"s, "offset 48"},
        {"BEGIN INSERT INTO ORVEX.NOTA (ID) VALUES (1); END;\0"s, "offset 50"},
    };
    for (const auto& [sql, where] : cases) {
        SCOPED_TRACE(where);
        for (int attempt = 0; attempt < 2; ++attempt) {  // a refused text is never kept
            std::string message = errorOf(sql);
            EXPECT_NE(message.find("NUL"), std::string::npos) << message;
            EXPECT_NE(message.find(where), std::string::npos) << message;
        }
        expectUsable();
    }
}

TEST_F(StatementText, TextWithoutAStatementIsNeverPreparedOrRun) {
    // runNative is not part of the general session interface, so the concrete type is needed. The
    // reference cast throws if the session is of another type.
    auto& session = dynamic_cast<oracle::EmbeddedSession&>(*s);
    for (const char* text : {"", "   \n ", "-- only a comment", "/* nothing */"}) {
        SCOPED_TRACE(text);
        // Asked twice, because a text that was wrongly kept after the first refusal could behave
        // differently the second time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                session.runNative(text);
                ADD_FAILURE() << "ran";
            } catch (const db::DatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("no statement"), std::string::npos) << e.what();
            }
        }
        // The same text through the ordinary path is refused earlier, during translation, with
        // Oracle's own code.
        EXPECT_NE(errorOf(text).find("ORA-00900"), std::string::npos);
    }
    expectUsable();
}

TEST_F(SelectList, LongSubtractionChainsTranslateInLinearTime) {
    // Builds 40 columns and the expression V0 - V1 - ... - V39. Deciding whether a subtraction
    // yields a date means looking at its left side, which is itself a subtraction; doing that
    // afresh for each operator more than once would multiply the work along the chain.
    std::string columns, chain = "V0";
    for (int k = 0; k < 40; ++k) columns += (k ? ", V" : "V") + std::to_string(k) + " NUMBER";
    for (int k = 1; k < 40; ++k) chain += " - V" + std::to_string(k);
    run("CREATE TABLE ORVEX.CADEIA (" + columns + ")");
    run("INSERT INTO ORVEX.CADEIA (V0, V1) VALUES (100, 1)");
    // The INSERT left V2 to V39 as NULL, and a single NULL would make the whole chain NULL. Zeros
    // leave 100 - 1 = 99.
    std::string zeros;
    for (int k = 2; k < 40; ++k) zeros += ", V" + std::to_string(k) + " = 0";
    run("UPDATE ORVEX.CADEIA SET V39 = 0" + zeros);
    auto rs = run("SELECT " + chain + " FROM ORVEX.CADEIA");
    EXPECT_EQ(rs.rows.at(0).at(0), V{std::int64_t(99)});
    // None of the operands is a date, so the column must not be declared as one.
    EXPECT_EQ(rs.columns.at(0).type, db::DataType::Unknown);
}

// Each level's name comes from the text as written, never from the names of
// the levels inside it, which would double their quotes at every level.
TEST_F(SelectList, NestedUnnamedSubqueriesAreNamedFromTheirTextCutAt128Characters) {
    // An unnamed column is named after its own text without the spaces, with quotes inside it kept
    // as they are.
    const std::pair<const char*, const char*> shortOnes[] = {
        {"SELECT (SELECT 1 FROM DUAL) FROM DUAL", "(SELECT1FROMDUAL)"},
        {"SELECT (SELECT NVL(NULL, 'a\"b') FROM DUAL) FROM DUAL", "(SELECTNVL(NULL,'a\"b')FROMDUAL)"},
        {"SELECT (SELECT (SELECT 2 FROM DUAL) FROM DUAL) FROM DUAL", "(SELECT(SELECT2FROMDUAL)FROMDUAL)"},
    };
    for (const auto& [sql, name] : shortOnes) EXPECT_EQ(run(sql).columns.at(0).name, name) << sql;

    // Twelve levels run (SQLite's own parser stops near twenty); thirty translate.
    auto nested = [](int levels) {
        std::string inner = "1";
        for (int level = 0; level < levels; ++level) inner = "(SELECT " + inner + " FROM DUAL)";
        return inner;
    };
    // The expected name: the text without its blanks. Each level adds 16 characters, so twelve
    // levels give 193, well over the 128 that are kept.
    std::string written;
    for (char c : nested(12))
        if (c != ' ') written += c;
    auto rs = run("SELECT " + nested(12) + " FROM DUAL");
    EXPECT_EQ(rs.rows.at(0).at(0), V{std::int64_t(1)});
    EXPECT_EQ(rs.columns.at(0).name, written.substr(0, 128));
    // The translation grows with the text: each level adds at most one cut name.
    const std::string sql = "SELECT " + nested(30) + " FROM DUAL";
    const auto translated = oracle::translate(sql).sql.at(0);
    // Allows twice the source text plus 140 characters for each level, enough for a cut name of
    // 128 and its surroundings. Names that doubled at each level would pass this bound long before
    // level 30.
    EXPECT_LT(translated.size(), sql.size() * 2 + 30 * 140) << translated.size();

    // Characters, not bytes: a name of accented text is cut between characters.
    const std::string accented = "SELECT '" + repeat("ção", 60) + "' || 'x' FROM DUAL";
    const std::string name = run(accented).columns.at(0).name;
    // The opening quote, 42 times three characters and one more letter make 1 + 126 + 1 = 128.
    // Counting bytes would stop much sooner, and could split a letter.
    EXPECT_EQ(name, "'" + repeat("ção", 42) + "ç");
}

TEST_F(SelectList, DateDifferencesInChainsKeepTheirType) {
    // Subtraction groups from the left. A date minus a number is a date, a date minus a date is a
    // number, and from there on the chain stays a number: SYSDATE - SYSDATE - 1 is not a date,
    // while SYSDATE - 1 - 1 - 1 still is.
    const std::pair<const char*, db::DataType> cases[] = {
        {"SELECT SYSDATE - 1 - 1 - 1 FROM DUAL", db::DataType::DateTime},
        {"SELECT SYSDATE - SYSDATE - 1 FROM DUAL", db::DataType::Unknown},
        {"SELECT SYSDATE - 1 - TRUNC(SYSDATE) FROM DUAL", db::DataType::Unknown},
        {"SELECT TRUNC(SYSDATE - 1 - 2) - 3 FROM DUAL", db::DataType::DateTime},
        {"SELECT NVL(NULL, ADD_MONTHS(SYSDATE, 1)) - 1 - 2 FROM DUAL", db::DataType::DateTime},
        {"SELECT 5 - 1 - 1 FROM DUAL", db::DataType::Unknown},
    };
    for (const auto& [sql, type] : cases) EXPECT_EQ(run(sql).columns.at(0).type, type) << sql;
}

TEST_F(BlockNesting, UnterminatedNestedBlocksFailOnceWithNothingApplied) {
    // Each text starts with a valid INSERT that must not run, since the block around it never
    // closes. The second case opens a block and an IF in each of 12 rounds. The third opens 25
    // blocks and closes two, and its handler for OTHERS must not swallow an error in the text
    // itself.
    const std::string cases[] = {
        "BEGIN INSERT INTO ORVEX.NOTA (ID) VALUES (1); " + repeat("BEGIN ", 24) + "NULL;",
        "BEGIN INSERT INTO ORVEX.NOTA (ID) VALUES (1); " + repeat("BEGIN IF 1 = 1 THEN ", 12) + "NULL;",
        "DECLARE X NUMBER; BEGIN INSERT INTO ORVEX.NOTA (ID) VALUES (1); " + repeat("BEGIN ", 24) +
            "NULL; END; EXCEPTION WHEN OTHERS THEN NULL; END;",
    };
    for (const auto& sql : cases) {
        std::string message = errorOf(sql);
        EXPECT_NE(message.find("PLS-00103"), std::string::npos) << message;
        // Searches again just after the first hit. The error has to appear once, not once for each
        // open level it passes on its way out.
        EXPECT_EQ(message.find("PLS-00103", message.find("PLS-00103") + 1), std::string::npos) << message;
        expectUsable();
    }
}

TEST_F(BlockNesting, FailureDeepInsideReachesTheHandlerOfItsBlock) {
    // Calls the session directly because the handler writes SQLERRM into :R, and run() would leave
    // that in its own copy.
    std::vector<db::BoundParam> params{{"R", V{}, db::DataType::String, db::ParamDirection::Output}};
    s->execute("BEGIN " + repeat("BEGIN ", 30) + "INSERT INTO ORVEX.NOTA (ID) VALUES (1); " +
                   "RAISE_APPLICATION_ERROR(-20001, 'fundo'); " + repeat("END; ", 30) +
                   "EXCEPTION WHEN OTHERS THEN :R := SQLERRM; END;",
               params);
    EXPECT_NE(std::get<std::string>(params[0].value).find("fundo"), std::string::npos);
    // With no handler at any of the 30 levels, the error must reach the caller with the number it
    // was raised with.
    std::string message =
        errorOf(repeat("BEGIN ", 30) + "RAISE_APPLICATION_ERROR(-20002, 'sem tratamento'); " + repeat("END; ", 30));
    EXPECT_NE(message.find("ORA-20002"), std::string::npos) << message;
    // The row is from the first block: an error that was handled further out does not undo the
    // insert made before it. The second block inserts nothing.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA"), V{std::int64_t(1)});
}

TEST_F(BlockNesting, BlocksNestedBeyondTheLimitAreRefused) {
    // 201 is the first depth over the limit. 100000 shows that nesting is counted on the way in,
    // before the recursion can use up the stack.
    for (size_t depth : {size_t(201), size_t(100000)}) {
        std::string message = errorOf(repeat("BEGIN ", depth) + "NULL; " + repeat("END; ", depth));
        EXPECT_NE(message.find("nested deeper than 200"), std::string::npos) << message;
    }
    // Well inside the limit, so real nesting is not refused along with the excessive kind.
    run(repeat("BEGIN ", 150) + "NULL; " + repeat("END; ", 150));
    expectUsable();
}

TEST_F(StatementNesting, ParenthesesNestedBeyondTheLimitAreRefused) {
    // The deeper cases must stop at the same place as the first, without reading on through the
    // remaining brackets.
    for (size_t depth : {size_t(201), size_t(5000), size_t(200000)}) {
        std::string message =
            errorOf("SELECT " + std::string(depth, '(') + "1" + std::string(depth, ')') + " FROM DUAL");
        EXPECT_NE(message.find("nested deeper than 200"), std::string::npos) << message;
        // "SELECT " takes offsets 0 to 6, so the first bracket is at 7 and the 201st at 7 + 200 =
        // 207, whatever the total depth.
        EXPECT_NE(message.find("offset 207"), std::string::npos) << message;  // the 201st "("
    }
    // These brackets are never closed either. The depth has to be reported, because it is reached
    // before the end of the text shows that closing ones are absent.
    EXPECT_NE(errorOf("SELECT (" + std::string(300, '(')).find("nested deeper than 200"), std::string::npos);
    expectUsable();
}

TEST_F(StatementNesting, DeepButAllowedStatementsRun) {
    // 200 levels pass translation; SQLite's own parser stops short of them, cleanly.
    std::string message = errorOf("SELECT " + std::string(200, '(') + "1" + std::string(200, ')') + " FROM DUAL");
    EXPECT_NE(message.find("parser stack overflow"), std::string::npos) << message.substr(0, 100);
    // Eighty levels get through both translation and SQLite's parser and give the value itself.
    EXPECT_EQ(first("SELECT " + std::string(80, '(') + "1" + std::string(80, ')') + " FROM DUAL"), V{std::int64_t(1)});
    // Twelve subqueries, each with an alias and a WHERE clause, hand the 7 outwards unchanged.
    std::string sub = "SELECT 7 FROM DUAL";
    for (int k = 0; k < 12; ++k) sub = "SELECT (" + sub + ") X FROM DUAL WHERE 1 = 1";
    EXPECT_EQ(first(sub), V{std::int64_t(7)});
    // One letter plus twenty added around it makes 21.
    std::string concat = "'a'";
    for (int k = 0; k < 20; ++k) concat = "(" + concat + " || 'a')";
    EXPECT_EQ(first("SELECT LENGTH(" + concat + ") FROM DUAL"), V{std::int64_t(21)});
}

TEST_F(StatementNesting, ComparisonsWithTextNestedDeepStayBounded) {
    // Each level compares the one inside with a text that reads as a number:
    // repeating the inside in each conversion doubled the statement per level.
    std::string cond = "ID = '1'";
    // Forty rounds of "(...) = '0'" or "= '1'". If the inner part were written out twice in each
    // round, the statement would grow by 2 to the power of 40. The table is empty, so the count is
    // 0 whatever the condition says, and what matters is that it answers at all.
    for (int k = 0; k < 40; ++k) cond = "(" + cond + ") = '" + std::to_string(k % 2) + "'";
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA WHERE " + cond), V{std::int64_t(0)});
}

TEST_F(StatementNesting, LongUnionAllInsertIsFlatAndReportedCleanly) {
    auto unionOf = [](int branches) {
        std::string sql = "INSERT INTO ORVEX.NOTA (ID, VALOR) ";
        for (int k = 0; k < branches; ++k)
            sql += (k ? " UNION ALL " : "") + std::string("SELECT ") + std::to_string(k) + ", 1 FROM DUAL";
        return sql;
    };
    // SQLite accepts 500 terms in a compound SELECT by default, so 2000 are refused with its own
    // message and 400 pass. The refusal must come from that limit and not from nesting, as a chain
    // of UNION ALL is flat.
    std::string message = errorOf(unionOf(2000));
    EXPECT_NE(message.find("too many terms in compound SELECT"), std::string::npos) << message.substr(0, 200);
    // Has to come before the next statement, which fills the table that this check expects to find
    // empty.
    expectUsable();
    run(unionOf(400));
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA"), V{std::int64_t(400)});
}

TEST_F(DateRange, DayNumbersOutsideTheCalendarRaiseYearError) {
    const double huge = std::numeric_limits<double>::max();
    // The extremes and the non-finite values would overflow when converted to an integer day. The
    // last two are ordinary numbers outside the calendar, so a check for infinity alone would let
    // them through.
    const double values[] = {-huge,
                             huge,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             3000000.0,
                             -2500000.0};
    for (double v : values) {
        SCOPED_TRACE(v);
        // "DDD DY" prints no year, yet the day must still be refused: the range is checked on the
        // value and not on what the mask shows.
        for (const char* mask : {"YYYY", "DD/MM/YYYY HH24:MI", "DDD DY"}) {
            try {
                oracle::formatDate(v, mask);
                ADD_FAILURE() << "formatted";
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.code(), -1841);
                EXPECT_NE(std::string(e.what()).find("year must be between -4713 and +9999"), std::string::npos);
            }
        }
        // Turning a date into text or an integer without a mask goes through other functions,
        // which must keep to the same range.
        EXPECT_THROW(db::toText(db::DateTime{v}), db::DatabaseError);
        EXPECT_THROW(db::toInteger(db::DateTime{v}, "field 'DATA'"), db::DatabaseError);
    }
    // Dates at the two ends of the calendar still format, so the check does not cut into the valid
    // range.
    EXPECT_EQ(oracle::formatDate(oracle::fromCivil({9999, 12, 31, 23, 59, 59}), "DD/MM/YYYY"), "31/12/9999");
    EXPECT_EQ(db::toText(db::DateTime{oracle::fromCivil({-4712, 1, 1, 0, 0, 0})}), "01/01/-4712");
}

TEST_F(DateRange, DateFunctionsRefuseOutOfRangeDays) {
    // A number given to TO_CHAR with a date mask is read as a day number. 1e999 is too large for a
    // double and arrives as infinity. A million months are about 83,000 years, so SYSDATE is valid
    // there but the result is not.
    const char* cases[] = {
        "SELECT TO_CHAR(-1e308, 'YYYY') FROM DUAL",
        "SELECT TO_CHAR(1e300, 'DD/MM/YYYY') FROM DUAL",
        "SELECT TO_CHAR(1e999, 'YYYY') FROM DUAL",
        "SELECT TO_CHAR(-1e999, 'YYYY') FROM DUAL",
        "SELECT TRUNC(1e300, 'MM') FROM DUAL",
        "SELECT LAST_DAY(-1e300) FROM DUAL",
        "SELECT ADD_MONTHS(1e300, 1) FROM DUAL",
        "SELECT ADD_MONTHS(SYSDATE, 1000000) FROM DUAL",
        "SELECT ADD_MONTHS(SYSDATE, -1000000) FROM DUAL",
        "SELECT TO_CHAR(SYSDATE + 1e7, 'YYYY') FROM DUAL",
    };
    for (const char* sql : cases) {
        std::string message = errorOf(sql);
        EXPECT_NE(message.find("ORA-01841"), std::string::npos) << sql << ": " << message;
    }
    // Here the count of months itself does not fit an integer, so the error is numeric overflow
    // rather than a bad year.
    EXPECT_NE(errorOf("SELECT ADD_MONTHS(SYSDATE, 1e300) FROM DUAL").find("ORA-01426"), std::string::npos);
    // Thirteen months back from January of year 1: one month reaches December of year 0, twelve
    // more December of year -1. The sign takes one of the four places of YYYY, hence "-001".
    EXPECT_EQ(first("SELECT TO_CHAR(ADD_MONTHS(TO_DATE('15/01/0001', 'DD/MM/YYYY'), -13), 'DD/MM/YYYY') FROM DUAL"),
              V{std::string("15/12/-001")});
    expectUsable();
}

TEST_F(NumberLimits, HugeAndNonFiniteNumbersFormatWithoutGarbage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The mask has ten characters, and a value it cannot show becomes one # for each of them,
    // never "inf", "nan" or a cut number.
    for (double v : {nan, inf, -inf, 1e300, -1e300})
        EXPECT_EQ(oracle::formatNumber(v, "999G990D99"), std::string(10, '#')) << v;
    const std::string big = oracle::numberText(1e300);
    // A 1 followed by 300 more digits, written out without an exponent. Only the first 17 are
    // compared, as a double does not determine the decimal digits beyond that.
    EXPECT_EQ(big.size(), 301u);
    EXPECT_EQ(big.substr(0, 17), "10000000000000000");
    EXPECT_EQ(oracle::numberText(-1e20), "-100000000000000000000");
    // A hundred decimals are more than a mask may ask for, so the mask is refused before
    // formatting starts.
    EXPECT_NE(errorOf("SELECT TO_CHAR(1, '9D" + std::string(100, '9') + "') FROM DUAL").find("ORA-01481"),
              std::string::npos);
    // Text whose value is beyond a double yields no number instead of infinity, and "nan" is not
    // taken as a number either.
    EXPECT_FALSE(oracle::parseNumber("1e999").has_value());
    EXPECT_FALSE(oracle::parseNumber("nan").has_value());
}

TEST_F(NumberLimits, ExtremeDigitsAndPositionsAreBounded) {
    // Scaling 1e300 by ten to the power of 200 would give infinity, so a request for more digits
    // than the value has must return it unchanged. Rounding far to the left of the point gives 0.
    // A length past the end of the text is cut, while a start far before it finds nothing: NULL
    // from SUBSTR and 0 from INSTR.
    const std::pair<const char*, V> cases[] = {
        {"SELECT ROUND(1.25, 1000000000) FROM DUAL", V{1.25}},
        {"SELECT ROUND(123.5, -1000000000) FROM DUAL", V{std::int64_t(0)}},
        {"SELECT TRUNC(1e300, 200) FROM DUAL", V{1e300}},
        {"SELECT ROUND(1e300, 10) FROM DUAL", V{1e300}},
        {"SELECT ROUND(2.675, 2) FROM DUAL", V{2.68}},
        {"SELECT SUBSTR('abc', 2, 1e18) FROM DUAL", V{std::string("bc")}},
        {"SELECT SUBSTR('abc', -1e18) FROM DUAL", V{}},
        {"SELECT INSTR('abcabc', 'c', -1e18) FROM DUAL", V{std::int64_t(0)}},
        {"SELECT INSTR('abcabc', 'c', 1, 1e18) FROM DUAL", V{std::int64_t(0)}},
    };
    for (const auto& [sql, expected] : cases) EXPECT_EQ(first(sql), expected) << sql;
    // 1e19 and 1e300 do not fit a 64-bit integer, whose largest value is about 9.2e18. The 1e18 in
    // the cases above does, so it is bounded there rather than refused.
    for (const char* sql : {"SELECT SUBSTR('abc', 1e300) FROM DUAL", "SELECT ROUND(1, 1e300) FROM DUAL",
                            "SELECT LPAD('x', 1e19) FROM DUAL", "SELECT CHR(1e300) FROM DUAL"})
        EXPECT_NE(errorOf(sql).find("ORA-01426"), std::string::npos) << sql;
    expectUsable();
}

TEST_F(TextLimits, PaddingBeyondTheTextLimitIsRefused) {
    // The two huge lengths must be refused before memory is taken for them. 32768 is the first
    // length over the limit, and 32767, tried below, is the last one allowed.
    for (const char* sql : {"SELECT LPAD('x', 2000000000) FROM DUAL", "SELECT RPAD('x', 2000000000, 'ab') FROM DUAL",
                            "SELECT LPAD('x', 32768) FROM DUAL"}) {
        std::string message = errorOf(sql);
        EXPECT_NE(message.find("32767"), std::string::npos) << sql << ": " << message;
    }
    EXPECT_EQ(first("SELECT LENGTH(RPAD('x', 32767, 'yz')) FROM DUAL"), V{std::int64_t(32767)});
    expectUsable();
}

TEST_F(TextLimits, PaddingWithAFillOfNoWholeCharacterGivesNull) {
    // These bytes can only continue a UTF-8 character, never begin one, so the fill contains no
    // character to repeat. A loop that waited for the text to grow would never end; the result is
    // NULL instead.
    EXPECT_EQ(first("SELECT LPAD('7', 5, '\x80\x80') FROM DUAL"), V{});
    EXPECT_EQ(first("SELECT RPAD('7', 5, '\xBF') FROM DUAL"), V{});
    expectUsable();
}

TEST_F(SelectList, DateFunctionsWithoutArgumentsAreRefusedCleanly) {
    // The translation looks at arguments to find the type of an expression, so an empty list must
    // not be indexed. Which error comes back is left open; it only has to be a database error with
    // a message.
    for (const char* sql : {"SELECT NVL() FROM DUAL", "SELECT TRUNC() - 1 FROM DUAL", "SELECT GREATEST() FROM DUAL",
                            "SELECT LEAST() FROM DUAL", "SELECT DECODE(1, 2) FROM DUAL", "SELECT DECODE() FROM DUAL"})
        EXPECT_FALSE(errorOf(sql).empty()) << sql;
    expectUsable();
}

TEST_F(TextLimits, ReplaceMayNotGrowTextBeyondTheLimit) {
    // Thirty thousand replacements of 30000 characters each would make 900 million. The limit has
    // to apply while the result grows, not once it is complete.
    const std::string grow = "SELECT LENGTH(REPLACE(RPAD('a', 30000, 'a'), 'a', RPAD('b', 30000, 'b'))) FROM DUAL";
    EXPECT_NE(errorOf(grow).find("32767"), std::string::npos);
    // Doubling 16000 letters gives 32000, still under the limit of 32767.
    EXPECT_EQ(first("SELECT LENGTH(REPLACE(RPAD('a', 16000, 'a'), 'a', 'bb')) FROM DUAL"), V{std::int64_t(32000)});
    EXPECT_EQ(first("SELECT REPLACE('banana', 'an', 'AN') FROM DUAL"), V{std::string("bANANa")});
    expectUsable();
}

TEST_F(TextLimits, PathologicalPatternsMatchInBoundedTime) {
    const std::string text = "RPAD('a', 20000, 'a')";
    // Trying each way to divide the text among many % signs would take astronomically long when
    // the final "b" is absent. The short patterns guard the result of the faster search: in
    // 'abcbcd' the match must reach the last d, "_" needs a character of its own, and an escaped %
    // stands only for itself, so 'a%bc' lacks the second one.
    const std::pair<std::string, std::int64_t> cases[] = {
        {text + " LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b'", 0},
        {text + " LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a'", 1},
        {text + " LIKE '" + repeat("%_", 50) + "%b'", 0},
        {"'abcbcd' LIKE 'a%bc%d'", 1},
        {"'abXc' LIKE 'ab%_c'", 1},
        {"'ab' LIKE 'ab%_'", 0},
        {"'a%b%c' LIKE 'a\\%%\\%c' ESCAPE '\\'", 1},
        {"'a%bc' LIKE 'a\\%%\\%c' ESCAPE '\\'", 0},
        {"'ção' LIKE '%ã%'", 1},
    };
    for (const auto& [cond, expected] : cases)
        EXPECT_EQ(first("SELECT COUNT(*) FROM DUAL WHERE " + cond), V{expected}) << cond;
    // A negative start searches from the end: the hits are at 20000, 19999 and 19998, and the
    // third is wanted.
    EXPECT_EQ(first("SELECT INSTR(" + text + ", 'a', -1, 3) FROM DUAL"), V{std::int64_t(19998)});
    // The position counts characters: 20000 letters, then ç, ã and o, so the o is number 20003
    // although the accented letters take two bytes each.
    EXPECT_EQ(first("SELECT INSTR(" + text + " || 'ção', 'o') FROM DUAL"), V{std::int64_t(20003)});
}

TEST_F(TextLimits, LongTextLiteralsBesideComparisonsStayText) {
    // The first text is all digits and the second only begins like a number. Next to a text column
    // neither may be converted, whatever its length, and the literal is tried on both sides of the
    // comparison.
    for (const std::string& digits : {std::string(300000, '1'), "1/" + std::string(300000, '1')}) {
        EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA WHERE TEXTO = '" + digits + "'"), V{std::int64_t(0)});
        EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA WHERE '" + digits + "' = TEXTO"), V{std::int64_t(0)});
    }
}

TEST_F(TextLimits, UnterminatedAndStrayTextIsRefused) {
    // Pairs a broken text with a part of the message it must give. An empty part is found in any
    // message, so that case asks only for a database error. For the very long name, an X in the
    // message is enough. In the MERGE, ON stands where USING is expected.
    const std::pair<std::string, const char*> cases[] = {
        {"SELECT 'abc FROM DUAL", "ORA-01756"},
        {"SELECT \"abc FROM DUAL", "ORA-01756"},
        {"SELECT 1 FROM DUAL /* open", "ORA-01756"},
        {"SELECT (1 FROM DUAL", "ORA-00907"},
        {"SELECT 1) FROM DUAL", "ORA-00933"},
        {"(", "ORA-00907"},
        {"SELECT : FROM DUAL", ""},
        {"SELECT " + std::string(100000, 'X') + " FROM DUAL", "X"},
        {"MERGE INTO ORVEX.NOTA P ON (1 = 1) USING DUAL S WHEN MATCHED THEN UPDATE SET VALOR = 1", "ORA-00905"},
    };
    for (const auto& [sql, code] : cases) {
        std::string message = errorOf(sql);
        EXPECT_NE(message.find(code), std::string::npos) << sql.substr(0, 40) << ": " << message.substr(0, 200);
    }
    expectUsable();
}

TEST_F(StatementText, ASecondStatementAfterASemicolonRefusesTheWholeText) {
    // The known row makes both halves of a refused text visible: a DELETE that ran would bring the
    // count to 0, and an UPDATE that ran would turn VALOR into 20.
    run("INSERT INTO ORVEX.NOTA (ID, VALOR) VALUES (1, 10)");
    // The first statement is valid in each text, so it must not run before the rest has been
    // looked at. An empty statement in between does not hide the one after it, and the remainder
    // need not be valid SQL to be refused.
    const char* refused[] = {
        "SELECT * FROM ORVEX.NOTA WHERE ID = 1; DELETE FROM ORVEX.NOTA",
        "SELECT * FROM (SELECT * FROM ORVEX.NOTA) X where (ID = 1); DELETE ORVEX.NOTA",
        "UPDATE ORVEX.NOTA SET VALOR = 20 WHERE ID = 1; DELETE FROM ORVEX.NOTA",
        "SELECT 1 FROM DUAL; ; SELECT 2 FROM DUAL",
        "SELECT 1 FROM DUAL; garbage",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        for (int attempt = 0; attempt < 2; ++attempt) {  // a refused text is never kept
            EXPECT_NE(errorOf(sql).find("ORA-00911"), std::string::npos);
            // Checked after each attempt instead of through expectUsable(), which expects NOTA to
            // be empty.
            EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.NOTA"), V{std::int64_t(1)});
            EXPECT_EQ(first("SELECT VALOR FROM ORVEX.NOTA"), V{10.0});
        }
    }
    // A closing semicolon, white space and comments after the statement are no second statement.
    for (const char* sql : {"SELECT ID FROM ORVEX.NOTA;", "SELECT ID FROM ORVEX.NOTA ;  -- the end\n",
                            "SELECT ID FROM ORVEX.NOTA; /* done */ ;"})
        EXPECT_EQ(first(sql), V{std::int64_t(1)}) << sql;
}

}  // namespace
