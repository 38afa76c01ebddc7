#pragma once
// Fixture: an in-memory ERP database as the shared connection "Data_Base"
// for the framework's windows, whose statements are recorded and can be made
// to fail, and the scripted dialogs and modal runs.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework::test {

// Passes statements on to the real session and keeps their text; a statement
// containing `failOn` raises a database error instead, as a lost connection would.
class ScriptedSession : public db::SqlSession {
public:
    explicit ScriptedSession(std::unique_ptr<db::SqlSession> inner) : inner_(std::move(inner)) {}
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

class FrameworkDatabase : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        session = std::make_unique<ScriptedSession>(oracle::openEmbedded({":memory:", "", ""}));
        erp::createSchema(*session);
        database.setHandle(session.get());
    }
    void TearDown() override { database.setHandle(nullptr); }

    db::ResultSet exec(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return session->execute(sql, params);
    }
    db::Value value(const std::string& sql) {
        auto rs = exec(sql);
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    bool sent(const std::string& statement) const {
        for (const auto& s : session->statements)
            if (s == statement) return true;
        return false;
    }

    forms::testing::ScriptedUi ui;
    std::unique_ptr<ScriptedSession> session;
    db::Database database{"Data_Base"};
};

}  // namespace framework::test
