#pragma once
// A table view written to a spreadsheet file: every record, one column per
// visible column with its caption in the header row, numbers and dates as
// such with the column's display format, texts as texts. The file is written
// under a temporary name in the target's folder and renamed into place when
// complete, so a failure leaves the target as it was and no partial file.
#include "platform/export/SheetWriter.h"

#include <string>

namespace grid {
class GridExport;
class TableView;
}  // namespace grid

namespace exporting {

// Writes the view to `path`. Throws ExportError naming the file when it
// cannot: the format's row or column limit (checked before anything is
// written), a folder that cannot be written, a failing disk.
void exportGrid(const grid::TableView& view, const std::string& path, SpreadsheetFormat format);
void exportGrid(const grid::GridExport& grid, const std::string& path, SpreadsheetFormat format);

}  // namespace exporting
