#pragma once
// A window with a table view over rows made by the test: a session that
// answers every statement with the same result set stands in for the
// database, so grids of any size open at once. Needs a QApplication.
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Form.h"
#include "platform/grid/TableView.h"

#include <string>
#include <utility>
#include <vector>

namespace exporttest {

class RowsSession : public db::SqlSession {
public:
    explicit RowsSession(db::ResultSet rows) : rows_(std::move(rows)) {}
    db::ResultSet execute(const std::string&, std::vector<db::BoundParam>&) override { return rows_; }
    void startTransaction() override {}
    void commit() override {}
    void rollback() override {}
    bool inTransaction() const override { return false; }
    std::string userName() const override { return "ORVEX"; }

private:
    db::ResultSet rows_;
};

// The grid's columns: one per result column, captioned and formatted as given.
struct GridColumnSpec {
    std::string field;
    std::string caption;
    std::string displayFormat;
};

class GridOfRows {
public:
    GridOfRows(db::ResultSet rows, const std::vector<GridColumnSpec>& columns)
        : session_(std::move(rows)),
          database_(uniqueName()) {
        database_.setHandle(&session_);
        query_.setDatabaseName(database_.databaseName());
        query_.sql().add("SELECT * FROM GRADE");
        form_ = new forms::Form(nullptr, "F_Grade");
        view_ = new grid::TableView(form_, form_, "cxGridExportDBTV");
        view_->setBounds(0, 0, 600, 300);
        for (const GridColumnSpec& c : columns) {
            grid::GridColumn& column = view_->createColumn("col" + c.field, c.field);
            if (!c.caption.empty()) column.setCaption(c.caption);
            if (!c.displayFormat.empty()) column.setDisplayFormat(c.displayFormat);
        }
        view_->setDataSource(&source_);
        query_.open();
    }
    ~GridOfRows() {
        delete form_;
        query_.close();
        database_.setHandle(nullptr);
    }
    GridOfRows(const GridOfRows&) = delete;
    GridOfRows& operator=(const GridOfRows&) = delete;

    grid::TableView& view() { return *view_; }
    db::Query& query() { return query_; }

private:
    static std::string uniqueName() {
        static int count = 0;
        return "Grid_Export_" + std::to_string(++count);
    }

    RowsSession session_;
    db::Database database_;
    db::Query query_{"Q_Grade"};
    db::DataSource source_{&query_};
    forms::Form* form_ = nullptr;
    grid::TableView* view_ = nullptr;
};

}  // namespace exporttest
