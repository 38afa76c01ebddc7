#pragma once
// A table view whose columns sit in bands, with the band captions shown above
// the column titles.
#include "platform/grid/GridBand.h"
#include "platform/grid/TableView.h"

namespace grid {

class BandedTableView : public TableView {
public:
    BandedTableView(forms::Component* owner, forms::Control* parent, std::string name = {});
    ~BandedTableView() override;
    std::string className() const override { return "TcxGridDBBandedTableView"; }

    GridBand& createBand(const std::string& name, const std::string& caption = {});
    const std::vector<GridBand*>& bands() const { return bands_; }
    // A column in a band; columns without a band are not shown.
    GridColumn& createColumn(const std::string& name, const std::string& fieldName, GridBand& band);
    void setColumnBand(GridColumn& column, GridBand* band);

    // Bands in the order shown, then each band's visible columns.
    std::vector<GridColumn*> visibleColumns() const override;
    std::vector<GridBand*> visibleBands() const;

protected:
    void layoutApplied() override;
    int shownWidth(const GridColumn& column) const override;

private:
    friend class GridBand;
    void removeBand(GridBand* band);
    void bandsChanged() { columnsChanged(); }
    std::vector<StripCell> bandCells() const;

    std::vector<GridBand*> bands_;
    ColumnStrip* bandStrip_ = nullptr;
};

}  // namespace grid
