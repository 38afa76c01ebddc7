/*
 * Exports in-memory grids through exportGrid and compares the files with what a separate reader
 * finds in them. The parameterized tests run once for XLS and once for XLSX, each in its own
 * temporary folder: they build a ResultSet, wrap it in a GridOfRows, export the view to target()
 * and load the result with readWorkbook. Failing exports are checked by the error text, the
 * target's old content and the list of files in the folder. Two further tests cover XLS alone: its
 * row and column limits, and the record structure of the stream that XlsWriter builds.
 */
#include "platform/export/GridSpreadsheet.h"
#include "platform/export/XlsWriter.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/platform/export/GridOfRows.h"
#include "tests/platform/export/WorkbookReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using db::DataType;
using exporting::SpreadsheetFormat;
using exporttest::GridColumnSpec;
using exporttest::GridOfRows;

// Gives the day number the cells are filled with: whole days since 1899-12-30, plus the hours as a
// fraction of a day. day(2023, 3, 15, 13.5) is 45000 + 13.5 / 24 = 45000.5625, and day(1899, 12,
// 30, 18) is 0.75, a time with no date part.
db::DateTime day(int y, int m, int d, double hours = 0) {
    // Days from 1899-12-30, by the civil calendar.
    const auto daysFromCivil = [](int year, unsigned month, unsigned dayOfMonth) {
        // January and February count as the end of the year before, so a leap day is the last day
        // of its year and shifts no other month.
        year -= month <= 2;
        // Division rounds toward zero, so a negative year is moved down by 399 first to land in
        // the right 400-year block.
        const int era = (year >= 0 ? year : year - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(year - era * 400);
        // Days since 1 March: March 15 gives (153 * 0 + 2) / 5 + 15 - 1 = 14. The -3 becomes a
        // huge unsigned number, but the sum with the month wraps back to 0 to 9.
        const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // The constant only moves the starting day; it cancels out where two results are
        // subtracted below.
        return era * 146097 + static_cast<int>(doe) - 719468;
    };
    return db::DateTime{double(daysFromCivil(y, unsigned(m), unsigned(d)) - daysFromCivil(1899, 12, 30)) + hours / 24};
}

// Reads the whole file in binary, so the bytes are compared as they stand on disk. A file that
// can't be opened gives an empty string, which differs from the contents the tests expect.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names of what lies directly in the folder, without paths; a leftover temporary file would show
// up as one entry too many.
std::vector<std::string> folderEntries(const QTemporaryDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare equal on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// The folder is a member, so each test and format starts with an empty one, and QTemporaryDir
// removes it when the test object goes.
class GridSpreadsheet : public ::testing::TestWithParam<SpreadsheetFormat> {
protected:
    // Runs before the test body: the Qt application has to exist before any grid is built, and a
    // failed ASSERT here keeps the body from running without a folder.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        ASSERT_TRUE(folder.isValid());
    }
    bool xls() const { return GetParam() == SpreadsheetFormat::xls; }
    // The extension follows the format under test: "grade" becomes grade.xls or grade.xlsx inside
    // the temporary folder.
    std::string target(const std::string& stem) const {
        return folder.filePath(QString::fromStdString(stem + (xls() ? ".xls" : ".xlsx"))).toStdString();
    }
    QTemporaryDir folder;
};

TEST_P(GridSpreadsheet, CellsReadBackTypedAndFormattedAsTheGridShowsThem) {
    std::string longText;
    // Stops just past 20,000 bytes, which is fewer characters because of the accents and the
    // Japanese. That stays under the 32,767 a cell holds, so this text must come back whole, while
    // the 40,000 of tooLong must be cut.
    for (int k = 0; longText.size() < 20000; ++k) longText += "Observação " + std::to_string(k) + " – 東京; ";
    const std::string tooLong(40000, 'x');
    db::ResultSet rows;
    rows.columns = {{"CODIGO", DataType::Integer, 0}, {"NOME", DataType::String, 60},  {"VALOR", DataType::Float, 0},
                    {"EMISSAO", DataType::Date, 0},   {"HORA", DataType::DateTime, 0}, {"OBS", DataType::Memo, 0},
                    {"ATIVO", DataType::String, 1},   {"OCULTO", DataType::String, 10}};
    // Between them the three records hold a negative number, zero, line breaks and tabs, a leap
    // day, nulls (the {} entries) and an empty string. The values of a record stand in the order
    // of the columns above.
    rows.rows = {
        {std::int64_t{1}, std::string("Frigorífico São João"), 1234.5, day(2023, 3, 15), day(2023, 3, 15, 13.5),
         std::string("linha 1\nlinha 2\tfim"), std::string("1"), std::string("x")},
        {std::int64_t{-2},
         std::string("東京 Açougue"),
         -0.125,
         {},
         day(2024, 2, 29),
         longText,
         std::string("0"),
         std::string("y")},
        {std::int64_t{3}, std::string(), 0.0, day(1900, 1, 15), day(1899, 12, 30, 18), tooLong, {}, std::string("z")},
    };
    // Each entry gives the field, the caption and the display format. An empty format leaves the
    // choice to the exporter, which the HORA column checks: its expected format below carries date
    // and time.
    GridOfRows grid(rows, {{"CODIGO", "Código", ""},
                           {"NOME", "Nome", ""},
                           {"VALOR", "Valor (R$)", ",0.00;(,0.00)"},
                           {"EMISSAO", "Emissão", "dd/mm/yyyy"},
                           {"HORA", "Hora", ""},
                           {"OBS", "Observação", ""},
                           {"ATIVO", "Ativo", ""},
                           {"OCULTO", "Oculto", ""}});
    // A check box changes how the grid draws ATIVO, not what is exported: the cells are still
    // expected as the texts "1" and "0".
    grid.view().columns()[6]->setCheckBox();
    // The hidden column is the last one, so the seven others keep their positions 0 to 6 in the
    // sheet.
    grid.view().columns()[7]->setVisible(false);

    const std::string path = target("grade");
    exporting::exportGrid(grid.view(), path, GetParam());
    const exporttest::ReadWorkbook book = exporttest::readWorkbook(path);

    // Ends the test when the count is wrong, because sheets[0] is read right after.
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows, 4) << "header and every record";
    EXPECT_EQ(book.sheets[0].columns, 7) << "the visible columns only";
    const char* captions[] = {"Código", "Nome", "Valor (R$)", "Emissão", "Hora", "Observação", "Ativo"};
    for (int c = 0; c < 7; ++c) {
        const exporttest::ReadCell header = book.at(0, c);
        EXPECT_EQ(header.kind, "text");
        EXPECT_EQ(header.value, captions[c]);
        EXPECT_TRUE(header.bold) << captions[c];
    }

    // Row 0 is the captions, so row 1 is the first record. An empty kind stands for a cell the
    // reader didn't find.
    struct Expected {
        int row, column;
        std::string kind, value, format;
    };
    const std::string general = "General";
    // The grid's ",0.00;(,0.00)" in spreadsheet terms: the thousands separator is spelled out as
    // #,##0 and the parentheses are quoted as literal text.
    const std::string money = "#,##0.00;\"(\"#,##0.00\")\"";
    // Two dates test the edges of the day count. Excel treats 1900 as a leap year, so its number
    // for 1900-01-15 is 15 where day() gives 16, and the file must still read as the 15th. A value
    // of 0.75 has no day at all and comes back as the time T18:00:00 alone.
    const Expected expected[] = {
        {1, 0, "number", "1.0", general},
        {1, 1, "text", "Frigorífico São João", general},
        {1, 2, "number", "1234.5", money},
        {1, 3, "date", "2023-03-15 00:00:00", "dd/mm/yyyy"},
        {1, 4, "date", "2023-03-15 13:30:00", "dd/mm/yyyy hh:mm:ss"},
        {1, 5, "text", "linha 1\nlinha 2\tfim", general},
        {1, 6, "text", "1", general},
        {2, 0, "number", "-2.0", general},
        {2, 1, "text", "東京 Açougue", general},
        {2, 2, "number", "-0.125", money},
        {2, 3, "", "", ""},  // null date: empty cell
        {2, 4, "date", "2024-02-29 00:00:00", "dd/mm/yyyy"},
        {2, 5, "text", longText, general},
        {2, 6, "text", "0", general},
        {3, 1, "", "", ""},  // empty text: empty cell
        {3, 2, "number", "0.0", money},
        {3, 3, "date", "1900-01-15 00:00:00", "dd/mm/yyyy"},
        {3, 4, "date", "T18:00:00", "dd/mm/yyyy hh:mm:ss"},
        {3, 5, "text", std::string(32767, 'x'), general},  // cut at the most a cell holds
        {3, 6, "", "", ""},
    };
    for (const Expected& e : expected) {
        // Adds the position to every failure in this round, since the checks below are the same
        // lines for each cell.
        SCOPED_TRACE("row " + std::to_string(e.row) + ", column " + std::to_string(e.column));
        const exporttest::ReadCell cell = book.at(e.row, e.column);
        EXPECT_EQ(cell.kind, e.kind);
        EXPECT_EQ(cell.value, e.value);
        // An absent cell has no format or weight to compare.
        if (!e.kind.empty()) {
            EXPECT_EQ(cell.format, e.format);
            EXPECT_FALSE(cell.bold);
        }
    }
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{std::filesystem::path(path).filename().string()})
        << "no temporary file stays behind";
}

