#pragma once
// The plain preview window: a report viewer filling a window, run modally
// (through the modal runner), the pages made as it opens.
#include "platform/forms/Form.h"

namespace report {

class Report;
class ReportViewer;

class PreviewWindow : public forms::Form {
public:
    explicit PreviewWindow(forms::Component* owner, std::string name = "PreviewWindow");
    std::string className() const override { return "TReportPreview"; }

    ReportViewer* viewer() const { return viewer_; }
    // Shows the report's pages modally.
    forms::ModalResult preview(Report& report);

private:
    ReportViewer* viewer_;
};

}  // namespace report
