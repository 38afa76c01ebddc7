// Package routines called straight through the registry, the way the backend
// dispatches them: argument conversion, errors and per-session state.
#include "erp/Packages.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/Routines.h"

#include <gtest/gtest.h>

namespace {

// Calls routines without SQL text in between. GoogleTest builds a new fixture object for each
// test, so the session and the state map start fresh every time.
class ErpDirectCalls : public testing::Test {
protected:
    static void SetUpTestSuite() { erp::registerPackages(); }

    db::Value call(const std::string& routine, std::vector<db::Value> args = {}) {
        const oracle::Routine* fn = oracle::findRoutine(routine);
        // errorOf catches only DatabaseError, so a misspelt routine name fails the test with this
        // exception instead of being compared as an Oracle message.
        if (!fn) throw std::logic_error(routine + " is not registered");
        // The routine works on the fixture's own state map, so what one call stores the next call
        // can read.
        oracle::RoutineCall c{*session, args, state};
        return (*fn)(c);
    }

    std::string errorOf(const std::string& routine, std::vector<db::Value> args = {}) {
        try {
            call(routine, std::move(args));
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    std::unique_ptr<db::SqlSession> session = oracle::openOwner(":memory:");
    std::map<std::string, db::Value> state;
};

// The first call uses a lower-case name, so the lookup must ignore case. The integer 7, the double
// 7.0 and the padded text " 7 " must all read back as the integer 7.
TEST_F(ErpDirectCalls, CompanyIsKeptAsAWholeNumberWhateverItsArgumentKind) {
    EXPECT_TRUE(db::isNull(call("orvex.pkg_orvex.get_empresa")));
    for (db::Value given : {db::Value(std::int64_t(7)), db::Value(7.0), db::Value(std::string(" 7 "))}) {
        call("ORVEX.PKG_ORVEX.SET_EMPRESA", {given});
        EXPECT_EQ(call("ORVEX.PKG_ORVEX.GET_EMPRESA"), db::Value(std::int64_t(7)));
    }
}

TEST_F(ErpDirectCalls, BadArgumentsRaiseOracleErrorsAndKeepTheCompany) {
    call("ORVEX.PKG_ORVEX.SET_EMPRESA", {std::int64_t(1)});
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.SET_EMPRESA", {db::Value{}}), "ORA-20001: Empresa não informada!");
    // Oracle treats an empty string as null, so it gets the same message as the null above.
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.SET_EMPRESA", {std::string()}), "ORA-20001: Empresa não informada!");
    // A fraction is refused rather than rounded, with the same error as text that is no number.
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.SET_EMPRESA", {2.5}), "ORA-06502: PL/SQL: numeric or value error");
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.SET_EMPRESA", {std::string("um")}), "ORA-06502: PL/SQL: numeric or value error");
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.SET_EMPRESA"),
              "PLS-00306: wrong number or types of arguments in call to 'SET_EMPRESA'");
    EXPECT_EQ(errorOf("ORVEX.PKG_ORVEX.GET_EMPRESA", {std::int64_t(1)}),
              "PLS-00306: wrong number or types of arguments in call to 'GET_EMPRESA'");
    // Company 1, set at the start, has outlived every failed call.
    EXPECT_EQ(call("ORVEX.PKG_ORVEX.GET_EMPRESA"), db::Value(std::int64_t(1)));
}

// The routines answer whether an action is denied, so 1 means no right. With no program selected,
// all three are denied.
TEST_F(ErpDirectCalls, WithoutAProgramTheUserHasNoRights) {
    for (const char* right : {"GET_NO_INSERT", "GET_NO_UPDATE", "GET_NO_DELETE"})
        EXPECT_EQ(call(std::string("ORVEX.PKG_ORVEX.") + right), db::Value(std::int64_t(1))) << right;
}

TEST_F(ErpDirectCalls, ReplicationModeIsAFlagOfTheSessionState) {
    EXPECT_EQ(call("ORVEX.PKG_RPL.GET_REPLICATION_MODE"), db::Value(std::int64_t(0)));
    call("ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE");
    EXPECT_EQ(call("ORVEX.PKG_RPL.GET_REPLICATION_MODE"), db::Value(std::int64_t(1)));
    std::map<std::string, db::Value> otherSession;
    // Swapping in an empty map plays the part of a second session: the flag set above must not
    // show there. The swap back restores the first session's state before the mode is disabled.
    std::swap(state, otherSession);
    EXPECT_EQ(call("ORVEX.PKG_RPL.GET_REPLICATION_MODE"), db::Value(std::int64_t(0)));
    std::swap(state, otherSession);
    call("ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE");
    EXPECT_EQ(call("ORVEX.PKG_RPL.GET_REPLICATION_MODE"), db::Value(std::int64_t(0)));
}

TEST_F(ErpDirectCalls, NlsParametersAreAcceptedWithoutArguments) {
    EXPECT_TRUE(db::isNull(call("ORVEX.SET_NLS_PARAMETERS")));
    EXPECT_EQ(errorOf("ORVEX.SET_NLS_PARAMETERS", {std::int64_t(1)}),
              "PLS-00306: wrong number or types of arguments in call to 'SET_NLS_PARAMETERS'");
}

}  // namespace
