#pragma once
// The seam between the data-access layer and a database backend: one open
// session that runs statements text-in, rows-out. The embedded backend in
// platform/oracle implements it; a real server driver would too.
#include "platform/db/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

enum class ParamDirection { Input, Output, InputOutput };

struct BoundParam {
    std::string name;  // without the colon; matched case-insensitively
    Value value;
    DataType type = DataType::Unknown;
    ParamDirection direction = ParamDirection::Input;
};

// The parameter of that name (any case) in the list, or nullptr.
BoundParam* findBound(std::vector<BoundParam>& params, const std::string& name);

struct Column {
    std::string name;  // as the server reports it (unquoted names upper case)
    DataType type = DataType::Unknown;
    int size = 0;
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    std::int64_t rowsAffected = 0;
};

// A failure reported by the database server; the message reads as the
// server's ("ORA-20001: ..." for application errors).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The silent abort: stops an operation without any message.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

class SqlSession {
public:
    virtual ~SqlSession() = default;
    // Runs one statement: a query, DML, DDL or a PL/SQL block. Parameters are
    // matched by name; output parameters are written back into `params`.
    virtual ResultSet execute(const std::string& sql, std::vector<BoundParam>& params) = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // The user the session is logged in as (upper case).
    virtual std::string userName() const = 0;
};

// Opens a session from a connection parameter list ("NAME=value" lines parsed
// into a map with upper-case names). Backends register one per driver name.
using SessionFactory = std::function<std::unique_ptr<SqlSession>(const std::map<std::string, std::string>& params)>;
void registerDriver(const std::string& driverName, SessionFactory factory);
std::unique_ptr<SqlSession> openSession(const std::string& driverName,
                                        const std::map<std::string, std::string>& params);

}  // namespace db
