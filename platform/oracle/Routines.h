#pragma once
// PL/SQL package routines and procedures of the ERP, implemented in C++ and
// dispatched by the embedded backend from BEGIN ... END; blocks and from
// function calls inside SELECTs.
#include "platform/db/SqlSession.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace oracle {

struct RoutineCall {
    db::SqlSession& session;  // the calling session; SQL run here is translated as usual
    std::vector<db::Value>& args;  // positional; OUT and IN OUT arguments are written back
    std::map<std::string, db::Value>& state;  // package state of this session (per session)
};

// Returns the function result (null for procedures).
using Routine = std::function<db::Value(RoutineCall&)>;

// Name as "SCHEMA.PACKAGE.ROUTINE" or "SCHEMA.PROCEDURE", any case.
void registerRoutine(const std::string& qualifiedName, Routine routine);

// The registered routine of that name (any case), or null. The pointer stays
// valid until the same name is registered again.
const Routine* findRoutine(const std::string& qualifiedName);

// A table function (pipelined in Oracle), read as
// "SELECT ... FROM TABLE(SCHEMA.PACKAGE.FUNCTION(args))": its result columns
// and the rows it gives for the call's arguments, each row one value per column.
struct TableRoutine {
    std::size_t argCount = 0;
    // Trailing arguments a call may leave out (they arrive as fewer args).
    std::size_t optionalArgs = 0;
    std::vector<std::string> columns;
    std::function<std::vector<std::vector<db::Value>>(RoutineCall&)> rows;
};

// Name as "SCHEMA.PACKAGE.FUNCTION", any case. Sessions opened afterwards know it.
void registerTableRoutine(const std::string& qualifiedName, TableRoutine routine);
const TableRoutine* findTableRoutine(const std::string& qualifiedName);
// The upper-case names of every table function registered.
std::vector<std::string> tableRoutineNames();

// Builds the database error of RAISE_APPLICATION_ERROR(code, text):
// message "ORA-20001: text" for code -20001.
db::DatabaseError applicationError(int code, const std::string& text);

}  // namespace oracle
