/*
 * Shows a table whose first and last columns can stay in place while the middle scrolls. The main
 * table holds all sections; up to two side tables lie over its edges, share its model, selection
 * and delegate, and hide the sections that are not theirs. Signals keep vertical scrolling and
 * column widths equal in both directions, and placeFixed lays the sides out after a size change.
 * Fixing columns needs a model to be set first. The delegate applies the view's cell styles and
 * edits lookup columns with a combo box.
 */
#include "platform/grid/internal/GridTable.h"

#include "platform/grid/TableView.h"
#include "platform/grid/internal/DetailLevel.h"
#include "platform/grid/internal/GridModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace grid {

GridTable::GridTable(TableView& view, QWidget* parent) : QTableView(parent), view_(view) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // A view does not own its delegate; the parent passed here deletes it.
    setItemDelegate(new CellDelegate(view, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // This height is also the line height the delegate uses for expanded rows, and the sides copy
    // it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The comparison of sizes ends the echo: a side that is resized reports back to this header,
    // which then already has that width. Sections a side hides are skipped.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        for (FixedColumns* side : {leftSide_, rightSide_})
            if (side && side->horizontalHeader()->sectionSize(section) != size && !side->isColumnHidden(section))
                side->horizontalHeader()->resizeSection(section, size);
        placeFixed();
    });
}

GridTable::~GridTable() = default;

int GridTable::cellsLeft() const { return viewport()->geometry().left(); }

// All three tables share one selection model and so one current cell; the table that has a widget
// on that cell is the one editing it.
QModelIndex GridTable::editingCell() const {
    const QModelIndex current = currentIndex();
    if (state() == QAbstractItemView::EditingState && indexWidget(current)) return current;
    for (const FixedColumns* side : {leftSide_, rightSide_})
        if (side && side->editing() && side->indexWidget(current)) return current;
    return {};
}

void GridTable::commitOpenEditor() {
    const QModelIndex cell = editingCell();
    if (!cell.isValid()) return;
    // An editor has to be committed by the table that opened it, so the main table is asked first
    // and then the sides.
    if (QWidget* editor = indexWidget(cell)) return commitData(editor);
    for (FixedColumns* side : {leftSide_, rightSide_})
        if (QWidget* editor = side ? side->indexWidget(cell) : nullptr) return side->commitEditor(editor);
}

// ---- fixed sections

void GridTable::setFixedSections(int left, int right) {
    const int sections = model() ? model()->columnCount() : 0;
    // The left side is served first and the right gets what remains: of 5 sections, left 4 and
    // right 3 become 4 and 1, so no section is in both.
    fixedLeft_ = std::clamp(left, 0, sections);
    fixedRight_ = std::clamp(right, 0, sections - fixedLeft_);
    // The pointer is taken by reference because this creates, reuses or deletes the side. No fixed
    // columns gives the range 0 to -1, which removes the table.
    auto side = [this](FixedColumns*& table, int first, int last) {
        if (first > last) {
            delete table;
            table = nullptr;
            return;
        }
        if (!table) table = new FixedColumns(*this);
        table->showSections(first, last);
        table->show();
    };
    side(leftSide_, 0, fixedLeft_ - 1);
    side(rightSide_, sections - fixedRight_, sections - 1);
    placeFixed();
}

bool GridTable::isFixed(int section) const {
    const int sections = model() ? model()->columnCount() : 0;
    return section >= 0 && (section < fixedLeft_ || (section >= sections - fixedRight_ && section < sections));
}

// A range with first above last adds up to 0, which the callers use for a side without columns.
int GridTable::fixedWidth(int first, int last) const {
    int width = 0;
    for (int section = first; section <= last; ++section) width += horizontalHeader()->sectionSize(section);
    return width;
}

// The result is in viewport coordinates. Left fixed sections ignore scrolling, so the widths
// before them are enough; the middle ones follow the header.
int GridTable::sectionX(int section) const {
    const int sections = model() ? model()->columnCount() : 0;
    if (section < fixedLeft_) return fixedWidth(0, section - 1);
    if (fixedRight_ > 0 && section >= sections - fixedRight_) {
        // In a viewport 500 wide, right columns of 120 start at 380; if the columns before them
        // end at 300, they start at 300 instead.
        const int firstRight = sections - fixedRight_;
        // Against the right edge, or just after the other columns when they all fit.
        const int start = std::min(viewport()->width() - fixedWidth(firstRight, sections - 1),
                                   horizontalHeader()->sectionViewportPosition(firstRight));
        return start + fixedWidth(firstRight, section - 1);
    }
    return horizontalHeader()->sectionViewportPosition(section);
}

