/*
 * Runs an external Python script on a spreadsheet file and turns its output into C++ values.
 * runReader starts the process and splits what it prints into lines, fields cuts a line at its
 * tabs and undoes the escapes, and the two public functions interpret the fields. Failure of the
 * process or a line of unexpected shape throws, so a test can't pass on half-read output.
 */
#include "tests/platform/export/WorkbookReader.h"

#include <QProcess>
#include <QStringList>

#include <stdexcept>

namespace exporttest {
namespace {

// Turns \t, \n and \r back into control characters. Any other escaped character stands for itself,
// so a doubled backslash gives one; a lone backslash at the end is kept.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// An empty line gives one empty field, and two tabs in a row give an empty field between them.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') out.emplace_back();
        else out.back() += c;
    }
    // Only after the split: a tab that belongs to a cell's text would otherwise cut the field in
    // two.
    for (std::string& f : out) f = unescape(f);
    return out;
}

std::vector<std::string> runReader(const QStringList& arguments) {
    QProcess reader;
    reader.start(QStringLiteral(ORVEX_TEST_PYTHON), QStringList{QStringLiteral(ORVEX_WORKBOOK_READER)} + arguments);
    // Waits up to ten minutes. A program that can't be started, a crash and a non-zero exit code
    // all end in the same exception.
    if (!reader.waitForFinished(600000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        throw std::runtime_error("the workbook reader failed (" + reader.errorString().toStdString() +
                                 "): " + reader.readAllStandardError().toStdString());
    std::vector<std::string> lines;
    std::string current;
    // A line counts only once its newline arrives; text after the last newline is dropped.
    for (char c : reader.readAllStandardOutput().toStdString()) {
        if (c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    return lines;
}

}  // namespace

// Looks up without inserting, so asking for an absent cell leaves the map as it was.
ReadCell ReadWorkbook::at(int row, int column) const {
    const auto it = cells.find({row, column});
    return it == cells.end() ? ReadCell{} : it->second;
}

ReadWorkbook readWorkbook(const std::string& path) {
    ReadWorkbook book;
    // The number of fields and the first one decide what a line is; cell lines have six fields and
    // no leading word.
    for (const std::string& line : runReader({QStringLiteral("cells"), QString::fromStdString(path)})) {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 4 && f[0] == "sheet") {
            book.sheets.push_back({f[1], std::stoi(f[2]), std::stoi(f[3])});
        } else if (f.size() == 3 && f[0] == "width") {
            book.widths[std::stoi(f[1])] = std::stod(f[2]);
        } else if (f.size() == 6) {
            // Row, column, kind, value, format and a bold flag, with "1" for bold.
            book.cells[{std::stoi(f[0]), std::stoi(f[1])}] = ReadCell{f[2], f[3], f[4], f[5] == "1"};
        } else {
            throw std::runtime_error("unexpected line from the workbook reader: " + line);
        }
    }
    return book;
}

std::pair<long long, std::string> readCompoundStream(const std::string& path, const std::string& streamName) {
    const std::vector<std::string> lines =
        runReader({QStringLiteral("stream"), QString::fromStdString(path), QString::fromStdString(streamName)});
    // Exactly one line is expected, so lines[0] below exists.
    if (lines.size() != 1) throw std::runtime_error("unexpected output from the workbook reader");
    const std::vector<std::string> f = fields(lines[0]);
    if (f.size() != 3 || f[0] != "stream") throw std::runtime_error("unexpected line: " + lines[0]);
    return {std::stoll(f[1]), f[2]};
}

}  // namespace exporttest
