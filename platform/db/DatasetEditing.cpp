// Editing the current record: the edit states, posting and deleting.
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"

#include <algorithm>

namespace db {

// ---- record access

Dataset::Record* Dataset::currentRecord() {
    // cursor_ counts in view_, whose entries index records_: with view_ {0, 2, 3} and cursor_ 1
    // the record is records_[2]. The pointer goes bad when records_ grows or shrinks.
    if (cursor_ < 0 || cursor_ >= static_cast<int>(view_.size())) return nullptr;
    return &records_[view_[static_cast<std::size_t>(cursor_)]];
}

const Dataset::Record* Dataset::currentRecord() const { return const_cast<Dataset*>(this)->currentRecord(); }

core::ValueRollback<Dataset::Record*> Dataset::focusOn(Record& record) {
    return core::ValueRollback<Record*>(focus_, &record);
}

// The order of the tests matters: a direct insert is written while editing() is true, yet its
// fields must read the focused record and not the buffer.
const std::vector<Value>* Dataset::currentValues() const {
    if (calcRow_) return calcRow_;
    if (focus_) return &focus_->values;
    if (editing()) return &buffer_;
    const Record* r = currentRecord();
    return r ? &r->values : nullptr;
}

Value Dataset::oldValueOf(const Field& field) const {
    if (field.calculated() || calcRow_) return field.value();
    const Record* r = focus_ ? focus_ : (state_ == DatasetState::Insert ? nullptr : currentRecord());
    if (!r || r->status == UpdateStatus::Inserted) return Value{};
    // original is filled only once a record has changed, so an empty one means that values are
    // still the old ones.
    const auto& values = r->original.empty() ? r->values : r->original;
    return values[static_cast<std::size_t>(field.slot_)];
}

void Dataset::writeField(Field& field, const Value& value) {
    if (state_ != DatasetState::CalcFields) {
        checkEditing();
        if (field.readOnly() || field.calculated()) fail("Field '" + field.displayLabel() + "' cannot be modified");
    } else if (!field.calculated()) {
        fail("Field '" + field.displayLabel() + "' cannot be modified while calculating");
    }
    auto& values = calcRow_ ? *calcRow_ : buffer_;
    Value& slot = values[static_cast<std::size_t>(field.slot_)];
    // A value the validation refuses does not stay in the buffer.
    core::ValueRollback written(slot, coerce(value, field.dataType(), field.owner()));
    // A calculated value ends here, without validation or events, and without a nested
    // calculate().
    if (state_ == DatasetState::CalcFields) {
        written.commit();
        return;
    }
    // The handler sees the new value already in place; if it throws, written puts the old one
    // back.
    if (field.onValidate) field.onValidate(field);
    written.commit();
    modified_ = true;
    if (field.isBlob()) field.modified_ = true;
    calculate(buffer_);
    notify(DataEvent::Field, &field);
    if (field.onChange) field.onChange(field);
}

// ---- edit states

bool Dataset::canModify() const { return cachedUpdates_ || updateObject_ != nullptr; }

void Dataset::checkCanModify() const {
    if (!canModify()) fail("Cannot modify a read-only dataset");
}

void Dataset::insert() { startInsert(false); }
void Dataset::append() { startInsert(true); }

void Dataset::startInsert(bool atEnd) {
    checkBrowseMode();
    checkCanModify();
    fire(beforeInsert);
    fire(beforeScroll);
    buffer_.assign(static_cast<std::size_t>(slotCount_), Value{});
    // With five records shown and cursor_ 2, insert() takes position 2 and append() position 5.
    insertAt_ = atEnd || cursor_ < 0 ? static_cast<int>(view_.size()) : cursor_;
    resetEditFlags();
    setState(DatasetState::Insert);
    try {
        calculate(buffer_);
        fire(onNewRecord);
    } catch (...) {
        // Not a plain restore: leaving the insert tells the data links.
        buffer_.clear();
        setState(DatasetState::Browse);
        notify(DataEvent::DataSet);
        throw;
    }
    // Values set by onNewRecord do not count as changes, so checkBrowseMode cancels a new record
    // nobody touched.
    resetEditFlags();
    notify(DataEvent::DataSet);
    fire(afterInsert);
    fire(afterScroll);
}

void Dataset::edit() {
    if (editing()) return;
    checkActive();
    if (view_.empty()) return insert();
    checkCanModify();
    fire(beforeEdit);
    // A copy: the record itself stays as it was until post, and cancel only has to drop the
    // buffer.
    buffer_ = currentRecord()->values;
    resetEditFlags();
    setState(DatasetState::Edit);
    fire(afterEdit);
}

void Dataset::updateRecord() {
    checkEditing();
    notify(DataEvent::UpdateData);
}

void Dataset::checkRequired() {
    for (Field* f : fieldList_)
        if (f->required() && !f->calculated() && isNull(buffer_[static_cast<std::size_t>(f->slot_)]))
            throw DatasetError("Field '" + f->displayLabel() + "' must have a value");
}

// Control text comes in before beforePost, and beforePost may still fill required fields before
// they are checked. A refused check or a failed write leaves the edit state and the buffer in
// place, so post can be tried again.
void Dataset::post() {
    updateRecord();
    fire(beforePost);
    checkRequired();
    if (state_ == DatasetState::Insert) {
        Record r;
        r.id = nextId_++;
        r.values = buffer_;
        r.status = UpdateStatus::Inserted;
        if (!cachedUpdates_) applyChange(UpdateKind::Insert, r);
        storeInserted(std::move(r));
    } else {
        storeEdited();
    }
    leaveEditing();
    notify(DataEvent::DataSet);
    fire(afterPost);
}

void Dataset::resetEditFlags() {
    modified_ = false;
    for (Field* f : fieldList_) f->modified_ = false;
}

void Dataset::leaveEditing() {
    buffer_.clear();
    resetEditFlags();
    setState(DatasetState::Browse);
}

void Dataset::rebuildKeeping(std::uint64_t id, int fallback) {
    rebuildView();
    int p = positionOfId(id);
    // With a fallback of 4 and four records left the cursor becomes 3; an empty view gives -1.
    cursor_ = p >= 0 ? p : std::min(fallback, static_cast<int>(view_.size()) - 1);
}

void Dataset::storeInserted(Record record) {
    if (!cachedUpdates_) record.status = UpdateStatus::Unmodified;
    // Turns a view position into one in records_: with view_ {0, 2, 3} and insertAt_ 1 the record
    // goes in before records_[2]. Past the end of the view it goes last.
    std::size_t at =
        insertAt_ < static_cast<int>(view_.size()) ? view_[static_cast<std::size_t>(insertAt_)] : records_.size();
    std::uint64_t id = record.id;
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    rebuildKeeping(id, insertAt_);
    bof_ = eof_ = false;
}

void Dataset::storeEdited() {
    Record& current = *currentRecord();
    std::uint64_t id = current.id;
    if (!cachedUpdates_) {
        // Holds the new values and the old ones for the writer; the real record changes only once
        // the write has succeeded.
        Record pending{current.id, buffer_, current.values, UpdateStatus::Modified};
        applyChange(UpdateKind::Modify, pending);
        current.values = buffer_;
    } else {
        // Only the first change saves the original: 10 edited to 12 and then to 15 still has 10.
        // An Inserted record keeps its status and is later written as one insert.
        if (current.status == UpdateStatus::Unmodified) {
            current.original = current.values;
            current.status = UpdateStatus::Modified;
        }
        current.values = buffer_;
    }
    if (filtered_) rebuildKeeping(id, cursor_);
}

void Dataset::cancel() {
    if (!editing()) return;
    fire(beforeCancel);
    leaveEditing();
    notify(DataEvent::Record);
    fire(afterCancel);
}

void Dataset::deleteRecord() {
    checkActive();
    if (state_ == DatasetState::Insert) return cancel();
    if (view_.empty()) fail("Cannot perform this operation on an empty dataset");
    checkCanModify();
    fire(beforeDelete);
    fire(beforeScroll);
    Record& current = *currentRecord();
    if (!cachedUpdates_) {
        applyChange(UpdateKind::Delete, current);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(view_[static_cast<std::size_t>(cursor_)]));
    } else if (current.status == UpdateStatus::Inserted) {
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(view_[static_cast<std::size_t>(cursor_)]));
    } else {
        // A Modified record already holds its values as read; copying again would lose them.
        if (current.status == UpdateStatus::Unmodified) current.original = current.values;
        current.status = UpdateStatus::Deleted;
    }
    leaveEditing();
    // No record has id 0, so the cursor keeps its position and lands on the record that followed,
    // or on the new last one.
    rebuildKeeping(0, cursor_);
    bof_ = eof_ = view_.empty();
    notify(DataEvent::DataSet);
    fire(afterDelete);
    fire(afterScroll);
}

}  // namespace db
