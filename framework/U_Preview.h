#pragma once
// The report preview window: the pages of a report in a viewer with page
// navigation, zoom and printing. The pages are made the first time the page
// number edit takes the focus (which it does as the window opens). Every
// report shown on screen goes through it (VisualizaRelatorio).
#include "platform/forms/Form.h"

namespace forms {
class ComboBox;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
}  // namespace forms
namespace report {
class Report;
class ReportViewer;
}  // namespace report
class TNumEdit;

class TF_Preview : public forms::Form {
public:
    explicit TF_Preview(forms::Component* owner, std::string name = "F_Preview");
    std::string className() const override { return "TF_Preview"; }

    // Binds the report to the viewer and shows the window modally.
    void Execute(report::Report& Report);

    void FormShow(forms::Component* sender);
    void NumEdit1Enter(forms::Component* sender);
    void NumEdit1Exit(forms::Component* sender);
    void NumEdit1KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void NumEdit1KeyPress(forms::Component* sender, char16_t& key);
    void AdrockComboBox1Change(forms::Component* sender);
    void ppViewer1PageChange(forms::Component* sender);
    void ppViewer1StatusChange(forms::Component* sender);
    void B_ImprimeClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    void SpeedButton3Click(forms::Component* sender);
    void SpeedButton4Click(forms::Component* sender);
    void SpeedButton5Click(forms::Component* sender);
    void SpeedButton6Click(forms::Component* sender);
    void Irparapgina1Click(forms::Component* sender);
    void Zoom1Click(forms::Component* sender);

    forms::Panel* Panel_ToolBar;
    forms::Panel* ToolBar1;
    forms::SpeedButton* B_Sair;
    forms::SpeedButton* B_Imprime;
    forms::SpeedButton* SpeedButton3;
    forms::SpeedButton* SpeedButton4;
    forms::SpeedButton* SpeedButton5;
    forms::SpeedButton* SpeedButton6;
    forms::Label* Label1;  // "Paginação"
    TNumEdit* NumEdit1;
    forms::Label* Label2;  // "Zoom"
    forms::ComboBox* AdrockComboBox1;
    report::ReportViewer* ppViewer1;
    forms::Panel* Panel_Status;
    forms::Label* L_Status;
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Imprime1;
    forms::MenuItem* Irparapgina1;
    forms::MenuItem* Zoom1;
    forms::MenuItem* Sair1;

    // The report's pages were made.
    bool Executed = false;

private:
    // Goes to the page typed in NumEdit1.
    void gotoTypedPage();
    bool showing_ = false;
};

// The preview window being shown by a print window (TF_Print_Form5::Preview).
extern TF_Preview* F_Preview;

// Shows a report in a preview window owned by the application, released afterwards.
void VisualizaRelatorio(report::Report& Report);
