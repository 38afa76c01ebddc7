#pragma once
// The host's freight-bill list window: the company's freight bills of a
// period and situations in a multi-select grid, printed through the
// library's two print exports, which get this window.
#include "freightprint/QueryOverDataset.h"
#include "freightprint/TF_Fretes_CTRC.h"
#include "hostapp/RomaneioLibrary.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/forms/Form.h"
#include "platform/textprint/TextPrinter.h"

namespace forms {
class Button;
class CheckBox;
class DBLookupComboBox;
class DateEdit;
}  // namespace forms
namespace grid {
class DataGrid;
}

namespace hostapp {

class F_Fretes_CTRC : public forms::Form, public freightprint::TF_Fretes_CTRC {
public:
    // The exports are called through `library` (not owned).
    F_Fretes_CTRC(forms::Component* owner, RomaneioLibrary& library);
    std::string className() const override { return "TF_Fretes_CTRC"; }

    // Lists the bills of the window's filter.
    void Atualiza();
    // Print the selected bills through the library's exports; a failure is shown to the user.
    void ImprimeTessoral();
    void ImprimeColvane();

    freightprint::HostQuery& Q_Fretes() override { return fretesHost_; }
    std::vector<std::uint64_t> DBGrid1_SelectedRows() override;
    freightprint::HostQuery& Q_PropriedadeRural() override { return propriedadeHost_; }
    textprint::PrintComponent& RDprint1() override { return RDprint; }
    bool cbPendentes_Checked() override;
    bool cbImpressos_Checked() override;
    bool cbCancelados_Checked() override;
    double DBLookupComboBox1_KeyValue() override;
    double AdrockDateTimeEdit1_Date() override;
    double AdrockDateTimeEdit2_Date() override;

    db::Query Q_FretesQuery;
    db::Query Q_PropriedadeQuery;
    db::Query Q_Empresas;
    textprint::TextPrinter RDprint;
    grid::DataGrid* DBGrid1;
    forms::CheckBox* cbPendentes;
    forms::CheckBox* cbImpressos;
    forms::CheckBox* cbCancelados;
    forms::DBLookupComboBox* DBLookupComboBox1;
    forms::DateEdit* AdrockDateTimeEdit1;
    forms::DateEdit* AdrockDateTimeEdit2;
    forms::Button* B_Atualizar;
    forms::Button* B_Tessoral;
    forms::Button* B_Colvane;
    // Closes the list; Escape does the same.
    forms::Button* B_Sair;

private:
    void imprime(ImpressaoFreteProc export_);

    RomaneioLibrary& library_;
    db::DataSource DS_Fretes{&Q_FretesQuery};
    db::DataSource DS_Empresas{&Q_Empresas};
    freightprint::QueryOverDataset fretesHost_{Q_FretesQuery};
    freightprint::QueryOverDataset propriedadeHost_{Q_PropriedadeQuery};
};

// The print settings of the installation: "printing/printer" (empty: the
// printing system's default), "printing/folder" (default: the user's data
// folder's orvex/impressoes) and "printing/preview" ("0" prints at once).
void applyPrintSettings(textprint::TextPrinter& printer);

}  // namespace hostapp
