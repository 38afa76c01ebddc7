/*
 * Paints the framework's pictures into QImages at run time, so no image files are loaded here. The
 * button pictures go through glyph(), which prepares a transparent square and hands a painter and
 * a unit of one sixteenth of the width to a drawing lambda. Within a lambda later shapes cover
 * earlier ones, so the order of the calls is part of the picture. The error window's background
 * and icon set up their own painters, as they mix fixed pixel sizes with the size asked for.
 */
#include "framework/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    return image;
}

// A square picture `size` pixels wide, drawn antialiased on a 16-unit grid.
template <class Draw>
QImage glyph(int size, Draw draw) {
    QImage image = transparentImage({size, size});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At 32 pixels the unit is 2, and a pen of 0.8 units is 1.6 pixels wide; the division must
    // stay in floating point for sizes such as 24.
    draw(p, size / 16.0);
    return image;
}

}  // namespace

QImage printerGlyph(int size) {
    return glyph(size, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), u * 0.8));
        // the sheet waiting at the back, the body, and the printed sheet in front
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 1 * u, 8 * u, 5 * u));
        p.setBrush(QColor(0x9A, 0xA4, 0xB0));
        // The body starts at 5.5 and so hides the lower edge of the back sheet, which ends at 6;
        // the front sheet is drawn afterwards to lie over the body.
        p.drawRoundedRect(QRectF(1 * u, 5.5 * u, 14 * u, 6.5 * u), u, u);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 9.5 * u, 8 * u, 5.5 * u));
        p.setPen(QPen(QColor(0x30, 0x60, 0xB0), u * 0.7));
        p.drawLine(QPointF(5.5 * u, 11.5 * u), QPointF(10.5 * u, 11.5 * u));
        p.drawLine(QPointF(5.5 * u, 13.2 * u), QPointF(9 * u, 13.2 * u));
        // The small green light has no outline, which at this size would cover most of it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0xC0, 0x40));
        p.drawEllipse(QRectF(12.2 * u, 7 * u, 1.4 * u, 1.4 * u));
    });
}

QImage previewGlyph(int size) {
    return glyph(size, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), u * 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5 * u, 1 * u, 9 * u, 12 * u));
        p.setPen(QPen(QColor(0x30, 0x60, 0xB0), u * 0.7));
        for (double y : {3.5, 5.5, 7.5}) p.drawLine(QPointF(3 * u, y * u), QPointF(9 * u, y * u));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2 * u));
        // The lens lets about 82 percent of its colour cover (0xD0 of 255), so the text line at
        // 7.5 shimmers through; it has to be drawn before the lens.
        p.setBrush(QColor(0xC8, 0xE0, 0xF8, 0xD0));
        p.drawEllipse(QRectF(6 * u, 6 * u, 6 * u, 6 * u));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2 * u, Qt::SolidLine, Qt::RoundCap));
        // The lens has its centre at 9 and a radius of 3, so its rim crosses the diagonal near
        // 11.1 and the handle starts just there. The round cap adds 1 unit to 14.5, still inside
        // the 16.
        p.drawLine(QPointF(11.3 * u, 11.3 * u), QPointF(14.5 * u, 14.5 * u));
    });
}

QImage saveGlyph(int size) {
    return glyph(size, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x30, 0x40, 0x70), u * 0.8));
        p.setBrush(QColor(0x40, 0x60, 0xB0));
        p.drawRoundedRect(QRectF(1.5 * u, 1.5 * u, 13 * u, 13 * u), u, u);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
        p.setBrush(QColor(0xDD, 0xDD, 0xDD));
        // Ends at 14.5, flush with the lower edge of the body.
        p.drawRect(QRectF(3.5 * u, 9 * u, 9 * u, 5.5 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x40, 0x70));
        // The slot lies on the white plate and must follow it.
        p.drawRect(QRectF(9.5 * u, 2.5 * u, 1.5 * u, 3 * u));
    });
}

QImage detailsGlyph(int size) {
    return glyph(size, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), u * 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5 * u, 1 * u, 11 * u, 14 * u));
        p.setPen(QPen(QColor(0x30, 0x60, 0xB0), u * 0.7));
        for (double y : {4.0, 6.5, 9.0, 11.5}) p.drawLine(QPointF(4.5 * u, y * u), QPointF(11.5 * u, y * u));
    });
}

QImage exitGlyph(int size) {
    return glyph(size, [](QPainter& p, double u) {
        // the door frame and the open door
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), u));
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawRect(QRectF(2 * u, 1.5 * u, 7 * u, 13 * u));
        QPainterPath door;
        // The left edge coincides with the frame's, from 1.5 to 14.5; the free edge sits lower,
        // from 3 to 15.5, which makes the door look swung open.
        door.moveTo(2 * u, 1.5 * u);
        door.lineTo(6.5 * u, 3 * u);
        door.lineTo(6.5 * u, 15.5 * u);
        door.lineTo(2 * u, 14.5 * u);
        door.closeSubpath();
        p.setBrush(QColor(0x8B, 0x5A, 0x2B));
        p.drawPath(door);
        // the arrow leaving through it
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Starts to the right of the door's free edge at 6.5; the tip at 15 leaves room for the
        // round cap of 0.8.
        p.drawLine(QPointF(8 * u, 8 * u), QPointF(15 * u, 8 * u));
        p.drawLine(QPointF(12 * u, 5 * u), QPointF(15 * u, 8 * u));
        p.drawLine(QPointF(12 * u, 11 * u), QPointF(15 * u, 8 * u));
    });
}

QImage errorBackground(QSize size, const QString& title) {
    // Fixed pixel heights, so the picture needs at least 84 pixels of height for band and foot not
    // to overlap.
    constexpr int kBand = 30, kFoot = 54;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, kBand);
    band.setColorAt(0, QColor(0xC6, 0x28, 0x28));
    band.setColorAt(1, QColor(0x9E, 0x1B, 0x1B));
    p.fillRect(QRect(0, 0, size.width(), kBand), band);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, size.width() - 24, kBand), Qt::AlignVCenter | Qt::AlignLeft, title);
    const QRect foot(0, size.height() - kFoot, size.width(), kFoot);
    p.fillRect(foot, QColor(0xF0, 0xF1, 0xF3));
    p.setPen(QColor(0xD8, 0xDA, 0xDE));
    p.drawLine(foot.topLeft(), foot.topRight());
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setBrush(Qt::NoBrush);
    // Drawn last so that band and foot do not cover the frame. The right and bottom lines of a
    // drawn rectangle fall just past its size, hence one pixel less each way.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage errorIcon(int size) {
    QImage image = transparentImage({size, size});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel of inset keeps the outline inside the picture.
    const QRectF disc(1, 1, size - 2, size - 2);
    // The highlight sits up and left of the middle: at size 48 its centre is (16, 16) instead of
    // (24, 24), with a radius of 30.
    QRadialGradient fill(disc.center() - QPointF(size / 6.0, size / 6.0), size / 1.6);
    fill.setColorAt(0, QColor(0xF0, 0x50, 0x50));
    fill.setColorAt(1, QColor(0xB0, 0x10, 0x10));
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
    p.setBrush(fill);
    p.drawEllipse(disc);
    const double u = size / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Bar and dot are both 2 units wide from 7, so they share the centre line at 8.
    p.drawRoundedRect(QRectF(7 * u, 3 * u, 2 * u, 7 * u), u, u);
    p.drawEllipse(QRectF(7 * u, 11.2 * u, 2 * u, 2 * u));
    return image;
}
