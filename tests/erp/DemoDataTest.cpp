// The demo database is made in one transaction: all of it or nothing.
#include "erp/demo/DemoData.h"

#include "tests/erp/ErpDatabase.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

TEST(DemoData, CreationFailingMidwayLeavesNothingBehind) {
    erp::registerPackages();
    auto session = oracle::openEmbedded({":memory:", "", ""});
    // The second demo user is taken already: creation fails after the
    // schemas, the role and the first user were made.
    const std::string taken = erp::demo::demoUsers().at(1);
    oracle::createUser(*session, taken, "someone-else");

    EXPECT_THROW(erp::demo::createDemoDatabase(*session, "role-secret", "user-secret"), db::DatabaseError);

    EXPECT_FALSE(session->inTransaction());
    std::vector<db::BoundParam> none;
    EXPECT_THROW(session->execute("SELECT COUNT(*) FROM ORVEX_FIS.EMPRESA", none), db::DatabaseError)
        << "a demo table was left behind";
    // Names already in use would be refused (ORA-01920).
    EXPECT_NO_THROW(oracle::createRole(*session, "ORVEX_USER", "role-secret")) << "the demo role was left behind";
    EXPECT_NO_THROW(oracle::createUser(*session, erp::demo::demoUsers().at(0), "user-secret"))
        << "the first demo user was left behind";
}

}  // namespace
}  // namespace erp::test
