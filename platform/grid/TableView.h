#pragma once
// A table view over a dataset: one row per record, read on demand from the
// dataset (nothing is copied into widgets, so large lists stay fast), columns
// bound to fields, footer summaries, cell colours from a rule, single or
// multiple row selection, title clicks for sorting, and in-place editing.
// The view follows the dataset's current record and moving the view's row
// moves the dataset. Every handler runs through the application's exception
// handler.
#include "platform/db/DataSource.h"
#include "platform/forms/Control.h"
#include "platform/grid/ColumnStrip.h"
#include "platform/grid/FooterSummary.h"
#include "platform/grid/GridColumn.h"

#include <QColor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QRect;
class QTableView;
class QTableWidget;
class QWidget;
class QVBoxLayout;

namespace grid {

class DetailLevel;
class GridModel;
class GridTable;

// What a cell style rule gets: the row, the column and the record's values.
struct CellContext {
    const TableView& view;
    int row;
    const GridColumn& column;
    bool selected;  // the row is selected (in a single-select view: focused)
    bool focused;  // the row is the dataset's current record
    // The value of any field of the row's record, shown or not.
    db::Value value(const std::string& fieldName) const;
    // The text a column shows in this row.
    std::string text(const GridColumn& column) const;
};

// Colours left invalid keep the grid's own.
struct CellStyle {
    QColor textColor;
    QColor background;
    bool bold = false;
};

class TableView : public forms::Control {
public:
    TableView(forms::Component* owner, forms::Control* parent, std::string name = {});
    ~TableView() override;
    std::string className() const override { return "TcxGridDBTableView"; }

    // ---- data
    db::DataSource* dataSource() const;
    void setDataSource(db::DataSource* source);
    db::Dataset* dataset() const;

    // ---- columns (owned by the view, in index order)
    GridColumn& createColumn(const std::string& name, const std::string& fieldName);
    const std::vector<GridColumn*>& columns() const { return columns_; }
    GridColumn* columnByFieldName(const std::string& fieldName) const;
    // The columns shown, left to right.
    virtual std::vector<GridColumn*> visibleColumns() const;

    // ---- options
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);
    // Posts every cell change at once instead of when the row is left.
    bool immediatePost() const { return immediatePost_; }
    void setImmediatePost(bool on) { immediatePost_ = on; }
    // Enter moves to the next cell (the next row's first at the end of a row).
    bool enterMovesToNextCell() const { return enterMovesToNextCell_; }
    void setEnterMovesToNextCell(bool on) { enterMovesToNextCell_ = on; }
    bool footerVisible() const;
    void setFooterVisible(bool on);

    // ---- rows (row numbers count from 0 in the order shown)
    int rowCount() const;
    // The row of the dataset's current record, or -1.
    int focusedRow() const;
    // Moves the dataset to the row.
    void setFocusedRow(int row);
    // The focused cell's column among the visible columns (left to right, from 0).
    int focusedColumn() const;
    // Focuses the cell of that column in the current row; out of range is ignored.
    void setFocusedColumn(int column);
    db::Value value(int row, const std::string& fieldName) const;
    std::string displayText(int row, const GridColumn& column) const;

    // ---- selection
    int selectedRowCount() const;
    // The selected rows in row order.
    const std::vector<int>& selectedRows() const;
    bool rowSelected(int row) const;
    void selectRow(int row, bool selected = true);
    void selectAll();
    void clearSelection();
    // The bookmark of the i-th selected row (in row order). Reaching a row
    // other than the current one moves the dataset there and back (its scroll
    // events run), posting a pending edit first.
    db::Bookmark selectedBookmark(int index);
    std::vector<db::Bookmark> selectedBookmarks();

    // ---- grouping: the rows, ordered by the group column's field, fall into
    // groups of equal values; the first row of each group shows the group's
    // heading beside it. Groups are always shown expanded.
    GridColumn* groupColumn() const { return groupColumn_; }
    // Groups the rows by the column (nullptr: no grouping).
    void setGroupColumn(GridColumn* column);
    // "caption: value (rows)" at the first row of a group, else empty.
    std::string groupHeading(int row) const;

    // ---- footer
    int addFooterItem(FooterItem item);
    int footerItemCount() const { return static_cast<int>(footerItems_.size()); }
    const FooterItem& footerItem(int index) const { return footerItems_.at(static_cast<std::size_t>(index)); }
    // For changing an item; its value is computed again.
    FooterItem& footerItem(int index);
    std::optional<double> footerValue(int index) const;
    std::string footerText(int index) const;
    // The footer item shown under a column (items without a column show
    // under the first visible one), or -1.
    int footerItemFor(const GridColumn& column) const;

