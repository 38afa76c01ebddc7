/*
 * Delivers key presses to controls as Qt events, and creates the application object those events
 * need. pressKey and typeText find the receiving widget with receiverOf and pass it to send, which
 * uses synchronous delivery, so key handlers have run when they return. Neither calls
 * ensureQtApplication, so the application must exist beforehand.
 */
#include "platform/forms/testing/QtTestApp.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QKeyEvent>

namespace forms::testing {
namespace {

QWidget* receiverOf(Control& target) {
    if (auto* form = dynamic_cast<Form*>(&target); form && form->activeControl())
        return form->activeControl()->widget();
    return target.widget();
}

void send(QWidget* receiver, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(receiver, &release);
}

}  // namespace

QApplication& ensureQtApplication() {
    // QApplication keeps references to argc and argv, so they are static to stay valid as long as
    // it does.
    static int argc = 1;
    static char name[] = "orvex-test";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);  // lives until the program ends
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

void pressKey(Control& target, Key key, ShiftState shift) {
    QString text;
    if (key == keys::enter) text = "\r";
    else if (key == keys::escape) text = QString(QChar(27));
    else if (key == keys::backspace) text = QString(QChar(8));
    else if (key == keys::tab) text = "\t";
    else if (key == keys::space || (key >= '0' && key <= '9')) text = QString(QChar(key));
    else if (key >= 'A' && key <= 'Z' && !shift.ctrl && !shift.alt)
        text = shift.shift ? QString(QChar(key)) : QString(QChar(key)).toLower();
    send(receiverOf(target), qtKeyOf(key), Qt::KeyboardModifiers(qtModifiersOf(shift)), text);
}

void typeText(Control& target, const std::string& text) {
    for (const QChar ch : QString::fromStdString(text)) {
        const QChar up = ch.toUpper();
        // Qt's letter keys use the capital's code: 'a' is sent as key 65 with text "a". Characters
        // outside these groups, such as '-', go with key 0 and only their text.
        const int qtKey = (up >= 'A' && up <= 'Z') || ch.isDigit() || ch == ' ' ? up.unicode() : 0;
        // The receiver is looked up again for each character, so typing follows a form's active
        // control if a keystroke moves it.
        send(receiverOf(target), qtKey, Qt::NoModifier, QString(ch));
    }
}

}  // namespace forms::testing
