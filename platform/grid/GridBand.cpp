/*
 * Holds a band's caption, visibility, width and position and calls the view's bandsChanged after
 * each change to them. A band keeps no list of its columns; its place is looked up in the view.
 */
#include "platform/grid/GridBand.h"

#include "platform/db/Convert.h"
#include "platform/grid/BandedTableView.h"

#include <algorithm>

namespace grid {

GridBand::GridBand(BandedTableView& view, std::string name, std::string caption)
    : forms::Component(&view, std::move(name)),
      view_(view),
      caption_(std::move(caption)) {}

// The band takes itself off the view, so the view must still be alive here.
GridBand::~GridBand() { view_.removeBand(this); }

void GridBand::setCaption(std::string caption) {
    caption_ = std::move(caption);
    view_.bandsChanged();
}

void GridBand::setVisible(bool visible) {
    visible_ = visible;
    view_.bandsChanged();
}

void GridBand::setWidth(int width) {
    width_ = std::max(width, 0);
    view_.bandsChanged();
}

void GridBand::setPosition(BandPosition position) {
    position_ = position;
    view_.bandsChanged();
}

// Searched anew on each call, so it follows reordering; a band missing from the list gives the
// number of bands, not -1.
int GridBand::index() const {
    const auto& all = view_.bands();
    return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

bool GridBand::setTextProperty(const std::string& property, const std::string& value) {
    if (!db::sameName(property, "Caption")) return false;
    setCaption(value);
    return true;
}

bool GridBand::textProperty(const std::string& property, std::string& value) const {
    if (!db::sameName(property, "Caption")) return false;
    value = caption_;
    return true;
}

}  // namespace grid
