/*
 * Writes the sheet through libxlsxwriter in its constant-memory mode and reads the result back to
 * confirm that the worksheet was stored whole. setColumns resolves each column's formats into two
 * vectors indexed by column, which writeNumber and writeDate later consult. A non-null workbook_
 * means the workbook is still open and owned here: finish gives it up by closing it, the
 * destructor by freeing it. Failures surface as ExportError.
 */
#include "platform/export/XlsxWriter.h"

#include "platform/export/XlsWriter.h"
#include "platform/export/internal/Text.h"

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace exporting {
namespace {

// Reads a little-endian 16-bit value, as ZIP headers store them: bytes 08 00 give 8. The caller
// must make sure that at + 1 lies within the string.
unsigned read16(const std::string& bytes, std::size_t at) {
    return unsigned(static_cast<unsigned char>(bytes[at])) | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// Whether the worksheet part of a finished file is whole, ending in its
// closing tag. libxlsxwriter does not report failed writes to its temporary
// files, which would leave the part cut short in a file that looks sound.
bool sheetPartComplete(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string localHeader = "PK\x03\x04";
    const std::string name = "xl/worksheets/sheet1.xml";
    // A local header has 30 fixed bytes before the name, so this bound also covers the reads at
    // offsets 26 and 28. The search resumes just past the signature instead of relying on the
    // entry's sizes.
    for (std::size_t at = zip.find(localHeader); at != std::string::npos && at + 30 <= zip.size();
         at = zip.find(localHeader, at + 4)) {
        const unsigned method = read16(zip, at + 8);
        const std::size_t nameLength = read16(zip, at + 26);
        const std::size_t extraLength = read16(zip, at + 28);
        if (nameLength != name.size() || zip.compare(at + 30, nameLength, name) != 0) continue;
        // The name here has 24 bytes, so with an extra field of 20 the compressed data starts at
        // at + 74.
        const std::size_t data = at + 30 + nameLength + extraLength;
        if (method != Z_DEFLATED || data > zip.size()) return false;
        z_stream stream{};
        // Negative window bits select raw deflate, since ZIP entries carry no zlib header or
        // checksum trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
        stream.avail_in = static_cast<uInt>(zip.size() - data);
        std::string buffer(1 << 18, '\0');
        std::string tail;
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = inflate(&stream, Z_NO_FLUSH);
            const std::size_t produced = buffer.size() - stream.avail_out;
            tail += buffer.substr(0, produced);
            // Only the end of the XML matters, so memory stays bounded however large the sheet; 64
            // bytes hold the 12 of the closing tag and some trailing white space.
            if (tail.size() > 64) tail.erase(0, tail.size() - 64);
            // Input that runs out early ends the loop: a call that can make no progress returns
            // Z_BUF_ERROR with nothing produced, and the result below is then false.
            if (result == Z_BUF_ERROR && produced > 0) result = Z_OK;
        }
        inflateEnd(&stream);
        while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
        return result == Z_STREAM_END && tail.ends_with("</worksheet>");
    }
    return false;
}

}  // namespace

XlsxWriter::XlsxWriter(const std::string& path, const std::string& sheetName) : path_(path) {
    lxw_workbook_options options{};
    // Finished rows are flushed to a temporary file instead of being kept, so rows must be written
    // in ascending order.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;  // the sheet's part may pass 4 GB
    workbook_ = workbook_new_opt(path.c_str(), &options);
    if (!workbook_) throw ExportError("não foi possível iniciar a pasta de trabalho");
    // A null name lets the library choose its default sheet name.
    sheet_ = workbook_add_worksheet(workbook_, sheetName.empty() ? nullptr : sheetName.c_str());
    if (!sheet_) {
        // A constructor that throws never reaches the destructor, so the workbook has to be freed
        // here.
        lxw_workbook_free(workbook_);
        workbook_ = nullptr;
        throw ExportError("nome de planilha inválido: " + sheetName);
    }
}

XlsxWriter::~XlsxWriter() {
    // Abandoned before finish: nothing of the file is written.
    if (workbook_) lxw_workbook_free(workbook_);
}

void XlsxWriter::check(int error) {
    if (error != LXW_NO_ERROR) throw ExportError(lxw_strerror(static_cast<lxw_error>(error)));
}

// Returns one shared format per distinct code, found by linear search; null stands for the default
// General format. The workbook owns the formats, so the pointers must not be used after it is
// closed or freed.
lxw_format* XlsxWriter::formatFor(const std::string& code) {
    if (code.empty()) return nullptr;
    for (const auto& [known, format] : formats_)
        if (known == code) return format;
    lxw_format* format = workbook_add_format(workbook_);
    format_set_num_format(format, code.c_str());
    formats_.emplace_back(code, format);
    return format;
}

void XlsxWriter::setColumns(const std::vector<SheetColumn>& columns) {
    if (static_cast<int>(columns.size()) > columnLimit)
        throw ExportError("o formato XLSX comporta no máximo " + std::to_string(columnLimit) + " colunas");
    lxw_format* header = workbook_add_format(workbook_);
    format_set_bold(header);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const SheetColumn& c = columns[k];
        numberFormats_.push_back(formatFor(c.format));
        // With "dd/mm/yyyy" and no timeFormat, both vectors get the same pointer for this column.
        // Each vector takes one entry per column, even a null one, to keep the indexes aligned.
        timeFormats_.push_back(formatFor(c.timeFormat.empty() ? c.format : c.timeFormat));
        const auto col = static_cast<lxw_col_t>(k);
        check(worksheet_set_column(sheet_, col, col, std::clamp(c.width, 0.0, 255.0), nullptr));
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
        text_ = validUtf8(columns[k].caption, maxCellText);
        check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(k), text_.c_str(), header));
    }
}

