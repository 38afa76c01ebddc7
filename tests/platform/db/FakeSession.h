#pragma once
// A session that records what it is asked to run and answers with what the
// test prepared.
#include "platform/db/SqlSession.h"

#include <functional>
#include <string>
#include <vector>

struct FakeSession : db::SqlSession {
    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        statements.push_back(sql);
        if (onExecute) onExecute(params);
        return {};
    }
    void startTransaction() override { transaction = true; }
    void commit() override { transaction = false; }
    void rollback() override { transaction = false; }
    bool inTransaction() const override { return transaction; }
    std::string userName() const override { return "TESTER"; }

    std::vector<std::string> statements;
    std::function<void(std::vector<db::BoundParam>&)> onExecute;
    bool transaction = false;
};
