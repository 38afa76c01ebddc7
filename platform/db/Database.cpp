/*
 * Keeps named connections in a process-wide registry and manages the session each one works on.
 * Registry keys are upper-case names, so lookups ignore case. session_ is the pointer in use,
 * while owned_ is filled only when open made the session itself; a handle set from outside leaves
 * owned_ empty. Attached datasets are closed before the session is dropped, and sessionFor ties
 * the parts together by finding a database, opening it and returning its session.
 */
#include "platform/db/Database.h"

#include "platform/core/ScopeGuard.h"

#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"
#include "platform/db/TextLines.h"

#include <algorithm>
#include <map>

namespace db {
namespace {

// Never destroyed: a query or database held in a static may go away after
// this file's statics and still detach itself.
std::map<std::string, Database*>& registry() {
    static auto* byName = new std::map<std::string, Database*>;
    return *byName;
}

std::uint64_t version = 1;

// Splits at the first '=' only, so "A=b=c" gives "A" and "b=c". A line without '=' is all name
// with an empty value.
std::pair<std::string, std::string> splitLine(const std::string& line) {
    auto eq = line.find('=');
    if (eq == std::string::npos) return {line, {}};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

}  // namespace

Database::Database(std::string databaseName) { setDatabaseName(databaseName); }

Database::~Database() {
    try {
        closeDatasets();
    } catch (...) {
        // a close event failing while the database goes away has nobody to tell
    }
    // The empty name removes the registry entry, so find no longer returns this object.
    setDatabaseName({});
}

void Database::setDatabaseName(const std::string& name) {
    // A change of case alone leaves the upper-case key as it is, so neither the registry nor the
    // version changes.
    if (sameName(name, databaseName_) && !name.empty()) {
        databaseName_ = name;
        return;
    }
    // Checked before the old entry is erased: when this throws, the database keeps its old name
    // and registration.
    if (!name.empty() && find(name)) throw DatasetError("Duplicate database name '" + name + "'");
    if (!databaseName_.empty()) registry().erase(upperCase(databaseName_));
    databaseName_ = name;
    if (!name.empty()) registry()[upperCase(name)] = this;
    ++version;
}

std::uint64_t Database::registryVersion() { return version; }

std::string Database::paramsText() const {
    std::string out;
    for (const auto& line : params_) out += line + "\n";
    return out;
}

void Database::setParamsText(const std::string& text) { params_ = splitLines(text); }

void Database::setParam(const std::string& name, const std::string& value) {
    for (auto& line : params_) {
        // For a line without '=', find returns npos and substr yields the whole line, which is
        // then compared as the name.
        if (sameName(line.substr(0, line.find('=')), name)) {
            line = name + "=" + value;
            return;
        }
    }
    params_.push_back(name + "=" + value);
}

std::string Database::paramValue(const std::string& name) const {
    for (const auto& line : params_) {
        auto [key, value] = splitLine(line);
        if (sameName(key, name)) return value;
    }
    return {};
}

void Database::setConnected(bool on) {
    if (on) open();
    else close();
}

void Database::open() {
    if (connected()) return;
    std::map<std::string, std::string> values;
    for (const auto& line : params_) {
        auto [key, value] = splitLine(line);
        values.emplace(upperCase(key), value);  // the first line of a name wins
    }
    owned_ = openSession(driverName_, values);
    session_ = owned_.get();
    if (!afterConnect) return;
    // A session whose set-up failed is not left open half set up; the set-up's
    // error is the one reported, even when a dataset then fails to close.
    auto undo = core::onScopeExit([this] {
        try {
            closeDatasets();
        } catch (...) {}
        session_ = nullptr;
        owned_.reset();
    });
    afterConnect(*this);
    undo.dismiss();
}

void Database::close() {
    closeDatasets();
    session_ = nullptr;
    owned_.reset();
}

void Database::setHandle(SqlSession* session) {
    if (session == session_) return;
    // Must come before the assignment, because close sets session_ to null. It also destroys a
    // session that open had created.
    close();
    session_ = session;
}

SqlSession& Database::session() const {
    if (!session_) throw DatasetError("Database '" + databaseName_ + "' is not connected");
    return *session_;
}

void Database::startTransaction() { session().startTransaction(); }
void Database::commit() { session().commit(); }
void Database::rollback() { session().rollback(); }
bool Database::inTransaction() const { return session_ && session_->inTransaction(); }

void Database::closeDatasets() {
    // A dataset may detach itself while closing: walk a copy.
    auto open = datasets_;
    for (Dataset* d : open) d->close();
}

Database* Database::find(const std::string& databaseName) {
    auto it = registry().find(upperCase(databaseName));
    return it == registry().end() ? nullptr : it->second;
}

Database& Database::byName(const std::string& databaseName) {
    if (Database* d = find(databaseName)) return *d;
    throw DatasetError("Database '" + databaseName + "' not found");
}

SqlSession& Database::sessionFor(const std::string& databaseName) {
    Database& database = byName(databaseName);
    // Returns at once when already connected, so a borrowed handle is used as it is.
    database.open();
    return database.session();
}

void Database::attach(Dataset* dataset) {
    // Attaching twice has no effect, so closeDatasets meets each dataset once.
    if (std::find(datasets_.begin(), datasets_.end(), dataset) == datasets_.end()) datasets_.push_back(dataset);
}

void Database::detach(Dataset* dataset) { std::erase(datasets_, dataset); }

}  // namespace db
