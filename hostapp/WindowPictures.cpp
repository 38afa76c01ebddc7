/*
 * Renders each visible top-level window into an image, saves it as a PNG named by pictureName and
 * closes the window before taking the next.
 */
#include "hostapp/WindowPictures.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <stdexcept>

namespace hostapp {
namespace {

// Falls back from object name to title to "window" plus the index; "Pesquisa CEP" then becomes
// "Pesquisa_CEP".
QString pictureName(const QWidget& window, int index) {
    QString name = window.objectName();
    if (name.isEmpty()) name = window.windowTitle().trimmed();
    if (name.isEmpty()) name = "window" + QString::number(index);
    name.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
    return name;
}

}  // namespace

std::vector<std::string> drawAndCloseWindows(const std::string& dir) {
    // Pending show and layout events run first, so the windows are drawn in their settled state.
    QApplication::processEvents();
    if (!QDir().mkpath(QString::fromStdString(dir))) throw std::runtime_error("Cannot create the folder " + dir);
    std::vector<std::string> written;
    int index = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const QString path = QString::fromStdString(dir) + "/" + pictureName(*window, ++index) + ".png";
        QImage picture(window->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled before drawing.
        picture.fill(window->palette().color(QPalette::Window));
        QPainter painter(&picture);
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // The painter has to let go of the picture before it is saved.
        painter.end();
        if (!picture.save(path, "PNG")) throw std::runtime_error("Cannot write the picture " + path.toStdString());
        written.push_back(path.toStdString());
        window->close();
    }
    return written;
}

}  // namespace hostapp
