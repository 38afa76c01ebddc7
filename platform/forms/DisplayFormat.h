#pragma once
// Display formats of data controls, grid cells and footers, written the way
// the windows write them: numbers as ",0.00", "#,##0.000", ",0.000;(,0.000)" or
// "Total: 0" (digit placeholders '0' and '#', '.' for the decimal point, ','
// anywhere for thousands grouping, up to three sections for positive,
// negative and zero values, other characters or quoted text copied as they
// are) and dates as "dd/mm/yyyy" or "dd/mm/yyyy hh:mm" (d, m, yy, h, n, s and
// z runs; "mm" right after an hour means minutes).
#include "platform/db/Value.h"

namespace db {
class Field;
}

#include <cctype>
#include <string>
#include <vector>

namespace forms {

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

// Walks a date format: `quoted(text)` for the text of each quoted part
// (quotes dropped; an unclosed quote runs to the end), `run(c, letter, count)`
// for each run of one character outside quotes, letters matched regardless
// of case (`c` as first written, `letter` in lower case).
template <class Quoted, class Run>
void scanDateFormat(const std::string& format, Quoted&& quoted, Run&& run) {
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = format.find(c, i + 1);
            quoted(format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t count = 1;
        while (i + count < format.size() && std::tolower(static_cast<unsigned char>(format[i + count])) == letter)
            ++count;
        run(c, letter, count);
        i += count;
    }
}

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

// The text a data control shows for a field: what the field's own text
// handler gives when it has one, else its value written with its display
// format (null shows ""), else its text.
// A decimal field's plain text with the decimal comma (other fields, and
// fields whose text an event gives, unchanged).
std::string withDecimalComma(const db::Field& field, std::string text);
std::string displayTextOf(const db::Field& field);

}  // namespace forms
