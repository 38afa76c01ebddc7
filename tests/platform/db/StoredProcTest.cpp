// Stored procedure calls and their output parameters.
#include "platform/db/Database.h"
#include "platform/db/StoredProc.h"
#include "tests/platform/db/FakeSession.h"

#include <gmock/gmock.h>

namespace {

TEST(StoredProcTest, ProcedureCallWritesBackOutputParameters) {
    // Declared first so that it is destroyed last: the database holds only a raw pointer to it.
    FakeSession session;
    db::Database database("Proc_Base");
    database.setHandle(&session);
    // Plays the server by writing into the bound parameters in place. CODE is not touched, so it
    // must still read 7 after the call.
    session.onExecute = [](std::vector<db::BoundParam>& params) {
        for (auto& p : params) {
            if (p.name == "TOTAL") p.value = std::int64_t{42};
            if (p.name == "COUNTER") p.value = std::int64_t{8};
        }
    };
    db::StoredProc proc;
    proc.setDatabaseName("Proc_Base");
    proc.setStoredProcName("ORVEX.PKG_TEST.SUM_UP");
    proc.params().add("CODE", db::ParamType::Input).setAsInteger(7);
    proc.params().add("TOTAL", db::ParamType::Output, db::DataType::Integer);
    proc.params().add("COUNTER", db::ParamType::InputOutput).setAsInteger(1);
    proc.prepare();
    proc.execProc();
    // Arguments follow the order in which the parameters were added, and each is bound by name.
    EXPECT_EQ(session.statements.back(), "BEGIN ORVEX.PKG_TEST.SUM_UP(:CODE, :TOTAL, :COUNTER); END;");
    EXPECT_EQ(proc.paramByName("TOTAL").asInteger(), 42);
    EXPECT_EQ(proc.paramByName("COUNTER").asInteger(), 8);
    EXPECT_EQ(proc.paramByName("CODE").asInteger(), 7);
}

TEST(StoredProcTest, FunctionCallAssignsTheResult) {
    FakeSession session;
    db::Database database("Proc_Base");
    database.setHandle(&session);
    // The result parameter is bound as an output, and at index 0 because it is the only one.
    session.onExecute = [](std::vector<db::BoundParam>& params) {
        EXPECT_EQ(params[0].direction, db::ParamDirection::Output);
        params[0].value = std::string("OK");
    };
    db::StoredProc func;
    func.setDatabaseName("Proc_Base");
    func.setStoredProcName("CHECK_IT");
    func.params().add("RESULT", db::ParamType::Result, db::DataType::String);
    // Runs without a prepare() call, which execProc does not require.
    func.execProc();
    // With no parameter besides the result, the call is written without parentheses.
    EXPECT_EQ(session.statements.back(), "BEGIN :RESULT := CHECK_IT; END;");
    EXPECT_EQ(func.paramByName("RESULT").asString(), "OK");
    db::StoredProc unnamed;
    unnamed.setDatabaseName("Proc_Base");
    // Without a procedure name no call can be built, so this fails with the dataset's own error.
    EXPECT_THROW(unnamed.execProc(), db::DatasetError);
}

}  // namespace
