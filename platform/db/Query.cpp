/*
 * Runs an SQL statement on a database found by name and supplies its rows to the dataset. Changing
 * the text re-parses the parameters and closes the query, though reorderAs() holds off the closing
 * while it swaps in a statement that differs only in order. fetchRows() and execSQL() share run(),
 * which opens the database, binds, executes and reads outputs back.
 */
#include "platform/db/Query.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace db {

Query::Query(std::string name) : Dataset(std::move(name)) {
    sql_.onChange = [this] { sqlChanged(); };
}

Query::~Query() {
    // Looked up afresh, since the database behind the cached pointer may be gone by now.
    if (Database* db = Database::find(databaseName_)) db->detach(this);
}

Database& Query::found() const {
    // The cached pointer holds only for the registry version it was found under; after a change
    // the name may belong to another database or to none.
    if (!database_ || registryVersion_ != Database::registryVersion()) {
        database_ = &Database::byName(databaseName_);
        registryVersion_ = Database::registryVersion();
    }
    return *database_;
}

void Query::sqlChanged() {
    if (!keepRows_) close();
    prepared_ = false;
    params_.parseSql(sql_.text());
}

void Query::setDatabaseName(const std::string& name) {
    if (name == databaseName_) return;
    close();
    if (Database* db = Database::find(databaseName_)) db->detach(this);
    databaseName_ = name;
    database_ = nullptr;
}

Database* Query::database() const { return &found(); }

ResultSet Query::run(std::vector<BoundParam>& bound) {
    // Checked before the database is opened, so a forgotten parameter fails without touching it.
    for (auto& p : params_)
        if (p->dataType() == DataType::Unknown && p->isNull()) fail("No value for parameter '" + p->name() + "'");
    Database& db = found();
    db.open();
    SqlSession& session = db.session();
    db.attach(this);
    bound = params_.bind();
    ResultSet rows = session.execute(sql_.text(), bound);
    params_.readBack(bound);
    rowsAffected_ = rows.rowsAffected;
    return rows;
}

ResultSet Query::fetchRows() {
    // Cleared first, so a failed run leaves no list from earlier rows.
    readWith_.clear();
    std::vector<BoundParam> bound;
    ResultSet rows = run(bound);
    // What the rows were read with: the list sent, unless the statement wrote
    // outputs back into the parameters.
    const bool inputsOnly = std::all_of(bound.begin(), bound.end(),
                                        [](const BoundParam& b) { return b.direction == ParamDirection::Input; });
    // After outputs are written back, the list is bound again so that paramsAsRead() compares
    // against the values now held.
    readWith_ = inputsOnly && bound.size() == params_.count() ? std::move(bound) : params_.bind();
    return rows;
}

bool Query::paramsAsRead() const {
    const std::vector<BoundParam> now = params_.bind();
    if (now.size() != readWith_.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].name != readWith_[i].name || now[i].value != readWith_[i].value || now[i].type != readWith_[i].type)
            return false;
    return true;
}

bool Query::reorderAs(const std::string& sql, const std::string& fieldName, bool descending) {
    if (state() != DatasetState::Browse || updatesPending() || !rowsAsRead() || !paramsAsRead()) return false;
    Field* field = findField(fieldName);
    // The statement names the column exactly as given.
    if (!field || field->fieldKind() != FieldKind::Data || field->fieldName() != fieldName) return false;
    {
        // Resets the flag even if setText() throws; otherwise later text changes would leave the
        // old rows open.
        const auto keep = core::onScopeExit([this] { keepRows_ = false; });
        keepRows_ = true;
        sql_.setText(sql);
    }
    sortRecords(*field, descending);
    return true;
}

void Query::execSQL() {
    std::vector<BoundParam> bound;
    run(bound);
}

}  // namespace db
