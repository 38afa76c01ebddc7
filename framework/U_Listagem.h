#pragma once
// Listing reports: the rows of a list window's grid printed as its grid shows
// them, one report column per grid column, on the base report layout.
// Columns wider than a portrait page turn the page landscape (the footer's
// date and page number move along, 328 pixels to the right); columns that
// still do not fit are left out.
#include "framework/U_Relatorio_Default.h"

#include <string>

namespace grid {
class BandedTableView;
class DataGrid;
class TableView;
}  // namespace grid

// The pixels the printable width grows by when an A4 page turns landscape (87 mm).
inline constexpr int kGanhoPaisagem = 328;

class TF_Listagem : public TF_Relatorio_Default {
public:
    TF_Listagem();
    // Visible columns; the titles keep the grid's (left) alignment, the data
    // the column's alignment.
    void CriaRelatorio(grid::DataGrid& Grid);

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;
};

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    // Every column, hidden ones too; numbers right-aligned.
    void CriaRelatorio(grid::DataGrid& Grid);
    // Every column, hidden ones too; numbers, texts and date-times right-aligned.
    void CriaRelatorio(grid::TableView& cxGridTV);
    // Visible columns; numbers, texts and date-times right-aligned.
    void CriaRelatorio(grid::BandedTableView& cxGridBandTV);

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;
};

// The listing of a list window's grid, previewed and freed: a TF_Listagem5 of
// the plain grid when given, else of the table view, else of the banded view;
// nothing without any. The newer list windows print through it with the
// translated "Listagem " and their caption as the title.
void ImprimeListagem5(grid::DataGrid* Grid, grid::TableView* cxGridTV, grid::BandedTableView* cxGridBandTV,
                      const std::string& Titulo);
