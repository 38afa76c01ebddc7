/*
 * Keeps one handler for the whole process in a function-local static; beep() calls it when set and
 * otherwise uses Qt's beep.
 */
#include "platform/forms/Beep.h"

#include <QApplication>

#include <utility>

namespace forms {
namespace {
BeepHandler& installedHandler() {
    static BeepHandler handler;
    return handler;
}
}  // namespace

void beep() {
    if (const BeepHandler& handler = installedHandler()) handler();
    else QApplication::beep();
}

BeepHandler setBeepHandler(BeepHandler handler) { return std::exchange(installedHandler(), std::move(handler)); }

}  // namespace forms
