/*
 * Turns the columns of a grid or table view into a printable report with a title band and a data
 * band. The constructors create both bands and switch the separator lines off. A CriaRelatorio
 * overload then hands its view to montaColunas, choosing whether hidden columns count and which
 * alignment rule applies. That function places the columns from left to right and turns the page
 * when one does not fit. ImprimeListagem5 runs the whole sequence for one view and shows the
 * preview.
 */
#include "framework/U_Listagem.h"

#include "framework/U_Preview.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridExport.h"

#include <memory>

namespace {

// Each band is slightly taller than what montaColunas puts in it: a title ends at 2 + 16 = 18 of
// 20, a data text at 1 + 15 = 16 of 17. Change these heights and those bounds together.
constexpr int kHeaderHeight = 20;
constexpr int kDetailHeight = 17;

// How the titles and the data of a listing are aligned.
enum class Alinhamento { colunas, numeros, numerosTextosDatas };

report::Alignment alignmentOf(grid::ColumnAlignment alignment) {
    switch (alignment) {
    case grid::ColumnAlignment::right: return report::Alignment::right;
    case grid::ColumnAlignment::center: return report::Alignment::center;
    default: return report::Alignment::left;
    }
}

// Under numeros only the three numeric types go right; the wider rule adds texts and date-times,
// so a String goes left under the first and right under the second. montaColunas settles colunas
// itself and does not ask here.
bool alinhaDireita(db::DataType type, Alinhamento regra) {
    const bool numero = type == db::DataType::Integer || type == db::DataType::Float || type == db::DataType::Currency;
    if (regra == Alinhamento::numeros) return numero;
    return numero || type == db::DataType::String || type == db::DataType::DateTime;
}

// Must run before CriaRelatorio, which dereferences both pointers; they are passed by reference
// because each report class keeps its own pair.
void preparaBandas(report::Report& relatorio, report::Band*& header, report::Band*& detail) {
    header = &relatorio.addBand(report::BandKind::columnHeader, "ColumnHeaderBand1");
    header->setHeight(kHeaderHeight);
    detail = &relatorio.addBand(report::BandKind::detail, "DetailBand1");
    detail->setHeight(kDetailHeight);
}

// One label and one data text per column, placed side by side.
void montaColunas(TF_Relatorio_Default& relatorio, report::Band& header, report::Band& detail,
                  const grid::TableView& view, bool incluiOcultas, Alinhamento regra) {
    db::Dataset* dataset = view.dataset();
    relatorio.setDataset(dataset);
    // Without a dataset the report gets null and both bands stay empty.
    if (!dataset) return;
    const grid::GridExport colunas(view, incluiOcultas);
    int left = 0;
    for (const grid::ExportColumn& coluna : colunas.columns()) {
        report::Label& titulo = header.add<report::Label>("QRLabel_" + coluna.column->name(), coluna.caption);
        titulo.setBounds(left, 2, coluna.width, 16);
        titulo.setFont(report::Font::points(8, true));
        titulo.setTransparent(true);
        report::DataText& dado = detail.add<report::DataText>("QRDBText_" + coluna.column->name(), coluna.fieldName);
        dado.setBounds(left, 1, coluna.width, 15);
        dado.setFont(report::Font::points(8));
        const std::string formato = coluna.column->displayFormat();
        // The format is captured by copy because the lambda is called after this loop pass has
        // ended.
        dado.textOf = [formato](const db::Field& field) {
            return grid::formatValue(field.value(), field.dataType(), formato);
        };
        if (regra == Alinhamento::colunas) {
            titulo.setAlignment(report::Alignment::left);
            dado.setAlignment(alignmentOf(coluna.alignment));
        } else {
            const report::Alignment lado =
                alinhaDireita(coluna.dataType, regra) ? report::Alignment::right : report::Alignment::left;
            titulo.setAlignment(lado);
            dado.setAlignment(lado);
        }
        // Runs at most once per report: afterwards the orientation is no longer portrait, so the
        // footer items are shifted a single time.
        if (left + coluna.width > detail.width() && relatorio.page().orientation == report::Orientation::portrait) {
            relatorio.page().orientation = report::Orientation::landscape;
            for (report::Item* item :
                 {static_cast<report::Item*>(relatorio.QRLabel5), static_cast<report::Item*>(relatorio.QRSysData1),
                  static_cast<report::Item*>(relatorio.QRLabel6), static_cast<report::Item*>(relatorio.QRSysData2)})
                item->setLeft(item->left() + kGanhoPaisagem);
        }
        // The width is read again, as the page may just have turned. A dropped column does not
        // advance left, so a narrower one after it can still take the place: at left 600 of 700, a
        // column of 150 goes and a following one of 80 is printed at 600.
        if (left + coluna.width > detail.width()) {
            header.remove(titulo);
            detail.remove(dado);
            continue;
        }
        left += coluna.width;
    }
}

// The listing's look: the separator lines are off.
void semSeparadores(TF_Relatorio_Default& relatorio) {
    relatorio.QRShape1->setEnabled(false);
    relatorio.QRShape2->setEnabled(false);
}

}  // namespace

TF_Listagem::TF_Listagem() {
    preparaBandas(*this, ColumnHeaderBand1, DetailBand1);
    semSeparadores(*this);
}

void TF_Listagem::CriaRelatorio(grid::DataGrid& Grid) {
    montaColunas(*this, *ColumnHeaderBand1, *DetailBand1, Grid, false, Alinhamento::colunas);
}

TF_Listagem5::TF_Listagem5() {
    preparaBandas(*this, ColumnHeaderBand1, DetailBand1);
    semSeparadores(*this);
}

void TF_Listagem5::CriaRelatorio(grid::DataGrid& Grid) {
    montaColunas(*this, *ColumnHeaderBand1, *DetailBand1, Grid, true, Alinhamento::numeros);
}

void TF_Listagem5::CriaRelatorio(grid::TableView& cxGridTV) {
    montaColunas(*this, *ColumnHeaderBand1, *DetailBand1, cxGridTV, true, Alinhamento::numerosTextosDatas);
}

void TF_Listagem5::CriaRelatorio(grid::BandedTableView& cxGridBandTV) {
    montaColunas(*this, *ColumnHeaderBand1, *DetailBand1, cxGridBandTV, false, Alinhamento::numerosTextosDatas);
}

void ImprimeListagem5(grid::DataGrid* Grid, grid::TableView* cxGridTV, grid::BandedTableView* cxGridBandTV,
                      const std::string& Titulo) {
    if (!Grid && !cxGridTV && !cxGridBandTV) return;
    auto Report = std::make_unique<TF_Listagem5>();
    if (Grid) Report->CriaRelatorio(*Grid);
    else if (cxGridTV) Report->CriaRelatorio(*cxGridTV);
    else Report->CriaRelatorio(*cxGridBandTV);
    Report->QRLabel1->setCaption(Titulo);
    VisualizaRelatorio(*Report);
}
