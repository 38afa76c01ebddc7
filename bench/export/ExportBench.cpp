// Writing a grid to spreadsheets: the grid export of ExportaGridExcel against
// libxlsxwriter writing the same cells directly (the export should stay
// within twice its time), and the XLS writer per cell against the XLSX path
// (XLS holds at most 65,535 records, so both are also run on that many).
#include "platform/export/ExcelFormat.h"
#include "platform/export/GridSpreadsheet.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/platform/export/GridOfRows.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the grid export to XLSX and XLS, and a hand-written libxlsxwriter loop that produces the
// same cells as a baseline. All three draw on the same generated rows and column formats, so the
// values match cell for cell. Grids are built once per size and reused, and the output files go to
// one temporary folder. Every benchmark reports through perCell, which makes runs of different
// size comparable.
constexpr int kColumns = 10;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Ten columns: three whole numbers, three amounts, two dates, two texts.
db::ResultSet generatedRows(int records) {
    db::ResultSet rows;
    // The order here is a contract: the row values below and the entries of columnSpecs follow it,
    // and the direct writer pairs them by index alone.
    rows.columns = {{"PEDIDO", db::DataType::Integer, 0}, {"CLIENTE", db::DataType::Integer, 0},
                    {"ITENS", db::DataType::Integer, 0},  {"PESO", db::DataType::Float, 0},
                    {"VALOR", db::DataType::Float, 0},    {"DESCONTO", db::DataType::Float, 0},
                    {"EMISSAO", db::DataType::Date, 0},   {"ENTREGA", db::DataType::DateTime, 0},
                    {"NOME", db::DataType::String, 60},   {"CIDADE", db::DataType::String, 40}};
    rows.rows.reserve(static_cast<std::size_t>(records));
    const char* cities[] = {"São Paulo", "Goiânia", "Cuiabá", "Araçatuba", "Campo Grande"};
    for (int k = 0; k < records; ++k) {
        // Every value derives from k, so separate calls give identical data. The explicit
        // std::int64_t selects the integer alternative of the value, and the .5 in the second date
        // stands for noon.
        rows.rows.push_back({std::int64_t{100000 + k}, std::int64_t{k % 977}, std::int64_t{k % 40 + 1},
                             1000.0 + k * 0.125, 15000.0 + k * 1.75, k * 0.01, db::DateTime{45000.0 + k % 365},
                             db::DateTime{45000.5 + k % 365}, "Cliente " + std::to_string(k % 977) + " Ltda",
                             std::string(cities[k % 5])});
    }
    return rows;
}

const std::vector<exporttest::GridColumnSpec>& columnSpecs() {
    // An empty display format means the column gets no number format of its own.
    static const std::vector<exporttest::GridColumnSpec> specs = {{"PEDIDO", "Pedido", ""},
                                                                  {"CLIENTE", "Cliente", ""},
                                                                  {"ITENS", "Itens", ""},
                                                                  {"PESO", "Peso", ",0.000"},
                                                                  {"VALOR", "Valor", ",0.00"},
                                                                  {"DESCONTO", "Desconto", ",0.00"},
                                                                  {"EMISSAO", "Emissão", "dd/mm/yyyy"},
                                                                  {"ENTREGA", "Entrega", "dd/mm/yyyy hh:nn"},
                                                                  {"NOME", "Nome", ""},
                                                                  {"CIDADE", "Cidade", ""}};
    return specs;
}

exporttest::GridOfRows& gridOf(int records) {
    forms::testing::ensureQtApplication();
    static std::unique_ptr<exporttest::GridOfRows> big, xlsSized;
    // There is one slot for sizes above 65,535 and one for the rest, and a slot is filled by the
    // first size asked of it. The benchmarks use only 100,000 and 65,535, one per slot; another
    // size would be handed the grid already there.
    auto& slot = records > 65535 ? big : xlsSized;
    if (!slot) slot = std::make_unique<exporttest::GridOfRows>(generatedRows(records), columnSpecs());
    return *slot;
}

