// A listing of a 10,000-row, 8-column table view written to PDF through
// TF_Listagem5 (layout, then straight onto the PDF writer), against drawing
// the same texts with the same fonts and page breaks straight onto a
// QPdfWriter: the listing should stay within 1.5 times that. Also the same
// listing made into page pictures first and then written, as a preview's
// "save as PDF" does.
#include "framework/U_Listagem.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/report/PreparedReport.h"
#include "tests/platform/export/GridOfRows.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Compares three ways of turning the same grid into a PDF file: the listing exported directly, the
// listing prepared as pages and then written, and plain painter calls as the baseline. The grid is
// built once from computed rows and shared, while each timed pass makes its own report or writer
// and overwrites the same file in a temporary folder. The baseline repeats the listing's geometry
// by hand, so a change to the listing's layout, fonts or columns has to be carried over there for
// the comparison to hold.
constexpr int kRows = 10000;
constexpr int kColumnWidth = 88;  // eight columns: 704 pixels, a portrait page

// Created on first use and kept until the program ends, when QTemporaryDir removes the folder
// together with the PDF files.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

db::ResultSet generatedRows() {
    db::ResultSet rows;
    rows.columns = {{"PEDIDO", db::DataType::Integer, 0}, {"CLIENTE", db::DataType::Integer, 0},
                    {"PESO", db::DataType::Float, 0},     {"VALOR", db::DataType::Float, 0},
                    {"EMISSAO", db::DataType::Date, 0},   {"ENTREGA", db::DataType::DateTime, 0},
                    {"NOME", db::DataType::String, 60},   {"CIDADE", db::DataType::String, 40}};
    const char* cities[] = {"São Paulo", "Goiânia", "Cuiabá", "Araçatuba", "Campo Grande"};
    for (int k = 0; k < kRows; ++k)
        rows.rows.push_back({std::int64_t{100000 + k}, std::int64_t{k % 977}, 1000.0 + k * 0.125, 15000.0 + k * 1.75,
                             db::DateTime{45000.0 + k % 365}, db::DateTime{45000.5 + k % 365},
                             "Cliente " + std::to_string(k % 977), std::string(cities[k % 5])});
    return rows;
}

// The Qt application is ensured here because BENCHMARK_MAIN leaves no place for it. The first
// caller pays for building the grid; in registration order that is BM_DirectPdf, which calls it
// before its timed loop.
exporttest::GridOfRows& theGrid() {
    forms::testing::ensureQtApplication();
    static std::unique_ptr<exporttest::GridOfRows> grid;
    if (!grid) {
        grid = std::make_unique<exporttest::GridOfRows>(
            generatedRows(), std::vector<exporttest::GridColumnSpec>{{"PEDIDO", "Pedido", ""},
                                                                     {"CLIENTE", "Cliente", ""},
                                                                     {"PESO", "Peso", ",0.000"},
                                                                     {"VALOR", "Valor", ",0.00"},
                                                                     {"EMISSAO", "Emissão", "dd/mm/yyyy"},
                                                                     {"ENTREGA", "Entrega", "dd/mm/yyyy hh:nn"},
                                                                     {"NOME", "Nome", ""},
                                                                     {"CIDADE", "Cidade", ""}});
        for (grid::GridColumn* column : grid->view().columns()) column->setWidth(kColumnWidth);
    }
    return *grid;
}

// Makes a fresh report for each pass, so the listing times include creating the report and laying
// it out from the grid view, not just writing the file.
std::unique_ptr<TF_Listagem5> listing() {
    auto report = std::make_unique<TF_Listagem5>();
    report->QRImage1->setEnabled(false);  // no database behind the logo here
    report->CriaRelatorio(theGrid().view());
    report->QRLabel1->setCaption("Listagem Pedidos");
    return report;
}

void BM_Listagem5Pdf(benchmark::State& state) {
    const std::string path = folder().filePath("listagem.pdf").toStdString();
    for (auto _ : state) listing()->exportPdf(path);
    state.counters["rows"] = kRows;
}

