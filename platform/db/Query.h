#pragma once
// A dataset over an SQL statement with ":NAME" parameters, run on the
// database found by name.
#include "platform/db/Dataset.h"
#include "platform/db/Params.h"
#include "platform/db/TextLines.h"

#include <string>

namespace db {

class Query : public Dataset {
public:
    explicit Query(std::string name = {});
    ~Query() override;

    // Changing the text closes the query and re-reads the parameter names
    // (values of names kept are kept).
    TextLines& sql() { return sql_; }
    const TextLines& sql() const { return sql_; }

    Params& params() { return params_; }
    Param& paramByName(const std::string& name) { return params_.paramByName(name); }
    int paramCount() const { return static_cast<int>(params_.count()); }

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(const std::string& name);
    // The named database; DatasetError when no database has the name.
    Database* database() const override;

    // Takes `sql`, a statement that returns the rows of the present one
    // ordered by the data field `fieldName`, without reading them again: the
    // rows held are sorted as sortRecords() does and the first becomes
    // current. Returns false, changing nothing, when the rows held may not be
    // what the statement would read: not open, editing, cached updates
    // pending, changes written since the rows were read, parameters changed
    // since then, or no data field of exactly that name.
    bool reorderAs(const std::string& sql, const std::string& fieldName, bool descending);

    // Runs a statement that returns no rows (DML, DDL, PL/SQL block).
    void execSQL();
    std::int64_t rowsAffected() const { return rowsAffected_; }

    void prepare() { prepared_ = true; }
    void unprepare() { prepared_ = false; }
    bool prepared() const { return prepared_; }

    // Kept for the windows that set them; rows are always held in memory and
    // writes go through the update object.
    bool requestLive() const { return requestLive_; }
    void setRequestLive(bool on) { requestLive_ = on; }
    bool uniDirectional() const { return uniDirectional_; }
    void setUniDirectional(bool on) { uniDirectional_ = on; }

protected:
    ResultSet fetchRows() override;

private:
    ResultSet run(std::vector<BoundParam>& bound);
    // The named database, looked up again only when the registry changed.
    Database& found() const;
    void sqlChanged();
    bool paramsAsRead() const;

    TextLines sql_;
    Params params_;
    std::string databaseName_;
    mutable Database* database_ = nullptr;
    mutable std::uint64_t registryVersion_ = 0;
    std::int64_t rowsAffected_ = 0;
    bool prepared_ = false;
    bool keepRows_ = false;  // the text changes the ordering only
    std::vector<BoundParam> readWith_;  // parameters of the rows held
    bool requestLive_ = false;
    bool uniDirectional_ = false;
};

}  // namespace db
