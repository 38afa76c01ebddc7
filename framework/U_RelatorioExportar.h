#pragma once
// Asks where and in which format to export a query or a report: a path with a
// save dialog beside it, and "Excel" (a workbook of the query) or "PDF" (the
// report). The exports are those of a print window the dialog keeps for it.
#include "framework/C_Consult_Form5.h"
#include "platform/forms/DialogService.h"

namespace db {
class Dataset;
}
namespace forms {
class Button;
class ComboBox;
class Edit;
class Label;
}  // namespace forms
namespace report {
class Report;
}
class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(forms::Component* owner, std::string name = "F_RelatorioExportar");
    std::string className() const override { return "TF_RelatorioExportar"; }

    // Creates the print window whose exports it uses (F_Print_Form5).
    void FormCreate(forms::Component* sender);
    // Chooses the format "Excel".
    void FormShow(forms::Component* sender);
    // Releases the print window.
    void FormDestroy(forms::Component* sender);
    void b_arquivoClick(forms::Component* sender);
    // "&Salvar": exports to `caminho` ("PDF": with ".pdf" added).
    void B_LocalizaClick(forms::Component* sender);

    forms::Label* Label1;  // "Caminho"
    forms::Edit* caminho;
    forms::Button* b_arquivo;
    forms::Label* Label2;  // "Formato"
    forms::ComboBox* cxComboFormaExportar;
    forms::SaveFileRequest SaveDialog1;

    db::Dataset* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

private:
    TF_Print_Form5* printForm_ = nullptr;
    TF_Print_Form5* previousPrintForm_ = nullptr;
};

extern TF_RelatorioExportar* F_RelatorioExportar;
