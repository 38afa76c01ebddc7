// The table view's widgets, columns, options, titles and footer.
#include "platform/grid/TableView.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/grid/ColumnStrip.h"
#include "platform/grid/internal/DetailLevel.h"
#include "platform/grid/internal/GridModel.h"
#include "platform/grid/internal/GridTable.h"
#include "platform/grid/internal/TableViewLink.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

// Builds the table view from a Qt table, a model and a footer strip, and keeps them in step with
// the column list, the sort orders and the options. Column changes meet in columnsChanged, which
// runs applyLayout unless updates are suspended or the view is being destroyed; applyLayout resets
// the model, restores widths and the focused column, then has the view follow the dataset again.
// Footer changes just mark the values stale, and they are computed when next asked for. A master
// and its detail view point at each other, so both links are changed together.
TableView::TableView(forms::Component* owner, forms::Control* parent, std::string name)
    : forms::Control(owner, parent, new QWidget(), std::move(name)),
      link_(std::make_unique<Link>(*this)) {
    QWidget* box = widget();
    box->resize(320, 200);
    layout_ = new QVBoxLayout(box);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    table_ = new GridTable(*this, box);
    model_ = new GridModel(*this, table_);
    // The model has to be set before the connections below, because setting it gives the table the
    // selection model they attach to.
    table_->setModel(model_);
    layout_->addWidget(table_, 1);
    box->setFocusProxy(table_);
    footer_ = new ColumnStrip(
        *table_, [this] { return footerCells(); }, box);
    footer_->hide();
    layout_->addWidget(footer_);

    QHeaderView* header = table_->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionClicked, table_, [this](int section) { titleClicked(section); });
    QObject::connect(header, &QHeaderView::sectionResized, table_, [this](int section, int, int size) {
        // Also runs for the resizing done in applyLayout, so the column then records the width it
        // is shown with, not just one dragged by the user.
        if (GridColumn* column = model_->columnAt(section)) column->width_ = size;
    });
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, table_,
                     [this](const QModelIndex& current) {
                         if (current.isValid()) userMovedTo(current.row());
                     });
    // selectedRows builds its list once and reuses it; a changed selection or a reset model makes
    // that list stale.
    auto forgetSelection = [this] { selectedCache_.reset(); };
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, table_, forgetSelection);
    QObject::connect(model_, &QAbstractItemModel::modelReset, table_, forgetSelection);
    QObject::connect(table_, &QAbstractItemView::clicked, table_, [this](const QModelIndex& index) {
        fire(onClick);
        GridColumn* column = model_->columnAt(index.column());
        if (column && onCellClick) forms::guarded(this, [&] { onCellClick(*this, *column, index.row()); });
    });
    QObject::connect(table_, &QAbstractItemView::doubleClicked, table_, [this] { fire(onDblClick); });
}

TableView::~TableView() {
    // Set first: from here on rowsChanged, columnsChanged, followDataset and detailChanged do
    // nothing, so the teardown below starts no new layout.
    destroying_ = true;
    // A master that is itself being destroyed is left alone, as its own destructor takes down its
    // detail level.
    if (masterView_ && !masterView_->destroying_) masterView_->setDetailView(nullptr, {}, {});
    // The detail view may live on, and its rowsChanged would otherwise call into this destroyed
    // view.
    if (detailLevel_ && detailLevel_->detail()) detailLevel_->detail()->masterView_ = nullptr;
    // The table lets go of the detail level before the level is destroyed on the next line.
    table_->setDetailLevel(nullptr);
    detailLevel_.reset();
    link_.reset();
    destroyComponents();
    // The callbacks of both widgets use members of this view, so the widgets go while those
    // members still exist. Qt takes a deleted child out of its parent, so the box does not delete
    // them again.
    delete table_;
    delete footer_;
}

QTableView* TableView::tableWidget() const { return table_; }

QWidget* TableView::cellWidget(int row, const GridColumn& column, QRect& rect) const {
    const int section = model_->sectionOf(&column);
    // A hidden column or a row out of range still yields a widget, with an empty rectangle to say
    // that nothing is drawn.
    if (section < 0 || row < 0 || row >= model_->rows()) {
        rect = {};
        return table_->viewport();
    }
    return table_->cellWidget(model_->index(row, section), rect);
}

// Inserted at the top, so a widget added later stands above the earlier ones.
void TableView::addTopWidget(QWidget* widget) { layout_->insertWidget(0, widget); }

// ---- detail level

void TableView::setDetailView(TableView* detail, const std::string& masterKey, const std::string& detailKey) {
    if (!detailLevel_) {
        detailLevel_ = std::make_unique<DetailLevel>(*this, *table_);
        table_->setDetailLevel(detailLevel_.get());
    }
    // The old link is cleared before the new one is set. When the same detail view is passed
    // again, say with other keys, the reverse order would leave it without a master.
    if (TableView* before = detailLevel_->detail()) before->masterView_ = nullptr;
    if (detail) detail->masterView_ = this;
    detailLevel_->setDetail(detail, masterKey, detailKey);
}

