#pragma once
// The base of consultation windows: the newer plain dialog with buttons to
// search, show details and print the consultation, and title sorting of its
// list statement at the marker lines.
#include "framework/C_Single_Form5.h"

namespace forms {
class PrintDialog;
}
namespace grid {
class GridColumn;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(forms::Component* owner, std::string name = "F_Consult_Form5");
    std::string className() const override { return "TF_Consult_Form5"; }

    // Clears the active control so that an edit writes its text; descendants call it first.
    void B_LocalizaClick(forms::Component* sender);
    // Sorts the column's query by its field: from the last "/* Clausula ORDER
    // BY */" line on the statement is replaced (a "/* Clausula WHERE */" line
    // is added when there is none), and the query is reopened.
    void CliqueTitulo(grid::GridColumn& Column);

    forms::SpeedButton* B_Localiza;
    forms::SpeedButton* b_detalhe;
    forms::SpeedButton* b_imprime;
    forms::SpeedButton* b_grafico;
    forms::PrintDialog* PrintDialog1;
};
