#pragma once
// The older Excel format (Excel 97 to 2003, "BIFF8"): a workbook of one
// worksheet as a Workbook stream inside a compound file. Written by us (no
// packaged library writes it), with what Excel, LibreOffice and other readers
// need and nothing more: in the workbook globals BOF, CODEPAGE (UTF-16),
// WINDOW1, DATEMODE, five FONTs (normal and bold), the FORMATs of the columns,
// the sixteen style XFs and the default cell XF followed by the cell XFs of
// the columns, the Normal STYLE, BOUNDSHEET, the shared strings (SST with its
// CONTINUE records, EXTSST) and EOF; in the worksheet BOF, COLINFO,
// DIMENSIONS, LABELSST and NUMBER cells, WINDOW2 and EOF. The sheet is kept
// in memory and the file written by finish().
#include "platform/export/SheetWriter.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace exporting {

class XlsWriter : public SheetWriter {
public:
    // BIFF8 limits: rows and columns of a sheet.
    static constexpr int rowLimit = 65536;
    static constexpr int columnLimit = 256;

    XlsWriter(std::string path, std::string sheetName);

    int maxRows() const override { return rowLimit; }
    int maxColumns() const override { return columnLimit; }
    void setColumns(const std::vector<SheetColumn>& columns) override;
    void writeText(int row, int column, std::string_view text) override;
    void writeNumber(int row, int column, double value) override;
    void writeDate(int row, int column, double serial) override;
    void addEmptySheet(const std::string& name) override;
    void finish() override;

    // The Workbook stream of what was written so far: globals and sheet.
    std::string workbookStream() const;

private:
    struct CellFormat {
        int font;  // FONT record number as XFs refer to it (4 is skipped)
        std::string format;  // Excel format code, empty: General
    };
    int xfFor(int font, const std::string& format);
    void checkCell(int row, int column);
    void label(int row, int column, int xf, std::string_view text);
    void number(int row, int column, int xf, double value);
    // The workbook globals; `sheetOffsetAt` gets where each BOUNDSHEET holds
    // its sheet's position in the stream.
    std::string globals(std::vector<std::size_t>& sheetOffsetAt) const;
    std::string sheetStream() const;
    // A sheet with no cells, not selected.
    static std::string emptySheetStream();

    std::string path_;
    std::string sheetName_;
    std::vector<std::string> emptySheets_;
    std::vector<SheetColumn> columns_;
    std::vector<int> numberXf_;  // per column
    std::vector<int> timeXf_;  // per column, dates with a time of day
    std::vector<CellFormat> cellXfs_;  // XF 16 on
    std::vector<std::string> formats_;  // FORMAT 164 on
    std::string cells_;  // the cell records, in order
    std::vector<std::string> strings_;  // encoded shared strings: flags byte then characters
    std::vector<std::uint16_t> stringLengths_;
    std::unordered_map<std::string, std::uint32_t> stringIndex_;
    std::uint32_t stringRefs_ = 0;
    int lastRow_ = -1;
    int lastColumn_ = -1;
    int columnsUsed_ = 0;
    bool finished_ = false;
};

}  // namespace exporting
