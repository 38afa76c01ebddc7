/*
 * Shows detail rows beneath expanded master rows by making those rows taller and laying a small
 * read-only table over the added space. Expansion is remembered by master key, while the tables
 * are held by row number, so refresh discards and rebuilds them instead of updating them. place
 * only positions existing tables and can run without a rebuild. Both views are read through their
 * value and column methods, and the main table supplies line height and coordinates.
 */
#include "platform/grid/internal/DetailLevel.h"

#include "platform/db/Convert.h"
#include "platform/grid/TableView.h"
#include "platform/grid/internal/GridTable.h"

#include <QHeaderView>

namespace grid {

namespace {

Qt::Alignment alignmentOf(const GridColumn& column) {
    switch (column.effectiveAlignment()) {
    case ColumnAlignment::right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

DetailLevel::DetailLevel(TableView& master, GridTable& table) : master_(master), table_(table) {}

DetailLevel::~DetailLevel() { clear(); }

void DetailLevel::setDetail(TableView* detail, std::string masterKey, std::string detailKey) {
    detail_ = detail;
    masterKey_ = std::move(masterKey);
    detailKey_ = std::move(detailKey);
    refresh();
}

// Keys are compared as text, so master and detail values match only if db::toText writes them
// alike. Master rows with the same key expand and collapse together.
std::string DetailLevel::keyOf(int row) const { return db::toText(master_.value(row, masterKey_)); }

bool DetailLevel::expanded(const std::string& key) const { return allExpanded_ || expanded_.contains(key); }

void DetailLevel::setExpanded(const std::string& key, bool on) {
    if (on) expanded_.insert(key);
    else {
        // The all-expanded flag cannot express an exception, so it is replaced by the keys of the
        // current rows before one is erased. With keys 1, 2 and 3, collapsing 2 leaves 1 and 3.
        if (allExpanded_) {
            // Every other row stays expanded.
            allExpanded_ = false;
            for (int row = 0; row < master_.rowCount(); ++row) expanded_.insert(keyOf(row));
        }
        expanded_.erase(key);
    }
    refresh();
}

void DetailLevel::setAllExpanded(bool on) {
    allExpanded_ = on;
    // Individual choices are dropped in both directions, so turning the flag off collapses all
    // rows.
    expanded_.clear();
    refresh();
}

QTableWidget* DetailLevel::tableOf(int row) const {
    const auto it = tables_.find(row);
    return it == tables_.end() ? nullptr : it->second;
}

int DetailLevel::detailHeight(int rows) const {
    const int line = table_.verticalHeader()->defaultSectionSize();
    // One line more than the rows, for the column titles, plus 6 pixels of slack. At 20 pixels a
    // line, three rows need 86, and no rows need 26.
    return line * (rows + 1) + 6;
}

void DetailLevel::clear() {
    for (auto& [row, widget] : tables_) {
        // Restoring heights uses the table, which must therefore still exist when the destructor
        // calls this.
        table_.setRowHeightEverywhere(row, table_.verticalHeader()->defaultSectionSize());
        delete widget;
    }
    tables_.clear();
}

void DetailLevel::refresh() {
    // A call arriving during a rebuild is dropped, since it would clear tables_ while the outer
    // call is filling it.
    if (refreshing_) return;
    refreshing_ = true;
    clear();
    if (detail_ && (allExpanded_ || !expanded_.empty())) {
        // The detail rows of each master key, in the detail view's order.
        std::map<std::string, std::vector<int>> rowsOf;
        // Grouping the detail rows once avoids scanning the whole detail view for each expanded
        // master row.
        for (int row = 0; row < detail_->rowCount(); ++row)
            rowsOf[db::toText(detail_->value(row, detailKey_))].push_back(row);
        const std::vector<GridColumn*> columns = detail_->visibleColumns();
        // Bounded by both counts, because the master view and the table's model may differ in rows
        // and a height can only be set on a row the table has.
        for (int row = 0; row < master_.rowCount() && row < table_.model()->rowCount(); ++row) {
            const std::string key = keyOf(row);
            if (!expanded(key)) continue;
            const auto found = rowsOf.find(key);
            // An expanded row without details still gets a table showing just the titles. This
            // empty list gives the reference below something to bind to.
            const std::vector<int> none;
            const std::vector<int>& lines = found == rowsOf.end() ? none : found->second;
            auto* widget =
                new QTableWidget(static_cast<int>(lines.size()), static_cast<int>(columns.size()), table_.viewport());
            widget->setObjectName(QString::fromStdString(detail_->name()));
            widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
            widget->setSelectionMode(QAbstractItemView::NoSelection);
            widget->setFocusPolicy(Qt::NoFocus);
            widget->setWordWrap(false);
            widget->verticalHeader()->hide();
            widget->verticalHeader()->setDefaultSectionSize(table_.verticalHeader()->defaultSectionSize());
            widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            widget->horizontalHeader()->setFixedHeight(table_.verticalHeader()->defaultSectionSize());
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const int column = static_cast<int>(c);
                widget->setHorizontalHeaderItem(column,
                                                new QTableWidgetItem(QString::fromStdString(columns[c]->caption())));
                widget->setColumnWidth(column, columns[c]->width());
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    auto* item =
                        new QTableWidgetItem(QString::fromStdString(detail_->displayText(lines[l], *columns[c])));
                    item->setTextAlignment(alignmentOf(*columns[c]));
                    widget->setItem(static_cast<int>(l), column, item);
                }
            }
            // The row keeps one line for its own cells above the detail table: 20 + 86 = 106
            // pixels for three detail rows at 20 a line.
            table_.setRowHeightEverywhere(
                row, table_.verticalHeader()->defaultSectionSize() + detailHeight(static_cast<int>(lines.size())));
            tables_[row] = widget;
            widget->show();
        }
    }
    refreshing_ = false;
    place();
}

void DetailLevel::place() {
    const int line = table_.verticalHeader()->defaultSectionSize();
    const int left = table_.fixedSideWidth(true);
    // Uses the space between the fixed columns but never less than 200 pixels: a 500 viewport with
    // 150 and 200 fixed leaves 150, so 200 is used.
    const int width = std::max(200, table_.viewport()->width() - left - table_.fixedSideWidth(false));
    // Starts one line down so the master row's own cells stay visible. A 106-pixel row with
    // 20-pixel lines gives a height of 84, enough for the titles and three rows.
    for (auto& [row, widget] : tables_)
        widget->setGeometry(left, table_.rowViewportPosition(row) + line, width, table_.rowHeight(row) - line - 2);
}

}  // namespace grid
