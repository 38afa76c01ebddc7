#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// One connection of the embedded backend: translates Oracle SQL once per
// distinct text, keeps prepared statements, and runs blocks and routines.
#include "platform/oracle/internal/SqlFunctions.h"
#include "platform/oracle/internal/Translation.h"

#include "platform/core/ValueRollback.h"
#include "platform/db/SqlSession.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace oracle {

class EmbeddedSession final : public db::SqlSession, public FunctionHost {
public:
    // Takes ownership of the open handle; `trusted` marks the owner's connection.
    EmbeddedSession(sqlite3* handle, std::string user, std::int64_t userId, bool trusted);
    ~EmbeddedSession() override;

    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    std::string userName() const override { return user_; }

    // FunctionHost
    double now() override;
    std::string user() override { return user_; }
    std::int64_t uid() override { return userId_; }
    std::int64_t nextValue(const std::string& sequence) override;
    std::int64_t currentValue(const std::string& sequence) override;
    db::Value callRoutine(const std::string& name, std::vector<db::Value>& args) override;
    std::vector<std::vector<db::Value>> callTableRoutine(const std::string& name,
                                                         std::vector<db::Value>& args) override;

    bool trusted() const { return trusted_; }
    // While the returned guard lives, the backend's own work (account checks,
    // attaching a link's database) passes the guard a user's session keeps
    // over the stored users and roles.
    [[nodiscard]] core::ValueRollback<bool> ownWork() { return core::ValueRollback<bool>(ownWork_, true); }
    std::map<std::string, db::Value>& packageState() { return packageState_; }
    sqlite3* handle() const { return h_; }
    // Runs internal SQLite text (no translation) with positional values.
    db::ResultSet runNative(const std::string& sqliteSql, const std::vector<db::Value>& values = {});

private:
    struct Prepared;
    const Translation& translation(const std::string& sql);
    db::ResultSet run(const Translation& t, const std::string& original, std::vector<db::BoundParam>& params);
    db::ResultSet runStatement(const std::string& sqliteSql, const Translation& t, const std::string& original,
                               std::vector<db::BoundParam>& params);
    static void describe(Prepared& p, const Translation& t);
    void createSequence(const Translation& t);
    void createTempTable(const Translation& t, const std::string& original);
    void createMissingTempTables();
    void setRole(const std::string& sql);
    // Attaches the databases of the links a statement reads, once each.
    void attachLinks(const Translation& t);
    [[noreturn]] void fail(const std::string& original, bool echo);
    static int authorize(void* self, int action, const char* first, const char* second, const char* database,
                         const char* trigger);

    sqlite3* h_;
    std::string user_;
    std::int64_t userId_;
    bool trusted_;
    bool ownWork_ = false;
    std::map<std::string, std::string> attachedLinks_;  // link -> attached file
    std::unordered_map<std::string, std::unique_ptr<Translation>> translations_;
    std::unordered_map<std::string, std::unique_ptr<Prepared>> statements_;
    std::map<std::string, std::int64_t> currentValues_;
    std::map<std::string, db::Value> packageState_;
    int depth_ = 0;  // nesting of execute() through routines; caches are trimmed at depth 0
};

}  // namespace oracle
