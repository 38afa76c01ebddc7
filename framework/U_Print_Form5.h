#pragma once
// The base of print-parameter windows: the user fills in a report's criteria,
// then previews it, prints it, or exports a query or a report to a
// spreadsheet or a PDF file. The preview and print buttons are guarded: a
// click while a run of either is going does nothing.
//
// Spreadsheets are written directly (XLSX, or XLS for a ".xls" name) and
// opened in the desktop's own program. Every file goes to a temporary file in
// the target's folder first and is renamed into place once complete.
#include "framework/C_Global_Form5.h"
#include "platform/forms/Control.h"

#include <string>

namespace db {
class Dataset;
class Query;
}  // namespace db
namespace forms {
class PrintDialog;
class SpeedButton;
}  // namespace forms
namespace i18n {
class Translator;
}
namespace report {
class Report;
}

class TF_Print_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Print_Form5(forms::Component* owner, std::string name = "F_Print_Form5");
    std::string className() const override { return "TF_Print_Form5"; }

    // Keeps the descendant's click handlers of B_Visualiza and B_Imprime and
    // puts the guards in their place. Descendants call it first.
    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    // Enter moves to the next control, as in the plain dialogs.
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_SairClick(forms::Component* sender);
    void ToolButton6Click(forms::Component* sender);
    // The printer set-up dialog.
    void B_ConfiguraClick(forms::Component* sender);
    void B_VisualizaClick(forms::Component* sender);
    void B_ImprimeClick(forms::Component* sender);
    void ExecutaEventoVisualiza(forms::Component* sender);
    void ExecutaEventoImprime(forms::Component* sender);

    // Shows the report in the preview window (F_Preview), released also when
    // the preview fails.
    void Preview(forms::Component* Sender, report::Report& Report);

    // The query into a workbook of one sheet: the display names of the first
    // NumeroTotalColunas fields (all at 0) in the first row, one record a row;
    // texts that read back as numbers or dates as such. Asks before replacing
    // an existing file. Throws std::runtime_error naming the file and the
    // cause when it cannot be written.
    void exportar_excel(db::Dataset& Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    // The query into a workbook with a sheet "Relatório" (numbers, integers
    // and dates by field type, every other field as its display text) and an
    // empty second sheet, then offers to open it. Failures are shown, not raised.
    void exportar_excel2(db::Dataset& Q_Registro, const std::string& caminho);
    // The report as a PDF file, without a print dialog. Asks before replacing
    // an existing file; throws std::runtime_error naming the file and the cause.
    void exportar_pdf(report::Report& ppRelatorio, const std::string& caminho);
    // Asks where and how to export, in TF_RelatorioExportar.
    void exportar_relatorio(db::Dataset& Q_Registro, report::Report& ppRelatorio, int NumeroTotalColunas);
    // Opens the file in the desktop's program; warns when none can be started.
    void AbrePlanilha(const std::string& NomeArquivo);

    forms::PrintDialog* PrintDialog1;
    forms::SpeedButton* B_Visualiza;
    forms::SpeedButton* B_Imprime;
    forms::SpeedButton* B_Exportar;
    forms::SpeedButton* B_Envia;
    forms::SpeedButton* B_Sair;
    i18n::Translator* siLang_F_Print_Form5;

    // A preview or print is running.
    bool BotaoClicado = false;
    forms::NotifyEvent EventoVisualizaFilho;
    forms::NotifyEvent EventoImprimeFilho;
    db::Query* MainTable = nullptr;
    report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    std::string caminho;

private:
    void guarded(const forms::NotifyEvent& handler, forms::Component* sender);
};

// The print window whose exports the export dialog uses.
extern TF_Print_Form5* F_Print_Form5;

// The question asked before an export replaces an existing file; true to go on.
bool confirmaSobrescrever(const std::string& caminho);
