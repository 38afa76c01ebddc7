/*
 * Creates its viewer once with the window; preview() then retitles the window, hands the viewer a
 * pointer to the report and generates the pages before going modal, so the report must stay alive
 * meanwhile.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

namespace report {

PreviewWindow::PreviewWindow(forms::Component* owner, std::string name) : Form(owner, std::move(name)) {
    setCaption("Visualização");
    setBounds(0, 0, 900, 700);
    viewer_ = new ReportViewer(this, this, "Viewer");
    viewer_->setAlign(forms::Align::client);
}

forms::ModalResult PreviewWindow::preview(Report& report) {
    setCaption(report.title().empty() ? "Visualização" : report.title());
    viewer_->setReport(&report);
    viewer_->generate();
    return showModal();
}

}  // namespace report
