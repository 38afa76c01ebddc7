#pragma once
// One database transaction held by a scope: begun when the Transaction is
// made, committed by commit(), rolled back when the scope is left without
// commit() (an exception, an early return).
//
//     db::Transaction transaction(database);
//     ... statements ...
//     transaction.commit();
//
// Rollback failures never hide the error that caused the rollback:
// - On an exception, call rollbackAfterFailure() from the catch handler, or
//   use Transaction::run, which does: when the rollback fails too, what
//   reaches the caller is a DatabaseError whose message is the original
//   error's followed by the rollback's ("...; the rollback failed too: ..."),
//   with the original error's code when it had one.
// - The destructor never throws. A rollback that fails there (an exception
//   is already in flight, or the scope was left by an early return without
//   commit()) is swallowed: the work is abandoned either way, an error in
//   flight stays the one the caller sees, and a session left broken reports
//   its own failure on its next statement.
#include "platform/db/SqlSession.h"

namespace db {

class Database;

class Transaction {
public:
    // Starts a transaction on the database's session (DatasetError when it
    // is not connected; the session's error when it cannot start one).
    explicit Transaction(Database& database);
    // Starts a transaction on a session someone else holds.
    explicit Transaction(SqlSession& session);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits; afterwards the transaction is over and nothing is rolled back.
    void commit();
    // Rolls back now; a failure of the rollback propagates.
    void rollback();
    // Rolls back from a catch handler and rethrows the error being handled;
    // when the rollback fails as well, throws the DatabaseError described above.
    [[noreturn]] void rollbackAfterFailure();
    // True until commit() or a rollback ended it.
    bool open() const { return open_; }

    // Runs `body` inside a transaction on `target` (a Database or a session):
    // commits when it returns, rolls back and rethrows when it throws.
    template <class Target, class Body>
    static void run(Target& target, Body&& body) {
        Transaction transaction(target);
        try {
            body();
        } catch (...) {
            transaction.rollbackAfterFailure();
        }
        transaction.commit();
    }

private:
    SqlSession& session() const;

    Database* database_ = nullptr;
    SqlSession* session_ = nullptr;
    bool open_ = false;
};

}  // namespace db
