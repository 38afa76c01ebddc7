#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// The Oracle functions that SQLite lacks or has with another meaning,
// registered on each connection.
#include "platform/db/Value.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct sqlite3;

namespace oracle {

// What the functions need from the session that owns the connection.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual double now() = 0;  // SYSDATE as a day number
    virtual std::string user() = 0;
    virtual std::int64_t uid() = 0;
    virtual std::int64_t nextValue(const std::string& sequence) = 0;
    virtual std::int64_t currentValue(const std::string& sequence) = 0;
    virtual db::Value callRoutine(const std::string& name, std::vector<db::Value>& args) = 0;
    virtual std::vector<std::vector<db::Value>> callTableRoutine(const std::string& name,
                                                                 std::vector<db::Value>& args) = 0;
    // A failure raised inside a function, rethrown by the session once SQLite
    // reports the statement failed (so that its code and text survive).
    std::exception_ptr pendingError;
};

void registerFunctions(sqlite3* db, FunctionHost* host);

// Each registered table function as an eponymous virtual table named by
// tableFunctionName, its arguments hidden columns.
void registerTableFunctions(sqlite3* db, FunctionHost* host);
std::string tableFunctionName(const std::string& routine);

}  // namespace oracle
