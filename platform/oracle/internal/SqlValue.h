#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Reading SQLite function arguments and writing results the Oracle way
// (an empty text is null).
#include "platform/db/Value.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace oracle {

struct Arg {
    sqlite3_value* v;
    int type() const { return sqlite3_value_type(v); }
    bool null() const { return type() == SQLITE_NULL; }
    bool numeric() const { return type() == SQLITE_INTEGER || type() == SQLITE_FLOAT; }
    std::string text() const;  // numbers as Oracle writes them
    double number() const;  // text converted as TO_NUMBER does; throws ORA-01722
    long long integer() const;  // number() truncated; ORA-01426 beyond the range of an integer
};

db::Value toValue(sqlite3_value* v);
void setResult(sqlite3_context* ctx, const db::Value& value);
void setText(sqlite3_context* ctx, const std::string& text);  // empty -> null
void setNumber(sqlite3_context* ctx, double value);  // whole numbers as integers

// -1 / 0 / 1 with Oracle's implicit conversion between text and numbers.
int compareArgs(const Arg& a, const Arg& b);

// x rounded half away from zero, or truncated, at `places` decimals, on the
// decimal value the double stands for (2.675 rounds to 2.68).
double roundDecimal(double x, int places, bool truncate);

}  // namespace oracle
