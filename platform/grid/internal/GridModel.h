#pragma once
#ifndef ORVEX_GRID_INTERNAL
#error "Internal to the grid layer: link orvex_grid_private to use it"
#endif
// The Qt model of a table view: rows and cells are read from the view (and
// so from the dataset) each time Qt asks, never stored.
#include <QAbstractTableModel>

#include <vector>

namespace grid {

class GridColumn;
class TableView;

class GridModel : public QAbstractTableModel {
public:
    GridModel(TableView& view, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const std::vector<GridColumn*>& columns() const { return columns_; }
    GridColumn* columnAt(int section) const;
    int sectionOf(const GridColumn* column) const;
    int rows() const { return rows_; }

    // Starts over with these columns and this number of rows.
    void resetWith(std::vector<GridColumn*> columns, int rows);
    // Every cell may show something new (same rows), except `keep`, the cell
    // whose editor is open, so that the text being typed stays.
    void refreshAll(const QModelIndex& keep = {});

private:
    TableView& view_;
    std::vector<GridColumn*> columns_;
    int rows_ = 0;
};

}  // namespace grid