// In XLS the header takes one row of the limit, so 65,535 records fill rows 1 to 65,535 and the
// sheet is exactly full. XLSX gets 100,000, more than XLS could hold.
TEST_P(GridSpreadsheet, EveryRecordUpToTheFormatsLastRow) {
    const int records = xls() ? exporting::XlsWriter::rowLimit - 1 : 100000;
    db::ResultSet rows;
    rows.columns = {{"PEDIDO", DataType::Integer, 0}, {"CLIENTE", DataType::String, 40}};
    rows.rows.reserve(records);
    // Names repeat after 5,000 records while the numbers don't, so a text attached to the wrong
    // row shows up against its number.
    for (int k = 0; k < records; ++k)
        rows.rows.push_back({std::int64_t{k}, std::string("Cliente ") + std::to_string(k % 5000)});
    GridOfRows grid(rows, {{"PEDIDO", "Pedido", ""}, {"CLIENTE", "Cliente", ""}});

    const std::string path = target("muitos");
    exporting::exportGrid(grid.view(), path, GetParam());
    const exporttest::ReadWorkbook book = exporttest::readWorkbook(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows, records + 1);
    // Mismatches are counted rather than checked one by one, so a broken export reports one
    // failure and not one per record.
    int wrong = 0;
    for (int k = 0; k < records; ++k) {
        // Record k lies in row k + 1, below the header. The reader writes numbers as Python
        // floats, so 7 is expected as "7.0".
        const exporttest::ReadCell number = book.at(k + 1, 0);
        const exporttest::ReadCell text = book.at(k + 1, 1);
        if (number.kind != "number" || number.value != std::to_string(k) + ".0" || text.kind != "text" ||
            text.value != "Cliente " + std::to_string(k % 5000))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// A file that already exists is the target, and the export has to break while writing. Order
// matters: the old file is written before the size limit is set, and the limit is lifted before
// the checks run.
TEST_P(GridSpreadsheet, FailureMidWayLeavesTheTargetAsItWasAndNoPartialFile) {
    db::ResultSet rows;
    rows.columns = {{"TEXTO", DataType::String, 100}};
    // Numbering makes every text different, so the output is large enough to pass the 64 KB limit
    // in either format.
    for (int k = 0; k < 60000; ++k) rows.rows.push_back({"texto de linha " + std::to_string(k)});
    GridOfRows grid(rows, {{"TEXTO", "Texto", ""}});
    const std::string path = target("existente");
    { std::ofstream(path) << "conteúdo anterior"; }

    // Files may grow to 64 KB only: the writer fails part way.
    struct sigaction ignore {};
    // SIGXFSZ kills the process by default. Ignored, the write that passes the limit returns an
    // error instead, and the exporter can report it.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit goes down. The hard limit stays, so an ordinary process may raise the
    // soft one again afterwards.
    const rlimit small{64 * 1024, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Stays empty if no ExportError comes, and the search for the message below then fails.
    std::string message;
    try {
        exporting::exportGrid(grid.view(), path, GetParam());
    } catch (const exporting::ExportError& e) {
        message = e.what();
    }
    // Both settings hold for the whole process, so they are put back before anything else writes a
    // file.
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_NE(message.find("Não foi possível exportar o grid para o arquivo \"" + path + "\""), std::string::npos)
        << message;
    EXPECT_EQ(fileText(path), "conteúdo anterior");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{std::filesystem::path(path).filename().string()});
}

// Takes the two ends of path handling: a folder that isn't there must give an error quoting the
// full path, and a file name of the greatest usual length must still work.
TEST_P(GridSpreadsheet, MissingFolderIsNamedInTheErrorAndTheLongestNamesAreWritten) {
    db::ResultSet rows;
    rows.columns = {{"A", DataType::Integer, 0}};
    rows.rows = {{std::int64_t{1}}};
    GridOfRows grid(rows, {{"A", "", ""}});
    const std::string path = folder.filePath("nao-existe/arquivo").toStdString() + (xls() ? ".xls" : ".xlsx");
    try {
        exporting::exportGrid(grid.view(), path, GetParam());
        // Reached only when the export returns normally, which is the failure here.
        ADD_FAILURE() << "exported into a folder that does not exist";
    } catch (const exporting::ExportError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }

    // 251 + 4 for ".xls" and 250 + 5 for ".xlsx" both give 255, the longest name common Linux file
    // systems take. A temporary file named by adding to the target's name could not be created
    // beside it.
    const std::string longest = target(std::string(xls() ? 251 : 250, 'p'));  // 255 characters with the extension
    exporting::exportGrid(grid.view(), longest, GetParam());
    EXPECT_EQ(exporttest::readWorkbook(longest).at(1, 0).value, "1.0");
}

// Runs each TEST_P above once per format; the function supplies the ending of the test's name, Xls
// or Xlsx.
INSTANTIATE_TEST_SUITE_P(Formats, GridSpreadsheet, ::testing::Values(SpreadsheetFormat::xls, SpreadsheetFormat::xlsx),
                         [](const auto& info) { return info.param == SpreadsheetFormat::xls ? "Xls" : "Xlsx"; });

// The XLS format's limits are refused before anything is written: a grid
// of more than 65,535 records or more than 256 columns.
TEST(XlsLimits, BeyondTheFormatIsRefusedAndTheTargetKept) {
    forms::testing::ensureQtApplication();
    QTemporaryDir folder;
    const std::string path = folder.filePath("limite.xls").toStdString();
    { std::ofstream(path) << "anterior"; }

    db::ResultSet tall;
    tall.columns = {{"N", DataType::Integer, 0}};
    // One record too many: 65,536 and the header would need 65,537 rows.
    for (int k = 0; k < 65536; ++k) tall.rows.push_back({std::int64_t{k}});
    GridOfRows tallGrid(tall, {{"N", "", ""}});
    try {
        exporting::exportGrid(tallGrid.view(), path, SpreadsheetFormat::xls);
        ADD_FAILURE() << "65,536 records exported to XLS";
    } catch (const exporting::ExportError& e) {
        // The whole message is compared, including the Brazilian thousands separator in 65.535.
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível exportar o grid para o arquivo \"" + path +
                      "\": o formato XLS comporta no máximo 65.535 registros (65.536 linhas com o cabeçalho) e o "
                      "grid tem 65.536.");
    }

    db::ResultSet wide;
    std::vector<GridColumnSpec> columns;
    // The single record has to exist before the loop, which adds one value to it for each column.
    wide.rows.emplace_back();
    for (int k = 0; k < 257; ++k) {
        wide.columns.push_back({"C" + std::to_string(k), DataType::Integer, 0});
        wide.rows[0].push_back(std::int64_t{k});
        columns.push_back({"C" + std::to_string(k), "", ""});
    }
    GridOfRows wideGrid(wide, columns);
    try {
        exporting::exportGrid(wideGrid.view(), path, SpreadsheetFormat::xls);
        ADD_FAILURE() << "257 columns exported to XLS";
    } catch (const exporting::ExportError& e) {
        EXPECT_NE(std::string(e.what()).find("no máximo 256 colunas e o grid tem 257"), std::string::npos) << e.what();
    }
    // Checked after both refusals, so neither of them touched the file or left another beside it.
    EXPECT_EQ(fileText(path), "anterior");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"limite.xls"});

    // Only visible columns count toward the limit: hiding the last of 257 leaves 256, and the same
    // grid is now accepted and replaces the old file.
    wideGrid.view().columns()[256]->setVisible(false);
    exporting::exportGrid(wideGrid.view(), path, SpreadsheetFormat::xls);
    const exporttest::ReadWorkbook book = exporttest::readWorkbook(path);
    EXPECT_EQ(book.sheets.at(0).columns, 256);
    // Column 255 is the last one XLS has, and its value equals its index.
    EXPECT_EQ(book.at(1, 255).value, "255.0");
}

