/*
 * Holds a dataset's rows in memory and binds its fields to them, from opening through sorting and
 * refreshing to closing. open and refresh pass fetched rows to loadRows, which binds the columns
 * to fields, gives each record its id, fills the computed values and rebuilds the view. A field's
 * slot_ is its index in every record's values: data columns come first, calculated and lookup
 * fields after them. Changes reach the data sources through notify, which merely sets a flag while
 * controls are disabled; enableControls then sends a summary.
 */
#include "platform/db/Dataset.h"

#include "platform/core/ValueRollback.h"

#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/internal/FilterExpression.h"

#include <algorithm>

namespace db {

// Indexing an empty field list still gives the new dataset a fields version of its own.
Dataset::Dataset(std::string name) : name_(std::move(name)) { indexFields(); }

// Sources and the update object are not owned here. Clearing their pointers keeps them from
// reaching back into a destroyed dataset. The dataset is not closed through close, so no close
// events fire.
Dataset::~Dataset() {
    for (DataSource* s : sources_) s->dataset_ = nullptr;
    if (updateObject_ && updateObject_->dataset() == this) updateObject_->setDataset(nullptr);
}

std::string Dataset::describe() const { return name_.empty() ? std::string("dataset") : name_; }

void Dataset::fail(const std::string& message) const { throw DatasetError(describe() + ": " + message); }

void Dataset::checkActive() const {
    if (!active()) fail("Cannot perform this operation on a closed dataset");
}

void Dataset::checkEditing() const {
    if (!editing()) fail("Dataset not in edit or insert mode");
}

void Dataset::fire(const Event& event) {
    if (event) event(*this);
}

void Dataset::setState(DatasetState state) {
    if (state_ == state) return;
    state_ = state;
    notify(DataEvent::State);
}

void Dataset::notify(DataEvent what, Field* field) {
    if (disableCount_ > 0) {
        // Events are not queued. enableControls works out what to send from this flag and the
        // saved state.
        changedWhileDisabled_ = true;
        return;
    }
    // A copy, because a handler may attach or detach a source and so change sources_ during the
    // walk.
    auto sources = sources_;
    for (DataSource* s : sources) s->dispatch(what, field);
}

// Calls nest, and only the outermost one records the state to compare with later.
void Dataset::disableControls() {
    if (disableCount_++ == 0) {
        changedWhileDisabled_ = false;
        stateWhenDisabled_ = state_;
    }
}

void Dataset::enableControls() {
    // The order of the tests matters: a call without a matching disable stops before the count
    // could go below zero, and an inner call of a nest only counts down.
    if (disableCount_ == 0 || --disableCount_ > 0 || !changedWhileDisabled_) return;
    // Going from Browse to Edit sends State, while from Browse to Inactive sends Active. A dataset
    // closed and reopened in between ends in the same state, so it sends only the DataSet event
    // below.
    if (stateWhenDisabled_ != state_)
        notify(state_ == DatasetState::Inactive || stateWhenDisabled_ == DatasetState::Inactive ? DataEvent::Active
                                                                                                : DataEvent::State);
    if (active()) notify(DataEvent::DataSet);
}

// ---- open and close

void Dataset::setActive(bool on) {
    if (on) open();
    else close();
}

void Dataset::open() {
    if (active()) return;
    fire(beforeOpen);
    // The rows come before the state changes, so a failing fetch leaves the dataset inactive.
    // state_ is then assigned directly rather than through setState, so that sources get a single
    // Active event and no State event.
    loadRows(fetchRows());
    state_ = DatasetState::Browse;
    notify(DataEvent::Active);
    fire(afterOpen);
    if (!view_.empty()) fire(afterScroll);
}

void Dataset::close() {
    if (!active()) return;
    fire(beforeClose);
    discardRows();
    state_ = DatasetState::Inactive;
    notify(DataEvent::Active);
    fire(afterClose);
}

void Dataset::discardRows() {
    records_.clear();
    view_.clear();
    buffer_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
}

void Dataset::refresh() {
    checkActive();
    checkBrowseMode();
    // loadRows throws away all records, and pending changes would go with them.
    if (updatesPending()) fail("Cannot refresh while cached updates are pending");
    int position = cursor_;
    loadRows(fetchRows());
    // Keeps the row position, not the record: at position 7, a reread that returns 5 rows lands on
    // position 4. With no rows the cursor stays at the -1 that loadRows set.
    if (!view_.empty()) cursor_ = std::clamp(position, 0, static_cast<int>(view_.size()) - 1);
    bof_ = eof_ = view_.empty();
    notify(DataEvent::DataSet);
}

namespace {
// Class of a value in the database's ordering: numbers (dates are stored as
// day numbers), texts, blobs, and last the nulls, which Oracle sorts as the
// largest value (last in ascending order, first in descending order).
int orderClass(const Value& v) {
    if (isNull(v)) return 4;
    if (std::holds_alternative<std::string>(v)) return 2;
    if (std::holds_alternative<Blob>(v)) return 3;
    return 1;
}

// Compares two numbers, integers exactly.
int compareNumbers(const Value& a, const Value& b) {
    const auto* ia = std::get_if<std::int64_t>(&a);
    const auto* ib = std::get_if<std::int64_t>(&b);
    // Kept apart from the floating-point path because large integers lose digits there:
    // 9007199254740992 and 9007199254740993 are equal as doubles.
    if (ia && ib) return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
    const auto asLong = [](const Value& v) -> long double {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<long double>(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        // Only numbers and dates get class 1, so what is left here is a DateTime; std::get would
        // throw for another type.
        return std::get<DateTime>(v).days;
    };
    const long double x = asLong(a);
    const long double y = asLong(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// -1, 0 or 1 as the database orders `a` against `b`.
int compareForOrder(const Value& a, const Value& b) {
    const int ca = orderClass(a);
    const int cb = orderClass(b);
    // Values of different classes are never compared by content, so any number sorts before any
    // text.
    if (ca != cb) return ca < cb ? -1 : 1;
    switch (ca) {
    case 1: return compareNumbers(a, b);
    case 2: {
        const int c = std::get<std::string>(a).compare(std::get<std::string>(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 3: {
        const int c = std::get<Blob>(a).bytes.compare(std::get<Blob>(b).bytes);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two nulls tie, which leaves their order to the record ids.
    default: return 0;
    }
}
}  // namespace

// Reorders records_ itself, then rebuilds the view and moves to its first row. The order lasts
// until the next loadRows, which stores the rows as they were fetched.
void Dataset::sortRecords(const Field& field, bool descending) {
    checkActive();
    // A slot number has meaning only in the dataset that assigned it; a foreign field's slot would
    // pick an unrelated value.
    if (&field.dataset() != this) fail("Field '" + field.fieldName() + "' is not of this dataset");
    if (state_ != DatasetState::Browse) fail("Cannot sort while editing");
    if (updatesPending()) fail("Cannot sort while cached updates are pending");
    const auto slot = static_cast<std::size_t>(field.slot_);
    // Record ids grow in the order the rows were read, so they break ties.
    std::stable_sort(records_.begin(), records_.end(), [slot, descending](const Record& a, const Record& b) {
        const int c = compareForOrder(a.values[slot], b.values[slot]);
        // Descending reverses the values but not the ties: 5, 7, 5 with ids 1, 2, 3 come out as
        // ids 2, 1, 3. Nulls then come first.
        if (c != 0) return descending ? c > 0 : c < 0;
        return a.id < b.id;
    });
    rebuildView();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(DataEvent::DataSet);
    if (!view_.empty()) fire(afterScroll);
}

// The order is fixed: bindFields sets slotCount_, which sizes every record, and calculate needs
// the field slots. nextId_ is not reset, so ids from an earlier load are not used again.
void Dataset::loadRows(ResultSet rows) {
    discardRows();
    changedSinceRead_ = false;
    bindFields(rows.columns, rows.rows);
    records_.reserve(rows.rows.size());
    for (auto& row : rows.rows) {
        Record r;
        r.id = nextId_++;
        r.values = std::move(row);
        // Appends room for the computed fields: 2 columns and 1 calculated field make a row of 3
        // values.
        r.values.resize(static_cast<std::size_t>(slotCount_));
        calculate(r.values);
        records_.push_back(std::move(r));
    }
    rebuildView();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
}

// ---- fields

namespace {
// The type of an undeclared column, from the values it holds.
DataType inferType(const std::vector<std::vector<Value>>& rows, std::size_t column) {
    DataType found = DataType::Unknown;
    for (const auto& row : rows) {
        if (column >= row.size() || isNull(row[column])) continue;
        DataType t = typeOf(row[column]);
        // An integer is only provisional, since a later fraction widens it: null, 3, 2.5 gives
        // Float. Any other type found ends the scan, and a column of nulls stays Unknown.
        if (found == DataType::Integer && t == DataType::Float) found = t;
        else if (found == DataType::Unknown) found = t;
        if (found != DataType::Integer) break;
    }
    return found;
}
}  // namespace

// Matches columns to fields by name and reuses the Field objects that exist, so pointers to them
// survive a reread that still has the column. Columns without a field get an undeclared one.
void Dataset::bindFields(const std::vector<Column>& columns, const std::vector<std::vector<Value>>& rows) {
    std::vector<Field*> dataFields;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        Field* f = findField(col.name);
        if (f && f->calculated()) fail("Field '" + col.name + "' is both a column and a calculated field");
        if (!f) f = &createField(col.name, col.type, col.size, FieldKind::Data);
        // A type already set on the field wins over the column's, and the row values are consulted
        // only when neither is known.
        if (f->dataType_ == DataType::Unknown)
            f->dataType_ = col.type != DataType::Unknown ? col.type : inferType(rows, c);
        if (f->size_ == 0) f->size_ = col.size;
        f->slot_ = static_cast<int>(c);
        dataFields.push_back(f);
    }
    for (Field* f : fieldList_) {
        // Only fields added through addField must have a column. Undeclared ones that lack one are
        // removed below.
        bool bound = std::find(dataFields.begin(), dataFields.end(), f) != dataFields.end();
        if (!bound && f->fieldKind() == FieldKind::Data && f->declared_)
            fail("Field '" + f->fieldName() + "' not found");
    }
    // Fields of an earlier statement that this one lacks go away.
    std::erase_if(ownedFields_, [&](const std::unique_ptr<Field>& f) {
        return f->fieldKind() == FieldKind::Data && !f->declared_ &&
               std::find(dataFields.begin(), dataFields.end(), f.get()) == dataFields.end();
    });
    // Must follow the removal at once, because the old list may still point at the fields just
    // destroyed.
    fieldList_ = dataFields;
    dataSlots_ = static_cast<int>(columns.size());
    slotCount_ = dataSlots_;
    for (auto& f : ownedFields_) {
        if (!f->calculated()) continue;
        // Computed fields take the slots after the columns: with 4 columns they get 4, 5 and so
        // on. calculate relies on this when it clears everything from dataSlots_ onwards.
        f->slot_ = slotCount_++;
        fieldList_.push_back(f.get());
    }
    indexFields();
}

namespace {
// One counter serves all datasets, so two of them never share a fields version, and an unchanged
// version means the same dataset with the same set of fields.
std::uint64_t nextFieldsVersion() {
    static std::uint64_t last = 0;
    return ++last;
}
}  // namespace

void Dataset::indexFields() {
    fieldsVersion_ = nextFieldsVersion();
    fieldsByName_.clear();
    fieldsByName_.reserve(fieldList_.size());
    for (Field* f : fieldList_) fieldsByName_.emplace(f->fieldName(), f);
}

Field& Dataset::createField(const std::string& name, DataType type, int size, FieldKind kind) {
    if (findField(name)) fail("Duplicate field name '" + name + "'");
    ownedFields_.push_back(std::make_unique<Field>(*this, name, type, size, kind));
    Field& f = *ownedFields_.back();
    fieldList_.push_back(&f);
    // Indexed at once rather than by a full indexFields, so that the next findField already sees
    // the new field.
    fieldsByName_.emplace(f.fieldName(), &f);
    fieldsVersion_ = nextFieldsVersion();
    return f;
}

Field& Dataset::addField(const std::string& name, DataType type, int size) {
    if (active()) fail("Cannot add fields to an open dataset");
    Field& f = createField(name, type, size, FieldKind::Data);
    // Makes bindFields fail when the result set has no column of this name.
    f.declared_ = true;
    return f;
}

Field& Dataset::addCalculatedField(const std::string& name, DataType type, int size) {
    if (active()) fail("Cannot add fields to an open dataset");
    return createField(name, type, size, FieldKind::Calculated);
}

Field& Dataset::addLookupField(const std::string& name, DataType type, int size, const std::string& keyFields,
                               Dataset& lookupDataset, const std::string& lookupKeyFields,
                               const std::string& lookupResultField) {
    if (active()) fail("Cannot add fields to an open dataset");
    Field& f = createField(name, type, size, FieldKind::Lookup);
    f.keyFields = keyFields;
    f.lookupDataset = &lookupDataset;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = lookupResultField;
    return f;
}

Field& Dataset::field(int index) {
    if (index < 0 || index >= fieldCount()) fail("Field index out of range: " + std::to_string(index));
    return *fieldList_[static_cast<std::size_t>(index)];
}

Field* Dataset::findField(const std::string& name) {
    const auto it = fieldsByName_.find(std::string_view(name));
    return it == fieldsByName_.end() ? nullptr : it->second;
}

Field& Dataset::fieldByName(const std::string& name) {
    if (Field* f = findField(name)) return *f;
    fail("Field '" + name + "' not found");
}

// Splits at ';' and trims spaces: "ID; NAME;" gives ID and NAME, and the empty piece after the
// last ';' is skipped. An unknown name throws through fieldByName.
std::vector<Field*> Dataset::fieldList(const std::string& names) {
    std::vector<Field*> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = std::min(names.find(';', start), names.size());
        std::string name = names.substr(start, end - start);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) out.push_back(&fieldByName(name));
        start = end + 1;
    }
    return out;
}

// Fills the calculated and lookup fields of one record.
void Dataset::calculate(std::vector<Value>& values) {
    // Without computed fields there is nothing to fill, and onCalcFields is not called either.
    if (slotCount_ == dataSlots_) return;
    // Clears earlier results, so a lookup skipped below or a field the handler leaves alone does
    // not keep an old value.
    std::fill(values.begin() + dataSlots_, values.end(), Value{});
    for (Field* f : fieldList_) {
        if (f->fieldKind() != FieldKind::Lookup || !f->lookupDataset || !f->lookupDataset->active()) continue;
        std::vector<Value> keys;
        // Keys come from this same row. Lookups run in list order and before onCalcFields, so a
        // key that is itself calculated is still empty here.
        for (Field* k : fieldList(f->keyFields)) keys.push_back(values[static_cast<std::size_t>(k->slot_)]);
        values[static_cast<std::size_t>(f->slot_)] =
            f->lookupDataset->lookup(f->lookupKeyFields, keys, f->lookupResultField);
    }
    if (!onCalcFields) return;
    // During the handler the state is CalcFields and calcRow_ points at this record, which need
    // not be the current one. Both are restored on leaving. Setting state_ directly keeps the
    // sources from hearing a State event for each row.
    core::ValueRollback state(state_, DatasetState::CalcFields);
    core::ValueRollback row(calcRow_, &values);
    onCalcFields(*this);
}

}  // namespace db
