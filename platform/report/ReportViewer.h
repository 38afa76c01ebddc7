#pragma once
// A control showing the pages of a report one at a time inside a scroll
// area: the report is bound first and its pages made on demand (generate),
// then paged through, zoomed (page width, whole page, a percentage) and
// scrolled in steps. Page and status changes are reported to the window.
#include "platform/forms/Control.h"

#include <memory>
#include <string>

class QScrollArea;

namespace report {

class PreparedReport;
class Report;
class PageView;

enum class ZoomMode { pageWidth, wholePage, percentage };

class ReportViewer : public forms::Control {
public:
    ReportViewer(forms::Component* owner, forms::Control* parent, std::string name = {});
    ~ReportViewer() override;
    std::string className() const override { return "TppViewer"; }

    // Binds a report (not owned); its pages are made by generate().
    void setReport(Report* report);
    Report* report() const { return report_; }
    // Lays the bound report out into pages and shows the first one.
    void generate();
    bool generated() const { return pages_ != nullptr; }
    const PreparedReport* pages() const { return pages_.get(); }

    int pageCount() const;
    // The page shown, counted from 1 (0 with no pages).
    int pageNumber() const { return page_; }
    // Goes to a page, kept inside 1..pageCount.
    void gotoPage(int number);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(page_ - 1); }
    void nextPage() { gotoPage(page_ + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomMode zoomMode() const { return zoomMode_; }
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoom(ZoomMode mode, int percentage = 100);
    // The scale the page is drawn at (1 = 96 dpi).
    double scale() const;

    // Scrolling of the page in steps of the vertical scroll bar.
    void scrollBy(int steps);
    // Sideways scrolling, in steps of the horizontal scroll bar.
    void scrollSideways(int steps);
    void scrollToTop();
    void scrollToBottom();
    bool atTop() const;
    bool atBottom() const;
    int scrollPosition() const;

    // Prints the pages (made first when needed) through the printer system.
    void print(const std::string& printer = {});

    // "Página 2 de 5", or what the viewer is doing.
    const std::string& status() const { return status_; }

    forms::NotifyEvent onPageChange;
    forms::NotifyEvent onStatusChange;

protected:
    void resized() override;

private:
    friend class PageView;
    QScrollArea* area() const;
    void setStatus(const std::string& status);
    void relayout();

    Report* report_ = nullptr;
    std::shared_ptr<PreparedReport> pages_;
    PageView* view_;
    int page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::pageWidth;
    int zoomPercentage_ = 100;
    std::string status_;
};

}  // namespace report
