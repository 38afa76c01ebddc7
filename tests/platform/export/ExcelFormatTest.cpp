/*
 * Checks how grid display formats are translated into Excel's format codes, and day counts into
 * Excel's serial dates. Each test runs a table of inputs against exact results and prints the
 * input of a case that fails, then goes on with the next.
 */
#include "platform/export/ExcelFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using exporting::excelDateFormat;
using exporting::excelNumberFormat;
using exporting::excelSerial;

struct FormatCase {
    std::string grid;
    std::string excel;
};

TEST(ExcelFormat, NumberFormatsOfTheGridsReadTheSameInExcel) {
    // A leading comma asks for grouping: ",0.00" becomes "#,##0.00", and ",00000" keeps its five
    // forced digits as "00,000". Literal text comes out in double quotes however the grid wrote
    // it. An empty negative section is filled with the positive one behind a minus, so ",0.00;;0"
    // gives "#,##0.00;-#,##0.00;0".
    const FormatCase cases[] = {
        {"", ""},
        {",0.00", "#,##0.00"},
        {"#,##0.000", "#,##0.000"},
        {"0", "0"},
        {"0.##", "0.##"},
        {"00000", "00000"},
        {",00000", "00,000"},
        {"#.00", "#.00"},
        {",0.000;(,0.000)", "#,##0.000;\"(\"#,##0.000\")\""},
        {",0.00;;0", "#,##0.00;-#,##0.00;0"},
        {"Total: 0", "\"Total: \"0"},
        {"Total:,0", "\"Total:\"#,##0"},
        {"0 'kg'", "0\" kg\""},
        {"0.0\"\"\"", "0.0"},
        {",0;-,0;\"zero\"", "#,##0;\"-\"#,##0;\"zero\"#"},
        {"0 \"pol\"\"\"", "0\" pol\""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(excelNumberFormat(c.grid), c.excel) << "grid format " << c.grid;
}

TEST(ExcelFormat, DateFormatsTakeExcelsMinutesAndQuoteTheirText) {
    // The grid's nn for minutes becomes mm, which Excel tells from the month by the hours or
    // seconds beside it; zzz becomes 000.
    const FormatCase cases[] = {
        {"", ""},
        {"dd/mm/yyyy", "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm"},
        {"dd/mm/yyyy hh:mm", "dd/mm/yyyy hh:mm"},
        {"hh:nn:ss", "hh:mm:ss"},
        {"d/m/yy", "d/m/yy"},
        {"yyyy-mm-dd", "yyyy-mm-dd"},
        {"dd/mm/yyyy hh:nn:ss.zzz", "dd/mm/yyyy hh:mm:ss.000"},
        {"'Dia' dd", "\"Dia \"dd"},
        {"dd \"de\" mm", "dd \"de \"mm"},
        {"mm/yyyy (x)", "mm/yyyy \"(x)\""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(excelDateFormat(c.grid), c.excel) << "grid format " << c.grid;
}

TEST(ExcelFormat, SerialDaysFollowExcelsCalendarOf1900) {
    struct Case {
        double days;
        bool representable;
        double serial;
    };
    // Excel counts a 29/02/1900 that never existed, so dates before March 1900 move down by one:
    // 60.5 becomes 59.5. Values from 0 to below 1 are times and stay as they are. 1.5 would become
    // 0.5 and read as a time without a date, so it is refused.
    const Case cases[] = {
        {45000.5, true, 45000.5},  // 15/03/2023 12:00
        {61, true, 61},  // 01/03/1900: from here on the same number
        {60.5, true, 59.5},  // 28/02/1900 12:00, below Excel's 29/02/1900
        {2, true, 1},  // 01/01/1900
        {0.75, true, 0.75},  // 18:00 without a date
        {0, true, 0},
        {1.5, false, 0},  // 31/12/1899: before Excel's first day
        {-5, false, 0},
        {std::nan(""), false, 0},
        {INFINITY, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a function that returns true without setting the
        // serial is caught.
        double serial = -1;
        EXPECT_EQ(excelSerial(c.days, serial), c.representable) << c.days;
        if (c.representable) {
            EXPECT_EQ(serial, c.serial) << c.days;
        }
    }
}

}  // namespace