int GridTable::fixedSideWidth(bool left) const {
    const int sections = model() ? model()->columnCount() : 0;
    return left ? fixedWidth(0, fixedLeft_ - 1) : fixedWidth(sections - fixedRight_, sections - 1);
}

// Each side has row heights of its own; setting only the main table's would shift the rows against
// each other.
void GridTable::setRowHeightEverywhere(int row, int height) {
    setRowHeight(row, height);
    for (FixedColumns* side : {leftSide_, rightSide_})
        if (side) side->setRowHeight(row, height);
}

void GridTable::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (detailLevel_) detailLevel_->place();
}

void GridTable::placeFixed() {
    const int sections = model() ? model()->columnCount() : 0;
    const QRect cells = viewport()->geometry();
    const int top = horizontalHeader()->geometry().top();
    // The side covers header and cells together. bottom() is the last pixel inside, hence the 1:
    // with the header at 0 and cells down to 299 the height is 300.
    const int height = cells.bottom() + 1 - top;
    // Equal header heights let the first row start at the same line in all tables.
    for (FixedColumns* side : {leftSide_, rightSide_})
        if (side) side->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    if (detailLevel_) detailLevel_->place();
    if (leftSide_) leftSide_->setGeometry(cells.left(), top, fixedWidth(0, fixedLeft_ - 1), height);
    if (rightSide_)
        rightSide_->setGeometry(cells.left() + sectionX(sections - fixedRight_), top,
                                fixedWidth(sections - fixedRight_, sections - 1), height);
}

// Finds the table that really shows the cell. The rectangle is in the coordinates of the viewport
// returned, and is empty when the cell is out of sight.
QWidget* GridTable::cellWidget(const QModelIndex& index, QRect& rect) const {
    const int sections = model() ? model()->columnCount() : 0;
    const QTableView* table = this;
    if (leftSide_ && index.column() < fixedLeft_) table = leftSide_;
    else if (rightSide_ && index.column() >= sections - fixedRight_) table = rightSide_;
    rect = table->visualRect(index).intersected(table->viewport()->rect());
    if (table == this)
        for (const FixedColumns* side : {leftSide_, rightSide_})
            if (side) {
                // The part of a scrolling cell under a fixed side is out of sight.
                const QRect covered = side->geometry().translated(-viewport()->geometry().topLeft());
                // A left side over 0 to 99 cuts a cell at 60 to 159 down to 100 to 159; a right
                // side from 380 cuts one at 340 to 419 to end at 379. Which end is cut depends on
                // whether the side starts at or before the cell.
                if (covered.contains(rect)) rect = {};
                else if (covered.intersects(rect) && covered.left() <= rect.left()) rect.setLeft(covered.right() + 1);
                else if (covered.intersects(rect)) rect.setRight(covered.left() - 1);
            }
    return table->viewport();
}

void GridTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    // A fixed column is in sight at any horizontal position, so the base class's sideways move is
    // undone for it.
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (isFixed(index.column())) {
        horizontalScrollBar()->setValue(before);  // only up or down
        return;
    }
    // Keep the cell clear of the fixed sides.
    const int sections = model()->columnCount();
    const int x = horizontalHeader()->sectionViewportPosition(index.column());
    const int width = horizontalHeader()->sectionSize(index.column());
    const int leftEdge = fixedWidth(0, fixedLeft_ - 1);
    const int rightEdge = viewport()->width() - fixedWidth(sections - fixedRight_, sections - 1);
    // The bar counts pixels, as set in the constructor. With a left side of 100, a cell at 70
    // moves the bar back by 30. With the right edge at 380, a cell from 350 to 430 moves it on by
    // 50. The minimum stops a cell wider than the gap from sliding under the left side.
    if (x < leftEdge) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (leftEdge - x));
    else if (x + width > rightEdge)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + std::min(x + width - rightEdge, x - leftEdge));
}

void GridTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFixed();
}

// Qt calls this when headers or scroll bars change the room for the cells, which can happen
// without a resize of the table.
void GridTable::updateGeometries() {
    QTableView::updateGeometries();
    placeFixed();
}

