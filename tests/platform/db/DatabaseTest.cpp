// The database object: parameters, connecting, the host's handle, registry.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/platform/db/FakeSession.h"

#include <gmock/gmock.h>

namespace {

TEST(DatabaseTest, ParameterListReadsTheFirstMatch) {
    db::Database database;
    // Both line endings are accepted and names match in any case. The repeated name stays an entry
    // of its own, so the size is 3, while the lookup stops at the first match and gives 2. A name
    // that is not listed reads as empty text.
    database.setParamsText("LANGUAGE=2\r\nDEFAULT COMPANY=5\nlanguage=3\n");
    EXPECT_EQ(database.params().size(), 3u);
    EXPECT_EQ(database.paramValue("Language"), "2");
    EXPECT_EQ(database.paramValue("DEFAULT COMPANY"), "5");
    EXPECT_EQ(database.paramValue("SERVER NAME"), "");
}

TEST(DatabaseTest, OpenConnectsThroughTheDriverAndRunsAfterConnect) {
    std::map<std::string, std::string> seen;
    db::registerDriver("FAKE", [&](const std::map<std::string, std::string>& params) {
        seen = params;
        return std::make_unique<FakeSession>();
    });
    db::Database database("Fake_Base");
    database.setDriverName("FAKE");
    // The names differ in case alone. The map handed to the driver keeps the first value, SCOTT,
    // under USER NAME.
    database.setParams({"USER NAME=SCOTT", "user name=OTHER"});
    int connects = 0;
    database.afterConnect = [&](db::Database&) { ++connects; };
    database.open();
    EXPECT_TRUE(database.connected());
    EXPECT_EQ(seen["USER NAME"], "SCOTT");
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(database.session().userName(), "TESTER");
    database.close();
    EXPECT_FALSE(database.connected());

    // The handler runs when the session already exists, so a throw has to undo the connection:
    // open passes the error on and leaves the database closed.
    database.afterConnect = [](db::Database&) { throw db::DatabaseError("ORA-01979: set-up refused"); };
    EXPECT_THROW(database.open(), db::DatabaseError);
    EXPECT_FALSE(database.connected());
}

TEST(DatabaseTest, HandleIsBorrowedWithoutAfterConnect) {
    FakeSession host;
    db::Database database("Data_Base");
    int connects = 0;
    database.afterConnect = [&](db::Database&) { ++connects; };
    // The session still belongs to the host, which is declared first so that it outlives the
    // database. afterConnect stays silent because the database made no connection itself.
    database.setHandle(&host);
    EXPECT_EQ(&database.session(), &host);
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(&db::Database::byName("data_base"), &database);
    // Names are compared without case, so this constructor is refused while the first database
    // holds the name.
    EXPECT_THROW(db::Database("DATA_BASE"), db::DatasetError);
    database.startTransaction();
    EXPECT_TRUE(database.inTransaction());
    database.rollback();
    // A null handle disconnects. session() returns a reference and has nothing to refer to
    // afterwards, so it throws.
    database.setHandle(nullptr);
    EXPECT_FALSE(database.connected());
    EXPECT_THROW(database.session(), db::DatasetError);
}

TEST(DatabaseTest, ClosingTheDatabaseClosesItsDatasets) {
    FakeSession host;
    db::Database database("Data_Base");
    database.setHandle(&host);
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add("SELECT 1 FROM DUAL");
    q.open();
    // Opening the query by database name enters it in the database's list, through which close can
    // reach it.
    ASSERT_EQ(database.datasets().size(), 1u);
    database.close();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(db::Database::find("Nowhere"), nullptr);
}

// A query keeps the database it found, but never past the database's
// going away or a rename that gives the name to another one.
TEST(DatabaseTest, QueryRunsOnWhicheverDatabaseHasItsNameNow) {
    FakeSession first, second, third;
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add("SELECT 1 FROM DUAL");
    {
        db::Database database("Data_Base");
        database.setHandle(&first);
        q.execSQL();
    }
    // The database the query had found is destroyed with its block. The query must forget it and
    // look the name up again, which fails with an error instead of using a dead object.
    EXPECT_THROW(q.execSQL(), db::DatasetError);
    db::Database renamed("Other_Base");
    renamed.setHandle(&second);
    db::Database replacement("Data_Base");
    replacement.setHandle(&third);
    q.execSQL();
    // The name has to be freed before the other database can take it. The query last ran on
    // replacement, so it must notice the rename and move to renamed, whose name matches despite
    // the capitals.
    replacement.setDatabaseName("Spare_Base");
    renamed.setDatabaseName("DATA_BASE");
    q.execSQL();
    // One statement per session shows that each of the three successful runs went to a different
    // database.
    EXPECT_EQ(first.statements.size(), 1u);
    EXPECT_EQ(third.statements.size(), 1u);
    EXPECT_EQ(second.statements.size(), 1u);
    EXPECT_EQ(q.database(), &renamed);
}

}  // namespace
