#include "platform/export/XlsWriter.h"

#include "platform/export/internal/CompoundFile.h"
#include "platform/export/internal/Text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace exporting {
namespace {

// Record types.
constexpr std::uint16_t recBof = 0x0809, recEof = 0x000A, recCodepage = 0x0042, recWindow1 = 0x003D;
constexpr std::uint16_t recDateMode = 0x0022, recFont = 0x0031, recFormat = 0x041E, recXf = 0x00E0;
constexpr std::uint16_t recStyle = 0x0293, recBoundSheet = 0x0085, recSst = 0x00FC, recContinue = 0x003C;
constexpr std::uint16_t recExtSst = 0x00FF, recColInfo = 0x007D, recDimensions = 0x0200, recLabelSst = 0x00FD;
constexpr std::uint16_t recNumber = 0x0203, recWindow2 = 0x023E;

// The most data bytes one record carries.
constexpr std::size_t maxRecordData = 8224;
// The default cell XF and the first of ours.
constexpr int defaultCellXf = 15;
constexpr int firstCellXf = 16;
constexpr int firstCustomFormat = 164;
constexpr int normalFont = 0;
constexpr int boldFont = 5;  // the fifth FONT record: number 4 is never used

void add16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void add32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// The first ten bytes of a cell record: type, data size, row, column, XF.
void cellHeader(char* r, std::uint16_t type, std::size_t size, int row, int column, int xfIndex) {
    const std::uint16_t fields[] = {type, static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(row),
                                    static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(xfIndex)};
    for (int k = 0; k < 5; ++k) {
        r[2 * k] = static_cast<char>(fields[k] & 0xFF);
        r[2 * k + 1] = static_cast<char>(fields[k] >> 8);
    }
}

void record(std::string& out, std::uint16_t type, std::string_view data) {
    add16(out, type);
    add16(out, static_cast<std::uint16_t>(data.size()));
    out += data;
}

// A string as BIFF8 stores it after its length: the flags byte (1: two bytes
// a character) and the characters, one byte each when they all fit.
struct EncodedString {
    std::uint16_t length = 0;
    std::string bytes;  // flags byte first
};

EncodedString encode(std::string_view text, std::size_t maxUnits) {
    EncodedString e;
    const std::u16string units = toUtf16(text, maxUnits);
    e.length = static_cast<std::uint16_t>(units.size());
    const bool wide = std::any_of(units.begin(), units.end(), [](char16_t u) { return u > 0xFF; });
    e.bytes.reserve(1 + units.size() * (wide ? 2 : 1));
    e.bytes += static_cast<char>(wide ? 1 : 0);
    for (char16_t u : units) {
        e.bytes += static_cast<char>(u & 0xFF);
        if (wide) e.bytes += static_cast<char>(u >> 8);
    }
    return e;
}

// Length in one byte, then flags and characters (sheet and font names).
std::string shortString(std::string_view text) {
    const EncodedString e = encode(text, 255);
    std::string out(1, static_cast<char>(e.length));
    return out + e.bytes;
}

// Length in two bytes, then flags and characters (format codes).
std::string longString(std::string_view text) {
    const EncodedString e = encode(text, 255);
    std::string out;
    add16(out, e.length);
    return out + e.bytes;
}

std::string bof(std::uint16_t kind) {
    std::string d;
    add16(d, 0x0600);  // BIFF8
    add16(d, kind);  // 0x0005 workbook globals, 0x0010 worksheet
    add16(d, 0x0DBB);  // build
    add16(d, 0x07CC);  // year
    add32(d, 0);  // file history
    add32(d, 0x00000006);  // lowest version that can read it
    return d;
}

std::string font(bool bold) {
    std::string d;
    add16(d, 200);  // 10 points, in twentieths
    add16(d, bold ? 0x0001 : 0);  // the old bold flag, which readers still look at; not italic
    add16(d, 0x7FFF);  // automatic colour
    add16(d, bold ? 700 : 400);
    add16(d, 0);  // no super- or subscript
    d += '\0';  // not underlined
    d += '\0';  // family
    d += '\0';  // character set
    d += '\0';
    return d + shortString("Arial");
}

// An XF record: a style XF (parent none) or a cell XF of the Normal style.
std::string xf(int fontIndex, int formatIndex, bool style) {
    std::string d;
    add16(d, static_cast<std::uint16_t>(fontIndex));
    add16(d, static_cast<std::uint16_t>(formatIndex));
    add16(d, style ? 0xFFF5 : 0x0001);  // locked; style XF with no parent, or cell XF of XF 0
    d += static_cast<char>(0x20);  // general alignment, bottom
    d += '\0';  // no rotation
    d += '\0';  // no indent
    // The attributes the XF sets itself: a cell XF its number format and font.
    d += static_cast<char>(style ? 0x00 : ((formatIndex ? 0x04 : 0) | (fontIndex ? 0x08 : 0)));
    add32(d, 0);  // no borders
    add32(d, 0);  // no border colours, no fill
    add16(d, 0x20C0);  // fill colours: window text on window background
    return d;
}

}  // namespace