void perCell(benchmark::State& state, int records) {
    // The first counter covers data cells only, 1,000,000 for 100,000 records. The second also
    // counts the header row, 1,000,010 cells, and kInvert turns the rate into seconds per cell.
    state.counters["cells"] = double(records) * kColumns;
    state.counters["per_cell"] = benchmark::Counter(
        double(records + 1) * kColumns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GridExportXlsx(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    // The grid is fetched before the loop, so building it is not timed; each iteration writes over
    // the same file.
    exporttest::GridOfRows& grid = gridOf(records);
    const std::string path = folder().filePath("grade.xlsx").toStdString();
    for (auto _ : state) exporting::exportGrid(grid.view(), path, exporting::SpreadsheetFormat::xlsx);
    perCell(state, records);
}

void BM_GridExportXls(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    exporttest::GridOfRows& grid = gridOf(records);
    const std::string path = folder().filePath("grade.xls").toStdString();
    for (auto _ : state) exporting::exportGrid(grid.view(), path, exporting::SpreadsheetFormat::xls);
    perCell(state, records);
}

// The same cells written with libxlsxwriter alone, from values already at hand.
void BM_LibxlsxwriterDirect(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const db::ResultSet rows = generatedRows(records);
    const std::string path = folder().filePath("direto.xlsx").toStdString();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a
        // later one starts. Cells must therefore be written row by row from the top, which is why
        // the header comes first and the row loop is the outer one.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        // A new workbook is needed per iteration because closing it frees it together with its
        // formats, so the formats are made again inside the loop too.
        lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Plan1");
        lxw_format* header = workbook_add_format(workbook);
        format_set_bold(header);
        std::vector<lxw_format*> formats;
        for (const auto& spec : columnSpecs()) {
            // A slash marks a date format: "dd/mm/yyyy" takes the date conversion, ",0.00" the
            // number one.
            std::string code = spec.displayFormat.find('/') != std::string::npos
                                   ? exporting::excelDateFormat(spec.displayFormat)
                                   : exporting::excelNumberFormat(spec.displayFormat);
            // Stays null for a column without a format, which the library takes as the default
            // cell style. An entry is still pushed, so that formats keeps the column index.
            lxw_format* f = nullptr;
            if (!code.empty()) {
                f = workbook_add_format(workbook);
                format_set_num_format(f, code.c_str());
            }
            formats.push_back(f);
        }
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), columnSpecs()[std::size_t(c)].caption.c_str(), header);
        for (int r = 0; r < records; ++r) {
            const auto& row = rows.rows[std::size_t(r)];
            for (int c = 0; c < kColumns; ++c) {
                const db::Value& v = row[std::size_t(c)];
                // Sheet row 0 holds the header, so record 0 goes to row 1.
                const auto sheetRow = lxw_row_t(r + 1);
                // The type held by the value picks the call. Dates are written as their day
                // number, and the cell format alone makes them appear as dates.
                if (const auto* i = std::get_if<std::int64_t>(&v))
                    worksheet_write_number(sheet, sheetRow, lxw_col_t(c), double(*i), formats[std::size_t(c)]);
                else if (const auto* d = std::get_if<double>(&v))
                    worksheet_write_number(sheet, sheetRow, lxw_col_t(c), *d, formats[std::size_t(c)]);
                else if (const auto* t = std::get_if<db::DateTime>(&v))
                    worksheet_write_number(sheet, sheetRow, lxw_col_t(c), t->days, formats[std::size_t(c)]);
                else if (const auto* s = std::get_if<std::string>(&v))
                    worksheet_write_string(sheet, sheetRow, lxw_col_t(c), s->c_str(), nullptr);
            }
        }
        // Closing assembles and writes the file, so it belongs inside the timed loop. A failure
        // marks the run as an error.
        if (workbook_close(workbook) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
    }
    perCell(state, records);
}

// The iteration count is fixed at three because a single pass is already long. The size of 65,535
// is there for comparison with XLS: with the header it fills the 65,536 rows of such a sheet.
BENCHMARK(BM_LibxlsxwriterDirect)->Arg(100000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXlsx)->Arg(100000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXls)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
