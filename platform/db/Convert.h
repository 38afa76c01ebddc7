#pragma once
// Conversions between values as fields and parameters read and write them.
// `owner` names the holder in error messages ("field 'X'", "parameter 'X'");
// a failed conversion raises DatasetError "'abc' is not a valid integer
// value for field 'X'".
#include "platform/db/Value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace db {

// Null reads as "", numbers in plain decimal with '.', dates as
// "dd/mm/yyyy" (with " hh:nn:ss" when there is a time of day).
std::string toText(const Value& value);
std::int64_t toInteger(const Value& value, const std::string& owner);
double toFloat(const Value& value, const std::string& owner);
// As toFloat, but text that is no number reads as 0 instead of failing.
double toFloatOrZero(const Value& value);
DateTime toDateTime(const Value& value, const std::string& owner);
bool toBoolean(const Value& value, const std::string& owner);

// The value converted to what a holder of `type` stores; null stays null,
// and "" becomes null unless the type is text.
Value coerce(const Value& value, DataType type, const std::string& owner);

// Day number (days from 1899-12-30, as DateTime counts them) of a civil
// date in the proleptic Gregorian calendar, and the civil date of a day number.
std::int64_t dayNumber(int year, int month, int day);
void civilDate(std::int64_t dayNumber, int& year, int& month, int& day);

// Whether a double lies well inside the 64-bit integer range, so that
// converting it cannot overflow; false for NaN and the infinities.
bool fitsInteger(double value);

// Whether a day number falls in the calendar dates can be written in: from
// 1 January 4713 BC (year -4712) to 31 December 9999, as Oracle's; false
// for NaN and the infinities. Every conversion of a day number to a civil
// date checks it first.
bool inCalendar(double days);
// Throws DatabaseError "ORA-01841: (full) year must be between -4713 and
// +9999, and not be 0" (code -1841).
[[noreturn]] void outsideCalendar();

// The type a value carries by itself.
DataType typeOf(const Value& value);

// Case-insensitive equality of names.
bool sameName(std::string_view a, std::string_view b);
// Hash and equality of names regardless of case (ASCII), for maps keyed by
// name that are searched with any spelling and without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return sameName(a, b); }
};
std::string upperCase(std::string text);
// Without leading and trailing white space.
std::string trimmed(const std::string& s);

}  // namespace db
