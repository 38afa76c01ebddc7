#pragma once
// A band of a banded table view: a caption over a group of columns. Bands
// show left to right in their order, those fixed to the left first and those
// fixed to the right last; a hidden band hides its columns.
#include "platform/forms/Component.h"

#include <string>

namespace grid {

class BandedTableView;

enum class BandPosition { normal, fixedLeft, fixedRight };

class GridBand : public forms::Component {
public:
    // Created through BandedTableView::createBand, which owns it.
    GridBand(BandedTableView& view, std::string name, std::string caption);
    ~GridBand() override;
    std::string className() const override { return "TcxGridBand"; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // The band's width: 0 (the default) sizes it by its columns; a width
    // shares itself among its visible columns in proportion to theirs.
    int width() const { return width_; }
    void setWidth(int width);
    BandPosition position() const { return position_; }
    void setPosition(BandPosition position);
    // Position among the view's bands.
    int index() const;

    bool setTextProperty(const std::string& property, const std::string& value) override;
    bool textProperty(const std::string& property, std::string& value) const override;

private:
    BandedTableView& view_;
    std::string caption_;
    bool visible_ = true;
    int width_ = 0;
    BandPosition position_ = BandPosition::normal;
};

}  // namespace grid