XlsWriter::XlsWriter(std::string path, std::string sheetName)
    : path_(std::move(path)),
      sheetName_(std::move(sheetName)) {}

int XlsWriter::xfFor(int font, const std::string& format) {
    if (font == normalFont && format.empty()) return defaultCellXf;
    for (std::size_t k = 0; k < cellXfs_.size(); ++k)
        if (cellXfs_[k].font == font && cellXfs_[k].format == format) return firstCellXf + static_cast<int>(k);
    cellXfs_.push_back({font, format});
    if (!format.empty() && std::find(formats_.begin(), formats_.end(), format) == formats_.end())
        formats_.push_back(format);
    return firstCellXf + static_cast<int>(cellXfs_.size()) - 1;
}

void XlsWriter::setColumns(const std::vector<SheetColumn>& columns) {
    if (static_cast<int>(columns.size()) > columnLimit)
        throw ExportError("o formato XLS comporta no máximo " + std::to_string(columnLimit) + " colunas");
    columns_ = columns;
    const int header = xfFor(boldFont, {});
    for (const SheetColumn& c : columns_) {
        numberXf_.push_back(xfFor(normalFont, c.format));
        timeXf_.push_back(xfFor(normalFont, c.timeFormat.empty() ? c.format : c.timeFormat));
    }
    for (std::size_t k = 0; k < columns_.size(); ++k) label(0, static_cast<int>(k), header, columns_[k].caption);
}

void XlsWriter::checkCell(int row, int column) {
    if (row < 0 || row >= rowLimit || column < 0 || column >= columnLimit)
        throw ExportError("a célula da linha " + std::to_string(row + 1) + ", coluna " + std::to_string(column + 1) +
                          " está fora dos limites do formato XLS (" + std::to_string(rowLimit) + " linhas, " +
                          std::to_string(columnLimit) + " colunas)");
    if (row < lastRow_ || (row == lastRow_ && column <= lastColumn_))
        throw ExportError("as células de uma planilha XLS são gravadas em ordem de linha e coluna");
    lastRow_ = row;
    lastColumn_ = column;
    columnsUsed_ = std::max(columnsUsed_, column + 1);
}

void XlsWriter::label(int row, int column, int xfIndex, std::string_view text) {
    checkCell(row, column);
    const auto [found, added] =
        stringIndex_.try_emplace(std::string(text), static_cast<std::uint32_t>(strings_.size()));
    const std::uint32_t index = found->second;
    if (added) {
        EncodedString e = encode(text, maxCellText);
        stringLengths_.push_back(e.length);
        strings_.push_back(std::move(e.bytes));
    }
    ++stringRefs_;
    char r[14];
    cellHeader(r, recLabelSst, sizeof r - 4, row, column, xfIndex);
    for (int k = 0; k < 4; ++k) r[10 + k] = static_cast<char>((index >> (8 * k)) & 0xFF);
    cells_.append(r, sizeof r);
}

void XlsWriter::number(int row, int column, int xfIndex, double value) {
    checkCell(row, column);
    char r[18];
    cellHeader(r, recNumber, sizeof r - 4, row, column, xfIndex);
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 8; ++k) r[10 + k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
    cells_.append(r, sizeof r);
}

void XlsWriter::writeText(int row, int column, std::string_view text) { label(row, column, defaultCellXf, text); }

