#pragma once
// Spreadsheet files of one sheet written cell by cell: a header row of column
// captions, then the records, with text cells, and numbers and dates stored
// as numbers under their column's format. Two writers share this interface:
// XLSX (through libxlsxwriter) and XLS (a BIFF8 workbook in a compound file).
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace exporting {

// A failure to write a spreadsheet; the message reads as the user sees it.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SpreadsheetFormat { xls, xlsx };

struct SheetColumn {
    std::string caption;
    double width = 8.43;  // in characters of the default font
    // Excel format code of the column's numbers and dates ("#,##0.00",
    // "dd/mm/yyyy"); empty: General.
    std::string format;
    // Format of dates that carry a time of day; empty: `format`.
    std::string timeFormat;
};

// The most characters a cell holds; longer texts are cut there.
inline constexpr std::size_t maxCellText = 32767;

class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    // The most rows (header row included) and columns a sheet takes.
    virtual int maxRows() const = 0;
    virtual int maxColumns() const = 0;
    // Sets the columns and writes their captions, in bold, as row 0. Called once, first.
    virtual void setColumns(const std::vector<SheetColumn>& columns) = 0;
    // The cells of rows 1 on, in row order and within a row in column order.
    // Texts are UTF-8 (invalid bytes are written as U+FFFD).
    virtual void writeText(int row, int column, std::string_view text) = 0;
    virtual void writeNumber(int row, int column, double value) = 0;
    // A date as Excel's serial day number (fraction: time of day).
    virtual void writeDate(int row, int column, double serial) = 0;
    // Appends an empty sheet of that name after the written one (names must
    // differ). Called before finish.
    virtual void addEmptySheet(const std::string& name) = 0;
    // Completes the file. A writer destroyed without finishing leaves whatever
    // it wrote incomplete: the caller removes it.
    virtual void finish() = 0;
};

// A writer of that format creating the file at `path`.
std::unique_ptr<SheetWriter> makeSheetWriter(SpreadsheetFormat format, const std::string& path,
                                             const std::string& sheetName);

}  // namespace exporting
