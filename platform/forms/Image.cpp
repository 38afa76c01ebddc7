/*
 * Shows a picture through a QLabel whose pixmap is the only state: loadFromFile and setPicture
 * replace it, empty() reads it.
 */
#include "platform/forms/Image.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <stdexcept>

namespace forms {

Image::Image(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QLabel(), std::move(name)) {
    label()->resize(105, 105);
}

QLabel* Image::label() const { return static_cast<QLabel*>(widget()); }

void Image::loadFromFile(const std::string& path) {
    // Loaded into a local pixmap first, so a file that cannot be read leaves the current picture
    // in place.
    QPixmap picture;
    if (!picture.load(QString::fromStdString(path))) throw std::runtime_error("Cannot read the picture " + path);
    label()->setPixmap(picture);
}

void Image::setPicture(const QImage& picture) { label()->setPixmap(QPixmap::fromImage(picture)); }

bool Image::empty() const { return label()->pixmap().isNull(); }
void Image::setStretch(bool on) { label()->setScaledContents(on); }

}  // namespace forms
