/*
 * Shows one page of a prepared report at a time and keeps the scrolled widget sized to it. Page
 * moves, zoom changes and resizes go through relayout, which measures the view with scale().
 * PageView stores no page state of its own beyond a cached picture: on each paint it reads the
 * pages, page number and scale back from the viewer. Page numbers start at 1, and 0 means there is
 * nothing to draw.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Printers.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr int kGap = 10;  // grey border around the page
}

// The widget inside the scroll area: the current page on a grey background.
class PageView : public QWidget {
public:
    explicit PageView(ReportViewer& viewer) : viewer_(viewer) {}

protected:
    // Without pages, only the grey background is drawn. The cached picture is reused while page
    // number, scale and pages pointer all match, so scrolling does not render the page again.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const PreparedReport* pages = viewer_.pages();
        if (!pages || viewer_.pageNumber() < 1) return;
        const double scale = viewer_.scale();
        const QSize size = pages->pageSize();
        const QRect sheet(kGap, kGap, int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)));
        // The shadow sticks out 3 pixels to the right and below the sheet, which is why the viewer
        // adds 3 to both dimensions of the view.
        painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
        // The page is drawn once per page and scale into a picture kept for repaints.
        if (cachedPage_ != viewer_.pageNumber() || cachedScale_ != scale || cachedPages_ != pages) {
            // Viewer pages count from 1, pageImage from 0.
            cached_ = pages->pageImage(viewer_.pageNumber() - 1, scale);
            cachedPage_ = viewer_.pageNumber();
            cachedScale_ = scale;
            cachedPages_ = pages;
        }
        painter.drawImage(sheet.topLeft(), cached_);
    }

private:
    ReportViewer& viewer_;
    QImage cached_;
    // No painted page has number 0, so the first paint has to fill the cache.
    int cachedPage_ = 0;
    double cachedScale_ = 0;
    const PreparedReport* cachedPages_ = nullptr;
};

ReportViewer::ReportViewer(forms::Component* owner, forms::Control* parent, std::string name)
    : Control(owner, parent, new QScrollArea(), std::move(name)) {
    view_ = new PageView(*this);
    area()->setWidget(view_);
    // The scroll area must leave the view's size alone, because relayout sets it from the page and
    // the scale.
    area()->setWidgetResizable(false);
    area()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area()->setBackgroundRole(QPalette::Dark);
    area()->resize(400, 300);
    area()->verticalScrollBar()->setSingleStep(20);
    relayout();
}

ReportViewer::~ReportViewer() { quiet(); }

// The cast holds because the constructor hands a QScrollArea to Control.
QScrollArea* ReportViewer::area() const { return static_cast<QScrollArea*>(widget()); }

// Pages and page number are dropped before relayout, so the view shrinks to its 23 pixel margins
// until generate() runs.
void ReportViewer::setReport(Report* report) {
    report_ = report;
    pages_.reset();
    page_ = 0;
    relayout();
    setStatus({});
}

void ReportViewer::generate() {
    if (!report_) return;
    setStatus("Gerando as páginas...");
    pages_ = report_->prepare();
    // Starting from 0 makes gotoPage(1) count as a change, so onPageChange fires even if page 1
    // was already showing.
    page_ = 0;
    gotoPage(1);
}

int ReportViewer::pageCount() const { return pages_ ? pages_->pageCount() : 0; }

void ReportViewer::gotoPage(int number) {
    const int count = pageCount();
    // With 5 pages, 9 becomes 5 and 0 becomes 1. Zero pages are handled apart because std::clamp
    // needs a lower bound no greater than the upper.
    const int target = count == 0 ? 0 : std::clamp(number, 1, count);
    const bool changed = target != page_;
    page_ = target;
    relayout();
    view_->update();
    if (count > 0) setStatus("Página " + std::to_string(page_) + " de " + std::to_string(count));
    // Fired last, so a handler already sees the new page, layout and status.
    if (changed) fire(onPageChange);
}

void ReportViewer::setZoom(ZoomMode mode, int percentage) {
    zoomMode_ = mode;
    zoomPercentage_ = std::clamp(percentage, 1, 1000);
    relayout();
}

double ReportViewer::scale() const {
    const QSize page = pages_ ? pages_->pageSize() : (report_ ? report_->page().pagePixels() : QSize(794, 1123));
    // The margins taken off here are those relayout adds back. A viewport 420 wide leaves 397, so
    // a 794 wide page gets scale 0.5 and the view is 420 wide again.
    const QSize room = area()->viewport()->size() - QSize(2 * kGap + 3, 2 * kGap + 3);
    switch (zoomMode_) {
    // The floor keeps the scale positive when the viewport is smaller than the margins.
    case ZoomMode::pageWidth: return std::max(0.05, double(room.width()) / page.width());
    case ZoomMode::wholePage:
        // The smaller ratio is the one at which both width and height fit.
        return std::max(0.05, std::min(double(room.width()) / page.width(), double(room.height()) / page.height()));
    case ZoomMode::percentage: break;
    }
    return zoomPercentage_ / 100.0;
}

void ReportViewer::relayout() {
    const QSize page = pages_ ? pages_->pageSize() : QSize(0, 0);
    const double s = scale();
    view_->resize(std::max(1, int(std::lround(page.width() * s)) + 2 * kGap + 3),
                  std::max(1, int(std::lround(page.height() * s)) + 2 * kGap + 3));
    view_->update();
}

// The two fitting modes depend on the viewport, so a new size means a new scale.
void ReportViewer::resized() { relayout(); }

void ReportViewer::scrollBy(int steps) {
    QScrollBar* bar = area()->verticalScrollBar();
    // QScrollBar::setValue keeps the value within its range, so extra steps stop at the end.
    // Negative steps scroll up.
    bar->setValue(bar->value() + steps * bar->singleStep());
}

void ReportViewer::scrollSideways(int steps) {
    QScrollBar* bar = area()->horizontalScrollBar();
    bar->setValue(bar->value() + steps * bar->singleStep());
}

void ReportViewer::scrollToTop() { area()->verticalScrollBar()->setValue(0); }
void ReportViewer::scrollToBottom() {
    QScrollBar* bar = area()->verticalScrollBar();
    bar->setValue(bar->maximum());
}
bool ReportViewer::atTop() const { return area()->verticalScrollBar()->value() <= 0; }
// A page that fits entirely has a scroll range of 0, so atTop and atBottom are then both true.
bool ReportViewer::atBottom() const {
    const QScrollBar* bar = area()->verticalScrollBar();
    return bar->value() >= bar->maximum();
}
int ReportViewer::scrollPosition() const { return area()->verticalScrollBar()->value(); }

void ReportViewer::print(const std::string& printer) {
    if (!pages_) generate();
    // Still null when no report is bound, since generate() returns early; nothing is printed and
    // the status stays as it was.
    if (!pages_) return;
    setStatus("Imprimindo...");
    printReport(*pages_, printer);
    if (report_ && report_->onPrinted) report_->onPrinted(*report_);
    setStatus("Página " + std::to_string(page_) + " de " + std::to_string(pageCount()));
}

void ReportViewer::setStatus(const std::string& status) {
    // Repeated text raises no event. Otherwise the text is stored before firing, so handlers read
    // the new one from status().
    if (status == status_) return;
    status_ = status;
    fire(onStatusChange);
}

}  // namespace report
