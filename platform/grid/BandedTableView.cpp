/*
 * Arranges a table view's columns by band and paints the band captions in a strip above them.
 * visibleColumns decides the order: left-fixed bands, normal ones, then right-fixed ones.
 * layoutApplied and bandCells then read that arrangement back from the model, so their section
 * numbers match the columns laid out. Changes to bands or to a column's band go through
 * columnsChanged.
 */
#include "platform/grid/BandedTableView.h"

#include "platform/grid/internal/GridModel.h"
#include "platform/grid/internal/GridTable.h"

#include <algorithm>

namespace grid {

BandedTableView::BandedTableView(forms::Component* owner, forms::Control* parent, std::string name)
    : TableView(owner, parent, std::move(name)) {
    bandStrip_ = new ColumnStrip(
        *table_, [this] { return bandCells(); }, widget());
    addTopWidget(bandStrip_);
}

BandedTableView::~BandedTableView() {
    // Set before the components go, so that removeBand does not ask for a new layout of a view
    // being torn down.
    destroying_ = true;
    destroyComponents();
    delete bandStrip_;
}

GridBand& BandedTableView::createBand(const std::string& name, const std::string& caption) {
    auto* band = new GridBand(*this, name, caption);
    bands_.push_back(band);
    bandsChanged();
    return *band;
}

GridColumn& BandedTableView::createColumn(const std::string& name, const std::string& fieldName, GridBand& band) {
    // Bracketed as one update because the base creates the column without a band, and
    // visibleColumns leaves it out until band_ is set.
    beginUpdate();
    GridColumn& column = TableView::createColumn(name, fieldName);
    column.band_ = &band;
    endUpdate();
    return column;
}

void BandedTableView::setColumnBand(GridColumn& column, GridBand* band) {
    column.band_ = band;
    columnsChanged();
}

void BandedTableView::removeBand(GridBand* band) {
    std::erase(bands_, band);
    // Columns outlive their band here: they lose the pointer, which would otherwise dangle, and
    // stay hidden until given another band.
    for (GridColumn* column : columns())
        if (column->band_ == band) column->band_ = nullptr;
    if (!destroying_) bandsChanged();
}

std::vector<GridBand*> BandedTableView::visibleBands() const {
    std::vector<GridBand*> shown;
    for (BandPosition position : {BandPosition::fixedLeft, BandPosition::normal, BandPosition::fixedRight})
        for (GridBand* band : bands_)
            if (band->visible() && band->position() == position) shown.push_back(band);
    return shown;
}

std::vector<GridColumn*> BandedTableView::visibleColumns() const {
    std::vector<GridColumn*> shown;
    for (GridBand* band : visibleBands())
        for (GridColumn* column : columns())
            if (column->band() == band && column->visible()) shown.push_back(column);
    return shown;
}

std::vector<StripCell> BandedTableView::bandCells() const {
    std::vector<StripCell> cells;
    const auto& shown = model_->columns();
    for (std::size_t first = 0; first < shown.size();) {
        // Extends the cell over neighbours of the same band. Columns in bands A, A, B give one
        // cell for sections 0 to 1 and one for section 2.
        std::size_t last = first;
        while (last + 1 < shown.size() && shown[last + 1]->band() == shown[first]->band()) ++last;
        const GridBand* band = shown[first]->band();
        cells.push_back({static_cast<int>(first), static_cast<int>(last), band ? band->caption() : std::string(),
                         Qt::AlignHCenter});
        first = last + 1;
    }
    return cells;
}

int BandedTableView::shownWidth(const GridColumn& column) const {
    const GridBand* band = column.band();
    if (!band || band->width() <= 0) return column.width();
    int total = 0;
    for (GridColumn* c : columns())
        if (c->band() == band && c->visible()) total += c->width();
    // Shares the band's width in proportion to the column widths: columns of 100 and 50 in a band
    // of 300 become 200 and 100. Division rounds down, so the shares may fall a few pixels short.
    return total > 0 ? column.width() * band->width() / total : column.width();
}

void BandedTableView::layoutApplied() {
    int left = 0;
    int right = 0;
    for (const GridColumn* column : model_->columns()) {
        const GridBand* band = column->band();
        if (band && band->position() == BandPosition::fixedLeft) ++left;
        if (band && band->position() == BandPosition::fixedRight) ++right;
    }
    // Counts are enough because visibleColumns puts the left-fixed columns first and the
    // right-fixed ones last.
    table_->setFixedSections(left, right);
    if (bandStrip_) bandStrip_->update();
}

}  // namespace grid
