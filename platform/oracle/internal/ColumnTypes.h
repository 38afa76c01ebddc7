#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Column descriptions from declared Oracle types, and values read as those types.
#include "platform/db/SqlSession.h"

#include <sqlite3.h>

namespace oracle {

// Type and size from a declared type such as "NUMBER(10)", "VARCHAR2(40)", "DATE".
db::Column declaredColumn(const std::string& name, const char* declaredType);

// The value of column `c` of the current row, as the column's type wants it.
db::Value readColumn(sqlite3_stmt* st, int c, db::DataType type);

// The value of a parameter as its declared type wants it: text given to a
// date or number parameter is read with the session's formats.
db::Value declaredValue(const db::BoundParam& param, double today);

// A value written back into an output parameter, as the parameter's declared type wants it.
db::Value outputValue(const db::Value& value, db::DataType type);

// Binds a value the Oracle way: an empty text is null, a date its day number.
void bindValue(sqlite3_stmt* st, int index, const db::Value& value);

}  // namespace oracle
