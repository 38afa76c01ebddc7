#pragma once
// A window with a table view over a query of three items, read from an
// in-memory database "Data_Base". The query keeps its changes in its cache.
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/Form.h"
#include "platform/grid/TableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GridFixture : public ::testing::Test {
protected:
    GridFixture();
    ~GridFixture() override;

    void exec(const std::string& sql);
    // The NAME of the query's current record.
    std::string currentName();
    // The centre of a cell of the view's table, in its viewport.
    QPoint cellCentre(int row, int section);

    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    db::Query items{"Q_Item"};  // ID, NAME, PRICE, DUE, ACTIVE ordered by ID
    db::DataSource source{&items};
    forms::Form* form = nullptr;
    grid::TableView* view = nullptr;  // columns: ID, NAME, PRICE
};
