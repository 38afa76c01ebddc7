#pragma once
// The pages of a laid-out report as page pictures, in 96-dpi pixels: drawn
// as images, written as a PDF (A4) or sent to a printer.
#include "platform/report/Report.h"

#include <QByteArray>
#include <QPicture>

#include <string>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;

namespace report {

class PreparedReport {
public:
    PreparedReport(std::string title, PageSetup page, std::vector<QPicture> pages);

    const std::string& title() const { return title_; }
    const PageSetup& page() const { return page_; }
    QSize pageSize() const { return page_.pagePixels(); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // A page picture, counted from 0 (std::out_of_range outside).
    const QPicture& picture(int index) const;

    // A page drawn on white at 96 dpi, or at `scale` times that.
    QImage pageImage(int index, double scale = 1.0) const;
    // Every page into a PDF (std::runtime_error when the file cannot be written).
    void writePdf(const std::string& path) const;
    QByteArray pdf() const;
    // Every page onto a paged device (a printer, a PDF writer), scaled from
    // 96 dpi to the device's resolution.
    void paint(QPagedPaintDevice& device) const;

private:
    // Every page into the writer, at 96 dpi and under the report's title.
    void paintPdf(QPdfWriter& writer) const;

    std::string title_;
    PageSetup page_;
    std::vector<QPicture> pages_;
};

}  // namespace report