void XlsxWriter::writeText(int row, int column, std::string_view text) {
    // The library needs a NUL-terminated string, which a string_view does not promise. An empty
    // text without a format writes no cell and is not an error.
    text_ = validUtf8(text, maxCellText);
    check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text_.c_str(),
                                 nullptr));
}

void XlsxWriter::writeNumber(int row, int column, double value) {
    if (!std::isfinite(value)) throw ExportError("um número não finito não pode ser gravado numa célula");
    lxw_format* format = column >= 0 && column < static_cast<int>(numberFormats_.size())
                             ? numberFormats_[static_cast<std::size_t>(column)]
                             : nullptr;
    // A negative row turns into a huge unsigned one, which the library rejects as out of range and
    // check turns into an exception.
    check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, format));
}

void XlsxWriter::writeDate(int row, int column, double serial) {
    if (!std::isfinite(serial)) throw ExportError("uma data não finita não pode ser gravada numa célula");
    // The fraction alone decides: 45000.5 takes the time format, while 45000, a midnight included,
    // takes the plain date format.
    const std::vector<lxw_format*>& formats = serial != std::floor(serial) ? timeFormats_ : numberFormats_;
    lxw_format* format =
        column >= 0 && column < static_cast<int>(formats.size()) ? formats[static_cast<std::size_t>(column)] : nullptr;
    check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), serial, format));
}

// Only queues the name; one the library refuses, such as a duplicate, raises its error in finish.
void XlsxWriter::addEmptySheet(const std::string& name) { emptySheets_.push_back(name); }

void XlsxWriter::finish() {
    if (!workbook_) return;
    // The rows went to a temporary file as they were written.
    if (std::FILE* rows = sheet_->optimize_tmpfile; rows && (std::fflush(rows) != 0 || std::ferror(rows)))
        throw ExportError("falha ao gravar as linhas da planilha no arquivo temporário");
    // Added after the data sheet, which therefore remains sheet1.xml, the part checked below. A
    // throw here leaves workbook_ set, so the destructor still frees it.
    for (const std::string& name : emptySheets_)
        if (!workbook_add_worksheet(workbook_, name.c_str())) throw ExportError("nome de planilha inválido: " + name);
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;  // closing frees it, whatever the outcome
    check(workbook_close(workbook));
    // Possible only after closing, which is when the library assembles the ZIP file at path_.
    if (!sheetPartComplete(path_)) throw ExportError("a planilha gravada ficou incompleta");
}

// An XLSX writer opens its workbook at once, so a bad sheet name throws here; the XLS writer only
// stores its arguments and opens the file in finish.
std::unique_ptr<SheetWriter> makeSheetWriter(SpreadsheetFormat format, const std::string& path,
                                             const std::string& sheetName) {
    if (format == SpreadsheetFormat::xls) return std::make_unique<XlsWriter>(path, sheetName);
    return std::make_unique<XlsxWriter>(path, sheetName);
}

}  // namespace exporting
