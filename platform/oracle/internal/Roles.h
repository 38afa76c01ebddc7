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

// Whether an action SQLite asks a user's session to authorise (its code and
// first two arguments) reaches the stored users and roles, or could open a
// way round to them: another copy of the file attached, or a writable schema.
bool reachesCredentials(int action, const char* first, const char* second);

// SET ROLE <role> IDENTIFIED BY <password>: checks the password; the text is never echoed.
void enableRole(EmbeddedSession& session, const std::string& statement);

}  // namespace oracle
