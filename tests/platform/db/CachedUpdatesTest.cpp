// Cached updates and the update object.
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using db::UpdateStatus;
using ::testing::ElementsAre;

namespace {

// Caching is switched on before the dataset opens, so posts and deletions stay in memory until
// applyUpdates sends them to the table.
class CachedUpdatesTest : public DbFixture {
protected:
    CachedUpdatesTest() {
        items.setCachedUpdates(true);
        items.open();
    }
    // Renames the current record, adds "Date" and deletes the last record.
    void makeChanges() {
        items.edit();
        items.fieldByName("NAME").setAsString("Apricot");
        items.post();
        items.append();
        items.fieldByName("ID").setAsInteger(4);
        items.fieldByName("NAME").setAsString("Date");
        items.post();
        // Record 3 is Cherry, the last of the rows as read; the appended Date stands behind it as
        // record 4.
        items.setRecNo(3);
        items.deleteRecord();
    }
};

TEST_F(CachedUpdatesTest, ChangesWaitForApplyAndCommit) {
    makeChanges();
    EXPECT_TRUE(items.updatesPending());
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
    items.first();
    EXPECT_EQ(items.updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(items.fieldByName("NAME").oldValue(), db::Value{std::string("Apple")});
    // Here the caller owns the transaction. commitUpdates comes after the commit, because giving
    // up the cache earlier would leave nothing to retry if the commit failed.
    database.startTransaction();
    items.applyUpdates();
    database.commit();
    items.commitUpdates();
    EXPECT_FALSE(items.updatesPending());
    EXPECT_THAT(storedNames(), ElementsAre("Apricot", "banana", "Date"));
    // Three rows as read, plus Date, less Cherry, make 3: a deleted record is not counted even
    // though it was cached.
    EXPECT_EQ(items.recordCount(), 3);
}

TEST_F(CachedUpdatesTest, FailedApplyRollsBackAndKeepsTheCache) {
    makeChanges();
    exec("INSERT INTO ITEM VALUES (4, 'Taken', 0, NULL)");  // the insert will clash
    EXPECT_THROW(items.applyUpdates(), db::DatabaseError);
    // The test opened no transaction, so applyUpdates has to undo its own partial work: the table
    // still holds Apple and Cherry, and no transaction is left open.
    EXPECT_FALSE(database.inTransaction());
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry", "Taken"));
    EXPECT_TRUE(items.updatesPending());
    exec("DELETE FROM ITEM WHERE ID = 4");
    items.applyUpdates();  // nothing was lost: a retry writes everything
    items.commitUpdates();
    EXPECT_THAT(storedNames(), ElementsAre("Apricot", "banana", "Date"));
}

TEST_F(CachedUpdatesTest, CancelUpdatesPutsBackTheRowsAsRead) {
    makeChanges();
    // The walk below covers all three kinds of change: Apricot is Apple again, Cherry is back and
    // Date is gone.
    items.cancelUpdates();
    EXPECT_FALSE(items.updatesPending());
    std::vector<std::string> names;
    for (items.first(); !items.eof(); items.next()) names.push_back(items.fieldByName("NAME").asString());
    EXPECT_THAT(names, ElementsAre("Apple", "banana", "Cherry"));
}

TEST_F(CachedUpdatesTest, OldParametersTakeTheValuesAsRead) {
    update.modifySql().clear();
    // Two posts hit the same record. The statement gets Second as NAME and Apple as OLD_NAME,
    // which gives "Second/Apple". If OLD_NAME were First, the value of the earlier post, the WHERE
    // clause would match no row.
    update.modifySql().add("UPDATE ITEM SET NAME = :NAME || '/' || :OLD_NAME WHERE ID = :OLD_ID AND NAME = :OLD_NAME");
    items.edit();
    items.fieldByName("NAME").setAsString("First");
    items.post();
    items.edit();
    items.fieldByName("NAME").setAsString("Second");  // old value is still the one read
    items.post();
    items.applyUpdates();
    EXPECT_THAT(storedNames(), ElementsAre("Second/Apple", "banana", "Cherry"));
}

TEST_F(CachedUpdatesTest, AnUpdateThatMatchesNoRowFails) {
    // The record in memory still carries ID 1, a key the table no longer has. The statement itself
    // succeeds with no row changed, so the error has to come from checking how many rows it
    // reached.
    exec("UPDATE ITEM SET ID = 100 WHERE ID = 1");  // changed by someone else
    items.edit();
    items.fieldByName("NAME").setAsString("Lost");
    items.post();
    try {
        items.applyUpdates();
        FAIL() << "a change that reached no row was reported as written";
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Update failed");
    }
    EXPECT_TRUE(items.updatesPending());
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementsKeepRowsInMemory) {
    // A statement made of comments alone counts as applied, not as an update that matched no row.
    // commitUpdates then accepts Memory as the current value while the table keeps Apple.
    update.modifySql().setText("/* nothing to write */");
    items.edit();
    items.fieldByName("NAME").setAsString("Memory");
    items.post();
    items.applyUpdates();
    items.commitUpdates();
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Memory");
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
}

}  // namespace
