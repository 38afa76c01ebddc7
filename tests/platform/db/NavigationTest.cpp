// Moving over records: navigation, locate, bookmarks and filters.
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class NavigationTest : public DbFixture {
protected:
    // Walks the records as a user would and leaves the cursor at the end, so callers must not
    // count on their old position.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        items.disableControls();
        for (items.first(); !items.eof(); items.next()) out.push_back(items.fieldByName("NAME").asString());
        items.enableControls();
        return out;
    }
};

TEST_F(NavigationTest, BofEofAndRecNo) {
    items.open();
    EXPECT_TRUE(items.bof());
    EXPECT_FALSE(items.eof());
    EXPECT_EQ(items.recordCount(), 3);
    items.last();
    EXPECT_TRUE(items.eof());
    EXPECT_EQ(items.recNo(), 3);
    // next() on the last record neither moves nor throws.
    items.next();
    EXPECT_EQ(items.recNo(), 3);
    // From record 3 only two steps back exist, so moveBy(-5) stops at the first record and returns
    // the -2 it really moved.
    EXPECT_EQ(items.moveBy(-5), -2);
    EXPECT_TRUE(items.bof());
    items.setRecNo(2);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "banana");
    // valueAt counts rows from 0 while setRecNo counts from 1: row 2 is Cherry, although the
    // cursor stands on banana, record 2.
    EXPECT_EQ(items.valueAt(2, items.fieldByName("NAME")), db::Value{std::string("Cherry")});
}

TEST_F(NavigationTest, EmptyDataset) {
    // The condition holds for no row, so the result has columns but no records: fields are still
    // found and read as null, and recNo() is 0.
    items.sql().setText("SELECT ID, NAME, PRICE, NOTE FROM ITEM WHERE 1 = 0");
    items.open();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_TRUE(items.bof() && items.eof());
    EXPECT_EQ(items.recNo(), 0);
    EXPECT_TRUE(items.fieldByName("NAME").isNull());
    EXPECT_THROW(items.deleteRecord(), db::DatasetError);
}

TEST_F(NavigationTest, LocateWithOptions) {
    items.open();
    struct Case {
        const char* fields;
        std::vector<db::Value> values;
        db::LocateOptions options;
        int recNo;  // 0: not found
    };
    // Several fields are separated by semicolons and paired with the values in order. The first
    // option ignores case ("BANANA" finds banana), the second accepts the start of a text ("Ch"
    // finds Cherry). With two fields both must match: ID 2 with PRICE 1.0 finds record 2, with 2.0
    // nothing. A null value finds the first null NOTE, in record 1.
    const Case cases[] = {
        {"NAME", {std::string("Cherry")}, {}, 3},
        {"NAME", {std::string("BANANA")}, {}, 0},
        {"NAME", {std::string("BANANA")}, {true, false}, 2},
        {"NAME", {std::string("Ch")}, {false, true}, 3},
        {"ID;PRICE", {std::int64_t{2}, 1.0}, {}, 2},
        {"ID;PRICE", {std::int64_t{2}, 2.0}, {}, 0},
        {"NOTE", {db::Value{}}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case starts on record 3, so a failed locate shows that it left the cursor there.
        // Where record 3 is also the expected hit, only the returned bool tells success from
        // failure.
        items.last();
        EXPECT_EQ(items.locate(c.fields, c.values, c.options), c.recNo != 0);
        EXPECT_EQ(items.recNo(), c.recNo ? c.recNo : 3);
    }
    EXPECT_EQ(items.lookup("ID", {std::int64_t{2}}, "NAME"), db::Value{std::string("banana")});
}

TEST_F(NavigationTest, BookmarksSurviveInsertsAndDetectDeletes) {
    items.open();
    items.next();
    db::Bookmark banana = items.bookmark();
    items.first();
    // The new record goes in before Apple, which moves banana from position 2 to 3. The bookmark
    // must follow the record and not its number.
    items.insert();
    items.fieldByName("ID").setAsInteger(0);
    items.fieldByName("NAME").setAsString("Zero");
    items.post();
    items.gotoBookmark(banana);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "banana");
    items.first();
    // bookmarkAt counts from 0, so recordCount() - 1 is the record that last() moves to.
    EXPECT_EQ(items.bookmarkAt(items.recordCount() - 1), [&] {
        items.last();
        return items.bookmark();
    }());
    EXPECT_EQ(items.bookmarkAt(2), banana);  // Zero went in before the first record
    items.gotoBookmark(banana);
    items.deleteRecord();
    EXPECT_FALSE(items.bookmarkValid(banana));
    EXPECT_THROW(items.gotoBookmark(banana), db::DatasetError);
}

TEST_F(NavigationTest, FilterExpressions) {
    items.open();
    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    // A trailing * matches any ending, and a comparison with NULL tests for null. In the OR case
    // Apple passes by its ID and banana by its note and its price of 1, while Cherry fails both
    // because its NOTE is null.
    const Case cases[] = {
        {"NAME = 'Apple'", {"Apple"}},
        {"ID <> 1", {"banana", "Cherry"}},
        {"PRICE >= 2.5 AND NOTE IS NULL", {"Apple", "Cherry"}},
        {"ID = 1 OR (NOTE <> NULL AND PRICE < 5)", {"Apple", "banana"}},
        {"NOT NAME = 'C*'", {"Apple", "banana"}},
        {"\"NOTE\" = 'ripe'", {"banana"}},
    };
    items.setFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        items.setFilter(c.filter);
        EXPECT_EQ(names(), c.names);
    }
    // A malformed expression is refused by setFilter itself, before any record is read through it.
    EXPECT_THROW(items.setFilter("NAME = "), db::DatasetError);
    items.setFilter("");
    // The callback decides on its own here: prices 2.5 and 10 exceed 2, banana's 1 does not.
    items.onFilterRecord = [](db::Dataset& d) { return d.fieldByName("PRICE").asFloat() > 2; };
    items.setFiltered(true);
    EXPECT_THAT(names(), ElementsAre("Apple", "Cherry"));
    items.setFiltered(false);
    EXPECT_EQ(items.recordCount(), 3);
}

}  // namespace
