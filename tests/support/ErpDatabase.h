#pragma once
// Fixture: an in-memory ERP database (packages registered, schema created) as
// the shared connection "Data_Base", whose statements are recorded and can be
// made to fail.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/Database.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Passes statements on to the real session and keeps their text; a statement
// containing `failOn` raises a database error instead, as a lost connection would.
class RecordingSession : public db::SqlSession {
public:
    explicit RecordingSession(std::unique_ptr<db::SqlSession> inner) : inner_(std::move(inner)) {}
    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        statements.push_back(sql);
        if (!failOn.empty() && sql.find(failOn) != std::string::npos)
            throw db::DatabaseError("ORA-03113: end-of-file on communication channel", -3113);
        return inner_->execute(sql, params);
    }
    void startTransaction() override { inner_->startTransaction(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    std::string userName() const override { return inner_->userName(); }

    std::vector<std::string> statements;
    std::string failOn;

private:
    std::unique_ptr<db::SqlSession> inner_;
};

class ErpDatabase : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        session = std::make_unique<RecordingSession>(oracle::openOwner(":memory:"));
        erp::createSchema(*session);
        database.setHandle(session.get());
    }
    void TearDown() override { database.setHandle(nullptr); }

    // The one value a query gave; throws when it gave more or less.
    static db::Value onlyValue(const db::ResultSet& rs, const std::string& sql) {
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }

    std::unique_ptr<RecordingSession> session;
    db::Database database{"Data_Base"};
};

}  // namespace testsupport
