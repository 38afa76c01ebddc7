// The dataset state machine and the order of its events.
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using db::DatasetState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Logs dataset events by name so that tests can compare their order. The tests call recordAll
// after open, which keeps the events of opening out of the log.
class DatasetStateTest : public DbFixture {
protected:
    // The handler keeps the bare pointer, so name must outlive the dataset's use of it; the
    // callers pass string literals. Assigning replaces the handler the event had before.
    void record(const char* name, db::Dataset::Event& event) {
        event = [this, name](db::Dataset&) { log.push_back(name); };
    }
    void recordAll() {
        record("beforeInsert", items.beforeInsert);
        record("afterInsert", items.afterInsert);
        record("beforeEdit", items.beforeEdit);
        record("afterEdit", items.afterEdit);
        record("beforePost", items.beforePost);
        record("afterPost", items.afterPost);
        record("beforeCancel", items.beforeCancel);
        record("afterCancel", items.afterCancel);
        record("beforeDelete", items.beforeDelete);
        record("afterDelete", items.afterDelete);
        record("beforeScroll", items.beforeScroll);
        record("afterScroll", items.afterScroll);
        record("onNewRecord", items.onNewRecord);
    }
    std::vector<std::string> log;
};

TEST_F(DatasetStateTest, InsertRunsNewRecordThenPostWritesTheRow) {
    items.open();
    recordAll();
    // Takes the place of the recorder set by recordAll, so it has to log its own name. The 7 it
    // assigns leaves modified() false, yet it is written with the record by post.
    items.onNewRecord = [&](db::Dataset& d) {
        log.push_back("onNewRecord");
        d.fieldByName("PRICE").setAsFloat(7);  // a default, not a change by the user
    };
    items.append();
    EXPECT_EQ(items.state(), DatasetState::Insert);
    EXPECT_FALSE(items.modified());
    items.fieldByName("ID").setAsInteger(4);
    items.fieldByName("NAME").setAsString("Date");
    items.post();
    // onNewRecord comes between the before and after events: the record must already accept
    // values, and its defaults must be in place when afterInsert runs.
    EXPECT_THAT(log, ElementsAre("beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
                                 "beforePost", "afterPost"));
    EXPECT_EQ(items.state(), DatasetState::Browse);
    EXPECT_EQ(items.recNo(), 4);
    EXPECT_EQ(items.fieldByName("PRICE").asFloat(), 7);
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry", "Date"));
}

TEST_F(DatasetStateTest, InsertPlacesTheRecordBeforeTheCurrentOne) {
    items.open();
    items.next();
    // The current record is banana, number 2, so Kiwi takes number 2 and banana moves to 3.
    // Posting leaves it there although its key, 9, is the highest: the records in memory are not
    // sorted again.
    items.insert();
    items.fieldByName("ID").setAsInteger(9);
    items.fieldByName("NAME").setAsString("Kiwi");
    items.post();
    EXPECT_EQ(items.recNo(), 2);
    items.first();
    std::vector<std::string> names;
    for (; !items.eof(); items.next()) names.push_back(items.fieldByName("NAME").asString());
    EXPECT_THAT(names, ElementsAre("Apple", "Kiwi", "banana", "Cherry"));
}

TEST_F(DatasetStateTest, CancelRestoresTheValuesBeforeTheEdit) {
    items.open();
    recordAll();
    items.edit();
    items.fieldByName("NAME").setAsString("Avocado");
    EXPECT_EQ(items.fieldByName("NAME").oldValue(), db::Value{std::string("Apple")});
    EXPECT_EQ(items.fieldByName("NAME").newValue(), db::Value{std::string("Avocado")});
    // Cancelling puts the value back in memory. Nothing was sent to the table, as the stored names
    // show.
    items.cancel();
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Apple");
    EXPECT_THAT(log, ElementsAre("beforeEdit", "afterEdit", "beforeCancel", "afterCancel"));
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
}

TEST_F(DatasetStateTest, AbortInBeforePostLeavesTheRecordInEdit) {
    items.open();
    // The exception leaves post before anything is written and reaches the caller. State and typed
    // text stay as they were, so the user can go on editing.
    items.beforePost = [](db::Dataset&) { throw db::Abort(); };
    items.edit();
    items.fieldByName("NAME").setAsString("Avocado");
    EXPECT_THROW(items.post(), db::Abort);
    EXPECT_EQ(items.state(), DatasetState::Edit);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Avocado");
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "banana", "Cherry"));
}

TEST_F(DatasetStateTest, FailedWriteKeepsTheEditSoNothingIsLost) {
    items.open();
    items.append();
    items.fieldByName("ID").setAsInteger(1);  // the key is taken
    items.fieldByName("NAME").setAsString("Again");
    // Key 1 belongs to Apple, so the database refuses the insert. The dataset may leave Insert
    // after a successful write and no sooner; otherwise the typed values would be lost with the
    // error.
    EXPECT_THROW(items.post(), db::DatabaseError);
    EXPECT_EQ(items.state(), DatasetState::Insert);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Again");
}

