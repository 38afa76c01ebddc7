// The filter expression against hostile text: every input gives a result or
// the filter's own error, deep nesting is refused, and long flat chains of
// terms (a filter built from a large selection) parse and evaluate.
#include "platform/db/Dataset.h"
#include "platform/db/internal/FilterExpression.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// One record: ID 7, NAME 'Apple', PRICE 2.5, NOTE null; other names fail as
// a dataset does.
db::Value field(const std::string& name) {
    static const std::map<std::string, db::Value> record = {
        {"ID", std::int64_t{7}}, {"NAME", std::string("Apple")}, {"PRICE", 2.5}, {"NOTE", db::Value{}}};
    auto it = record.find(name);
    if (it == record.end()) throw db::DatasetError("Field '" + name + "' not found");
    return it->second;
}

// "match", "no match", or the error's message.
std::string outcome(const std::string& text) {
    try {
        return db::FilterExpression(text).matches(field) ? "match" : "no match";
    } catch (const db::DatasetError& e) {
        return e.what();
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(FilterExpressionTest, HostileTextGivesAResultOrTheFiltersError) {
    struct Case {
        std::string text;
        std::string expected;  // "match", "no match", or the start of the error
    };
    const Case cases[] = {
        {"", "Invalid filter expression (field name expected at position 1)"},
        {"NAME = 'Apple", "Invalid filter expression (unclosed text at position 14)"},
        {"NAME = '", "Invalid filter expression (unclosed text"},
        {"NAME = ''''", "no match"},
        {"\"NAME = 'x'", "Invalid filter expression (unclosed field name"},
        {"[NAME = 'x'", "Invalid filter expression (unclosed field name"},
        {"ID = 99999999999999999999999", "no match"},
        {"ID < 99999999999999999999999", "match"},
        {"ID > -99999999999999999999999", "match"},
        {"ID = " + repeated("9", 400), "Invalid filter expression (invalid number at position 6)"},
        {"ID = 1.2.3", "Invalid filter expression (invalid number at position 6)"},
        {"ID = --+", "Invalid filter expression (invalid number"},
        {"ID = 7 \x01", "Invalid filter expression (unexpected text"},
        {"\xff\xfe = 1", "Invalid filter expression (field name expected"},
        {"ID = 7\0 OR"s, "Invalid filter expression (unexpected text"},
        {"ID = 7 AND", "Invalid filter expression (field name expected"},
        {"ID = 7 OR OR ID = 1", "Invalid filter expression (comparison operator expected"},
        {"(ID = 7", "Invalid filter expression (')' expected"},
        {"ID = 7)", "Invalid filter expression (unexpected text"},
        {"()", "Invalid filter expression (field name expected"},
        {"NOT", "Invalid filter expression (field name expected"},
        {"ID IS", "Invalid filter expression (NULL expected"},
        {"ID IS NOT NUL", "Invalid filter expression (NULL expected"},
        {"MISSING = 1", "Field 'MISSING' not found"},
        {"NAME > 31/02/2024", "Invalid filter expression (unexpected text at position 10)"},
        {"ID < '31/02/2024'", "no match"},
        {"ID > '99999/99/99999'", "no match"},
        {"PRICE = 'abc*'", "no match"},
        {"NOTE = '*'", "no match"},
        {"NOTE IS NULL AND NOT NOT NAME = 'A*'", "match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome(c.text).substr(0, c.expected.size()), c.expected);
    }
}

TEST(FilterExpressionTest, NestingBeyondTwoHundredLevelsIsRefusedAtItsPosition) {
    const std::string refused = "Invalid filter expression (nesting deeper than 200 levels at position ";
    EXPECT_EQ(outcome(repeated("(", 50000) + "ID = 7" + repeated(")", 50000)).substr(0, refused.size() + 4),
              refused + "201)");
    EXPECT_EQ(outcome(repeated("NOT ", 50000) + "ID = 7").substr(0, refused.size() + 4), refused + "801)");
    EXPECT_EQ(outcome(repeated("(NOT ", 30000)).substr(0, refused.size()), refused);

    // Two hundred levels still parse, and the levels count again after a closed one.
    EXPECT_EQ(outcome(repeated("(", 200) + "ID = 7" + repeated(")", 200)), "match");
    EXPECT_EQ(outcome(repeated("NOT ", 199) + "ID = 7"), "no match");
    EXPECT_EQ(outcome(repeated("(", 200) + "ID = 7" + repeated(")", 200) + " AND " + repeated("(", 200) + "ID = 7" +
                      repeated(")", 200)),
              "match");
}

TEST(FilterExpressionTest, ChainsOfOneHundredThousandTermsParseAndEvaluate) {
    // ID = 100000 OR ID = 99999 OR ... OR ID = 1, and ID <> 100000 AND ...
    // with ID <> 7 halfway.
    std::string anyOf, allOf;
    for (int i = 0; i < 100000; ++i) {
        anyOf += (i ? " OR ID = " : "ID = ") + std::to_string(100000 - i);
        allOf += (i ? " AND ID <> " : "ID <> ") + std::to_string(i == 50000 ? 7 : 100000 + i);
    }
    int reads = 0;
    auto counting = [&](const std::string& name) {
        ++reads;
        return field(name);
    };
    // Each chain reads up to its first deciding term and no further.
    EXPECT_TRUE(db::FilterExpression(anyOf).matches(counting));
    EXPECT_EQ(reads, 99994);
    reads = 0;
    EXPECT_FALSE(db::FilterExpression(allOf).matches(counting));
    EXPECT_EQ(reads, 50001);
}

}  // namespace
