#pragma once
#ifndef ORVEX_GRID_INTERNAL
#error "Internal to the grid layer: link orvex_grid_private to use it"
#endif
// How a table view hears of its dataset's changes.
#include "platform/grid/TableView.h"
#include "platform/grid/internal/GridTable.h"

namespace grid {

class TableView::Link : public db::DataLink {
public:
    explicit Link(TableView& view) : view_(view) {}
    void activeChanged() override { view_.rowsChanged(); }
    void stateChanged() override { view_.rowsChanged(); }
    void recordChanged() override { view_.rowsChanged(); }
    void dataSetChanged() override { view_.rowsChanged(); }
    void fieldChanged(db::Field&) override { view_.fieldChanged(); }
    // Text typed into a cell that is still open goes into its field first.
    void updateData() override {
        view_.committingEditor_ = true;
        view_.table_->commitOpenEditor();
        view_.committingEditor_ = false;
    }

private:
    TableView& view_;
};

}  // namespace grid
