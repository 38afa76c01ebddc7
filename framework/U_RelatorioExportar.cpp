/*
 * Asks for a path and a format, then passes a dataset or a report to the export methods of a print
 * window. That window is created in FormCreate, stands in the global F_Print_Form5 while the
 * dialog lives, and is destroyed in FormDestroy. Q_Registro or ppRelatorio must be set before
 * saving, whichever the chosen format needs.
 */
#include "framework/U_RelatorioExportar.h"

#include "framework/FormEvents.h"
#include "framework/Pictures.h"
#include "framework/U_Print_Form5.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"

#include <stdexcept>

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(forms::Component* owner, std::string name)
    : TF_Consult_Form5(owner, std::move(name)) {
    setCaption("Exportar");
    setBounds(0, 0, 440, 170);
    // The base's B_Localiza button serves as the save button here: caption, hint, picture and
    // click handler change, the name does not.
    B_Localiza->setCaption("&Salvar");
    B_Localiza->setHint("Salvar");
    B_Localiza->setGlyph(saveGlyph(20));
    // Only saving applies to an export.
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    Label1 = new forms::Label(this, this, "Label1", "Caminho");
    Label1->setBounds(12, 78, 60, 16);
    caminho = new forms::Edit(this, this, "caminho");
    caminho->setBounds(76, 75, 310, 22);
    b_arquivo = new forms::Button(this, this, "b_arquivo", "...");
    b_arquivo->setBounds(392, 74, 28, 24);
    Label2 = new forms::Label(this, this, "Label2", "Formato");
    Label2->setBounds(12, 110, 60, 16);
    cxComboFormaExportar = new forms::ComboBox(this, this, "cxComboFormaExportar", forms::ComboStyle::dropDownList);
    // B_LocalizaClick compares these texts literally, so a renamed or added format has to be
    // changed there too.
    cxComboFormaExportar->setItems({"Excel", "PDF"});
    cxComboFormaExportar->setBounds(76, 107, 120, 22);
    SaveDialog1.defaultExtension = "xlsx";
    SaveDialog1.filter = "Excel XLSX (*.xlsx)|*.xlsx|Excel XLS (*.xls)|*.xls";

    b_arquivo->onClick = [this](forms::Component* sender) { b_arquivoClick(sender); };
    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
    connectFormEvents(*this);
}

void TF_RelatorioExportar::FormCreate(forms::Component* sender) {
    TF_Consult_Form5::FormCreate(sender);
    // Read before the global is overwritten, so that FormDestroy can put it back.
    previousPrintForm_ = F_Print_Form5;
    printForm_ = forms::Form::create<TF_Print_Form5>(&forms::application());
    F_Print_Form5 = printForm_;
}

void TF_RelatorioExportar::FormShow(forms::Component* sender) {
    TF_Consult_Form5::FormShow(sender);
    cxComboFormaExportar->setItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(forms::Component* sender) {
    TF_Consult_Form5::FormDestroy(sender);
    // Restored only if the global still points to this dialog's window; a value set by someone
    // else since then stays. Doing it before the destroy keeps the global from pointing to a freed
    // window.
    if (F_Print_Form5 == printForm_) F_Print_Form5 = previousPrintForm_;
    forms::Component::destroy(printForm_);
    printForm_ = nullptr;
}

void TF_RelatorioExportar::b_arquivoClick(forms::Component*) {
    // A copy, so the typed name does not stick in SaveDialog1.
    forms::SaveFileRequest request = SaveDialog1;
    request.fileName = caminho->text();
    const std::string chosen = forms::saveFileDialog(request);
    // An empty answer keeps the path already typed.
    if (!chosen.empty()) caminho->setText(chosen);
}

// An empty path is the user's to correct and gets a message; a missing window, report or query is
// a programming error and throws. The two exports also fail differently: exportar_excel2 shows its
// own failures, while an exception from exportar_pdf leaves this handler.
void TF_RelatorioExportar::B_LocalizaClick(forms::Component* sender) {
    TF_Consult_Form5::B_LocalizaClick(sender);
    const std::string path = caminho->text();
    if (path.empty()) {
        forms::messageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                          forms::MsgKind::information, {forms::MsgButton::ok});
        caminho->setFocus();
        return;
    }
    if (!printForm_) throw std::logic_error("TF_RelatorioExportar: the print window was not created");
    const std::string format = cxComboFormaExportar->text();
    if (format == "PDF") {
        if (!ppRelatorio) throw std::logic_error("TF_RelatorioExportar: no report to export");
        printForm_->exportar_pdf(*ppRelatorio, path + ".pdf");
    } else if (format == "Excel") {
        if (!Q_Registro) throw std::logic_error("TF_RelatorioExportar: no query to export");
        printForm_->exportar_excel2(*Q_Registro, path);
    }
}
