// Placeholders until each class gets its own implementation file.
#include "DataSource.h"
#include "Database.h"
#include "Dataset.h"
#include "Field.h"
#include "FilterExpression.h"
#include "Params.h"
#include "Query.h"
#include "StoredProc.h"
#include "TextLines.h"
#include "UpdateSql.h"

// Expands to a bare throw, so one macro serves bodies that return void, a value or a reference:
// control does not reach the closing brace and no return value is owed. std::logic_error derives
// from std::exception but not from std::runtime_error, so a handler for DatabaseError lets it pass
// while one for std::exception catches it.
#define NI throw std::logic_error("not implemented")

namespace db {

// The throw comes before any change, so the list stays as it was and onChange is not called. The
// accessors defined inline in TextLines.h (lines, count and operator[]) do not come through here.
void TextLines::add(const std::string&) { NI; }
void TextLines::clear() { NI; }
std::string TextLines::text() const { NI; }
void TextLines::setText(const std::string&) { NI; }
void TextLines::setLines(std::vector<std::string>) { NI; }
void TextLines::setLine(std::size_t, const std::string&) { NI; }

// Stores the name, kind and type without going through setValue, so a parameter can be constructed
// although the accessors below throw.
Param::Param(std::string name, ParamType p, DataType d) : name_(std::move(name)), paramType_(p), dataType_(d) {}
void Param::setValue(const Value&) { NI; }
void Param::clear() { NI; }
std::string Param::asString() const { NI; }
std::int64_t Param::asInteger() const { NI; }
double Param::asFloat() const { NI; }
DateTime Param::asDateTime() const { NI; }
bool Param::asBoolean() const { NI; }
void Param::setAsString(const std::string&) { NI; }
void Param::setAsInteger(std::int64_t) { NI; }
void Param::setAsFloat(double) { NI; }
void Param::setAsCurrency(double) { NI; }
void Param::setAsDateTime(DateTime) { NI; }
void Param::setAsDate(DateTime) { NI; }
void Param::setAsBoolean(bool) { NI; }
void Param::setAsBlob(const Blob&) { NI; }
void Param::setAsMemo(const std::string&) { NI; }
// StoredProc::paramByName forwards to this non-const overload, so the exception surfaces there as
// well.
Param& Params::paramByName(const std::string&) { NI; }
const Param& Params::paramByName(const std::string&) const { NI; }
Param* Params::findParam(const std::string&) { NI; }
Param& Params::add(const std::string&, ParamType, DataType) { NI; }
void Params::parseSql(const std::string&) { NI; }
// Returns the list by value: the session writes its outputs into the caller's copy, and readBack
// is the step that carries them back into the parameters.
std::vector<BoundParam> Params::bind() const { NI; }
void Params::readBack(const std::vector<BoundParam>&) { NI; }
std::vector<std::string> parameterNames(const std::string&) { NI; }

// Keeps a reference to the dataset rather than a copy, so the dataset has to outlive its fields.
Field::Field(Dataset& ds, std::string n, DataType t, int s, FieldKind k)
    : dataset_(ds), fieldName_(std::move(n)), dataType_(t), size_(s), kind_(k) {}
int Field::index() const { NI; }
int Field::displayWidth() const { NI; }
Value Field::value() const { NI; }
void Field::setValue(const Value&) { NI; }
Value Field::oldValue() const { NI; }
std::string Field::asString() const { NI; }
std::int64_t Field::asInteger() const { NI; }
double Field::asFloat() const { NI; }
DateTime Field::asDateTime() const { NI; }
bool Field::asBoolean() const { NI; }
void Field::setAsString(const std::string&) { NI; }
void Field::setAsInteger(std::int64_t) { NI; }
void Field::setAsFloat(double) { NI; }
void Field::setAsDateTime(DateTime) { NI; }
void Field::setAsBoolean(bool) { NI; }
std::string Field::displayText() const { NI; }
std::string Field::text() const { NI; }
void Field::setText(const std::string&) { NI; }

Dataset::Dataset(std::string name) : name_(std::move(name)) {}
// Does not call close(): destructors are noexcept by default, so an exception from close() would
// end the program through std::terminate.
Dataset::~Dataset() = default;
void Dataset::setActive(bool) { NI; }
void Dataset::open() { NI; }
void Dataset::close() { NI; }
void Dataset::refresh() { NI; }
void Dataset::first() { NI; }
void Dataset::last() { NI; }
void Dataset::next() { NI; }
void Dataset::prior() { NI; }
int Dataset::moveBy(int) { NI; }
int Dataset::recordCount() const { NI; }
int Dataset::recNo() const { NI; }
void Dataset::setRecNo(int) { NI; }
void Dataset::append() { NI; }
void Dataset::insert() { NI; }
void Dataset::edit() { NI; }
void Dataset::post() { NI; }
void Dataset::cancel() { NI; }
void Dataset::deleteRecord() { NI; }
void Dataset::updateRecord() { NI; }
bool Dataset::canModify() const { NI; }
void Dataset::disableControls() { NI; }
void Dataset::enableControls() { NI; }
bool Dataset::locate(const std::string&, const std::vector<Value>&, LocateOptions) { NI; }
Value Dataset::lookup(const std::string&, const std::vector<Value>&, const std::string&) { NI; }
Bookmark Dataset::bookmark() const { NI; }
void Dataset::gotoBookmark(const Bookmark&) { NI; }
bool Dataset::bookmarkValid(const Bookmark&) const { NI; }
void Dataset::setFiltered(bool) { NI; }
void Dataset::setFilter(const std::string&) { NI; }
Field& Dataset::field(int) { NI; }
Field& Dataset::fieldByName(const std::string&) { NI; }
Field* Dataset::findField(const std::string&) { NI; }
Field& Dataset::addField(const std::string&, DataType, int) { NI; }
Field& Dataset::addCalculatedField(const std::string&, DataType, int) { NI; }
Field& Dataset::addLookupField(const std::string&, DataType, int, const std::string&, Dataset&, const std::string&,
                               const std::string&) { NI; }
// Returns a reference, so a normal return would need a Value that outlives the call; throwing
// needs none.
const Value& Dataset::valueAt(int, const Field&) const { NI; }
void Dataset::setCachedUpdates(bool) { NI; }
void Dataset::setUpdateObject(UpdateSql*) { NI; }
void Dataset::applyUpdates() { NI; }
void Dataset::commitUpdates() { NI; }
void Dataset::cancelUpdates() { NI; }
bool Dataset::updatesPending() const { NI; }
UpdateStatus Dataset::updateStatus() const { NI; }
void Dataset::writeChange(UpdateKind) { NI; }
std::string Dataset::describe() const { NI; }
void Dataset::fail(const std::string&) const { NI; }

// Sets the name directly instead of through setDatabaseName, which throws, so a Database can still
// be constructed.
Database::Database(std::string n) : databaseName_(std::move(n)) {}
Database::~Database() = default;
void Database::setDatabaseName(const std::string&) { NI; }
std::string Database::paramsText() const { NI; }
void Database::setParamsText(const std::string&) { NI; }
std::string Database::paramValue(const std::string&) const { NI; }
void Database::setConnected(bool) { NI; }
void Database::open() { NI; }
void Database::close() { NI; }
void Database::setHandle(SqlSession*) { NI; }
// A Transaction made on a Database calls this first in its constructor. The exception leaves that
// constructor, so its destructor does not run and no rollback is tried.
SqlSession& Database::session() const { NI; }
void Database::startTransaction() { NI; }
void Database::commit() { NI; }
void Database::rollback() { NI; }
bool Database::inTransaction() const { NI; }
void Database::closeDatasets() { NI; }
// The pointer result can express that there is no such database; the reference returned by byName
// cannot, which leaves an exception as its way to report one.
Database* Database::find(const std::string&) { NI; }
Database& Database::byName(const std::string&) { NI; }

// The name goes straight to the Dataset base, which holds it.
Query::Query(std::string name) : Dataset(std::move(name)) {}
Query::~Query() = default;
void Query::setDatabaseName(const std::string&) { NI; }
Database* Query::database() const { NI; }
void Query::execSQL() { NI; }
ResultSet Query::fetchRows() { NI; }

// Starts with no dataset and three null query pointers, following the initializers in the header.
UpdateSql::UpdateSql() = default;
UpdateSql::~UpdateSql() = default;
TextLines& UpdateSql::sql(UpdateKind) { NI; }
void UpdateSql::setDataset(Dataset*) { NI; }
Query& UpdateSql::query(UpdateKind) { NI; }
void UpdateSql::setParams(UpdateKind) { NI; }
void UpdateSql::execSql(UpdateKind) { NI; }
void UpdateSql::apply(UpdateKind) { NI; }

// Sets only the object's own name. The procedure to call is a separate member, filled by
// setStoredProcName, and stays empty until then.
StoredProc::StoredProc(std::string name) : name_(std::move(name)) {}
std::string StoredProc::callText() const { NI; }
void StoredProc::execProc() { NI; }

DataLink::~DataLink() = default;
void DataLink::setDataSource(DataSource*) { NI; }
Dataset* DataLink::dataset() const { NI; }
bool DataLink::active() const { NI; }
bool DataLink::edit() { NI; }
// Does not go through setDataset, so constructing a DataSource does not throw even when a dataset
// is passed.
DataSource::DataSource(Dataset*) {}
DataSource::~DataSource() = default;
void DataSource::setDataset(Dataset*) { NI; }
void DataSource::setEnabled(bool) { NI; }
DatasetState DataSource::state() const { NI; }

}  // namespace db

namespace db {
// Completes the type that the header only declares. It has to stand before the constructor and
// destructor below, because both need to be able to delete a Node through root_.
struct FilterExpression::Node {};
// An exception from a constructor means the object never came to exist: root_ is cleaned up during
// unwinding, but ~FilterExpression does not run.
FilterExpression::FilterExpression(const std::string&) { NI; }
// Defaulted here and not in the header, where Node is incomplete and the unique_ptr could not
// compile its delete.
FilterExpression::~FilterExpression() = default;
// Needs a constructed object, and the one constructor throws, so callers meet the exception there
// first.
bool FilterExpression::matches(const FieldReader&) const { NI; }
}  // namespace db
