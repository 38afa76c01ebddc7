/*
 * Writes the contents of a grid to an XLS or XLSX sheet, with captions above the records.
 * exportGrid wraps writeSheet and turns its failures into one ExportError naming the target path.
 * writeSheet checks the size limits, has plan choose a kind and format for each column, and then
 * passes the cells one by one to writeCell. Output goes to a pending file that is committed only
 * after the writer has finished.
 */
#include "platform/export/GridSpreadsheet.h"

#include "platform/export/ExcelFormat.h"
#include "platform/export/PendingFile.h"
#include "platform/export/XlsWriter.h"
#include "platform/export/XlsxWriter.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/TableView.h"

#include <cmath>
#include <memory>
#include <vector>

namespace exporting {
namespace {

constexpr const char* sheetName = "Plan1";

enum class CellKind { text, number, date };

// How writeCell treats one column. The column pointer is borrowed from the grid and may be null,
// in which case there is no display text to fall back on.
struct ColumnPlan {
    CellKind kind = CellKind::text;
    const grid::GridColumn* column = nullptr;
};

std::string groupedCount(long long n) { return grid::formatNumber(static_cast<double>(n), ",0"); }

// Fills two lists in the same order, so index i means the same column in the returned plans, in
// sheetColumns and in grid.columns().
std::vector<ColumnPlan> plan(const grid::GridExport& grid, std::vector<SheetColumn>& sheetColumns) {
    std::vector<ColumnPlan> plans;
    for (const grid::ExportColumn& c : grid.columns()) {
        ColumnPlan p;
        p.column = c.column;
        SheetColumn s;
        s.caption = c.caption;
        // A grid column 70 pixels wide becomes 10 characters wide.
        s.width = c.width / 7.0;  // pixels of the grid to characters of a 10-point font
        const std::string displayFormat = c.column ? c.column->displayFormat() : std::string();
        // A check box column stays of kind text even over a numeric field, so a numeric value in
        // it is written as its display text and not as a bare number.
        const bool checkBox = c.column && c.column->isCheckBox();
        if (grid::isNumericType(c.dataType) && !checkBox) {
            p.kind = CellKind::number;
            s.format = excelNumberFormat(displayFormat);
        } else if ((c.dataType == db::DataType::Date || c.dataType == db::DataType::DateTime) && !checkBox) {
            p.kind = CellKind::date;
            // Without a format of its own a date shows its time of day only when it has one.
            s.format = displayFormat.empty() ? "dd/mm/yyyy" : excelDateFormat(displayFormat);
            // Two formats are kept so that a value with a time of day can be shown differently
            // from a plain date. When the column has its own display format, both are the same.
            s.timeFormat = displayFormat.empty() ? "dd/mm/yyyy hh:mm:ss" : s.format;
        }
        plans.push_back(p);
        sheetColumns.push_back(std::move(s));
    }
    return plans;
}

// The value of a cell as its column's kind asks; what does not fit the kind
// is written as the text the grid shows.
void writeCell(SheetWriter& writer, const grid::GridExport& grid, int row, int column, const ColumnPlan& p) {
    const db::Value value = grid.value(row, column);
    // A null leaves the cell unwritten, whatever the column's kind.
    if (db::isNull(value)) return;
    // Sheet row 0 holds the captions, so grid row 0 goes to sheet row 1. The display text further
    // down is still asked for with the grid's own row.
    const int sheetRow = row + 1;
    switch (p.kind) {
    case CellKind::number: {
        double number;
        if (const auto* i = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*i);
        else if (const auto* f = std::get_if<double>(&value)) number = *f;
        else break;
        // NaN and infinity have no numeric form in a spreadsheet cell; leaving the switch sends
        // them to the display text instead.
        if (!std::isfinite(number)) break;
        return writer.writeNumber(sheetRow, column, number);
    }
    case CellKind::date: {
        double days;
        // Integers and doubles in a date column are taken as day counts on the same scale as
        // DateTime.
        if (const auto* d = std::get_if<db::DateTime>(&value)) days = d->days;
        else if (const auto* i = std::get_if<std::int64_t>(&value)) days = static_cast<double>(*i);
        else if (const auto* f = std::get_if<double>(&value)) days = *f;
        else break;
        double serial;
        // Day 2 (1900-01-01) becomes serial 1, but day 1 (1899-12-31) is refused and so is written
        // as display text.
        if (!excelSerial(days, serial)) break;
        return writer.writeDate(sheetRow, column, serial);
    }
    case CellKind::text:
        // Strings are written as stored, not as the grid formats them, and an empty one leaves the
        // cell unwritten.
        if (const auto* s = std::get_if<std::string>(&value)) {
            if (!s->empty()) writer.writeText(sheetRow, column, *s);
            return;
        }
        // Binary contents have no useful text form, so the cell stays empty.
        if (std::holds_alternative<db::Blob>(value)) return;
        break;
    }
    // Reached by values that do not fit their column's kind and by non-string values in text
    // columns.
    const std::string text = p.column ? p.column->view().displayText(row, *p.column) : std::string();
    if (!text.empty()) writer.writeText(sheetRow, column, text);
}

void writeSheet(const grid::GridExport& grid, const std::string& path, SpreadsheetFormat format) {
    const int rows = grid.rowCount();
    const int columns = static_cast<int>(grid.columns().size());
    const bool xls = format == SpreadsheetFormat::xls;
    const int rowLimit = xls ? XlsWriter::rowLimit : XlsxWriter::rowLimit;
    const int columnLimit = xls ? XlsWriter::columnLimit : XlsxWriter::columnLimit;
    const char* name = xls ? "XLS" : "XLSX";
    // One row of the limit goes to the captions: with a limit of 1000 rows, 999 records pass and
    // 1000 are refused. Both limits are checked before the output file is set up.
    if (rows > rowLimit - 1)
        throw ExportError(std::string("o formato ") + name + " comporta no máximo " + groupedCount(rowLimit - 1) +
                          " registros (" + groupedCount(rowLimit) + " linhas com o cabeçalho) e o grid tem " +
                          groupedCount(rows));
    if (columns > columnLimit)
        throw ExportError(std::string("o formato ") + name + " comporta no máximo " + groupedCount(columnLimit) +
                          " colunas e o grid tem " + groupedCount(columns));

    std::vector<SheetColumn> sheetColumns;
    const std::vector<ColumnPlan> plans = plan(grid, sheetColumns);
    PendingFile pending(path);
    {
        // The inner block destroys the writer before the commit, so whatever it holds on the
        // pending path is released by then. If a cell or finish throws, the commit is not reached.
        std::unique_ptr<SheetWriter> writer = makeSheetWriter(format, pending.path(), sheetName);
        // Captions, widths and formats have to be known before the first cell, since writeCell
        // passes only positions and values.
        writer->setColumns(sheetColumns);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                writeCell(*writer, grid, row, column, plans[static_cast<std::size_t>(column)]);
        writer->finish();
    }
    pending.commit();
}

}  // namespace

void exportGrid(const grid::GridExport& grid, const std::string& path, SpreadsheetFormat format) {
    try {
        writeSheet(grid, path, format);
    } catch (const std::exception& e) {
        // The inner message is placed after a colon and closed with a full stop, which is why the
        // limit messages above start in lower case and have none. Only exceptions derived from
        // std::exception are reworded.
        throw ExportError("Não foi possível exportar o grid para o arquivo \"" + path + "\": " + e.what() + ".");
    }
}

void exportGrid(const grid::TableView& view, const std::string& path, SpreadsheetFormat format) {
    // The temporary GridExport lives until the end of this statement, so it covers the whole
    // export.
    exportGrid(grid::GridExport(view), path, format);
}

}  // namespace exporting
