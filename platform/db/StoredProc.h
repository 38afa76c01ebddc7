#pragma once
// A database procedure or function called by name with typed parameters.
#include "platform/db/DatasetError.h"
#include "platform/db/Params.h"

#include <string>

namespace db {

class Database;

class StoredProc {
public:
    explicit StoredProc(std::string name = {});

    const std::string& name() const { return name_; }
    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(const std::string& name) { databaseName_ = name; }
    const std::string& storedProcName() const { return procName_; }
    void setStoredProcName(const std::string& name) { procName_ = name; }

    // Declared by the caller: input, output, input/output and at most one
    // result parameter (which makes the call a function call).
    Params& params() { return params_; }
    Param& paramByName(const std::string& name) { return params_.paramByName(name); }

    void prepare() { prepared_ = true; }
    void unprepare() { prepared_ = false; }
    bool prepared() const { return prepared_; }

    // The block that execProc runs: "BEGIN name(:P1, :P2); END;" or
    // "BEGIN :RESULT := name(:P1); END;".
    std::string callText() const;
    // Runs the call; output and result parameters receive their values.
    void execProc();

private:
    std::string name_;
    std::string databaseName_;
    std::string procName_;
    Params params_;
    bool prepared_ = false;
};

}  // namespace db