void XlsWriter::writeNumber(int row, int column, double value) {
    if (!std::isfinite(value)) throw ExportError("um número não finito não pode ser gravado numa célula");
    const int xfIndex = column >= 0 && column < static_cast<int>(numberXf_.size())
                            ? numberXf_[static_cast<std::size_t>(column)]
                            : defaultCellXf;
    number(row, column, xfIndex, value);
}

void XlsWriter::writeDate(int row, int column, double serial) {
    if (!std::isfinite(serial)) throw ExportError("uma data não finita não pode ser gravada numa célula");
    const bool withTime = serial != std::floor(serial);
    const std::vector<int>& xfs = withTime ? timeXf_ : numberXf_;
    const int xfIndex =
        column >= 0 && column < static_cast<int>(xfs.size()) ? xfs[static_cast<std::size_t>(column)] : defaultCellXf;
    number(row, column, xfIndex, serial);
}

void XlsWriter::addEmptySheet(const std::string& name) { emptySheets_.push_back(name); }

std::string XlsWriter::globals(std::vector<std::size_t>& sheetOffsetAt) const {
    std::string out;
    record(out, recBof, bof(0x0005));
    std::string d;
    add16(d, 1200);  // UTF-16
    record(out, recCodepage, d);
    d.clear();
    add16(d, 0);  // position and size of the window, in twips
    add16(d, 0);
    add16(d, 0x4000);
    add16(d, 0x2000);
    add16(d, 0x0038);  // scroll bars and sheet tabs shown
    add16(d, 0);  // active sheet
    add16(d, 0);  // first tab shown
    add16(d, 1);  // sheets selected
    add16(d, 600);  // tab bar width, in thousandths
    record(out, recWindow1, d);
    d.clear();
    add16(d, 0);  // dates counted from 1900
    record(out, recDateMode, d);
    for (int k = 0; k < 4; ++k) record(out, recFont, font(false));
    record(out, recFont, font(true));
    for (std::size_t k = 0; k < formats_.size(); ++k) {
        d.clear();
        add16(d, static_cast<std::uint16_t>(firstCustomFormat + k));
        d += longString(formats_[k]);
        record(out, recFormat, d);
    }
    for (int k = 0; k < defaultCellXf; ++k) record(out, recXf, xf(0, 0, true));
    record(out, recXf, xf(0, 0, false));
    for (const CellFormat& c : cellXfs_) {
        const auto at = std::find(formats_.begin(), formats_.end(), c.format);
        const int formatIndex = c.format.empty() ? 0 : firstCustomFormat + static_cast<int>(at - formats_.begin());
        record(out, recXf, xf(c.font, formatIndex, false));
    }
    d.clear();
    add16(d, 0x8000);  // built-in style of XF 0
    d += '\0';  // Normal
    d += '\xFF';
    record(out, recStyle, d);
    sheetOffsetAt.clear();
    auto boundSheet = [&](const std::string& name) {
        std::string b;
        sheetOffsetAt.push_back(out.size() + 4);
        add32(b, 0);  // where the sheet starts: filled in once the globals are complete
        b += '\0';  // visible
        b += '\0';  // worksheet
        b += shortString(name);
        record(out, recBoundSheet, b);
    };
    boundSheet(sheetName_);
    for (const std::string& name : emptySheets_) boundSheet(name);

    // The shared strings: a string's length and flags never part, a
    // character never splits, and a string that goes on in a CONTINUE
    // record starts it with its flags byte again.
    const std::size_t bucket = std::max<std::size_t>(8, (strings_.size() + 127) / 128);
    std::string extSst;
    add16(extSst, static_cast<std::uint16_t>(bucket));
    std::string current;
    std::uint16_t currentType = recSst;
    add32(current, stringRefs_);
    add32(current, static_cast<std::uint32_t>(strings_.size()));
    auto flush = [&] {
        record(out, currentType, current);
        current.clear();
        currentType = recContinue;
    };
    for (std::size_t k = 0; k < strings_.size(); ++k) {
        const std::string& s = strings_[k];
        const bool wide = s[0] != 0;
        const std::size_t charSize = wide ? 2 : 1;
        const std::size_t characters = stringLengths_[k];
        if (current.size() + 3 + (characters ? charSize : 0) > maxRecordData) flush();
        if (k % bucket == 0) {
            add32(extSst, static_cast<std::uint32_t>(out.size() + 4 + current.size()));
            add16(extSst, static_cast<std::uint16_t>(4 + current.size()));
            add16(extSst, 0);
        }
        add16(current, stringLengths_[k]);
        current += s[0];
        std::size_t done = 0;
        while (done < characters) {
            std::size_t room = (maxRecordData - current.size()) / charSize;
            if (room == 0) {
                flush();
                current += s[0];
                room = (maxRecordData - current.size()) / charSize;
            }
            const std::size_t n = std::min(room, characters - done);
            current.append(s, 1 + done * charSize, n * charSize);
            done += n;
        }
    }
    flush();
    record(out, recExtSst, extSst);
    record(out, recEof, {});
    return out;
}

