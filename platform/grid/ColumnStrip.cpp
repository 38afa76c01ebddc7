/*
 * Paints a row of header-style cells that follows the table's columns as they are resized or
 * scrolled. The cells are requested from the callback at each paint, so nothing is cached and a
 * repaint is enough to show new text.
 */
#include "platform/grid/ColumnStrip.h"

#include "platform/grid/internal/GridTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>

namespace grid {

ColumnStrip::ColumnStrip(GridTable& table, CellSource cells, QWidget* parent)
    : QWidget(parent),
      table_(table),
      cells_(std::move(cells)) {
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView* header = table.horizontalHeader();
    // These changes happen in the table, not in this widget, so the strip must ask for its own
    // repaint to stay aligned.
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(table.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void ColumnStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QHeaderView* header = table_.horizontalHeader();
    // Converts the table's cell origin to strip coordinates, which requires both widgets to share
    // a parent. With the table at 10, the strip at 4 and cellsLeft 30, left is 36.
    const int left = table_.geometry().left() - geometry().left() + table_.cellsLeft();
    // The cells of fixed sections go last, over those scrolled beneath them.
    std::vector<StripCell> cells = cells_();
    std::stable_partition(cells.begin(), cells.end(),
                          [this](const StripCell& cell) { return !table_.isFixed(cell.firstSection); });
    for (const StripCell& cell : cells) {
        const int x = left + table_.sectionX(cell.firstSection);
        const int right = left + table_.sectionX(cell.lastSection) + header->sectionSize(cell.lastSection);
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(x, 0, right - x, height());
        option.text = QString::fromStdString(cell.text);
        option.textAlignment = cell.alignment | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

}  // namespace grid
