// Data sources tell their links what happened, in order.
#include "platform/db/DataSource.h"
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Logs a word for each notification so that a test can compare the whole sequence. In updateData
// it also acts like an edit control: it hands its pending text to the NAME field, then clears it
// so that a second request writes nothing.
struct RecordingLink : db::DataLink {
    void activeChanged() override { log.push_back(active() ? "active" : "inactive"); }
    void stateChanged() override { log.push_back("state"); }
    void recordChanged() override { log.push_back("record"); }
    void fieldChanged(db::Field& f) override { log.push_back("field " + f.fieldName()); }
    void dataSetChanged() override { log.push_back("dataset"); }
    void updateData() override {
        log.push_back("updateData");
        if (!pending.empty()) dataset()->fieldByName("NAME").setAsString(pending);
        pending.clear();
    }
    std::vector<std::string> log;
    std::string pending;  // text typed and not yet written
};

class DataLinkTest : public DbFixture {
protected:
    DataLinkTest() {
        source.onStateChange = [this](db::DataSource&) { link.log.push_back("onStateChange"); };
        link.setDataSource(&source);
        // Drops whatever attaching the link has logged, so each test starts from an empty log.
        link.log.clear();
    }
    // Declared before link, so it is destroyed after the link that points to it.
    db::DataSource source{&items};
    RecordingLink link;
};

TEST_F(DataLinkTest, EditCycleIsToldInOrder) {
    items.open();
    items.next();
    link.pending = "Typed";
    ASSERT_TRUE(link.edit());  // auto edit
    items.post();  // asks the link for its text first
    items.close();
    // open gives the first two entries, next gives "record", and edit gives "state" with its
    // handler. post runs from "updateData" to "dataset", and close gives the last two. The
    // source's own handler runs after the link has been told.
    EXPECT_THAT(link.log, ElementsAre("active", "onStateChange", "record", "state", "onStateChange", "updateData",
                                      "field NAME", "state", "onStateChange", "dataset", "inactive", "onStateChange"));
    EXPECT_THAT(storedNames(), ElementsAre("Apple", "Typed", "Cherry"));
}

TEST_F(DataLinkTest, DisabledControlsHearOneChangeAtTheEnd) {
    items.open();
    link.log.clear();
    items.disableControls();
    // Two moves would log "record" twice; while controls are disabled they are merged into a
    // single "dataset".
    items.next();
    items.last();
    items.enableControls();
    EXPECT_THAT(link.log, ElementsAre("dataset"));
}

TEST_F(DataLinkTest, AutoEditOffAndDisabledSource) {
    items.open();
    source.setAutoEdit(false);
    EXPECT_FALSE(link.edit());
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    source.setEnabled(false);
    EXPECT_FALSE(link.active());
    link.log.clear();
    // The dataset is still open and does move, but a disabled source passes nothing on.
    items.next();
    EXPECT_TRUE(link.log.empty());
}

}  // namespace
