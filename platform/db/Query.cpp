#include "platform/db/Query.h"

#include "platform/db/Database.h"

namespace db {

Query::Query(std::string name) : Dataset(std::move(name)) {
    sql_.onChange = [this] { sqlChanged(); };
}

Query::~Query() {
    if (Database* db = Database::find(databaseName_)) db->detach(this);
}

void Query::sqlChanged() {
    close();
    prepared_ = false;
    params_.parseSql(sql_.text());
}

void Query::setDatabaseName(const std::string& name) {
    if (name == databaseName_) return;
    close();
    if (Database* db = Database::find(databaseName_)) db->detach(this);
    databaseName_ = name;
}

Database* Query::database() const { return &Database::byName(databaseName_); }

ResultSet Query::run() {
    for (auto& p : params_)
        if (p->dataType() == DataType::Unknown && p->isNull()) fail("No value for parameter '" + p->name() + "'");
    Database& db = *database();
    SqlSession& session = Database::sessionFor(databaseName_);
    db.attach(this);
    std::vector<BoundParam> bound = params_.bind();
    ResultSet rows = session.execute(sql_.text(), bound);
    params_.readBack(bound);
    rowsAffected_ = rows.rowsAffected;
    return rows;
}

ResultSet Query::fetchRows() { return run(); }

void Query::execSQL() { run(); }

}  // namespace db
