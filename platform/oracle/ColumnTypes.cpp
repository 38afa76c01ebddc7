/*
 * Carries values between SQLite's storage and the program's typed values. declaredColumn reads a
 * column's declared type, and readColumn uses such a type to shape each stored value, since SQLite
 * may store any kind of value in a column. In the other direction declaredValue converts text
 * parameters to their declared type and bindValue hands values to a statement. Dates travel as a
 * number of days in a double, so reading and binding must agree on that form.
 */
#include "platform/oracle/internal/ColumnTypes.h"

#include "platform/oracle/DateFormat.h"
#include "platform/oracle/NumberFormat.h"

#include "platform/db/Convert.h"

#include <cmath>
#include <cstdlib>

namespace oracle {
namespace {

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

// NUMBER(10) becomes Integer, NUMBER(10,2) Float, and NUMBER without a precision also Float, as
// its values may have decimals. VARCHAR2(30) becomes String of size 30. A type that no branch
// knows stays Unknown.
db::Column declaredColumn(const std::string& name, const char* declaredType) {
    db::Column col{name, db::DataType::Unknown, 0};
    const std::string t = db::upperCase(declaredType ? declaredType : "");
    if (t.empty()) return col;
    const size_t open = t.find('(');
    const std::string base = t.substr(0, open);
    // atoi stops at the first character that is no digit, so "10,2)" gives 10. -1 marks a type
    // without parentheses.
    int precision = open == std::string::npos ? -1 : std::atoi(t.c_str() + open + 1);
    const size_t comma = t.find(',');
    int scale = comma == std::string::npos ? 0 : std::atoi(t.c_str() + comma + 1);
    if (startsWith(base, "NUMBER") || startsWith(base, "NUMERIC") || startsWith(base, "DECIMAL")) {
        col.type = precision > 0 && scale == 0 ? db::DataType::Integer : db::DataType::Float;
    } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT" || base == "BIGINT") {
        col.type = db::DataType::Integer;
    } else if (base == "FLOAT" || base == "REAL" || startsWith(base, "DOUBLE") || startsWith(base, "BINARY_")) {
        col.type = db::DataType::Float;
    } else if (base == "DATE" || startsWith(base, "TIMESTAMP")) {
        col.type = db::DataType::DateTime;
    } else if (base == "CLOB" || base == "NCLOB" || base == "LONG" || base == "TEXT") {
        col.type = db::DataType::Memo;
    } else if (base == "BLOB" || startsWith(base, "RAW") || base == "LONG RAW") {
        // "LONG RAW" gets here because the test for LONG above compares the whole name.
        col.type = db::DataType::Blob;
    } else if (base.find("CHAR") != std::string::npos) {
        col.type = db::DataType::String;
        // A character type without a length counts as one character.
        col.size = precision > 0 ? precision : 1;
    }
    return col;
}

db::Value readColumn(sqlite3_stmt* st, int c, db::DataType type) {
    // The stored type is read before any value, because sqlite3_column_text may convert the value
    // and the type is then no longer defined.
    const int stored = sqlite3_column_type(st, c);
    if (stored == SQLITE_NULL) return std::monostate{};
    auto text = [&] {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                           size_t(sqlite3_column_bytes(st, c)));
    };
    const bool numeric = stored == SQLITE_INTEGER || stored == SQLITE_FLOAT;
    switch (type) {
    case db::DataType::Integer:
        if (stored == SQLITE_INTEGER) return std::int64_t(sqlite3_column_int64(st, c));
        if (stored == SQLITE_FLOAT) {
            double d = sqlite3_column_double(st, c);
            // 3.0 is returned as the integer 3, while 2.5 stays a double. The range test comes
            // before the cast, which is undefined for a double that does not fit.
            if (d == std::floor(d) && db::fitsInteger(d)) return std::int64_t(d);
            return d;
        }
        break;
    case db::DataType::Float:
        if (numeric) return sqlite3_column_double(st, c);
        break;
    case db::DataType::Date:
    case db::DataType::DateTime:
        if (numeric) return db::DateTime{sqlite3_column_double(st, c)};
        break;
    case db::DataType::Blob:
        if (stored == SQLITE_BLOB || stored == SQLITE_TEXT) {
            auto p = static_cast<const char*>(sqlite3_column_blob(st, c));
            // SQLite returns a null pointer for an empty blob, and std::string must not be given
            // one.
            return db::Blob{std::string(p ? p : "", size_t(sqlite3_column_bytes(st, c)))};
        }
        break;
    case db::DataType::String:
    case db::DataType::Memo:
        if (stored != SQLITE_BLOB) return text();
        break;
    default: break;
    }
    // Reached when the stored kind does not suit the declared type, such as text in a numeric
    // column; the value is then returned as it is stored.
    switch (stored) {
    case SQLITE_INTEGER: return std::int64_t(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: return sqlite3_column_double(st, c);
    case SQLITE_TEXT: return text();
    default: {
        auto p = static_cast<const char*>(sqlite3_column_blob(st, c));
        return db::Blob{std::string(p ? p : "", size_t(sqlite3_column_bytes(st, c)))};
    }
    }
}

// Only non-empty text is converted, so a parameter that already holds a number or a date passes
// unchanged. Text that is no number raises ORA-01722 for the numeric types.
db::Value declaredValue(const db::BoundParam& p, double today) {
    auto* text = std::get_if<std::string>(&p.value);
    if (!text || text->empty()) return p.value;
    switch (p.type) {
    case db::DataType::Date:
    case db::DataType::DateTime: return db::DateTime{parseDate(*text, kDefaultDateTimeMask, today)};
    case db::DataType::Integer:
    case db::DataType::Float: {
        auto n = parseNumber(*text);
        if (!n) throw db::DatabaseError("ORA-01722: invalid number", -1722);
        return *n;
    }
    default: return p.value;
    }
}

db::Value outputValue(const db::Value& v, db::DataType type) {
    const double* d = std::get_if<double>(&v);
    const std::int64_t* i = std::get_if<std::int64_t>(&v);
    if (!d && !i) return v;
    const double number = d ? *d : double(*i);
    switch (type) {
    case db::DataType::Date:
    case db::DataType::DateTime: return db::DateTime{number};
    case db::DataType::Float: return number;
    case db::DataType::Integer:
        return number == std::floor(number) && db::fitsInteger(number) ? db::Value{std::int64_t(number)} : v;
    default: return v;
    }
}

// `i` counts from 1, as SQLite numbers its parameters.
void bindValue(sqlite3_stmt* st, int i, const db::Value& v) {
    std::visit(
        [&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) sqlite3_bind_null(st, i);
            else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(st, i, x);
            else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(st, i, x);
            else if constexpr (std::is_same_v<T, std::string>) {
                // Oracle treats an empty string as NULL, so it is bound as NULL.
                if (x.empty()) sqlite3_bind_null(st, i);
                else sqlite3_bind_text(st, i, x.data(), int(x.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, db::DateTime>) sqlite3_bind_double(st, i, x.days);
            else sqlite3_bind_blob(st, i, x.bytes.data(), int(x.bytes.size()), SQLITE_TRANSIENT);
        },
        v);
}

}  // namespace oracle
