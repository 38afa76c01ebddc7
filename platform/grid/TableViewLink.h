#pragma once
// How a table view hears of its dataset's changes.
#include "platform/grid/TableView.h"

namespace grid {

class TableView::Link : public db::DataLink {
public:
    explicit Link(TableView& view) : view_(view) {}
    void activeChanged() override { view_.rowsChanged(); }
    void stateChanged() override { view_.rowsChanged(); }
    void recordChanged() override { view_.rowsChanged(); }
    void dataSetChanged() override { view_.rowsChanged(); }
    void fieldChanged(db::Field&) override { view_.fieldChanged(); }

private:
    TableView& view_;
};

}  // namespace grid