    // ---- detail level: under an expanded row, the rows of `detail` (a view
    // that is not shown itself) whose `detailKey` field equals the row's
    // `masterKey` field, drawn with the detail view's visible columns.
    void setDetailView(TableView* detail, const std::string& masterKey, const std::string& detailKey);
    TableView* detailView() const;
    bool rowExpanded(int row) const;
    void setRowExpanded(int row, bool expanded);
    void setAllRowsExpanded(bool expanded);
    // The detail rows' table drawn under a row, nullptr when it is collapsed.
    QTableWidget* detailWidget(int row) const;

    // ---- updates: while suspended the view does not follow the dataset;
    // endUpdate reads everything again.
    void beginUpdate();
    void endUpdate();

    // ---- appearance and events (onClick runs for a click on a cell)
    std::function<void(const CellContext& cell, CellStyle& style)> onCellStyle;
    std::function<void(TableView& sender, GridColumn& column)> onTitleClick;
    // A click on a cell, after the row moved there (onClick runs too).
    std::function<void(TableView& sender, GridColumn& column, int row)> onCellClick;
    forms::NotifyEvent onDblClick;
    forms::NotifyEvent onFocusedRecordChanged;

    // The colours and font the rule gives a cell (none without a rule).
    CellStyle cellStyle(int row, const GridColumn& column) const;

    // The widget holding the rows (for tests and pictures).
    QTableView* tableWidget() const;
    // Where a cell is drawn: the widget drawing it (the cells of fixed bands
    // have their own, which does not scroll sideways) and the cell's visible
    // rectangle inside it, empty when the cell is out of sight.
    QWidget* cellWidget(int row, const GridColumn& column, QRect& rect) const;

protected:
    bool focusable() const override { return true; }
    bool keepsEnterKey(forms::EnterKeyMode) const override { return enterMovesToNextCell_; }
    // Widgets above the column titles (the band titles of a banded view).
    void addTopWidget(QWidget* widget);
    // The columns' layout changed: rebuild the model's columns.
    void columnsChanged();
    // Called after the columns' layout was applied to the widgets.
    virtual void layoutApplied() {}
    // The width a visible column is shown with.
    virtual int shownWidth(const GridColumn& column) const;

private:
    friend class GridColumn;
    friend class GridModel;
    friend class BandedTableView;
    friend class GridTable;
    class Link;

    // rows
    db::Value valueOf(int row, const db::Field& field) const;
    int datasetRow(int row) const;
    bool isBufferRow(int row) const;
    std::vector<db::Bookmark> bookmarksOfRows(const std::vector<int>& rows);
    void rowsChanged();
    void fieldChanged();
    void followDataset();
    void userMovedTo(int row);
    void finishPendingEdit();

    // cells
    std::string editText(int row, const GridColumn& column) const;
    bool checked(int row, const GridColumn& column) const;
    bool cellEditable(const GridColumn& column) const;
    bool writeCell(int row, GridColumn& column, const std::string& text);
    bool toggleCheck(int row, GridColumn& column, bool checked);

    // columns and footer
    void removeColumn(GridColumn* column);
    void moveColumn(GridColumn* column, int index);
    void applyLayout();
    void titleClicked(int section);
    void applySortIndicator();
    // The footer values are computed again when next shown.
    void footerChanged();
    void computeFooter() const;
    void runWhilePainting(const std::function<void()>& handler) const;
    std::vector<StripCell> footerCells() const;

    void detailChanged();

    std::unique_ptr<Link> link_;
    std::unique_ptr<DetailLevel> detailLevel_;
    TableView* masterView_ = nullptr;  // the view this one is the detail level of
    QVBoxLayout* layout_ = nullptr;
    GridTable* table_ = nullptr;
    GridModel* model_ = nullptr;
    ColumnStrip* footer_ = nullptr;
    std::vector<GridColumn*> columns_;
    GridColumn* groupColumn_ = nullptr;
    std::vector<FooterItem> footerItems_;
    mutable std::vector<std::optional<double>> footerValues_;
    mutable bool footerDirty_ = true;
    mutable std::optional<std::vector<int>> selectedCache_;
    int updateDepth_ = 0;
    bool following_ = false;
    bool readOnly_ = false;
    bool multiSelect_ = false;
    bool immediatePost_ = false;
    bool enterMovesToNextCell_ = false;
    bool destroying_ = false;
    bool committingEditor_ = false;
    mutable bool paintHandlerRunning_ = false;  // the dataset is asking for pending input
    int currentSection_ = 0;
    int lastFocusedRow_ = -1;
    db::Bookmark lastFocusedBookmark_;
};

}  // namespace grid
