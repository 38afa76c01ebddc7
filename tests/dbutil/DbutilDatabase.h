#pragma once
// Fixture: an in-memory ERP database as the shared connection "Data_Base",
// with a way to run fixture statements on it and to count the statements the
// routines send.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/Database.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dbutil::test {

// Passes every statement on to the real session and keeps its text.
class RecordingSession : public db::SqlSession {
public:
    explicit RecordingSession(std::unique_ptr<db::SqlSession> inner) : inner_(std::move(inner)) {}
    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        statements.push_back(sql);
        return inner_->execute(sql, params);
    }
    void startTransaction() override { inner_->startTransaction(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    std::string userName() const override { return inner_->userName(); }

    std::vector<std::string> statements;

private:
    std::unique_ptr<db::SqlSession> inner_;
};

class DbutilDatabase : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        session = std::make_unique<RecordingSession>(oracle::openEmbedded({":memory:", "", ""}));
        erp::createSchema(*session);
        database.setHandle(session.get());
        session->statements.clear();
    }
    void TearDown() override { database.setHandle(nullptr); }

    // Runs a fixture statement (not recorded).
    db::ResultSet exec(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto result = session->execute(sql, params);
        session->statements.pop_back();
        return result;
    }
    db::Value value(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto rs = exec(sql, std::move(params));
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    const std::vector<std::string>& statements() const { return session->statements; }

    std::unique_ptr<RecordingSession> session;
    db::Database database{"Data_Base"};
};

}  // namespace dbutil::test
