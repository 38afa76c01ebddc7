// Writing changes: at once through the update object, or kept in the
// update cache until applyUpdates.
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Transaction.h"
#include "platform/db/UpdateSql.h"

#include <algorithm>

namespace db {

// Carries changes to the database, one by one as they are posted or deleted, or in bulk from the
// update cache. Both ways meet in applyChange, which puts field access on the record concerned and
// calls writeChange. In the cache, a record's status and original values are what tells that it is
// pending. applyUpdates leaves both as they are, so commitUpdates must follow to drop them;
// cancelUpdates goes back to the original values instead.
void Dataset::setUpdateObject(UpdateSql* updateObject) {
    if (updateObject_ == updateObject) return;
    UpdateSql* previous = updateObject_;
    // Stored before either object is told, so a call back in here with the same object ends at the
    // test above.
    updateObject_ = updateObject;
    if (previous && previous->dataset() == this) previous->setDataset(nullptr);
    if (updateObject && updateObject->dataset() != this) updateObject->setDataset(this);
}

void Dataset::writeChange(UpdateKind kind) {
    if (!updateObject_) fail("Cannot modify a read-only dataset");
    updateObject_->apply(kind);
}

void Dataset::applyChange(UpdateKind kind, Record& record) {
    // Set before the write, so rowsAsRead() turns false even when the write fails.
    changedSinceRead_ = true;
    auto focus = focusOn(record);
    writeChange(kind);
}

void Dataset::setCachedUpdates(bool on) {
    if (on == cachedUpdates_) return;
    if (active()) checkBrowseMode();
    // Tested after checkBrowseMode, since posting the open edit may itself add a pending change.
    if (!on && updatesPending()) fail("Cannot turn cached updates off while updates are pending");
    cachedUpdates_ = on;
}

bool Dataset::updatesPending() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const Record& r) { return r.status != UpdateStatus::Unmodified; });
}

UpdateStatus Dataset::updateStatus() const {
    if (state_ == DatasetState::Insert) return UpdateStatus::Inserted;
    const Record* r = focus_ ? focus_ : currentRecord();
    return r ? r->status : UpdateStatus::Unmodified;
}

void Dataset::applyUpdates() {
    checkActive();
    checkBrowseMode();
    if (!cachedUpdates_) fail("Cached updates are not enabled");
    if (!updatesPending()) return;
    auto writeAll = [this] {
        // Deletions first, so that a key given up can be taken again.
        for (auto& r : records_)
            if (r.status == UpdateStatus::Deleted) applyChange(UpdateKind::Delete, r);
        for (auto& r : records_) {
            if (r.status == UpdateStatus::Modified) applyChange(UpdateKind::Modify, r);
            else if (r.status == UpdateStatus::Inserted) applyChange(UpdateKind::Insert, r);
        }
    };
    Database* db = database();
    if (db && !db->inTransaction()) Transaction::run(*db, writeAll);
    else writeAll();
}

void Dataset::commitUpdates() {
    checkActive();
    std::uint64_t id = bookmark().id;
    if (updatesPending()) changedSinceRead_ = true;
    std::erase_if(records_, [](const Record& r) { return r.status == UpdateStatus::Deleted; });
    for (auto& r : records_) {
        r.status = UpdateStatus::Unmodified;
        // An empty original makes oldValueOf read values, so the committed values become the old
        // ones.
        r.original.clear();
    }
    rebuildKeeping(id, cursor_);
}

void Dataset::cancelUpdates() {
    checkActive();
    // Ends an insert first, as bookmark() is empty in that state.
    cancel();
    std::uint64_t id = bookmark().id;
    if (updatesPending()) changedSinceRead_ = true;
    std::erase_if(records_, [](const Record& r) { return r.status == UpdateStatus::Inserted; });
    for (auto& r : records_) {
        if (r.status == UpdateStatus::Unmodified) continue;
        if (!r.original.empty()) r.values = std::move(r.original);
        r.original.clear();
        r.status = UpdateStatus::Unmodified;
        calculate(r.values);
    }
    // With the current record gone, the cursor goes to the first one, or to -1 in an empty view.
    rebuildKeeping(id, 0);
    bof_ = eof_ = view_.empty();
    notify(DataEvent::DataSet);
}

}  // namespace db
