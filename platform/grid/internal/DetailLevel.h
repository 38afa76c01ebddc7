#pragma once
#ifndef ORVEX_GRID_INTERNAL
#error "Internal to the grid layer: link orvex_grid_private to use it"
#endif
// The detail level of a table view: under each expanded row, a read-only
// table of the detail view's rows whose detail key equals the row's master
// key, drawn with the detail view's columns. The row grows to make room and
// the table sits in the scrolling part, between the fixed sides.
#include <QTableWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace grid {

class GridTable;
class TableView;

class DetailLevel {
public:
    DetailLevel(TableView& master, GridTable& table);
    ~DetailLevel();

    void setDetail(TableView* detail, std::string masterKey, std::string detailKey);
    TableView* detail() const { return detail_; }
    // The master key of a row, as text.
    std::string keyOf(int row) const;
    bool expanded(const std::string& key) const;
    void setExpanded(const std::string& key, bool on);
    void setAllExpanded(bool on);
    // The table under a row, or nullptr when the row is not expanded.
    QTableWidget* tableOf(int row) const;

    // Builds the tables and row heights again from the data.
    void refresh();
    // Moves the tables to their rows (after a scroll or a resize).
    void place();

private:
    int detailHeight(int rows) const;
    void clear();

    TableView& master_;
    GridTable& table_;
    TableView* detail_ = nullptr;
    std::string masterKey_;
    std::string detailKey_;
    bool allExpanded_ = false;
    std::set<std::string> expanded_;
    std::map<int, QTableWidget*> tables_;  // by row
    bool refreshing_ = false;
};

}  // namespace grid
