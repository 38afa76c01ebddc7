#pragma once
// The plain data grid of the windows ("TDBGrid"): a table view under the
// class name the windows look for when they switch grids to read-only.
#include "platform/grid/TableView.h"

namespace grid {

class DataGrid : public TableView {
public:
    using TableView::TableView;
    std::string className() const override { return "TDBGrid"; }
};

}  // namespace grid
