#pragma once
// The embedded backend: one SQLite database (a file, or in memory for tests)
// that runs the Oracle SQL of the system.
#include "platform/db/SqlSession.h"

#include <functional>
#include <memory>
#include <string>

namespace oracle {

struct EmbeddedOptions {
    std::string path;  // a file path, or ":memory:" / "file:NAME?mode=memory&cache=shared"
    std::string user;  // a database user; an empty or blank name is refused like a wrong password
    std::string password;  // checked against the stored salted hash
    bool create = true;  // false: a database file that does not exist is an error
};

// Opens a user's session; throws db::DatabaseError when the file cannot be
// opened or the user or password is wrong ("ORA-01017: invalid
// username/password; logon denied"). A user's session never reaches the
// stored users and roles.
std::unique_ptr<db::SqlSession> openEmbedded(const EmbeddedOptions& options);

// Opens the owner's trusted session, with no password: only for the
// program's own start-up work (building a database, its installation). No
// connection parameter or typed user name leads here.
std::unique_ptr<db::SqlSession> openOwner(const std::string& path, bool create = true);

// Registers the driver "ORACLE" (parameters "SERVER NAME" = the database file
// or URI, "USER NAME", "PASSWORD") with db::registerDriver. Call once at start-up.
// A connection made through it never creates a database: the server must exist.
void registerDriver();

// Database links: a statement naming "table@LINK" reads the database file the
// resolver gives for LINK (upper case), attached to the session under the
// link's name at its first use. An empty answer, or no resolver, is a
// database error naming the link.
void setDatabaseLinkResolver(std::function<std::string(const std::string& link)> resolver);

// Stores a database user or a password-protected role (salted PBKDF2 hashes).
// Only the owner's trusted session may do it. A user's password is folded to
// lower case when stored and when checked at log-on, so its case does not
// matter; a role's password keeps its case.
void createUser(db::SqlSession& ownerSession, const std::string& name, const std::string& password);
void createRole(db::SqlSession& ownerSession, const std::string& role, const std::string& password);

}  // namespace oracle