std::string XlsWriter::sheetStream() const {
    std::string out;
    out.reserve(cells_.size() + 256 + 16 * columns_.size());
    record(out, recBof, bof(0x0010));
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        std::string d;
        add16(d, static_cast<std::uint16_t>(k));
        add16(d, static_cast<std::uint16_t>(k));
        const double width = std::clamp(columns_[k].width, 0.0, 255.0);
        add16(d, static_cast<std::uint16_t>(std::lround(width * 256)));
        add16(d, defaultCellXf);
        add16(d, 0);  // shown
        add16(d, 0);
        record(out, recColInfo, d);
    }
    std::string d;
    const bool empty = lastRow_ < 0;
    add32(d, 0);  // first row
    add32(d, empty ? 0 : static_cast<std::uint32_t>(lastRow_ + 1));  // after the last row
    add16(d, 0);  // first column
    add16(d, static_cast<std::uint16_t>(
                 std::max(columns_.size(), static_cast<std::size_t>(columnsUsed_))));  // after the last column
    add16(d, 0);
    record(out, recDimensions, d);
    out += cells_;
    d.clear();
    add16(d, 0x06B6);  // gridlines, headings, zeros, outline symbols; the selected sheet
    add16(d, 0);  // top row
    add16(d, 0);  // left column
    add32(d, 64);  // gridline colour: automatic
    add16(d, 0);  // zoom of the page break preview and of the normal view: default
    add16(d, 0);
    add32(d, 0);
    record(out, recWindow2, d);
    record(out, recEof, {});
    return out;
}

std::string XlsWriter::emptySheetStream() {
    std::string out;
    record(out, recBof, bof(0x0010));
    std::string d;
    add32(d, 0);
    add32(d, 0);
    add16(d, 0);
    add16(d, 0);
    add16(d, 0);
    record(out, recDimensions, d);
    d.clear();
    add16(d, 0x00B6);  // gridlines, headings, zeros, outline symbols; not selected
    add16(d, 0);
    add16(d, 0);
    add32(d, 64);
    add16(d, 0);
    add16(d, 0);
    add32(d, 0);
    record(out, recWindow2, d);
    record(out, recEof, {});
    return out;
}

std::string XlsWriter::workbookStream() const {
    std::vector<std::size_t> sheetOffsetAt;
    std::string stream = globals(sheetOffsetAt);
    auto place = [&stream](std::size_t at) {
        const auto offset = static_cast<std::uint32_t>(stream.size());
        for (int k = 0; k < 4; ++k)
            stream[at + static_cast<std::size_t>(k)] = static_cast<char>((offset >> (8 * k)) & 0xFF);
    };
    place(sheetOffsetAt[0]);
    stream += sheetStream();
    for (std::size_t k = 1; k < sheetOffsetAt.size(); ++k) {
        place(sheetOffsetAt[k]);
        stream += emptySheetStream();
    }
    return stream;
}

void XlsWriter::finish() {
    if (finished_) return;
    const std::string stream = workbookStream();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "wb"), &std::fclose);
    if (!file) throw ExportError(std::strerror(errno));
    if (!writeCompoundFile(file.get(), u"Workbook", stream)) throw ExportError(std::strerror(errno));
    if (std::fclose(file.release()) != 0) throw ExportError(std::strerror(errno));
    finished_ = true;
}

}  // namespace exporting
