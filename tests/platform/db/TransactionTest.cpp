// db::Transaction on its own, and the transaction applyUpdates opens.
#include "platform/db/Transaction.h"

#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Passes everything to a real session; its rollback may be made to fail
// (after rolling back, or without doing so).
struct FlakySession : db::SqlSession {
    // Keeps a reference, so the real session must outlive this object.
    explicit FlakySession(db::SqlSession& real) : real(real) {}
    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        return real.execute(sql, params);
    }
    void startTransaction() override { real.startTransaction(); }
    void commit() override { real.commit(); }
    void rollback() override {
        // Rolls back before throwing, so the real session has left the transaction even when the
        // caller sees a failure. The checks on inTransaction() after a failed rollback depend on
        // this order.
        real.rollback();
        if (failRollback) throw db::DatabaseError("ORA-03113: end-of-file on communication channel", -3113);
    }
    bool inTransaction() const override { return real.inTransaction(); }
    std::string userName() const override { return real.userName(); }

    db::SqlSession& real;
    bool failRollback = false;
};

class TransactionTest : public DbFixture {
protected:
    void insertFig() { exec("INSERT INTO ITEM VALUES (4, 'Fig', 3, NULL)"); }
};

TEST_F(TransactionTest, CommitKeepsTheRows) {
    {
        db::Transaction transaction(database);
        insertFig();
        transaction.commit();
        // commit() ends the transaction while the object still exists, so its destructor has
        // nothing left to roll back.
        EXPECT_FALSE(transaction.open());
    }
    EXPECT_FALSE(database.inTransaction());
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry", "Fig"));
}

TEST_F(TransactionTest, LeavingWithoutCommitLeavesNoRowBehind) {
    // by an exception through the destructor, through run, and by an early return
    EXPECT_THROW(
        {
            db::Transaction transaction(database);
            insertFig();
            throw std::runtime_error("body failed");
        },
        std::runtime_error);
    EXPECT_THROW(db::Transaction::run(*session,
                                      [&] {
                                          insertFig();
                                          // Reuses key 4, so the primary key rejects it after Fig
                                          // went in; run must undo that first insert as well.
                                          exec("INSERT INTO ITEM VALUES (4, 'Again', 3, NULL)");
                                      }),
                 db::DatabaseError);
    // Fig is inserted with key 4 for the third time. Had an earlier attempt left its row behind,
    // this insert would throw on the duplicate key.
    [&] {
        db::Transaction transaction(database);
        insertFig();
        return;
    }();
    EXPECT_FALSE(database.inTransaction());
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
}

TEST_F(TransactionTest, AFailingRollbackKeepsTheFirstError) {
    FlakySession flaky(*session);
    flaky.failRollback = true;
    try {
        db::Transaction::run(flaky, [] { throw db::DatabaseError("ORA-00001: unique constraint violated", -1); });
        FAIL() << "the body's error was lost";
    } catch (const db::DatabaseError& e) {
        // The combined error keeps the code of the body's error, -1 and not -3113, and its message
        // names that error before the rollback's.
        EXPECT_EQ(e.code(), -1);
        EXPECT_THAT(e.what(), HasSubstr("ORA-00001: unique constraint violated"));
        EXPECT_THAT(e.what(), HasSubstr("ORA-03113: end-of-file on communication channel"));
        EXPECT_LT(std::string(e.what()).find("ORA-00001"), std::string(e.what()).find("ORA-03113"));
    }
    // Without a catch handler the destructor rolls back, swallows its failure
    // and lets the body's own error through unchanged.
    EXPECT_THROW(
        {
            db::Transaction transaction(flaky);
            throw db::DatasetError("Field 'NAME' must have a value");
        },
        db::DatasetError);
    // Here no other exception is under way, yet the destructor must still swallow the failed
    // rollback. Destructors are noexcept unless declared otherwise, so letting it out would
    // normally end the program.
    EXPECT_NO_THROW({ db::Transaction transaction(flaky); });
    EXPECT_FALSE(session->inTransaction());
}

// Three cached inserts, the second of which breaks NAME NOT NULL, on a
// session whose rollback can be made to fail.
class FailedApplyTest : public DbFixture {
protected:
    FailedApplyTest() {
        // From here on the dataset's work passes through flaky. The member is ready for use
        // because members are constructed before the constructor's body runs.
        database.setHandle(&flaky);
        items.setCachedUpdates(true);
        items.open();
        for (auto [id, name] : {std::pair{4, "Fig"}, std::pair{5, ""}, std::pair{6, "Grape"}}) {
            items.append();
            items.fieldByName("ID").setAsInteger(id);
            // An empty name leaves the field unset, so record 5 holds a null NAME. post() accepts
            // it into the cache; the NOT NULL rule only strikes when applyUpdates writes to the
            // table.
            if (*name) items.fieldByName("NAME").setAsString(name);
            items.post();
        }
    }
    // Checks that a failed apply changed nothing: the table has its three rows, and all six
    // records are still in the dataset. Records 4 to 6 must still be marked Inserted, even Fig,
    // which comes before the failing one, or a retry would skip it. The cursor is left on record
    // 6.
    void expectCacheWhole() {
        EXPECT_FALSE(database.inTransaction());
        EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
        EXPECT_TRUE(items.updatesPending());
        EXPECT_EQ(items.recordCount(), 6);
        for (int recNo = 4; recNo <= 6; ++recNo) {
            items.setRecNo(recNo);
            EXPECT_EQ(items.updateStatus(), db::UpdateStatus::Inserted);
        }
    }

    // The base class has already opened the session by the time this member is built from it.
    FlakySession flaky{*session};
};

TEST_F(FailedApplyTest, LeavesNoneOfItsRowsAndKeepsTheCache) {
    EXPECT_THROW(items.applyUpdates(), db::DatabaseError);
    expectCacheWhole();
    // Goes back to the record without a name, since the check above left the cursor on record 6.
    // Giving it a name removes the cause of the failure.
    items.setRecNo(5);
    items.edit();
    items.fieldByName("NAME").setAsString("Elderberry");
    items.post();
    items.applyUpdates();  // nothing was lost: a retry writes all three
    items.commitUpdates();
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry", "Fig", "Elderberry", "Grape"));
}

TEST_F(FailedApplyTest, AFailingRollbackStillReportsTheWriteError) {
    flaky.failRollback = true;
    try {
        items.applyUpdates();
        FAIL() << "applyUpdates succeeded";
    } catch (const db::DatabaseError& e) {
        // The message must carry both failures: the write error naming the column, then the
        // rollback's.
        EXPECT_THAT(e.what(), HasSubstr("NAME"));
        EXPECT_THAT(e.what(), HasSubstr("the rollback failed too: ORA-03113"));
    }
    // The cache must survive a failed rollback too. The table is unchanged because FlakySession
    // rolls back before it throws.
    expectCacheWhole();
}

}  // namespace
