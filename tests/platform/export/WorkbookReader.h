#pragma once
// What an independent reader (tests/platform/export/read_workbook.py: xlrd for
// XLS, openpyxl for XLSX) finds in a spreadsheet file.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace exporttest {

struct ReadCell {
    std::string kind;  // text, number, date
    std::string value;  // numbers as Python writes them, dates "YYYY-MM-DD HH:MM:SS"
    std::string format;
    bool bold = false;
};

struct ReadSheet {
    std::string name;
    int rows = 0;
    int columns = 0;
};

struct ReadWorkbook {
    std::vector<ReadSheet> sheets;
    std::map<std::pair<int, int>, ReadCell> cells;  // of the first sheet, by row and column
    // Widths set on the first sheet's columns, in characters, by column.
    std::map<int, double> widths;
    // The cell, or an empty one of kind "" when the reader found none.
    ReadCell at(int row, int column) const;
};

// Runs the reader; throws std::runtime_error with its messages when it fails.
ReadWorkbook readWorkbook(const std::string& path);
// Size and SHA-256 (hex) of a stream of a compound file, as the reader finds them.
std::pair<long long, std::string> readCompoundStream(const std::string& path, const std::string& streamName);

}  // namespace exporttest
