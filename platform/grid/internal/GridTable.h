#pragma once
#ifndef ORVEX_GRID_INTERNAL
#error "Internal to the grid layer: link orvex_grid_private to use it"
#endif
// The Qt widgets of a table view: the table itself, which paints each cell
// in the style the view's rule gives and moves on Enter when asked to.
#include <QStyledItemDelegate>
#include <QTableView>

namespace grid {

class TableView;

class GridTable : public QTableView {
public:
    GridTable(TableView& view, QWidget* parent);

    // The left edge of the cells inside this widget.
    int cellsLeft() const;
    // Writes the text of the cell being edited, if any, keeping the editor open.
    void commitOpenEditor();
    // The cell whose editor is open, or an invalid index.
    QModelIndex editingCell() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableView& view_;
};

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TableView& view, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A pick-list column is edited in a drop-down of the list's texts; a
    // choice is written at once.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TableView& view_;
};

}  // namespace grid
