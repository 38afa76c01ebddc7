#pragma once
// Fixture: an in-memory ERP database as the shared connection "Data_Base"
// for the framework's windows, whose statements are recorded and can be made
// to fail, and the scripted dialogs and modal runs.
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/support/ErpDatabase.h"

namespace framework::test {

using ScriptedSession = testsupport::RecordingSession;

class FrameworkDatabase : public testsupport::ErpDatabase {
protected:
    db::ResultSet exec(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return session->execute(sql, params);
    }
    db::Value value(const std::string& sql) { return onlyValue(exec(sql), sql); }
    bool sent(const std::string& statement) const {
        for (const auto& s : session->statements)
            if (s == statement) return true;
        return false;
    }

    forms::testing::ScriptedUi ui;
};

}  // namespace framework::test
