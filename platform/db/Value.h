#pragma once
// Values that travel between datasets, parameters and the database session.
#include <cstdint>
#include <string>
#include <variant>

namespace db {

// A date and time as a day number counted from 1899-12-30: the whole part is
// the day, the fraction the time of day.
struct DateTime {
    double days = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Binary large object contents.
struct Blob {
    std::string bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};

// Null is std::monostate.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Declared kind of a field or parameter.
enum class DataType { Unknown, String, Integer, Float, Date, DateTime, Memo, Blob, Boolean, Currency };

}  // namespace db
