#pragma once
// The Office Open XML workbook (.xlsx) of one sheet, written by libxlsxwriter
// row by row in its constant-memory mode (each row goes to a temporary file
// as soon as the next one starts; texts are stored in the cells).
#include "platform/export/SheetWriter.h"

#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace exporting {

class XlsxWriter : public SheetWriter {
public:
    static constexpr int rowLimit = 1048576;
    static constexpr int columnLimit = 16384;

    XlsxWriter(const std::string& path, const std::string& sheetName);
    ~XlsxWriter() override;
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    int maxRows() const override { return rowLimit; }
    int maxColumns() const override { return columnLimit; }
    void setColumns(const std::vector<SheetColumn>& columns) override;
    void writeText(int row, int column, std::string_view text) override;
    void writeNumber(int row, int column, double value) override;
    void writeDate(int row, int column, double serial) override;
    void addEmptySheet(const std::string& name) override;
    void finish() override;

private:
    lxw_format* formatFor(const std::string& code);
    void check(int error);

    std::string path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<lxw_format*> numberFormats_;  // per column
    std::vector<lxw_format*> timeFormats_;  // per column
    std::vector<std::pair<std::string, lxw_format*>> formats_;
    std::vector<std::string> emptySheets_;  // added as the file is closed
    std::string text_;  // the cell text being written, NUL-terminated for the library
};

}  // namespace exporting
