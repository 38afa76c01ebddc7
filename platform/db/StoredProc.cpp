/*
 * Turns a procedure name and its parameters into a PL/SQL block and runs it on the session of the
 * named database. callText builds the text from the names in params_. execProc binds a copy of the
 * values, lets the session write outputs into that copy, then reads it back into params_.
 */
#include "platform/db/StoredProc.h"

#include "platform/db/Database.h"
#include "platform/db/Dataset.h"

namespace db {

StoredProc::StoredProc(std::string name) : name_(std::move(name)) {}

std::string StoredProc::callText() const {
    if (procName_.empty())
        throw DatasetError((name_.empty() ? std::string("StoredProc") : name_) + ": no procedure name");
    std::string result, args;
    for (std::size_t i = 0; i < params_.count(); ++i) {
        const Param& p = params_[i];
        // The result parameter goes in front of the call and stays out of the argument list:
        // procedure F with result R and input A gives "BEGIN :R := F(:A); END;".
        if (p.paramType() == ParamType::Result) {
            result = ":" + p.name() + " := ";
        } else {
            args += (args.empty() ? ":" : ", :") + p.name();
        }
    }
    return "BEGIN " + result + procName_ + (args.empty() ? "" : "(" + args + ")") + "; END;";
}

void StoredProc::execProc() {
    // The text is built first, so a missing procedure name throws before a session is looked up.
    std::string text = callText();
    SqlSession& session = Database::sessionFor(databaseName_);
    std::vector<BoundParam> bound = params_.bind();
    session.execute(text, bound);
    params_.readBack(bound);
}

}  // namespace db
