// Moving over the records: navigation, locate, bookmarks and filters.
#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"
#include "platform/db/internal/FilterExpression.h"

#include <algorithm>

namespace db {

// Moves the cursor over the visible records and decides which records are visible. view_ holds
// indexes into records_ and cursor_ is a position in view_; rebuildView renews the first but not
// the second, so its callers must set the cursor. Navigation runs through scroll(), which ends a
// pending edit, fires the scroll events around the move and tells the data sources when the cursor
// changed. Searches walk view_ from its start, so they find only records that are shown.
void Dataset::checkBrowseMode() {
    checkActive();
    if (!editing()) return;
    // Controls may hold text not yet in the fields, and writing it can set modified_, which
    // decides between post and cancel.
    updateRecord();
    if (modified_) post();
    else cancel();
}

void Dataset::scroll(const std::function<void()>& move) {
    checkBrowseMode();
    fire(beforeScroll);
    // Read after the checks and beforeScroll, which may move the cursor themselves.
    int before = cursor_;
    move();
    if (cursor_ != before) notify(DataEvent::Record);
    fire(afterScroll);
}

void Dataset::first() {
    scroll([this] {
        cursor_ = view_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = view_.empty();
    });
}

void Dataset::last() {
    scroll([this] {
        cursor_ = static_cast<int>(view_.size()) - 1;
        eof_ = true;
        bof_ = view_.empty();
    });
}

void Dataset::next() { moveBy(1); }
void Dataset::prior() { moveBy(-1); }

int Dataset::moveBy(int distance) {
    int moved = 0;
    scroll([&] {
        const int count = static_cast<int>(view_.size());
        // The inner max keeps the upper bound from falling below 0 in an empty view, which
        // std::clamp does not allow.
        int target = std::clamp(cursor_ + distance, 0, std::max(count - 1, 0));
        moved = count ? target - cursor_ : 0;
        if (count) cursor_ = target;
        if (distance > 0) {
            // On the fourth of five records, moveBy(1) reaches the last one with eof_ false; only
            // the next try, which moves 0, sets it. Loops on eof() thus still see the last record.
            eof_ = moved < distance;
            if (moved) bof_ = false;
        } else if (distance < 0) {
            bof_ = moved > distance;
            if (moved) eof_ = false;
        }
    });
    return moved;
}

int Dataset::recordCount() const { return static_cast<int>(view_.size()); }

int Dataset::recNo() const {
    if (state_ == DatasetState::Insert) return insertAt_ + 1;
    return cursor_ + 1;
}

void Dataset::setRecNo(int recNo) {
    checkActive();
    if (view_.empty()) return;
    scroll([&] {
        cursor_ = std::clamp(recNo - 1, 0, static_cast<int>(view_.size()) - 1);
        bof_ = eof_ = false;
    });
}

const Value& Dataset::valueAt(int row, const Field& field) const {
    if (row < 0 || row >= recordCount() || &field.dataset() != this) fail("Record or field out of range");
    // The stored values are read, not the edit buffer, so an edit shows here only once posted.
    return records_[view_[static_cast<std::size_t>(row)]].values.at(static_cast<std::size_t>(field.slot_));
}

Bookmark Dataset::bookmarkAt(int row) const {
    if (row < 0 || row >= recordCount()) fail("Record out of range");
    return Bookmark{records_[view_[static_cast<std::size_t>(row)]].id};
}

// ---- locate and lookup

namespace {
bool matches(const Value& have, const Value& want, LocateOptions options) {
    if (isNull(want) || isNull(have)) return isNull(want) && isNull(have);
    // Text on one side makes both compare as text, and only then do the options count. Otherwise
    // both compare as numbers, so 3 equals 3.0.
    bool textual = std::holds_alternative<std::string>(want) || std::holds_alternative<std::string>(have);
    if (!textual) return toFloat(have, "locate") == toFloat(want, "locate");
    std::string a = toText(have), b = toText(want);
    if (options.caseInsensitive) a = upperCase(a), b = upperCase(b);
    return options.partialKey ? a.compare(0, b.size(), b) == 0 : a == b;
}
}  // namespace

int Dataset::findRecord(const std::vector<Field*>& keys, const std::vector<Value>& values, LocateOptions options) {
    if (keys.size() != values.size()) fail("Locate needs one value for each field");
    for (std::size_t p = 0; p < view_.size(); ++p) {
        const auto& row = records_[view_[p]].values;
        bool all = true;
        for (std::size_t k = 0; k < keys.size() && all; ++k)
            all = matches(row[static_cast<std::size_t>(keys[k]->slot_)], values[k], options);
        if (all) return static_cast<int>(p);
    }
    return -1;
}

bool Dataset::locate(const std::string& fieldNames, const std::vector<Value>& values, LocateOptions options) {
    // The edit ends before the search, because posting can shift positions and make found point at
    // another record.
    checkBrowseMode();
    int found = findRecord(fieldList(fieldNames), values, options);
    if (found < 0) return false;
    scroll([&] {
        cursor_ = found;
        bof_ = eof_ = false;
    });
    return true;
}

Value Dataset::lookup(const std::string& keyFields, const std::vector<Value>& values, const std::string& resultField) {
    // Does not end an open edit, so it can be used while editing; it then sees the stored values.
    checkActive();
    Field& result = fieldByName(resultField);
    int found = findRecord(fieldList(keyFields), values, {});
    if (found < 0) return Value{};
    return records_[view_[static_cast<std::size_t>(found)]].values[static_cast<std::size_t>(result.slot_)];
}

// ---- bookmarks

int Dataset::positionOfId(std::uint64_t id) const {
    for (std::size_t p = 0; p < view_.size(); ++p)
        if (records_[view_[p]].id == id) return static_cast<int>(p);
    return -1;
}

Bookmark Dataset::bookmark() const {
    const Record* r = currentRecord();
    // During an insert the cursor may still point at an older record, which is not the one being
    // edited.
    return r && state_ != DatasetState::Insert ? Bookmark{r->id} : Bookmark{};
}

bool Dataset::bookmarkValid(const Bookmark& bookmark) const { return bookmark && positionOfId(bookmark.id) >= 0; }

void Dataset::gotoBookmark(const Bookmark& bookmark) {
    checkBrowseMode();
    int p = bookmark ? positionOfId(bookmark.id) : -1;
    if (p < 0) fail("Record not found");
    scroll([&] {
        cursor_ = p;
        bof_ = eof_ = false;
    });
}

// ---- filters

bool Dataset::accepts(Record& record) {
    if (record.status == UpdateStatus::Deleted) return false;
    if (!filtered_ || (!filterExpr_ && !onFilterRecord)) return true;
    // Field values come from this record while the filter runs, though the cursor stays where it
    // is.
    auto focus = focusOn(record);
    if (filterExpr_ && !filterExpr_->matches([&](const std::string& name) { return fieldByName(name).value(); }))
        return false;
    return !onFilterRecord || onFilterRecord(*this);
}

void Dataset::rebuildView() {
    view_.clear();
    view_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (accepts(records_[i])) view_.push_back(i);
}

void Dataset::setFilter(const std::string& expression) {
    // Parsed apart, so an exception from the parser leaves the old filter and its text in force.
    std::unique_ptr<FilterExpression> parsed;
    if (expression.find_first_not_of(" \t\r\n") != std::string::npos)
        parsed = std::make_unique<FilterExpression>(expression);
    filterExpr_ = std::move(parsed);
    filterText_ = expression;
    if (filtered_ && active()) setFiltered(true);
}

void Dataset::setFiltered(bool on) {
    if (active()) checkBrowseMode();
    filtered_ = on;
    if (!active()) return;
    rebuildView();
    // Back to the first record, as the old position may name another record in the new view.
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(DataEvent::DataSet);
}

}  // namespace db
