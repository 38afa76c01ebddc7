#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Pieces of PL/SQL text the block runner takes apart.
#include "platform/oracle/internal/Token.h"

#include <string>
#include <vector>

namespace oracle {

// Splits an argument list at its top-level commas; none for an empty list.
std::vector<Tokens> splitArgs(const Tokens& t);

// SELECT a, b INTO x, y FROM ...: removes the INTO list and returns its targets.
std::vector<Tokens> takeInto(Tokens& sql);

// Resolves NAME, PKG.NAME, SCHEMA.NAME or SCHEMA.PKG.NAME at the start of the
// tokens to a registered routine; `end` is set past the name. Empty when none is registered.
std::string routineName(const Tokens& t, size_t& end);

}  // namespace oracle
