#pragma once
// Display formats of grid cells and footers, written the way the windows
// write them: numbers as ",0.00", "#,##0.000", ",0.000;(,0.000)" or
// "Total: 0" (digit placeholders '0' and '#', '.' for the decimal point, ','
// anywhere for thousands grouping, up to three sections for positive,
// negative and zero values, other characters or quoted text copied as they
// are) and dates as "dd/mm/yyyy" or "dd/mm/yyyy hh:mm" (d, m, yy, h, n, s and
// z runs; "mm" right after an hour means minutes).
#include "platform/db/Value.h"

#include <string>
#include <vector>

namespace grid {

// The decimal and thousands separators of the numbers shown.
struct NumberSeparators {
    char decimal = ',';
    char thousands = '.';
};

inline constexpr NumberSeparators brazilianSeparators{',', '.'};

// One section of a number format, as parsed.
struct NumberPattern {
    std::string prefix;  // literal text before the first digit placeholder
    std::string suffix;  // literal text after it
    int minInteger = 0;  // '0' placeholders before the decimal point
    int minFraction = 0;  // '0' placeholders after it
    int maxFraction = 0;  // '0' and '#' placeholders after it
    bool grouping = false;
};

// The sections of a number format, split at the semicolons outside quotes
// (always at least one, possibly empty).
std::vector<std::string> splitSections(const std::string& format);
// One section read: quoted text loses its quotes, an unclosed quote runs to
// the end of the section.
NumberPattern parseNumberPattern(const std::string& section);

// A number written with a display format; an empty format gives the plain
// number with up to 15 significant digits.
std::string formatNumber(double value, const std::string& format, NumberSeparators separators = brazilianSeparators);

// A day number (counted from 1899-12-30) written with a date format; an empty
// format gives "dd/mm/yyyy", with " hh:nn:ss" when there is a time of day.
std::string formatDateTime(db::DateTime value, const std::string& format);

// Integer, float and currency fields hold numbers.
bool isNumericType(db::DataType type);

// The text a cell shows for a value of a field of `type`: null shows "",
// numbers and dates follow `format` (plain when empty), text shows as it is.
std::string formatValue(const db::Value& value, db::DataType type, const std::string& format,
                        NumberSeparators separators = brazilianSeparators);

}  // namespace grid
