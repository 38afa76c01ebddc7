#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Users and password-protected roles stored in the database file.
#include <cstdint>
#include <string>

struct sqlite3;

namespace oracle {

class EmbeddedSession;

// Creates the backend's own tables (DUAL, sequences, users, roles, work tables) when missing.
void prepareCatalog(sqlite3* db);

// The user's id when the password matches, whatever its case; throws ORA-01017 otherwise.
std::int64_t logOn(sqlite3* db, const std::string& user, const std::string& password);

// SET ROLE <role> IDENTIFIED BY <password>: checks the password; the text is never echoed.
void enableRole(EmbeddedSession& session, const std::string& statement);

}  // namespace oracle
