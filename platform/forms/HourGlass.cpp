/*
 * Pushes the wait cursor on Qt's stack of override cursors and pops it on destruction; showing()
 * checks the top.
 */
#include "platform/forms/HourGlass.h"

#include <QApplication>

namespace forms {

HourGlass::HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
HourGlass::~HourGlass() { QApplication::restoreOverrideCursor(); }

bool HourGlass::showing() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace forms
