#pragma once
#ifndef ORVEX_GRID_INTERNAL
#error "Internal to the grid layer: link orvex_grid_private to use it"
#endif
// The Qt widgets of a table view: the table itself, which paints each cell
// in the style the view's rule gives and moves on Enter when asked to, and
// the side tables that keep fixed columns in place while the others scroll.
#include <QStyledItemDelegate>
#include <QTableView>

namespace grid {

class TableView;
class FixedColumns;
class DetailLevel;

class GridTable : public QTableView {
public:
    GridTable(TableView& view, QWidget* parent);
    ~GridTable() override;

    // The left edge of the cells inside this widget.
    int cellsLeft() const;
    // Writes the text of the cell being edited, if any, keeping the editor open.
    void commitOpenEditor();
    // The cell whose editor is open, or an invalid index.
    QModelIndex editingCell() const;

    // The first `left` and the last `right` sections stay at the left and
    // right edges when the table scrolls sideways (0 and 0: none).
    void setFixedSections(int left, int right);
    bool isFixed(int section) const;
    // Where a section is drawn, from the left edge of the cells.
    int sectionX(int section) const;
    // The widget that draws a cell and the cell's rectangle inside it (an
    // empty rectangle when the cell is out of sight).
    QWidget* cellWidget(const QModelIndex& index, QRect& rect) const;

    // The width taken by the fixed sections of one side.
    int fixedSideWidth(bool left) const;
    // A row's height here and in the fixed sides.
    void setRowHeightEverywhere(int row, int height);
    // The detail level whose tables sit in the rows (may be null).
    void setDetailLevel(DetailLevel* level) { detailLevel_ = level; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int fixedWidth(int first, int last) const;
    void placeFixed();

    TableView& view_;
    int fixedLeft_ = 0;
    int fixedRight_ = 0;
    FixedColumns* leftSide_ = nullptr;
    FixedColumns* rightSide_ = nullptr;
    DetailLevel* detailLevel_ = nullptr;
};

// A table laid over one side of a GridTable showing only its fixed sections:
// same model, same selection, same cell drawing; its clicks count as the
// main table's and it scrolls up and down with it.
class FixedColumns : public QTableView {
public:
    explicit FixedColumns(GridTable& main);
    // Shows the sections [first, last] only, with the main table's widths.
    void showSections(int first, int last);
    void commitEditor(QWidget* editor) { commitData(editor); }
    bool editing() const { return state() == QAbstractItemView::EditingState; }

private:
    GridTable& main_;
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
