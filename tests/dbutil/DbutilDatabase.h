#pragma once
// Fixture: an in-memory ERP database as the shared connection "Data_Base",
// with a way to run fixture statements on it and to count the statements the
// routines send.
#include "tests/support/ErpDatabase.h"

namespace dbutil::test {

using RecordingSession = testsupport::RecordingSession;

class DbutilDatabase : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        session->statements.clear();
    }

    // Runs a fixture statement (not recorded).
    db::ResultSet exec(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto result = session->execute(sql, params);
        session->statements.pop_back();
        return result;
    }
    db::Value value(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return onlyValue(exec(sql, std::move(params)), sql);
    }
    const std::vector<std::string>& statements() const { return session->statements; }
};

}  // namespace dbutil::test
