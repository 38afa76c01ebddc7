#pragma once
// The embedded backend: one SQLite database (a file, or in memory for tests)
// that runs the Oracle SQL of the system.
#include "platform/db/SqlSession.h"

#include <memory>
#include <string>

namespace oracle {

struct EmbeddedOptions {
    std::string path;      // a file path, or ":memory:" / "file:NAME?mode=memory&cache=shared"
    std::string user;      // empty: the owner's trusted connection (no password check)
    std::string password;  // checked against the stored salted hash when `user` is set
};

// Opens a session; throws db::DatabaseError when the file cannot be opened or
// the user or password is wrong.
std::unique_ptr<db::SqlSession> openEmbedded(const EmbeddedOptions& options);

}  // namespace oracle
