/*
 * Carries values between SQLite and the Oracle functions. Arg reads an argument as text, number or
 * integer, toValue copies one into a db::Value, and the set functions write results back.
 * compareArgs and roundDecimal hold the comparison and rounding rules that the SQL functions
 * share.
 */
#include "platform/oracle/internal/SqlValue.h"

#include "platform/oracle/NumberFormat.h"

#include "platform/db/Convert.h"
#include "platform/db/SqlSession.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace oracle {

std::string Arg::text() const {
    switch (type()) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    // The length comes from the byte count and not from a terminator, so text with embedded zero
    // bytes is kept whole.
    default: return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
    }
}

double Arg::number() const {
    if (numeric()) return sqlite3_value_double(v);
    auto n = parseNumber(text());
    if (!n) throw db::DatabaseError("ORA-01722: invalid number", -1722);
    return *n;
}

long long Arg::integer() const {
    const double n = number();
    // Tested first because casting an out-of-range double is undefined behaviour. The cast drops
    // the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (!db::fitsInteger(n)) throw db::DatabaseError("ORA-01426: numeric overflow", -1426);
    return static_cast<long long>(n);
}

db::Value toValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::int64_t(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: return Arg{v}.text();
    case SQLITE_BLOB: {
        // SQLite returns a null pointer for a zero-length blob, and std::string must not be built
        // from null.
        auto p = static_cast<const char*>(sqlite3_value_blob(v));
        return db::Blob{std::string(p ? p : "", size_t(sqlite3_value_bytes(v)))};
    }
    default: return std::monostate{};
    }
}

void setText(sqlite3_context* ctx, const std::string& text) {
    // Oracle treats the empty string as NULL. Other text is passed as SQLITE_TRANSIENT so that
    // SQLite copies it, since it may be a caller's temporary.
    if (text.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void setNumber(sqlite3_context* ctx, double value) {
    // 9e15 lies just below 2^53, so whole doubles under it convert exactly. Infinity fails the
    // second test and NaN the first, so neither reaches the cast.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else sqlite3_result_double(ctx, value);
}

void setResult(sqlite3_context* ctx, const db::Value& value) {
    std::visit(
        [&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            // The final else takes whatever type is left and needs a bytes member, so a new type
            // in db::Value needs its own branch above it.
            if constexpr (std::is_same_v<T, std::monostate>) sqlite3_result_null(ctx);
            else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_result_int64(ctx, x);
            else if constexpr (std::is_same_v<T, double>) sqlite3_result_double(ctx, x);
            else if constexpr (std::is_same_v<T, std::string>) setText(ctx, x);
            else if constexpr (std::is_same_v<T, db::DateTime>) sqlite3_result_double(ctx, x.days);
            else sqlite3_result_blob(ctx, x.bytes.data(), int(x.bytes.size()), SQLITE_TRANSIENT);
        },
        value);
}

int compareArgs(const Arg& a, const Arg& b) {
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.numeric() && b.numeric()) {
        // Compared as 64-bit integers because neighbours beyond 2^53 can become equal as doubles.
        if (a.type() == SQLITE_INTEGER && b.type() == SQLITE_INTEGER)
            return cmp(sqlite3_value_int64(a.v), sqlite3_value_int64(b.v));
        return cmp(sqlite3_value_double(a.v), sqlite3_value_double(b.v));
    }
    if (a.numeric() != b.numeric()) {
        // A number beside text compares as a number when the text reads as one: 10 is greater than
        // '9'. Otherwise both sides compare as text, as two texts do, where '10' comes before '9'.
        auto other = parseNumber(a.numeric() ? b.text() : a.text());
        if (other) return a.numeric() ? cmp(sqlite3_value_double(a.v), *other) : cmp(*other, sqlite3_value_double(b.v));
    }
    return cmp(a.text(), b.text());
}

double roundDecimal(double x, int places, bool truncate) {
    if (x == 0 || !std::isfinite(x)) return x;
    if (places > 308) return x;  // no double has digits that far (bar the subnormals)
    if (places < -308) return 0;  // every double is below half of 10^309
    // The limits above keep scale finite. The product can still overflow to infinity, which fails
    // the < test below and returns x.
    const double scale = std::pow(10.0, places);
    // From 10^17 up a scaled double has no fraction left to round.
    if (!(std::fabs(x * scale) < 1e17)) return x;
    char buf[64];
    // Fifteen digits remove the binary error of the product. 1.005 * 100 is 100.49999999999999,
    // prints as 100.5, rounds to 101 and gives 1.01; truncating 0.29 to two places likewise keeps
    // 0.29 instead of 0.28.
    std::snprintf(buf, sizeof buf, "%.15g", x * scale);
    const double v = std::strtod(buf, nullptr);
    return (truncate ? std::trunc(v) : std::round(v)) / scale;
}

}  // namespace oracle