TEST_F(DatasetStateTest, ModifyAndDeleteUseTheOldKey) {
    items.open();
    items.edit();
    // The update has to find the row by 1, the key as read, while it writes 10. Searching for the
    // new key would match nothing.
    items.fieldByName("ID").setAsInteger(10);
    items.post();
    // Record order in memory does not follow the changed key, so the last record is still Cherry
    // and that one is deleted. The table then lists key 2, banana, before key 10, Apple.
    items.last();
    items.deleteRecord();
    EXPECT_EQ(items.recordCount(), 2);
    EXPECT_THAT(storedNames(), ElementsAre("banana", "Apple"));
}

TEST_F(DatasetStateTest, RequiredFieldIsCheckedAtPostByItsLabel) {
    items.open();
    items.fieldByName("NAME").setRequired(true);
    // The message must use the label the user sees, not the field name. The check waits for post,
    // since NAME is bound to be empty while a new record is being filled in.
    items.fieldByName("NAME").setDisplayLabel("Nome");
    items.append();
    items.fieldByName("ID").setAsInteger(4);
    try {
        items.post();
        FAIL() << "post accepted a record without a required value";
    } catch (const db::DatasetError& e) {
        EXPECT_STREQ(e.what(), "Field 'Nome' must have a value");
    }
    EXPECT_EQ(items.state(), DatasetState::Insert);
}

TEST_F(DatasetStateTest, MisuseRaisesClearErrorsNamingTheDataset) {
    // Runs the action and returns the text of its DatasetError. Without an error it returns a
    // fixed text, so a failed check shows what happened. Exceptions of other types pass through
    // and fail the test.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const db::DatasetError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_THAT(message([&] { items.edit(); }), HasSubstr("Q_Item: Cannot perform this operation on a closed dataset"));
    // The order matters: the check above needs a closed dataset, while those below need an open
    // one in Browse. There fields can be read, but assigning to them is an error.
    items.open();
    EXPECT_THAT(message([&] { items.post(); }), HasSubstr("Q_Item: Dataset not in edit or insert mode"));
    EXPECT_THAT(message([&] { items.fieldByName("PRICE").setAsFloat(1); }), HasSubstr("not in edit or insert mode"));
    EXPECT_THAT(message([&] { items.fieldByName("MISSING"); }), HasSubstr("Q_Item: Field 'MISSING' not found"));
    // Without an update object the dataset has no means to write and counts as read-only. This
    // goes last because it would make edit fail for the wrong reason in checks that follow.
    items.setUpdateObject(nullptr);
    EXPECT_THAT(message([&] { items.edit(); }), HasSubstr("Q_Item: Cannot modify a read-only dataset"));
}

TEST_F(DatasetStateTest, FailingNewRecordHandlerReturnsToBrowse) {
    items.open();
    items.onNewRecord = [](db::Dataset&) { throw std::runtime_error("no default"); };
    // The handler fails when the insert has already begun, so append has to take the unfinished
    // record out again: the state is Browse and the count is back to 3. The error need not be one
    // of the database types.
    EXPECT_THROW(items.append(), std::runtime_error);
    EXPECT_EQ(items.state(), DatasetState::Browse);
    EXPECT_EQ(items.recordCount(), 3);
}

TEST_F(DatasetStateTest, NavigatingPostsAPendingEdit) {
    items.open();
    items.edit();
    items.fieldByName("NAME").setAsString("Apricot");
    // Moving away posts the edit first, so the new name is in the table without a call to post.
    items.next();
    EXPECT_EQ(items.state(), DatasetState::Browse);
    EXPECT_THAT(storedNames(), ElementsAre("Apricot", "banana", "Cherry"));
}

TEST_F(DatasetStateTest, CalculatedFieldsFollowEdits) {
    items.addCalculatedField("DOUBLE_PRICE", db::DataType::Float);
    // The handler may assign the calculated field even in Browse. The first record has a PRICE of
    // 2.5, which gives 5; setting PRICE to 4 gives 8 at once, before any post. Outside the handler
    // the same assignment is refused, even in edit mode.
    items.onCalcFields = [](db::Dataset& d) {
        d.fieldByName("DOUBLE_PRICE").setAsFloat(d.fieldByName("PRICE").asFloat() * 2);
    };
    items.open();
    EXPECT_EQ(items.fieldByName("DOUBLE_PRICE").asFloat(), 5);
    items.edit();
    items.fieldByName("PRICE").setAsFloat(4);
    EXPECT_EQ(items.fieldByName("DOUBLE_PRICE").asFloat(), 8);
    EXPECT_THROW(items.fieldByName("DOUBLE_PRICE").setAsFloat(1), db::DatasetError);
}

}  // namespace
