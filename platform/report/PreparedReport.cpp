#include "platform/report/PreparedReport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Plays a page picture at `pixelsPer96` device pixels per 96-dpi pixel. A
// picture played on a device of another resolution than the one it was
// recorded at is scaled by the ratio of the two; that share is taken out of
// the painter's own scale.
void playPage(QPainter& painter, const QPicture& page, double pixelsPer96) {
    const double deviceDpi = painter.device()->logicalDpiX();
    const double pictureDpi = page.logicalDpiX();
    const double own = deviceDpi > 0 && pictureDpi > 0 ? deviceDpi / pictureDpi : 1.0;
    painter.save();
    painter.scale(pixelsPer96 / own, pixelsPer96 / own);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

}  // namespace

PreparedReport::PreparedReport(std::string title, PageSetup page, std::vector<QPicture> pages)
    : title_(std::move(title)),
      page_(page),
      pages_(std::move(pages)) {}

const QPicture& PreparedReport::picture(int index) const {
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("No page " + std::to_string(index + 1) + " in a report of " +
                                std::to_string(pageCount()) + " pages");
    return pages_[static_cast<std::size_t>(index)];
}

QImage PreparedReport::pageImage(int index, double scale) const {
    const QPicture& page = picture(index);
    const QSize size = pageSize();
    QImage image(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(96.0 * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Smooth text and pictures; rules and frames, all upright, stay whole
    // pixels rather than being smoothed over two half-grey rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    playPage(painter, page, scale);
    return image;
}

void PreparedReport::paint(QPagedPaintDevice& device) const {
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    page_.orientation == Orientation::portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                    QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device)) throw std::runtime_error("Não foi possível iniciar a impressão.");
    // The device counts from the sheet's printable corner, which may sit
    // inside the paper on a printer; pages are drawn from the sheet's corner.
    const double scale = device.logicalDpiX() / 96.0;
    for (int index = 0; index < pageCount(); ++index) {
        if (index > 0) device.newPage();
        playPage(painter, pages_[static_cast<std::size_t>(index)], scale);
    }
    painter.end();
}

void PreparedReport::paintPdf(QPdfWriter& writer) const {
    writer.setResolution(96);
    writer.setTitle(QString::fromStdString(title_));
    paint(writer);
}

void PreparedReport::writePdf(const std::string& path) const {
    QPdfWriter writer(QString::fromStdString(path));
    paintPdf(writer);
}

QByteArray PreparedReport::pdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paintPdf(writer);
    }
    return bytes;
}

}  // namespace report
