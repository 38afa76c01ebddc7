/*
 * Checks how display formats turn numbers, dates and field values into text, with a dot between
 * thousands and a comma before decimals. The number cases sit in a table run by one loop, the
 * dates are built from day counts, and the last test lets the field type pick the formatting. The
 * tests share no state, so a case can be added without touching the others.
 */
#include "platform/grid/DisplayFormat.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(DisplayFormat, NumbersFollowTheWindowsFormats) {
    // Semicolons split a format into sections for positive, negative and zero values. A negative
    // section supplies its own sign, so -1234.5 under (,0.000) gives (1.234,500), while with a
    // single section the minus goes in front.
    const NumberCase cases[] = {
        {1234.5, ",0.00", "1.234,50"},
        {1234567.891, "#,##0.000", "1.234.567,891"},
        {1234.5, "###,##0.00", "1.234,50"},
        {-1234.5, ",0.000;(,0.000)", "(1.234,500)"},
        {-5, "#,0.00;-#,0.00", "-5,00"},
        {-7.25, ",0.00", "-7,25"},
        {0.004, " ,0.000;- ,0.000", " 0,004"},
        {-3.5, " ,0.000;- ,0.000", "- 3,500"},
        {3, "Total: 0", "Total: 3"},
        {1234, "Total:,0", "Total:1.234"},
        {5, "0 'kg'", "5 kg"},
        {2.675, "0.00", "2,68"},  // decimal rounding, not binary
        {9.999, "0.00", "10,00"},
        {0.5, "#.##", ",5"},
        {2.5, "0.##", "2,5"},
        {0, ",0.00;(,0.00);Zero", "Zero"},
        {-0.001, "0.00", "0,00"},  // rounds to zero: no sign
        {12.3, "", "12,3"},
        {999999.5, ",0", "1.000.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid::formatNumber(c.value, c.format), c.expected) << c.value << " with \"" << c.format << '"';
}

TEST(DisplayFormat, DatesFollowTheWindowsFormats) {
    const db::DateTime noon{45000.5};  // 15/03/2023 12:00
    // 13 * 60 + 7 is 787 minutes, and 787 / 1440 is that share of a day, so the time reads 13:07.
    const db::DateTime minutes{45000 + (13 * 60 + 7) / 1440.0};
    EXPECT_EQ(grid::formatDateTime(db::DateTime{45000}, "dd/mm/yyyy"), "15/03/2023");
    EXPECT_EQ(grid::formatDateTime(noon, "dd/mm/yyyy hh:mm"), "15/03/2023 12:00");
    EXPECT_EQ(grid::formatDateTime(minutes, "hh:mm"), "13:07");  // minutes after an hour
    EXPECT_EQ(grid::formatDateTime(minutes, "hh:nn:ss"), "13:07:00");
    EXPECT_EQ(grid::formatDateTime(db::DateTime{45000}, "d/m/yy"), "15/3/23");
    EXPECT_EQ(grid::formatDateTime(db::DateTime{45000}, ""), "15/03/2023");
    EXPECT_EQ(grid::formatDateTime(noon, ""), "15/03/2023 12:00:00");
}

TEST(DisplayFormat, ValuesByFieldType) {
    using db::DataType;
    EXPECT_EQ(grid::formatValue(db::Value{}, DataType::Float, ",0.00"), "");
    EXPECT_EQ(grid::formatValue(db::Value{std::int64_t{1500}}, DataType::Integer, ",0"), "1.500");
    EXPECT_EQ(grid::formatValue(db::Value{std::int64_t{1500}}, DataType::Integer, ""), "1500");
    // A date field takes the plain number as a day count, so 45000.0 is the same day as in the
    // test above.
    EXPECT_EQ(grid::formatValue(db::Value{45000.0}, DataType::Date, "dd/mm/yyyy"), "15/03/2023");
    EXPECT_EQ(grid::formatValue(db::Value{std::string("ABC")}, DataType::String, ",0.00"), "ABC");
}

}  // namespace
