#pragma once
// Fixture: an in-memory database with the ERP's schemas and packages.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace erp::test {

class ErpDatabase : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        session = open(path);
        erp::createSchema(*session);
    }

    static std::unique_ptr<db::SqlSession> open(const std::string& where) { return oracle::openOwner(where); }

    db::ResultSet run(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return run(*session, sql, std::move(params));
    }
    static db::ResultSet run(db::SqlSession& s, const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return s.execute(sql, params);
    }

    // The single value of a one-row, one-column query.
    db::Value value(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return value(*session, sql, std::move(params));
    }
    static db::Value value(db::SqlSession& s, const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto rs = run(s, sql, std::move(params));
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }

    // The error message a statement raises, or "no error".
    std::string errorOf(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        try {
            run(sql, std::move(params));
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    // A named shared in-memory database, so that a test can open a second session on it.
    std::string path = "file:erp_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                       "?mode=memory&cache=shared";
    std::unique_ptr<db::SqlSession> session;
};

inline db::Value num(std::int64_t n) { return db::Value(n); }

}  // namespace erp::test
