#pragma once
// The pictures of the framework's windows, drawn by the program itself.
#include <QImage>
#include <QSize>
#include <QString>

// The print button's picture: a printer with a sheet coming out.
QImage printerGlyph(int size);
// The preview and search buttons' picture: a magnifying glass over a sheet.
QImage previewGlyph(int size);
// The save button's picture: a diskette.
QImage saveGlyph(int size);
// The details button's picture: a sheet with lines of text.
QImage detailsGlyph(int size);
// The exit button's picture: an open door with an arrow leaving it.
QImage exitGlyph(int size);
// The error window's background: a white panel with a red band at the top
// carrying `title`, a grey foot for the button and a frame around it.
QImage errorBackground(QSize size, const QString& title);
// The error window's icon: a red disc with a white exclamation mark.
QImage errorIcon(int size);
