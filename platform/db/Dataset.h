#pragma once
// A set of rows held in memory with a current record, the edit states and
// the events that windows hook into. Query is the dataset that reads them
// from the database.
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/db/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {

class Database;
class DataSource;
class FilterExpression;
class UpdateSql;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };
// What a dataset tells its data sources.
enum class DataEvent { Active, State, Record, Field, DataSet, UpdateData };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text values match when the field starts with them
};

// A record's identity; stays valid while the record exists.
struct Bookmark {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class Dataset {
public:
    using Event = std::function<void(Dataset&)>;

    explicit Dataset(std::string name = {});
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // ---- state
    DatasetState state() const { return state_; }
    // In edit or insert: the record has a buffer being changed.
    bool editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    bool active() const { return state_ != DatasetState::Inactive; }
    void setActive(bool active);
    void open();
    void close();
    // Reads the rows again, keeping the current record when it still exists.
    void refresh();
    // Puts the records in the order the database gives a column ordered by
    // `field`: numbers and dates by value, then texts byte by byte, then
    // blobs, then nulls (Oracle's largest value); all reversed when descending. Records of equal
    // values keep the order they were read in. The first record becomes
    // current. Only in browse state without pending cached updates.
    void sortRecords(const Field& field, bool descending);

    // ---- navigation (a pending edit is posted first, or cancelled when unchanged)
    void first();
    void last();
    void next();
    void prior();
    // Moves by `distance` records; returns the distance actually moved.
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Records that pass the filter.
    int recordCount() const;
    // Current record number counted from 1; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    bool isEmpty() const { return recordCount() == 0 && state_ != DatasetState::Insert; }

    // ---- editing
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Any field written since edit() / insert().
    bool modified() const { return modified_; }
    // Asks the data links to write pending control text into the fields.
    void updateRecord();
    bool canModify() const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Fields listed by name separated by ';'. Moves to the first matching
    // record and returns true; otherwise stays and returns false.
    bool locate(const std::string& fieldNames, const std::vector<Value>& values, LocateOptions options = {});
    // The values of `resultFields` in the first record matching, without moving.
    Value lookup(const std::string& keyFields, const std::vector<Value>& values, const std::string& resultField);

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);  // DatasetError when gone
    bool bookmarkValid(const Bookmark& bookmark) const;

    // ---- filtering: a record shows when onFilterRecord accepts it and it
    // matches the `filter` expression (see FilterExpression.h for the form).
    bool filtered() const { return filtered_; }
    void setFiltered(bool on);
    const std::string& filter() const { return filterText_; }
    void setFilter(const std::string& expression);
    std::function<bool(Dataset&)> onFilterRecord;

    // ---- fields
    const std::vector<Field*>& fields() const { return fieldList_; }
    int fieldCount() const { return static_cast<int>(fieldList_.size()); }
    Field& field(int index);
    // Case-insensitive; DatasetError naming the field and the dataset when missing.
    Field& fieldByName(const std::string& name);
    Field* findField(const std::string& name);
    // Changes whenever the list of fields changes (a value no other list of
    // any dataset ever had): a field found by name stays good while it holds.
    std::uint64_t fieldsVersion() const { return fieldsVersion_; }
    // Fields declared by code. A data field binds to the column of its name
    // at open; calculated and lookup fields are filled for every record.
    Field& addField(const std::string& name, DataType type, int size = 0);
    Field& addCalculatedField(const std::string& name, DataType type, int size = 0);
    Field& addLookupField(const std::string& name, DataType type, int size, const std::string& keyFields,
                          Dataset& lookupDataset, const std::string& lookupKeyFields,
                          const std::string& lookupResultField);
    // Value of a field in the visible record `row` (0-based), without moving.
    const Value& valueAt(int row, const Field& field) const;
    // Bookmark of the visible record `row` (0-based), without moving.
    Bookmark bookmarkAt(int row) const;