TableView* TableView::detailView() const { return detailLevel_ ? detailLevel_->detail() : nullptr; }

bool TableView::rowExpanded(int row) const { return detailWidget(row) != nullptr; }

void TableView::setRowExpanded(int row, bool expanded) {
    if (!detailLevel_ || row < 0 || row >= rowCount()) return;
    // Expansion is recorded under the row's key and not under its number.
    detailLevel_->setExpanded(detailLevel_->keyOf(row), expanded);
}

void TableView::setAllRowsExpanded(bool expanded) {
    if (detailLevel_) detailLevel_->setAllExpanded(expanded);
}

QTableWidget* TableView::detailWidget(int row) const { return detailLevel_ ? detailLevel_->tableOf(row) : nullptr; }

void TableView::detailChanged() {
    if (detailLevel_ && !destroying_) detailLevel_->refresh();
}

// ---- data

void TableView::setDataSource(db::DataSource* source) { link_->setDataSource(source); }

db::DataSource* TableView::dataSource() const { return link_->dataSource(); }
db::Dataset* TableView::dataset() const { return link_->dataset(); }

// ---- columns

GridColumn& TableView::createColumn(const std::string& name, const std::string& fieldName) {
    auto* column = new GridColumn(*this, name, fieldName);
    columns_.push_back(column);
    columnsChanged();
    return *column;
}

GridColumn* TableView::columnByFieldName(const std::string& fieldName) const {
    for (GridColumn* c : columns_)
        if (db::sameName(c->fieldName(), fieldName)) return c;
    return nullptr;
}

std::vector<GridColumn*> TableView::visibleColumns() const {
    std::vector<GridColumn*> shown;
    std::copy_if(columns_.begin(), columns_.end(), std::back_inserter(shown),
                 [](GridColumn* c) { return c->visible(); });
    return shown;
}

void TableView::removeColumn(GridColumn* column) {
    std::erase(columns_, column);
    // Drops the remaining pointers to the column. A footer item that loses its column moves under
    // the first visible one, and without a field name of its own it is then computed over rows
    // instead of field values.
    if (groupColumn_ == column) groupColumn_ = nullptr;
    for (FooterItem& item : footerItems_)
        if (item.column == column) item.column = nullptr;
    if (!destroying_) columnsChanged();
}

void TableView::setGroupColumn(GridColumn* column) {
    groupColumn_ = column;
    table_->verticalHeader()->setVisible(column != nullptr);
    // The upper bound keeps the last row from becoming -1 when the view is empty.
    model_->headerDataChanged(Qt::Vertical, 0, std::max(0, model_->rows() - 1));
}

std::string TableView::groupHeading(int row) const {
    if (!groupColumn_ || row < 0 || row >= rowCount()) return {};
    const db::Field* field = groupColumn_->field();
    if (!field) return {};
    const db::Value value = valueOf(row, *field);
    // Just the first row of a run gets a heading. With the values A, A, B, row 0 gives "(2)", row
    // 1 nothing and row 2 "(1)". Equal values that are not adjacent form separate groups, so the
    // rows must be ordered by this field.
    if (row > 0 && valueOf(row - 1, *field) == value) return {};
    int rows = 1;
    while (row + rows < rowCount() && valueOf(row + rows, *field) == value) ++rows;
    return groupColumn_->caption() + ": " + displayText(row, *groupColumn_) + " (" + std::to_string(rows) + ")";
}

void TableView::moveColumn(GridColumn* column, int index) {
    std::erase(columns_, column);
    // The index counts positions after the column was taken out: moving A to 1 in A, B, C gives B,
    // A, C. Values past either end are brought to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(columns_.size()));
    columns_.insert(columns_.begin() + index, column);
    columnsChanged();
}

void TableView::columnsChanged() {
    // While updates are suspended the change is not lost, since endUpdate applies the whole
    // layout.
    if (updateDepth_ == 0 && !destroying_) applyLayout();
}

int TableView::shownWidth(const GridColumn& column) const { return column.width(); }

void TableView::applyLayout() {
    // Read before the reset, which discards the table's current cell. Remembering the column and
    // not its number lets the focus stay with it when columns move.
    const int section = std::max(table_->currentIndex().column(), 0);
    GridColumn* current = model_->columnAt(section);
    model_->resetWith(visibleColumns(), rowCount());
    QHeaderView* header = table_->horizontalHeader();
    for (int i = 0; i < model_->columnCount(); ++i) header->resizeSection(i, shownWidth(*model_->columnAt(i)));
    // followDataset falls back on this section once the current index is gone. A column no longer
    // shown gives section 0.
    currentSection_ = std::max(model_->sectionOf(current), 0);
    applySortIndicator();
    footerChanged();
    followDataset();
    layoutApplied();
    detailChanged();
}

