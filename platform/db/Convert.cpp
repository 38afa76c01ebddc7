/*
 * Converts database values between the alternatives of Value and plain integers, floats, dates,
 * booleans and text, and compares names without regard to case. coerce chooses the conversion for
 * a data type; the functions it calls take a matching alternative directly and send text through a
 * parser that must consume all of it. Dates are day counts with the time of day as the fraction,
 * and dayNumber and civilDate translate them to and from the calendar. Null reads as a default
 * value, while unparsable text raises an error naming the owner, except in toFloatOrZero.
 */
#include "platform/db/Convert.h"

#include "platform/db/Dataset.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace db {
namespace {

[[noreturn]] void invalid(const std::string& text, const char* what, const std::string& owner) {
    throw DatasetError("'" + text + "' is not a valid " + what + " for " + owner);
}

bool parseInteger(const std::string& s, std::int64_t& out) {
    std::string t = trimmed(s);
    // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
    // first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // The pointer check rejects trailing characters: "12a" fails although 12 was read. `out` may
    // already be changed then, so it counts only when the result is true.
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool parseFloat(const std::string& s, double& out) {
    std::string t = trimmed(s);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    // Takes a decimal comma, so "1,5" gives 1.5. Thousands separators are not supported:
    // "1.234,56" becomes "1.234.56" and fails at the second point.
    std::replace(t.begin(), t.end(), ',', '.');
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// "dd/mm/yyyy[ hh:nn[:ss]]" or "yyyy-mm-dd[ hh:nn[:ss]]" (also with 'T').
bool parseDateTime(const std::string& s, DateTime& out) {
    std::string t = trimmed(s);
    int a = 0, b = 0, c = 0, hh = 0, nn = 0, ss = 0;
    char s1 = 0, s2 = 0;
    int used = 0;
    // %n stores how many characters the date took and is not counted in the result, so five means
    // a complete date. Both separators must be the same.
    if (std::sscanf(t.c_str(), "%d%c%d%c%d%n", &a, &s1, &b, &s2, &c, &used) < 5 || s1 != s2) return false;
    int y = c, m = b, d = a;
    // The separator decides the order: a dash means year first, a slash or a point means day
    // first.
    if (s1 == '-') y = a, d = c;
    else if (s1 != '/' && s1 != '.') return false;
    std::string rest = trimmed(t.substr(static_cast<std::size_t>(used)));
    if (!rest.empty() && rest[0] == 'T') rest.erase(0, 1);
    if (!rest.empty()) {
        int n = std::sscanf(rest.c_str(), "%d:%d:%d", &hh, &nn, &ss);
        // Hours and minutes are required once anything follows the date; seconds may be left out
        // and stay 0.
        if (n < 2 || hh > 23 || nn > 59 || ss > 59 || hh < 0 || nn < 0 || ss < 0) return false;
    }
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    int ry, rm, rd;
    std::int64_t days = dayNumber(y, m, d);
    // Converting back exposes days the month does not have: 31/02/2023 comes back as 3 March, and
    // 3 differs from 31.
    civilDate(days, ry, rm, rd);
    if (rd != d) return false;  // 31/02 and the like
    out.days = static_cast<double>(days) + (hh * 3600 + nn * 60 + ss) / 86400.0;
    return true;
}

std::string formatDateTime(DateTime dt) {
    if (!inCalendar(dt.days)) outsideCalendar();
    // floor keeps the time positive before day 0 as well: -1.25 is day -2 at 18:00.
    double whole = std::floor(dt.days);
    long secs = std::lround((dt.days - whole) * 86400.0);
    // Rounding to whole seconds can reach 86400, which is midnight of the next day and must not
    // print as 24:00:00.
    if (secs >= 86400) whole += 1, secs -= 86400;
    int y, m, d;
    civilDate(static_cast<std::int64_t>(whole), y, m, d);
    char buf[40];
    if (secs == 0) std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02ld:%02ld:%02ld", d, m, y, secs / 3600, secs / 60 % 60,
                      secs % 60);
    return buf;
}

std::string formatFloat(double v) {
    char buf[64];
    // Without a precision, std::to_chars writes the shortest text that reads back as the same
    // double, with a point whatever the locale.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::int64_t dayNumber(int y, int m, int d) {
    // Counts years from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first to round down.
    // An era is 400 years, or 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 25569;  // 1970-01-01 is day 25569
}

// The limit lies just below 2^63, so std::llround cannot overflow. NaN and infinity fail the
// comparison too.
bool fitsInteger(double value) { return std::fabs(value) < 9.2e18; }

// Keeps day counts within what civilDate can be given: a huge double must not be cast to an
// integer. The end is exclusive, so all of 31/12/9999 is included.
bool inCalendar(double days) {
    static const double first = static_cast<double>(dayNumber(-4712, 1, 1));
    static const double end = static_cast<double>(dayNumber(10000, 1, 1));
    return days >= first && days < end;  // false for NaN
}

void outsideCalendar() {
    throw DatabaseError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0", -1841);
}

// Inverse of dayNumber. Day 25569 gives era 4, year 369 of the era and day 306 counted from 1
// March, which is 1970-01-01.
void civilDate(std::int64_t days, int& y, int& m, int& d) {
    std::int64_t z = days - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::string toText(const Value& value) {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return formatFloat(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(DateTime v) const { return formatDateTime(v); }
        std::string operator()(const Blob& v) const { return v.bytes; }
    };
    return std::visit(V{}, value);
}

std::int64_t toInteger(const Value& value, const std::string& owner) {
    if (auto i = std::get_if<std::int64_t>(&value)) return *i;
    if (auto f = std::get_if<double>(&value)) {
        if (!fitsInteger(*f)) invalid(formatFloat(*f), "integer value", owner);
        // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A date, below, drops its
        // time instead.
        return std::llround(*f);
    }
    if (auto d = std::get_if<DateTime>(&value)) {
        if (!inCalendar(d->days)) outsideCalendar();
        return static_cast<std::int64_t>(std::floor(d->days));
    }
    if (isNull(value)) return 0;
    std::string text = toText(value);
    std::int64_t out = 0;
    if (!parseInteger(text, out)) invalid(text, "integer value", owner);
    return out;
}

double toFloat(const Value& value, const std::string& owner) {
    if (auto f = std::get_if<double>(&value)) return *f;
    if (auto i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (auto d = std::get_if<DateTime>(&value)) return d->days;
    if (isNull(value)) return 0;
    std::string text = toText(value);
    double out = 0;
    if (!parseFloat(text, out)) invalid(text, "floating point value", owner);
    return out;
}

double toFloatOrZero(const Value& value) {
    if (auto f = std::get_if<double>(&value)) return *f;
    if (auto i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (auto d = std::get_if<DateTime>(&value)) return d->days;
    double out = 0;
    // Unparsable text gives 0 here, where toFloat throws.
    return isNull(value) || !parseFloat(toText(value), out) ? 0 : out;
}

DateTime toDateTime(const Value& value, const std::string& owner) {
    if (auto d = std::get_if<DateTime>(&value)) return *d;
    // Numbers are taken as day counts without a range check; formatDateTime and toInteger check it
    // when the date is used.
    if (auto f = std::get_if<double>(&value)) return DateTime{*f};
    if (auto i = std::get_if<std::int64_t>(&value)) return DateTime{static_cast<double>(*i)};
    if (isNull(value)) return DateTime{};
    std::string text = toText(value);
    DateTime out;
    if (!parseDateTime(text, out)) invalid(text, "date and time value", owner);
    return out;
}

bool toBoolean(const Value& value, const std::string& owner) {
    if (isNull(value)) return false;
    if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value))
        return toFloat(value, owner) != 0;
    std::string text = upperCase(trimmed(toText(value)));
    // Only these whole words count, in either case and with outer spaces ignored; other text,
    // including a formatted date, is an error.
    if (text == "TRUE" || text == "T" || text == "Y" || text == "S" || text == "1") return true;
    if (text == "FALSE" || text == "F" || text == "N" || text == "0") return false;
    invalid(toText(value), "boolean value", owner);
}

Value coerce(const Value& value, DataType type, const std::string& owner) {
    if (isNull(value)) return value;
    const auto* text = std::get_if<std::string>(&value);
    switch (type) {
    case DataType::String:
    case DataType::Memo: return toText(value);
    case DataType::Integer:
        // Blank text becomes null for the non-text types. Without this test toInteger would reject
        // it as invalid.
        if (text && trimmed(*text).empty()) return Value{};
        return toInteger(value, owner);
    case DataType::Float:
    case DataType::Currency:
        if (text && trimmed(*text).empty()) return Value{};
        return toFloat(value, owner);
    case DataType::Date:
    case DataType::DateTime:
        if (text && trimmed(*text).empty()) return Value{};
        return toDateTime(value, owner);
    case DataType::Boolean:
        if (text && trimmed(*text).empty()) return Value{};
        // Booleans are held as the integers 1 and 0, so typeOf reports them as Integer.
        return std::int64_t{toBoolean(value, owner) ? 1 : 0};
    case DataType::Blob: return Blob{toText(value)};
    case DataType::Unknown: break;
    }
    return value;
}

DataType typeOf(const Value& value) {
    // The numbers are the positions of the alternatives in Value, so reordering those means
    // changing this switch. Null gives Unknown.
    switch (value.index()) {
    case 1: return DataType::Integer;
    case 2: return DataType::Float;
    case 3: return DataType::String;
    case 4: return DataType::DateTime;
    case 5: return DataType::Blob;
    default: return DataType::Unknown;
    }
}

std::string upperCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

namespace {
// Folds only a to z, whatever the locale; bytes of accented letters must match exactly.
constexpr unsigned char foldCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    // Comparing the sizes first keeps std::equal from reading past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::size_t NameHash::operator()(std::string_view name) const noexcept {
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the upper-case bytes
    // Uses the same folding as sameName, because names that compare equal must have equal hashes
    // in a hash table.
    for (char c : name) h = (h ^ foldCase(c)) * 1099511628211ull;
    return h;
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // For text of white space only, b has reached e and the result is empty.
    return s.substr(b, e - b);
}

}  // namespace db
