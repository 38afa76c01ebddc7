#include "platform/oracle/Embedded.h"

#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Roles.h"

#include "platform/db/Convert.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace oracle {
namespace {

constexpr const char* kOwner = "ORVEX";
constexpr std::int64_t kOwnerId = 1;
constexpr int kBusyTimeoutMs = 10000;

bool inMemory(const std::string& path) { return path == ":memory:" || path.find("mode=memory") != std::string::npos; }

struct Handle {
    sqlite3* h = nullptr;
    ~Handle() { sqlite3_close_v2(h); }
    sqlite3* release() { return std::exchange(h, nullptr); }
};

// The file a path or "file:" URI names on disk, or empty for a memory database.
std::string diskFile(const std::string& path) {
    if (inMemory(path)) return {};
    if (path.rfind("file:", 0) != 0) return path;
    std::string file = path.substr(5, path.find('?') - 5);
    if (file.rfind("//", 0) == 0) file = file.substr(file.find('/', 2));  // file://host/path
    return file;
}

// A new database file is created readable by its owner only: it holds the
// users' password hashes and the secrets the ERP keeps. SQLite gives its
// journal and WAL files the mode of the database file.
void createPrivately(const std::string& path) {
    const std::string file = diskFile(path);
    if (file.empty()) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

sqlite3* openHandle(const std::string& path, bool create) {
    if (path.empty())
        throw db::DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified", -12154);
    Handle handle;
    // A session is used by one thread at a time: no per-call locking inside SQLite.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (create || inMemory(path)) {
        flags |= SQLITE_OPEN_CREATE;
        createPrivately(path);
    }
    if (sqlite3_open_v2(path.c_str(), &handle.h, flags, nullptr) != SQLITE_OK)
        throw db::DatabaseError(
            "ORA-12154: cannot open database " + path + ": " + (handle.h ? sqlite3_errmsg(handle.h) : "out of memory"),
            -12154);
    sqlite3* h = handle.h;
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    // A double-quoted name is always a name, never a string.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (!inMemory(path)) sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    prepareCatalog(h);
    return handle.release();
}

}  // namespace

std::unique_ptr<db::SqlSession> openEmbedded(const EmbeddedOptions& o) {
    Handle handle{openHandle(o.path, o.create)};
    // A blank name is no user at all: refused exactly as a wrong password is.
    const std::string user = db::upperCase(o.user);
    if (user.find_first_not_of(" \t\r\n") == std::string::npos)
        throw db::DatabaseError("ORA-01017: invalid username/password; logon denied", -1017);
    const std::int64_t id = logOn(handle.h, user, o.password);
    return std::make_unique<EmbeddedSession>(handle.release(), user, id, false);
}

std::unique_ptr<db::SqlSession> openOwner(const std::string& path, bool create) {
    return std::make_unique<EmbeddedSession>(openHandle(path, create), kOwner, kOwnerId, true);
}

void registerDriver() {
    db::registerDriver("ORACLE", [](const std::map<std::string, std::string>& p) {
        auto get = [&](const char* k) {
            auto it = p.find(k);
            return it == p.end() ? std::string() : it->second;
        };
        return openEmbedded({get("SERVER NAME"), get("USER NAME"), get("PASSWORD"), false});
    });
}

}  // namespace oracle
