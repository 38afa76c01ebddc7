/*
 * Copies a view's column descriptions once, on construction, and reads row counts, texts and
 * values from the view at each call. The view and its columns must outlive the export, and a later
 * change of captions or widths does not reach it.
 */
#include "platform/grid/GridExport.h"

#include "platform/db/Field.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/TableView.h"

namespace grid {

GridExport::GridExport(const TableView& view, bool includeHidden) : view_(view) {
    for (const GridColumn* column : includeHidden ? view.columns() : view.visibleColumns()) {
        ExportColumn c;
        c.column = column;
        c.fieldName = column->fieldName();
        c.caption = column->caption();
        c.bandCaption = column->band() ? column->band()->caption() : std::string();
        c.width = column->width();
        c.alignment = column->effectiveAlignment();
        if (const db::Field* field = column->field()) c.dataType = field->dataType();
        // A negative index means no footer item, and the text stays empty.
        if (const int item = view.footerItemFor(*column); item >= 0) c.footerText = view.footerText(item);
        columns_.push_back(std::move(c));
    }
}

int GridExport::rowCount() const { return view_.rowCount(); }

std::vector<std::string> GridExport::rowTexts(int row) const {
    std::vector<std::string> texts;
    texts.reserve(columns_.size());
    for (const ExportColumn& c : columns_) texts.push_back(view_.displayText(row, *c.column));
    return texts;
}

db::Value GridExport::value(int row, int column) const {
    // at() throws for a column out of range; a negative one turns into a huge index and is refused
    // as well.
    return view_.value(row, columns_.at(static_cast<std::size_t>(column)).fieldName);
}

void GridExport::forEachRow(const std::function<void(int row, const std::vector<std::string>& texts)>& visit) const {
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) visit(row, rowTexts(row));
}

}  // namespace grid