// Excel takes records of at most 8,224 data bytes: the shared strings go on
// in CONTINUE records, and BOUNDSHEET points at the sheet's BOF.
TEST(XlsRecords, NoRecordPassesExcelsSizeAndTheSheetIsWhereTheGlobalsSay) {
    // Only the bytes returned by workbookStream are examined, so the path needs no real file.
    exporting::XlsWriter writer("/dev/null", "Plan1");
    writer.setColumns({{"Texto", 20, "", ""}, {"Valor", 10, "#,##0.00", ""}});
    std::string wide;
    // 3,000 repeats of three characters make 9,000. The Japanese one doesn't fit in a single byte,
    // so XLS stores the string in 16-bit units: 18,000 bytes, over two full records.
    for (int k = 0; k < 3000; ++k) wide += "çã東";
    // Odd rows take the wide text and even rows 9,000 plain letters, so both kinds must be split.
    // The row number keeps the texts distinct, so none can be shared. The 200 wide ones alone come
    // to some 3.6 million bytes, or over 430 records, well above the 100 CONTINUE records required
    // below.
    for (int row = 1; row <= 400; ++row) {
        writer.writeText(row, 0, row % 2 ? wide + std::to_string(row) : std::string(9000, 'a') + std::to_string(row));
        writer.writeNumber(row, 1, row * 1.5);
    }
    const std::string stream = writer.workbookStream();
    // Little-endian 16-bit read. Going through unsigned char keeps bytes from 0x80 up from turning
    // negative and spoiling the upper bits. The caller must leave two bytes at the position.
    const auto u16 = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(stream[at])) | unsigned(static_cast<unsigned char>(stream[at + 1]))
                                                                      << 8;
    };
    std::size_t at = 0, sheetAt = 0;
    int bofs = 0, eofs = 0, continues = 0;
    std::uint32_t sheetOffset = 0;
    // A record is a 16-bit type, a 16-bit length and that many data bytes, so each step is 4 +
    // length. A wrong length throws the walk off, and it then misses the exact end checked after
    // the loop.
    while (at + 4 <= stream.size()) {
        const unsigned type = u16(at), length = u16(at + 2);
        EXPECT_LE(length, 8224u) << "record " << std::hex << type;
        if (type == 0x0809) {
            ++bofs;
            // The first BOF opens the workbook globals and the second the sheet; its position is
            // what the globals must name.
            if (bofs == 2) sheetAt = at;
        }
        if (type == 0x000A) ++eofs;
        if (type == 0x003C) ++continues;
        // The data of BOUNDSHEET begins with the 32-bit position of the sheet's BOF, low half
        // first.
        if (type == 0x0085) sheetOffset = u16(at + 4) | u16(at + 6) << 16;
        at += 4 + length;
    }
    EXPECT_EQ(at, stream.size());
    EXPECT_EQ(bofs, 2);
    EXPECT_EQ(eofs, 2);
    EXPECT_GT(continues, 100);
    EXPECT_EQ(sheetOffset, sheetAt);
}

}  // namespace