void BM_Listagem5PicturesThenPdf(benchmark::State& state) {
    const std::string path = folder().filePath("listagem_paginas.pdf").toStdString();
    for (auto _ : state) listing()->prepare()->writePdf(path);
    state.counters["rows"] = kRows;
}

// The same texts (formatted beforehand), fonts, places and page breaks, drawn
// straight onto a PDF writer.
void BM_DirectPdf(benchmark::State& state) {
    exporttest::GridOfRows& grid = theGrid();
    // Formatting happens before the timed loop, so the baseline measures drawing and PDF writing
    // alone. The formats and types vectors are indexed by column, in the same order as the view's
    // columns.
    std::vector<std::vector<QString>> texts;
    std::vector<std::string> formats;
    std::vector<db::DataType> types;
    for (const grid::GridColumn* column : grid.view().columns()) {
        formats.push_back(column->displayFormat());
        types.push_back(column->field()->dataType());
    }
    for (int row = 0; row < grid.view().rowCount(); ++row) {
        std::vector<QString> line;
        for (std::size_t c = 0; c < formats.size(); ++c)
            line.push_back(QString::fromStdString(grid::formatValue(
                grid.view().value(row, grid.view().columns()[c]->fieldName()), types[c], formats[c])));
        texts.push_back(std::move(line));
    }
    const std::string path = folder().filePath("direto.pdf").toStdString();
    const report::Font small = report::Font::points(8);
    const report::Font bold = report::Font::points(8, true);
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(path));
        // At 96 dots per inch an A4 page is about 794 by 1123 units, so the grid's pixel widths
        // can be used as they are: 38 + 8 * 88 = 742 fits the width. The page margins are zero
        // because the 38-unit border is added by hand below.
        writer.setResolution(96);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        // The bottom limit is 1059; the 26 units held back under it take the page number, which is
        // drawn from 7 to 22 units below the limit.
        const int left = 38, top = 38, bottom = 1123 - 38 - 26;
        // Starting at the limit makes the first row call newPage, so the first page gets its
        // heading by the same path as the others.
        int y = bottom;
        int page = 0;
        const auto newPage = [&] {
            // The number of the finished page is drawn before moving on. On the first call there
            // is no finished page, and the writer already has a blank one, so asking for another
            // would leave an empty sheet in front.
            if (page > 0) {
                painter.setFont(small.qfont());
                painter.drawText(QRect(left + 610, bottom + 7, 56, 15), Qt::AlignLeft | Qt::AlignTop,
                                 QString::number(page));
                writer.newPage();
            }
            ++page;
            painter.setFont(bold.qfont());
            painter.drawText(QRect(left + 176, top + 18, 542, 24), Qt::AlignRight | Qt::AlignTop, "Listagem Pedidos");
            for (int c = 0; c < 8; ++c)
                painter.drawText(QRect(left + c * kColumnWidth + 2, top + 66, kColumnWidth - 4, 16),
                                 Qt::AlignRight | Qt::AlignTop,
                                 grid.view().columns()[std::size_t(c)]->caption().c_str());
            // Rows start at 122 and advance by 17, so 55 fit on a page (the last begins at 1040
            // and ends at 1057) and 10,000 rows take 182 pages.
            y = top + 84;
            // The heading leaves the bold font set, so the small one is restored before the rows
            // go on.
            painter.setFont(small.qfont());
        };
        for (const auto& line : texts) {
            if (y + 17 > bottom) newPage();
            // The count of 8 matches the columns given to theGrid and must change with them. Each
            // text gets 84 of the 88 units, leaving 2 free on either side.
            for (int c = 0; c < 8; ++c)
                painter.drawText(QRect(left + c * kColumnWidth + 2, y + 1, kColumnWidth - 4, 15),
                                 Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, line[std::size_t(c)]);
            y += 17;
        }
        // Ends the painting inside the pass, so completing the document counts towards the
        // measured time.
        painter.end();
    }
    state.counters["rows"] = kRows;
}

// The three benchmarks run a fixed three passes each, instead of letting the library choose the
// number.
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Listagem5Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Listagem5PicturesThenPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
