#pragma once
// The update object of a dataset: the statements that write a changed,
// inserted or deleted record. In them ":FIELD" takes the record's new value
// and ":OLD_FIELD" the value the record had when read.
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/TextLines.h"

#include <memory>

namespace db {

class UpdateSql {
public:
    UpdateSql();
    ~UpdateSql();
    UpdateSql(const UpdateSql&) = delete;
    UpdateSql& operator=(const UpdateSql&) = delete;

    TextLines& modifySql() { return modifySql_; }
    TextLines& insertSql() { return insertSql_; }
    TextLines& deleteSql() { return deleteSql_; }
    TextLines& sql(UpdateKind kind);

    // The dataset whose records it writes (set by Dataset::setUpdateObject).
    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);

    // The query that runs the statement of `kind` on the dataset's database.
    Query& query(UpdateKind kind);
    // Fills the statement's parameters from the dataset's current record.
    void setParams(UpdateKind kind);
    // Runs the statement; a DML statement that changes no row raises
    // DatabaseError "Update failed". A statement of comments only does nothing.
    void execSql(UpdateKind kind);
    void apply(UpdateKind kind);

private:
    TextLines modifySql_;
    TextLines insertSql_;
    TextLines deleteSql_;
    Dataset* dataset_ = nullptr;
    std::unique_ptr<Query> queries_[3];
};

}  // namespace db