FixedColumns::FixedColumns(GridTable& main) : QTableView(&main), main_(main) {
    // The order matters: setModel gives the table a selection model of its own, which the shared
    // one must then replace.
    setModel(main.model());
    setSelectionModel(main.selectionModel());
    setItemDelegate(main.itemDelegate());
    // Keyboard focus stays with the main table, so its key handling serves the fixed columns too.
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(main.selectionBehavior());
    setSelectionMode(main.selectionMode());
    setEditTriggers(main.editTriggers());
    setWordWrap(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(main.verticalHeader()->defaultSectionSize());
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The main viewport is a sibling of this table; it must lie below, or its cells would cover
    // the fixed ones.
    main.viewport()->stackUnder(this);
    // The two connections do not loop, since a scroll bar set to the value it already has emits
    // nothing.
    connect(main.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, main.verticalScrollBar(), &QScrollBar::setValue);
    // Clicks are passed on as the main table's own signals, so listeners need to connect only
    // there.
    connect(this, &QAbstractItemView::clicked, &main, [&main](const QModelIndex& index) { emit main.clicked(index); });
    connect(this, &QAbstractItemView::doubleClicked, &main,
            [&main](const QModelIndex& index) { emit main.doubleClicked(index); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, &main,
            [&main](int section) { emit main.horizontalHeader()->sectionClicked(section); });
    // A width the user drags here is the main table's too (hiding a section is not).
    connect(horizontalHeader(), &QHeaderView::sectionResized, &main, [this, &main](int section, int, int size) {
        if (size > 0 && !isColumnHidden(section)) main.horizontalHeader()->resizeSection(section, size);
    });
}

// Sections are hidden and not renumbered, so a section number means the same column in every
// table.
void FixedColumns::showSections(int first, int last) {
    setSelectionMode(main_.selectionMode());
    for (int section = 0; section < model()->columnCount(); ++section) {
        const bool shown = section >= first && section <= last;
        setColumnHidden(section, !shown);
        if (shown) horizontalHeader()->resizeSection(section, main_.horizontalHeader()->sectionSize(section));
    }
    // A side created while the table is scrolled would otherwise start at the first row.
    verticalScrollBar()->setValue(main_.verticalScrollBar()->value());
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !view_.enterMovesToNextCell() || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    int row = current.row();
    // Enter steps right and wraps to the next row: with 10 rows of 4 columns, (2,3) leads to
    // (3,0). In the last row it returns to that row's first cell, (9,3) to (9,0).
    int column = current.column() + 1;
    if (column >= model()->columnCount()) {
        column = 0;
        row = std::min(row + 1, model()->rowCount() - 1);
    }
    setCurrentIndex(model()->index(row, column));
}

CellDelegate::CellDelegate(TableView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast requires the table to sit directly on a GridModel, with no proxy model between.
    const auto* model = static_cast<const GridModel*>(index.model());
    const GridColumn* column = model->columnAt(index.column());
    if (!column) return;
    QStyleOptionViewItem styled(option);
    // An expanded row keeps its cells in its first line, above the detail table.
    const int line = view_.tableWidget()->verticalHeader()->defaultSectionSize();
    // With a line of 22, a row of 122 draws its cell in the top 22 pixels and fills the other 100
    // with the base colour.
    if (styled.rect.height() > line) {
        styled.rect.setHeight(line);
        painter->fillRect(option.rect.adjusted(0, line, 0, 0), option.palette.base());
    }
    const CellStyle style = view_.cellStyle(index.row(), *column);
    if (style.background.isValid()) {
        painter->fillRect(styled.rect, style.background);
        styled.state &= ~QStyle::State_Selected;  // the rule's colours win over the highlight
    }
    if (style.textColor.isValid()) {
        // Both palette roles are set so that the colour holds in selected rows too.
        styled.palette.setColor(QPalette::Text, style.textColor);
        styled.palette.setColor(QPalette::HighlightedText, style.textColor);
    }
    if (style.bold) styled.font.setBold(true);
    QStyledItemDelegate::paint(painter, styled, index);
}

namespace {

const GridColumn* lookupColumn(const QModelIndex& index) {
    const GridColumn* column = static_cast<const GridModel*>(index.model())->columnAt(index.column());
    return column && column->isLookup() ? column : nullptr;
}

}  // namespace

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn* column = lookupColumn(index);
    if (!column) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    for (const auto& item : column->lookupItems()) box->addItem(QString::fromStdString(item.second));
    // This method is const but the signals are not, hence the cast.
    auto* self = const_cast<CellDelegate*>(this);
    // activated comes only from the user's choice, not from setCurrentIndex, so loading the editor
    // does not commit it. The value is committed before the editor closes.
    QObject::connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = lookupColumn(index) ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!box) return QStyledItemDelegate::setEditorData(editor, index);
    // A text missing from the list gives -1, which leaves the box without a choice.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = lookupColumn(index) ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
    // Without a choice nothing is written and the field keeps its value.
    if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace grid
