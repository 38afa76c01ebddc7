/*
 * Writes a dataset's changed record back through one SQL statement per kind of change. apply first
 * fills the parameters from the current record and then runs the statement. Both steps go through
 * query, which creates the Query on first use and brings its text and database name up to date.
 * The dataset and the update object point at each other, and setDataset keeps the two pointers in
 * step.
 */
#include "platform/db/UpdateSql.h"

#include "platform/db/Convert.h"
#include "platform/db/Database.h"

#include <cctype>

namespace db {
namespace {

// The statement with comments and blanks taken out, up to its first word.
std::string firstWord(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            // Stops on the line break itself, which the next pass skips as a blank. A comment that
            // runs to the end of the text gives npos and so an empty word.
            i = sql.find('\n', i);
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i != std::string::npos) i += 2;
        } else {
            break;
        }
        if (i == std::string::npos) return {};
    }
    std::size_t end = i;
    while (end < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) ++end;
    return upperCase(sql.substr(i, end - i));
}

// The enumerator's number is the index into queries_, which has three places, so the kinds have to
// stay within 0 to 2.
std::size_t slot(UpdateKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

UpdateSql::UpdateSql() = default;

UpdateSql::~UpdateSql() {
    // The dataset does not own this object, so it has to forget the pointer before the object is
    // gone.
    if (dataset_) dataset_->setUpdateObject(nullptr);
}

TextLines& UpdateSql::sql(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::Insert: return insertSql_;
    case UpdateKind::Delete: return deleteSql_;
    case UpdateKind::Modify: break;
    }
    return modifySql_;
}

void UpdateSql::setDataset(Dataset* dataset) {
    if (dataset_ == dataset) return;
    Dataset* previous = dataset_;
    // Stored before either dataset is told, because setUpdateObject may call back into setDataset;
    // the equality test at the top then ends the recursion.
    dataset_ = dataset;
    if (previous && previous->updateObject() == this) previous->setUpdateObject(nullptr);
    if (dataset && dataset->updateObject() != this) dataset->setUpdateObject(this);
}

Query& UpdateSql::query(UpdateKind kind) {
    auto& q = queries_[slot(kind)];
    if (!q) q = std::make_unique<Query>();
    // Copied only when different, since setLines fires the change hook even for identical lines.
    // This also leaves the query's text alone between setParams and execSql.
    if (q->sql().lines() != sql(kind).lines()) q->sql().setLines(sql(kind).lines());
    Database* db = dataset_ ? dataset_->database() : nullptr;
    if (db && q->databaseName() != db->databaseName()) q->setDatabaseName(db->databaseName());
    return *q;
}

void UpdateSql::setParams(UpdateKind kind) {
    if (!dataset_) throw DatasetError("The update object has no dataset");
    Query& q = query(kind);
    for (auto& p : q.params()) {
        std::string name = p->name();
        // The prefix counts only with something after it: OLD_NAME reads the old value of field
        // NAME, while a parameter called just OLD_ is looked up as a field of that name.
        bool old = name.size() > 4 && sameName(name.substr(0, 4), "OLD_");
        Field* field = dataset_->findField(old ? name.substr(4) : name);
        // A parameter that matches no field keeps the value the caller gave it.
        if (!field) continue;
        p->setDataType(field->dataType());
        p->setValue(old ? field->oldValue() : field->newValue());
    }
}

void UpdateSql::execSql(UpdateKind kind) {
    Query& q = query(kind);
    std::string word = firstWord(q.sql().text());
    if (word.empty()) return;  // a statement of comments only writes nothing
    q.execSQL();
    // The row count is checked only for these three words, so a block that starts with BEGIN may
    // report zero rows without failing. For an UPDATE whose WHERE compares :OLD_ values, zero
    // means that no row still matches what was read.
    bool dml = word == "UPDATE" || word == "INSERT" || word == "DELETE";
    if (dml && q.rowsAffected() == 0) throw DatabaseError("Update failed");
}

void UpdateSql::apply(UpdateKind kind) {
    setParams(kind);
    execSql(kind);
}

}  // namespace db
