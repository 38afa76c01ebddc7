#pragma once
// A named database connection that queries find by name ("Data_Base" for
// the shared one). It connects through the driver registry or works on a
// session that someone else opened (the host's handle).
#include "platform/db/DatasetError.h"
#include "platform/db/SqlSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Dataset;

class Database {
public:
    explicit Database(std::string databaseName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& databaseName() const { return databaseName_; }
    // Renames; DatasetError when another database already has the name.
    void setDatabaseName(const std::string& name);
    const std::string& driverName() const { return driverName_; }
    void setDriverName(const std::string& name) { driverName_ = name; }

    // Connection parameters as "NAME=value" lines.
    const std::vector<std::string>& params() const { return params_; }
    void setParams(std::vector<std::string> lines) { params_ = std::move(lines); }
    // Sets the first "NAME=value" line of that name (case-insensitive), or adds one.
    void setParam(const std::string& name, const std::string& value);
    std::string paramsText() const;
    void setParamsText(const std::string& text);
    // The value of the first line whose name matches (case-insensitive); "" when none.
    std::string paramValue(const std::string& name) const;

    bool loginPrompt() const { return loginPrompt_; }
    void setLoginPrompt(bool on) { loginPrompt_ = on; }

    bool connected() const { return session_ != nullptr; }
    void setConnected(bool on);
    // Connects through the driver with the parameter list, then runs afterConnect.
    void open();
    // Closes the datasets and drops the session (a borrowed handle is only detached).
    void close();
    std::function<void(Database&)> afterConnect;

    // Works on an open session owned elsewhere, without afterConnect;
    // nullptr detaches.
    SqlSession* handle() const { return session_; }
    void setHandle(SqlSession* session);

    // The open session; DatasetError when not connected.
    SqlSession& session() const;

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    const std::vector<Dataset*>& datasets() const { return datasets_; }
    void closeDatasets();

    // The registry of databases by name (case-insensitive).
    static Database* find(const std::string& databaseName);
    // DatasetError "Database 'X' not found" when missing.
    static Database& byName(const std::string& databaseName);
    // The named database's session, connecting it first when needed.
    static SqlSession& sessionFor(const std::string& databaseName);
    // Grows whenever a database joins, leaves or is renamed in the registry:
    // a pointer found by name stays good while it is unchanged.
    static std::uint64_t registryVersion();

private:
    friend class Query;
    void attach(Dataset* dataset);
    void detach(Dataset* dataset);

    std::string databaseName_;
    std::string driverName_;
    std::vector<std::string> params_;
    bool loginPrompt_ = false;
    std::unique_ptr<SqlSession> owned_;
    SqlSession* session_ = nullptr;
    std::vector<Dataset*> datasets_;
};

}  // namespace db
