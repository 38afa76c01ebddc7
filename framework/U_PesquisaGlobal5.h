#pragma once
// Lookup window over a given statement, with a search by field, operator and
// text: the one most windows call.
#include "framework/LookupWindow.h"
#include "platform/db/Value.h"

namespace grid {
class DataGrid;
}

class TF_PesquisaGlobal5 : public LookupWindow {
public:
    explicit TF_PesquisaGlobal5(forms::Component* owner, std::string name = "F_PesquisaGlobal5");
    std::string className() const override { return "TF_PesquisaGlobal5"; }

    // Shows the rows of `SQL` (ordered by `OrderField` when given) and returns
    // column `ResultField` (from 1) of the row chosen with OK, else Null.
    // `DefaultField` (from 1, in the statement's field order) and
    // `DefaultOperator` (from 1) preset the search. A statement the database
    // rejects raises its error here.
    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const std::string& OrderField = {});

    grid::DataGrid* DBGrid1;
    forms::SpeedButton* B_Localiza;  // hint "Localiza um registro"

protected:
    bool closesOnSingleRow() const override { return true; }
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
