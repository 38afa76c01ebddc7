#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Plumbing shared by the files that register SQL functions.
#include "platform/oracle/internal/SqlFunctions.h"
#include "platform/oracle/internal/SqlValue.h"

#include <sqlite3.h>

#include <vector>

namespace oracle {

using Args = std::vector<Arg>;
using FunctionBody = void (*)(sqlite3_context*, const Args&);

// Registers `body` under `name` for `argc` arguments (-1: any). Exceptions
// thrown by the body become the statement's error and are kept in the host.
void addFunction(sqlite3* db, FunctionHost* host, const char* name, int argc, FunctionBody body,
                 bool deterministic = true);

FunctionHost& hostOf(sqlite3_context* ctx);

// Whether any argument is null (most functions then give null).
inline bool anyNull(const Args& args) {
    for (const auto& a : args)
        if (a.null()) return true;
    return false;
}

void registerTextFunctions(sqlite3* db, FunctionHost* host);
void registerWindowFunctions(sqlite3* db);

}  // namespace oracle
