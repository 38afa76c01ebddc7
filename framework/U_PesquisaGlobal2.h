#pragma once
// Lookup window over a given statement, without an ordering argument.
#include "framework/LookupWindow.h"
#include "platform/db/Value.h"

namespace grid {
class DataGrid;
}

class TF_PesquisaGlobal2 : public LookupWindow {
public:
    explicit TF_PesquisaGlobal2(forms::Component* owner, std::string name = "F_PesquisaGlobal2");
    std::string className() const override { return "TF_PesquisaGlobal2"; }

    // As TF_PesquisaGlobal5::Open, without ordering; its operator list starts
    // with "Contendo".
    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    grid::DataGrid* DBGrid1;
    forms::SpeedButton* B_Pesquisa;
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
