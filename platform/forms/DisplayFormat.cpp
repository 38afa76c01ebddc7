/*
 * Turns database values into the text shown for them, following number patterns such as "#,##0.00"
 * and date patterns such as "dd/mm/yyyy". displayTextOf() starts from a field and formatValue()
 * from a bare value; what the value holds and its data type decide between formatNumber() and
 * formatDateTime(). A number's format is split into sections, the fitting one is parsed into a
 * NumberPattern, the value is rounded to its decimals, and applyPattern() joins digits and
 * pattern.
 */
#include "platform/forms/DisplayFormat.h"

#include "platform/db/Field.h"
#include "platform/forms/DateEdit.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace forms {

namespace {

// The digits of |value| with `decimals` fraction digits, rounded half away
// from zero on its 15 significant digits (so 2.675 gives "2", "68").
struct Digits {
    // Empty for values below one: 0.5 with one decimal gives "" and "5". zero() counts an empty
    // part as zero.
    std::string integer;
    std::string fraction;
    bool zero() const {
        return integer.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds the printed decimal digits instead of the double, because 2.675 is stored slightly below
// that value. With two decimals its digits are "267500000000000" and the point follows the first;
// three are kept, the next one, 5, rounds up, and "268" splits into "2" and "68".
Digits roundedDigits(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    // Skips position 1, the decimal separator, so the string holds the 15 digits alone.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int point = std::stoi(text.substr(e + 1)) + 1;  // digits before the decimal point
    // Small values need the zeros after the point written out: 0.00123 prints with exponent -3, so
    // point is -2 and the digits become "00123" with point 0.
    if (point < 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    if (point > static_cast<int>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    const std::size_t keep = static_cast<std::size_t>(point + decimals);
    if (digits.size() > keep) {
        // Carries leftwards through nines: 9.99 with one decimal keeps "99", which turns to "00"
        // and gains a leading 1. The point moves along, giving "10" and "0".
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        for (std::size_t i = keep; up && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
                if (i == 0) {
                    digits.insert(0, 1, '1');
                    ++point;
                }
            } else {
                ++digits[i];
                break;
            }
        }
        // No digit was kept, so the loop had nowhere to carry: 0.6 without decimals must become
        // "1".
        if (up && keep == 0) {
            digits = "1";
            point = 1;
        }
    }
    // Fills up when more decimals are wanted than there are digits. The min keeps the unsigned
    // subtraction from wrapping below zero.
    digits.append(static_cast<std::size_t>(point + decimals) -
                      std::min(digits.size(), static_cast<std::size_t>(point + decimals)),
                  '0');
    return {digits.substr(0, static_cast<std::size_t>(point)), digits.substr(static_cast<std::size_t>(point))};
}

std::string group(const std::string& integer, char separator) {
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts from the right: with seven digits a separator goes before indexes 1 and 4, so
        // "1234567" becomes "1.234.567" with a point.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += integer[i];
    }
    return out;
}

// Expects digits already rounded to p.maxFraction. Leading zeros are dropped and then refilled to
// minInteger, and trailing fraction zeros are cut down to minFraction: 1.5 under "0.0##" arrives
// as "1" and "500" and leaves with the fraction "5".
std::string applyPattern(const NumberPattern& p, Digits d, NumberSeparators separators) {
    const std::size_t firstNonZero = d.integer.find_first_not_of('0');
    d.integer = firstNonZero == std::string::npos ? std::string() : d.integer.substr(firstNonZero);
    if (static_cast<int>(d.integer.size()) < p.minInteger)
        d.integer.insert(0, static_cast<std::size_t>(p.minInteger) - d.integer.size(), '0');
    while (static_cast<int>(d.fraction.size()) > p.minFraction && d.fraction.back() == '0') d.fraction.pop_back();
    std::string out = p.prefix + (p.grouping ? group(d.integer, separators.thousands) : d.integer);
    if (!d.fraction.empty()) out += separators.decimal + d.fraction;
    return out + p.suffix;
}

std::string plainNumber(double value, NumberSeparators separators) {
    char buffer[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.') c = separators.decimal;
    return text;
}

std::string padded(int number, int width) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

// Splits at semicolons outside quotes. The quotes stay in the text because parseNumberPattern()
// strips them, and there is at least one section even for an empty format, so formatNumber() can
// rely on sections[0].
std::vector<std::string> splitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Literals before the first placeholder form the prefix, and later ones the suffix, wherever they
// stand. "R$ #,##0.00" gives the prefix "R$ ", grouping, one required integer digit and exactly
// two decimals.
NumberPattern parseNumberPattern(const std::string& section) {
    NumberPattern p;
    bool placeholderSeen = false;
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        std::string& literal = placeholderSeen ? p.suffix : p.prefix;
        if (c == '"' || c == '\'') {
            const std::size_t end = section.find(c, i + 1);
            literal += section.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '0' || c == '#') {
            placeholderSeen = true;
            if (afterPoint) {
                ++p.maxFraction;
                // A 0 makes each decimal up to its position required, so "0.#0" demands two.
                if (c == '0') p.minFraction = p.maxFraction;
            } else if (c == '0') {
                ++p.minInteger;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            placeholderSeen = true;
        } else if (c == ',') {
            p.grouping = true;
        } else {
            literal += c;
        }
    }
    return p;
}

std::string formatNumber(double value, const std::string& format, NumberSeparators separators) {
    if (format.empty()) return plainNumber(value, separators);
    const std::vector<std::string> sections = splitSections(format);
    auto section = [&](std::size_t i) -> const std::string& {
        // A missing or empty section falls back to the first one.
        return i < sections.size() && !sections[i].empty() ? sections[i] : sections[0];
    };
    const NumberPattern positive = parseNumberPattern(section(0));
    // A negative section of its own supplies its own sign marks, such as the brackets in
    // "0.00;(0.00)". Without one, a minus goes before the whole text, prefix included.
    const bool ownNegative = value < 0 && sections.size() > 1 && !sections[1].empty();
    const NumberPattern pattern = ownNegative ? parseNumberPattern(sections[1]) : positive;
    const Digits digits = roundedDigits(value, pattern.maxFraction);
    // Tested after rounding, so -0.004 under "0.00" takes the zero section and shows no minus.
    if (digits.zero()) {
        const NumberPattern zero = parseNumberPattern(section(2));
        return applyPattern(zero, roundedDigits(0, zero.maxFraction), separators);
    }
    const std::string text = applyPattern(pattern, digits, separators);
    return value < 0 && !ownNegative ? "-" + text : text;
}

std::string formatDateTime(db::DateTime value, const std::string& format) {
    // Rounding down keeps the time of day positive before day zero: -0.25 is 18:00 on day -1.
    const double whole = std::floor(value.days);
    long long ms = std::llround((value.days - whole) * 86400000.0);
    long long day = static_cast<long long>(whole);
    // Rounding can reach a full day, as with 1.9999999999; it then becomes midnight of day 2,
    // since a time of day must stay below 86400000 ms.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++day;
    }
    const QDate date = toQDate(db::DateTime{double(day)});
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    // Calls itself once with a format that is not empty; the time appears only when it is not
    // midnight.
    if (format.empty()) return formatDateTime(value, ms == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");

    std::string out;
    bool afterHour = false;
    scanDateFormat(
        format, [&](const std::string& text) { out += text; },
        [&](char c, char letter, std::size_t run) {
            const int width = run >= 2 ? 2 : 1;
            bool hour = false;
            switch (letter) {
            case 'd': out += padded(date.day(), width); break;
            // An m run following an hour run means minutes, otherwise the month: in "dd/mm/yyyy
            // hh:mm" the first is the month and the second the minutes. Literal text in between
            // does not reset the flag.
            case 'm': out += afterHour ? padded(time.minute(), width) : padded(date.month(), width); break;
            case 'y': out += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4); break;
            case 'h':
                out += padded(time.hour(), width);
                hour = true;
                break;
            case 'n': out += padded(time.minute(), width); break;
            case 's': out += padded(time.second(), width); break;
            case 'z': out += padded(time.msec(), run >= 3 ? 3 : 1); break;
            default: out.append(run, c); return;
            }
            afterHour = hour;
        });
    return out;
}

bool isNumericType(db::DataType type) {
    return type == db::DataType::Integer || type == db::DataType::Float || type == db::DataType::Currency;
}

std::string formatValue(const db::Value& value, db::DataType type, const std::string& format,
                        NumberSeparators separators) {
    using db::DataType;
    if (db::isNull(value)) return {};
    if (const auto* date = std::get_if<db::DateTime>(&value)) return formatDateTime(*date, format);
    const bool isDateType = type == DataType::Date || type == DataType::DateTime;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // A plain number in a date column is taken as a day number.
        if (isDateType) return formatDateTime(db::DateTime{static_cast<double>(*i)}, format);
        // Without a format the integer is printed directly, since going through plainNumber()
        // would keep only 15 significant digits.
        return format.empty() ? std::to_string(*i) : formatNumber(static_cast<double>(*i), format, separators);
    }
    if (const auto* f = std::get_if<double>(&value))
        return isDateType ? formatDateTime(db::DateTime{*f}, format) : formatNumber(*f, format, separators);
    // Bytes held under another data type are shown as text.
    if (const auto* blob = std::get_if<db::Blob>(&value)) return type == DataType::Blob ? "(BLOB)" : blob->bytes;
    return std::get<std::string>(value);
}
std::string withDecimalComma(const db::Field& field, std::string text) {
    const db::DataType type = field.dataType();
    // Text from an onGetText handler is left as the handler wrote it.
    if (!field.onGetText && (type == db::DataType::Float || type == db::DataType::Currency))
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string displayTextOf(const db::Field& field) {
    // An onGetText handler takes precedence over the display format.
    if (field.onGetText || field.displayFormat().empty()) return withDecimalComma(field, field.displayText());
    return formatValue(field.value(), field.dataType(), field.displayFormat());
}

}  // namespace forms
