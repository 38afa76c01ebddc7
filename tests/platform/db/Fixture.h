#pragma once
// An in-memory database "Data_Base" with a small ITEM table, and a query
// over it that posts through an update object.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class DbFixture : public ::testing::Test {
protected:
    DbFixture();

    // Runs a statement on the session directly.
    void exec(const std::string& sql);
    // The ITEM names in key order, read straight from the table.
    std::vector<std::string> storedNames();

    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    db::Query items{"Q_Item"};  // SELECT of ITEM ordered by ID
    db::UpdateSql update;  // writes ITEM by ID with :OLD_ID
};