    // ---- cached updates
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    UpdateSql* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql* updateObject);
    // Writes every pending change through the update object, inside the
    // database's transaction when one is active (else in one of its own). On
    // failure the cache is kept whole and the error propagates.
    void applyUpdates();
    void commitUpdates();  // forgets the applied changes
    void cancelUpdates();  // puts back the rows as read
    bool updatesPending() const;
    // No change was written or committed from this dataset since its rows
    // were read: they are the rows as the database gave them.
    bool rowsAsRead() const { return !changedSinceRead_; }
    UpdateStatus updateStatus() const;

    // The database the dataset reads from, if any.
    virtual Database* database() const { return nullptr; }

    // ---- events; an exception thrown by a before-event aborts the operation.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onNewRecord, onCalcFields;

protected:
    // Reads the rows; called by open() and refresh().
    virtual ResultSet fetchRows() = 0;
    // Writes one change at once (no cached updates); the default runs the
    // update object and raises when there is none.
    virtual void writeChange(UpdateKind kind);
    // Dataset description for messages: "Q_Name" or the class's word.
    std::string describe() const;
    [[noreturn]] void fail(const std::string& message) const;

private:
    friend class Field;
    friend class DataSource;
    friend class UpdateSql;

    struct Record {
        std::uint64_t id = 0;
        std::vector<Value> values;  // data fields, then calculated fields
        std::vector<Value> original;  // as read, kept once the record changes in the cache
        UpdateStatus status = UpdateStatus::Unmodified;
    };

    // record access for fields
    const std::vector<Value>* currentValues() const;
    Value oldValueOf(const Field& field) const;
    Record* currentRecord();
    const Record* currentRecord() const;
    // Field access reads and writes `record` (not the current one) until the
    // returned rollback goes; the one way the focus is moved and put back.
    [[nodiscard]] core::ValueRollback<Record*> focusOn(Record& record);
    void writeField(Field& field, const Value& value);

    // states and events
    void setState(DatasetState state);
    void checkActive() const;
    void checkEditing() const;
    void checkBrowseMode();
    void checkCanModify() const;
    void fire(const Event& event);
    void notify(DataEvent what, Field* field = nullptr);
    void discardRows();
    void loadRows(ResultSet rows);
    void bindFields(const std::vector<Column>& columns, const std::vector<std::vector<Value>>& rows);
    void calculate(std::vector<Value>& values);
    void rebuildView();
    // Rebuilds the view and stays on record `id`, else on position `fallback`.
    void rebuildKeeping(std::uint64_t id, int fallback);
    void resetEditFlags();
    void leaveEditing();
    bool accepts(Record& record);
    void scroll(const std::function<void()>& move);
    void startInsert(bool atEnd);
    void checkRequired();
    void storeInserted(Record record);
    void storeEdited();
    void applyChange(UpdateKind kind, Record& record);
    int findRecord(const std::vector<Field*>& keys, const std::vector<Value>& values, LocateOptions options);
    int positionOfId(std::uint64_t id) const;
    std::vector<Field*> fieldList(const std::string& names);
    Field& createField(const std::string& name, DataType type, int size, FieldKind kind);
    // Indexes fieldList_ by name; called whenever the list changes.
    void indexFields();

    std::string name_;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> ownedFields_;
    std::vector<Field*> fieldList_;
    std::unordered_map<std::string_view, Field*, NameHash, NameEqual> fieldsByName_;  // first of each name
    std::uint64_t fieldsVersion_ = 0;
    int dataSlots_ = 0;
    int slotCount_ = 0;

    std::vector<Record> records_;  // cached deletes stay here, marked Deleted
    std::vector<std::size_t> view_;  // records_ shown (filter passed, not deleted), in order
    int cursor_ = -1;  // position in view_
    bool bof_ = true;
    bool eof_ = true;
    std::uint64_t nextId_ = 1;

    std::vector<Value> buffer_;  // edit / insert buffer
    int insertAt_ = 0;  // view position of the record being inserted
    bool modified_ = false;
    Record* focus_ = nullptr;  // record being written or filtered
    std::vector<Value>* calcRow_ = nullptr;  // record whose calculated fields are computed

    bool filtered_ = false;
    std::string filterText_;
    std::unique_ptr<FilterExpression> filterExpr_;

    bool cachedUpdates_ = false;
    bool changedSinceRead_ = false;
    UpdateSql* updateObject_ = nullptr;

    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
    DatasetState stateWhenDisabled_ = DatasetState::Inactive;
    std::vector<DataSource*> sources_;
};

}  // namespace db
