#pragma once
// What a table view shows, walked column by column and row by row with the
// texts on screen: for spreadsheet exports and listing reports.
#include "platform/db/Value.h"
#include "platform/grid/GridColumn.h"

#include <functional>
#include <string>
#include <vector>

namespace grid {

struct ExportColumn {
    const GridColumn* column = nullptr;
    std::string fieldName;
    std::string caption;
    std::string bandCaption;  // empty outside banded views
    int width = 0;  // in pixels
    ColumnAlignment alignment = ColumnAlignment::left;
    db::DataType dataType = db::DataType::Unknown;
    std::string footerText;  // empty where the column has no footer item
};

class GridExport {
public:
    // Takes the visible columns as they are now, or every column of the
    // view in its order, hidden ones too.
    explicit GridExport(const TableView& view, bool includeHidden = false);

    const std::vector<ExportColumn>& columns() const { return columns_; }
    int rowCount() const;
    // The texts of one row, one per column.
    std::vector<std::string> rowTexts(int row) const;
    // The value under one column of a row (for writing numbers and dates as such).
    db::Value value(int row, int column) const;
    // Visits every row from the first, with its texts.
    void forEachRow(const std::function<void(int row, const std::vector<std::string>& texts)>& visit) const;

private:
    const TableView& view_;
    std::vector<ExportColumn> columns_;
};

}  // namespace grid
