/*
 * Paints a window and its children into an image first filled with the window's background colour,
 * since a new QImage holds undefined pixels, then saves it.
 */
#include "platform/forms/Render.h"

#include "platform/forms/Control.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <stdexcept>

namespace forms {

void renderToPng(Control& window, const std::string& path) {
    QWidget* widget = window.widget();
    widget->ensurePolished();
    QImage picture(widget->size(), QImage::Format_ARGB32);
    picture.fill(widget->palette().color(QPalette::Window));
    QPainter painter(&picture);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The painter must release the image before it is saved.
    painter.end();
    if (!picture.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("Cannot write the picture " + path);
}

}  // namespace forms
