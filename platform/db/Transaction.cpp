/*
 * Ties a database transaction to a scope, with open_ recording whether a rollback is still owed.
 * The constructors set it once the session has started the transaction, and commit or rollback
 * clears it. The destructor rolls back if it is still set. rollbackAfterFailure keeps the original
 * error in front when the rollback fails as well.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

#include <exception>
#include <string>

namespace db {
namespace {

// The message of whatever was thrown.
std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

// The error that leaves a failed body whose rollback failed as well: the
// original message (and code) first, the rollback's after it.
DatabaseError combined(std::exception_ptr original, const std::string& rollbackMessage) {
    // Errors other than DatabaseError carry no code and leave 0. An Abort followed by a failed
    // rollback thus becomes a DatabaseError with code 0 that starts with "Operation aborted".
    int code = 0;
    try {
        std::rethrow_exception(original);
    } catch (const DatabaseError& e) {
        code = e.code();
    } catch (...) {}
    return DatabaseError(messageOf(original) + "; the rollback failed too: " + rollbackMessage, code);
}

}  // namespace

Transaction::Transaction(Database& database) : database_(&database) {
    session().startTransaction();
    // Set last: if startTransaction throws, there is nothing to roll back.
    open_ = true;
}

Transaction::Transaction(SqlSession& session) : session_(&session) {
    session.startTransaction();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    open_ = false;
    try {
        session().rollback();
    } catch (...) {
        // swallowed: see the header
    }
}

// Asks the database for its session on each call instead of keeping the pointer. Exactly one of
// the two pointers is set, depending on the constructor used.
SqlSession& Transaction::session() const { return database_ ? database_->session() : *session_; }

void Transaction::commit() {
    if (!open_) throw DatabaseError("The transaction is no longer open");
    session().commit();
    // Cleared only after the commit succeeded, so a commit that throws leaves the rollback to the
    // destructor.
    open_ = false;
}

void Transaction::rollback() {
    if (!open_) return;
    // Cleared before the attempt, so a rollback that throws is not tried again by the destructor.
    open_ = false;
    session().rollback();
}

void Transaction::rollbackAfterFailure() {
    // Has to be taken before the rollback, because inside the catch below std::current_exception()
    // is the rollback's error. It is null when no exception is being handled, hence the substitute
    // on the next line.
    std::exception_ptr original = std::current_exception();
    if (!original) original = std::make_exception_ptr(DatabaseError("Transaction abandoned"));
    try {
        rollback();
    } catch (...) {
        throw combined(original, messageOf(std::current_exception()));
    }
    std::rethrow_exception(original);
}

}  // namespace db
