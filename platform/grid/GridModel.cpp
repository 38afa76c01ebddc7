/*
 * Presents a view to Qt's table widgets. The model keeps just the columns shown and a row count,
 * replaced together by resetWith; texts, check states and edits go to the view at the moment Qt
 * asks. refreshAll announces new contents without a reset and can spare the cell being edited.
 */
#include "platform/grid/internal/GridModel.h"

#include "platform/db/Field.h"
#include "platform/grid/TableView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <algorithm>

namespace grid {

namespace {

Qt::Alignment alignmentOf(const GridColumn& column) {
    switch (column.effectiveAlignment()) {
    case ColumnAlignment::right: return Qt::AlignRight;
    case ColumnAlignment::center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// A title wider than its column is cut with a visible mark, line by line.
QString fittedTitle(const QString& title, const QTableView* table, int section) {
    if (!table) return title;
    const QHeaderView* header = table->horizontalHeader();
    // Four pixels are kept free: a section of 64 leaves 60 for each line. A section of 4 or less,
    // such as a hidden one with size 0, gets the title uncut.
    const int room = header->sectionSize(section) - 4;
    if (room <= 0) return title;
    const QFontMetrics metrics(header->font());
    QStringList lines = title.split(u'\n');
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, room);
    return lines.join(u'\n');
}

}  // namespace

GridModel::GridModel(TableView& view, QObject* parent) : QAbstractTableModel(parent), view_(view) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Accepts any number, including the -1 of an invalid index, and answers nullptr outside the
// columns; the methods below rely on this as their range check.
GridColumn* GridModel::columnAt(int section) const {
    return section >= 0 && section < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(section)]
                                                                       : nullptr;
}

int GridModel::sectionOf(const GridColumn* column) const {
    const auto it = std::find(columns_.begin(), columns_.end(), column);
    return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const GridColumn* column = columnAt(index.column());
    if (!column || index.row() >= rows_) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The check state is served under its own role, so no text appears beside the box.
        if (column->isCheckBox()) return {};
        return QString::fromStdString(view_.displayText(index.row(), *column));
    case Qt::EditRole: return QString::fromStdString(view_.editText(index.row(), *column));
    case Qt::CheckStateRole:
        if (!column->isCheckBox()) return {};
        return view_.checked(index.row(), *column) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(*column) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // In a grouped view the vertical header carries the group headings; its other roles end here
    // and never reach the column titles.
    if (orientation == Qt::Vertical && view_.groupColumn()) {
        if (role == Qt::DisplayRole) return QString::fromStdString(view_.groupHeading(section));
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    const GridColumn* column = orientation == Qt::Horizontal ? columnAt(section) : nullptr;
    if (!column) return QAbstractTableModel::headerData(section, orientation, role);
    // A carriage return in a caption breaks the title's line.
    if (role == Qt::DisplayRole)
        return fittedTitle(QString::fromStdString(column->caption()).replace(u'\r', u'\n'), view_.tableWidget(),
                           section);
    // The whole title, for a title cut to its column.
    if (role == Qt::ToolTipRole) return QString::fromStdString(column->caption()).replace(u'\r', u'\n');
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    const GridColumn* column = columnAt(index.column());
    if (!column) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A check box cell is made checkable but not editable, so Qt opens no text editor over it.
    if (view_.cellEditable(*column)) flags |= column->isCheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    GridColumn* column = columnAt(index.column());
    if (!column || index.row() >= rows_) return false;
    // Role and kind of column must agree: a check state goes only to a check box column and text
    // only to the others, anything else is refused.
    if (role == Qt::CheckStateRole && column->isCheckBox())
        return view_.toggleCheck(index.row(), *column, value.toInt() == Qt::Checked);
    if (role == Qt::EditRole && !column->isCheckBox())
        return view_.writeCell(index.row(), *column, value.toString().toStdString());
    return false;
}

// Both members change between begin and end, so no attached table sees the new columns with the
// old row count.
void GridModel::resetWith(std::vector<GridColumn*> columns, int rows) {
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = rows;
    endResetModel();
}

void GridModel::refreshAll(const QModelIndex& keep) {
    const int lastRow = rows_ - 1;
    if (view_.groupColumn() && rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, lastRow);
    const int lastColumn = static_cast<int>(columns_.size()) - 1;
    auto changed = [this](int top, int left, int bottom, int right) {
        // Empty ranges are dropped: with the kept cell in row 0, the block above it would end at
        // row -1.
        if (top <= bottom && left <= right) emit dataChanged(index(top, left), index(bottom, right));
    };
    if (!keep.isValid()) return changed(0, 0, lastRow, lastColumn);
    // Four blocks surround the kept cell. For cell (2,1) in 5 rows of 4 columns: rows 0 to 1, cell
    // (2,0), cells (2,2) to (2,3), rows 3 to 4. Qt reloads an open editor when its cell is
    // reported changed, which would discard what the user is typing.
    changed(0, 0, keep.row() - 1, lastColumn);
    changed(keep.row(), 0, keep.row(), keep.column() - 1);
    changed(keep.row(), keep.column() + 1, keep.row(), lastColumn);
    changed(keep.row() + 1, 0, lastRow, lastColumn);
}

}  // namespace grid
