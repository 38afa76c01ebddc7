/*
 * Checks how a schema script is cut into single statements, by running one comparison over a table
 * of named scripts. Each case pairs a script with the exact list expected, so a missing, extra or
 * untrimmed statement fails it. The cases centre on semicolons and dashes, which count as syntax
 * in plain text but not inside quotes or comments.
 */
#include "erp/SqlScript.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    // Script text as it would stand in a file, with its comments, line breaks and terminators.
    const char* script;
    std::vector<std::string> statements;
};

// Adds nothing to the parameter; it gives the cases a suite name of their own.
class ErpSplitSqlScript : public testing::TestWithParam<SplitCase> {};

TEST_P(ErpSplitSqlScript, YieldsTheStatementsWithoutCommentsOrTerminators) {
    EXPECT_EQ(erp::splitSqlScript(GetParam().script), GetParam().statements);
}

// In 'a;''b' the doubled quote does not end the literal, so the semicolon stays. Blank pieces
// between semicolons yield no statement, as the empty list of the last case shows. The name
// function puts each case's name in the test name, so names must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, ErpSplitSqlScript,
                         testing::Values(SplitCase{"TwoStatements",
                                                   "CREATE TABLE A (X NUMBER);\nCREATE SEQUENCE S START WITH 1;\n",
                                                   {"CREATE TABLE A (X NUMBER)", "CREATE SEQUENCE S START WITH 1"}},
                                         SplitCase{"LineCommentsDropped",
                                                   "-- a; b\nCREATE TABLE A (X NUMBER) -- trailing; note\n;",
                                                   {"CREATE TABLE A (X NUMBER)"}},
                                         SplitCase{"BlockCommentsDropped",
                                                   "/* one; two */CREATE VIEW V AS SELECT 1 X FROM DUAL;",
                                                   {"CREATE VIEW V AS SELECT 1 X FROM DUAL"}},
                                         SplitCase{"SemicolonInQuotesKept",
                                                   "CREATE TABLE A (X VARCHAR2(9) DEFAULT 'a;''b');",
                                                   {"CREATE TABLE A (X VARCHAR2(9) DEFAULT 'a;''b')"}},
                                         SplitCase{"DashesInQuotesKept",
                                                   "CREATE VIEW V AS SELECT '--' \"A;B\" FROM DUAL;",
                                                   {"CREATE VIEW V AS SELECT '--' \"A;B\" FROM DUAL"}},
                                         SplitCase{"LastStatementWithoutSemicolon",
                                                   "CREATE TABLE A (X NUMBER);\nCREATE TABLE B (Y NUMBER)\n",
                                                   {"CREATE TABLE A (X NUMBER)", "CREATE TABLE B (Y NUMBER)"}},
                                         SplitCase{
                                             "OnlyCommentsAndBlanks", "-- nothing here\n  ;  ;\n/* at all */", {}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