// ---- options

void TableView::setReadOnly(bool on) {
    readOnly_ = on;
    model_->refreshAll();
}

void TableView::setMultiSelect(bool on) {
    multiSelect_ = on;
    table_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Going back to single selection leaves just the current record's row selected.
    followDataset();
}

// Asks for the footer's own setting; isVisible would also be false while the window around it is
// not shown.
bool TableView::footerVisible() const { return !footer_->isHidden(); }
void TableView::setFooterVisible(bool on) { footer_->setVisible(on); }

// ---- titles

void TableView::titleClicked(int section) {
    GridColumn* column = model_->columnAt(section);
    if (column && onTitleClick) {
        // The orders are noted before the handler runs, to tell whether it set them itself. If
        // not, a column sorted ascending turns descending, and one in another state turns
        // ascending. The handler may also have removed the column, hence the search for it
        // afterwards.
        std::vector<SortOrder> before;
        for (GridColumn* c : columns_) before.push_back(c->sortOrder());
        const bool done = forms::guarded(this, [&] { onTitleClick(*this, *column); });
        bool handlerSorted = false;
        for (std::size_t i = 0; i < columns_.size(); ++i) handlerSorted |= columns_[i]->sortOrder() != before[i];
        // The handler sorted the data by the column: the indicator follows
        // unless the handler set the orders itself.
        if (done && !handlerSorted && std::find(columns_.begin(), columns_.end(), column) != columns_.end())
            column->setSortOrder(column->sortOrder() == SortOrder::ascending ? SortOrder::descending
                                                                             : SortOrder::ascending);
    }
    // Runs without a handler too, because the header can move its own indicator on a click.
    applySortIndicator();
}

void TableView::applySortIndicator() {
    QHeaderView* header = table_->horizontalHeader();
    for (int i = 0; i < model_->columnCount(); ++i) {
        const SortOrder order = model_->columnAt(i)->sortOrder();
        // The header has one indicator, so the leftmost visible column with an order gets it.
        if (order == SortOrder::none) continue;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(i, order == SortOrder::ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    header->setSortIndicatorShown(false);
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

// ---- handlers that run while the view paints

void TableView::runWhilePainting(const std::function<void()>& handler) const {
    // A failure shows a message, whose own event loop repaints the view: the
    // handler does not run again until that message is gone.
    if (paintHandlerRunning_) return;
    // One flag serves cell styles and footer texts alike: a style rule that asks for footerText
    // gets an empty string, and a nested cellStyle call gets the default style.
    paintHandlerRunning_ = true;
    forms::guarded(const_cast<TableView*>(this), handler);
    paintHandlerRunning_ = false;
}

// ---- footer

void TableView::footerChanged() {
    // Several changes in a row cost one computation, made by computeFooter at the next paint or
    // query.
    footerDirty_ = true;
    footer_->update();
}

int TableView::addFooterItem(FooterItem item) {
    footerItems_.push_back(std::move(item));
    footerChanged();
    return static_cast<int>(footerItems_.size()) - 1;
}

FooterItem& TableView::footerItem(int index) {
    // Marked stale before the caller has changed anything, which works because the values are
    // computed later. Make the change at once and do not keep the reference, as adding an item can
    // move the list.
    footerChanged();
    return footerItems_.at(static_cast<std::size_t>(index));
}

std::optional<double> TableView::footerValue(int index) const {
    // Brings the values up to date first, so that the list has one entry for each item; a bad
    // index throws.
    computeFooter();
    return footerValues_.at(static_cast<std::size_t>(index));
}

std::string TableView::footerText(int index) const {
    const FooterItem& item = footerItems_.at(static_cast<std::size_t>(index));
    std::string text;
    const auto value = footerValue(index);
    runWhilePainting([&] { text = summaryText(item, value); });
    return text;
}

int TableView::footerItemFor(const GridColumn& column) const {
    for (int i = 0; i < footerItemCount(); ++i) {
        const GridColumn* anchor = footerItems_[static_cast<std::size_t>(i)].column;
        // The first match in item order wins, so a column shows one item even if several belong to
        // it.
        if (anchor == &column || (!anchor && model_->sectionOf(&column) == 0)) return i;
    }
    return -1;
}

std::vector<StripCell> TableView::footerCells() const {
    std::vector<StripCell> cells;
    for (int section = 0; section < model_->columnCount(); ++section) {
        StripCell cell{section, section, {}, Qt::AlignLeft};
        const int item = footerItemFor(*model_->columnAt(section));
        if (item >= 0) {
            cell.text = footerText(item);
            // In this const method the call picks the const overload, which does not mark the
            // footer stale; the other one would ask for a new paint from within painting.
            if (footerItem(item).kind != SummaryKind::text) cell.alignment = Qt::AlignRight;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

}  // namespace grid
