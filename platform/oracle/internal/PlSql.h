#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Anonymous PL/SQL blocks: calls of registered routines, assignments, DML,
// IF, FOR loops over queries, RAISE_APPLICATION_ERROR, exception handlers.
#include "platform/db/SqlSession.h"

#include <string>
#include <vector>

namespace oracle {

class EmbeddedSession;

// Runs the block; its changes are undone when it fails (unless it committed).
void runBlock(EmbeddedSession& session, const std::string& text, std::vector<db::BoundParam>& params);

}  // namespace oracle
