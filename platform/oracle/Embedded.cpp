#include "platform/oracle/Embedded.h"

#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Roles.h"

#include "platform/db/Convert.h"

#include <sqlite3.h>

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

}  // namespace

std::unique_ptr<db::SqlSession> openEmbedded(const EmbeddedOptions& o) {
    if (o.path.empty())
        throw db::DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified", -12154);
    Handle handle;
    // A session is used by one thread at a time: no per-call locking inside SQLite.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (o.create || inMemory(o.path)) flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(o.path.c_str(), &handle.h, flags, nullptr) != SQLITE_OK)
        throw db::DatabaseError("ORA-12154: cannot open database " + o.path + ": " +
                                    (handle.h ? sqlite3_errmsg(handle.h) : "out of memory"),
                                -12154);
    sqlite3* h = handle.h;
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    // A double-quoted name is always a name, never a string.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (!inMemory(o.path)) sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    prepareCatalog(h);
    std::string user = db::upperCase(o.user);
    std::int64_t id = kOwnerId;
    if (user.empty()) user = kOwner;
    else id = logOn(h, user, o.password);
    return std::make_unique<EmbeddedSession>(handle.release(), user, id, o.user.empty());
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
