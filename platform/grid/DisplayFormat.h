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

namespace grid {

// The decimal and thousands separators of the numbers shown.
struct NumberSeparators {
    char decimal = ',';
    char thousands = '.';
};

inline constexpr NumberSeparators brazilianSeparators{',', '.'};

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
