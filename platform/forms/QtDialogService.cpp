#include "platform/forms/internal/QtDialogService.h"

#include "platform/forms/Application.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <map>
#include <stdexcept>

namespace forms {
namespace {

QMessageBox::Icon iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::warning: return QMessageBox::Warning;
    case MsgKind::error: return QMessageBox::Critical;
    case MsgKind::information: return QMessageBox::Information;
    case MsgKind::confirmation: return QMessageBox::Question;
    case MsgKind::custom: break;
    }
    return QMessageBox::NoIcon;
}

const char* labelOf(MsgButton button) {
    switch (button) {
    case MsgButton::yes: return "&Sim";
    case MsgButton::no: return "&Não";
    case MsgButton::ok: return "OK";
    case MsgButton::cancel: return "Cancelar";
    case MsgButton::abort: return "&Anular";
    case MsgButton::retry: return "&Repetir";
    case MsgButton::ignore: return "&Ignorar";
    case MsgButton::all: return "&Todos";
    case MsgButton::noToAll: return "N&ão para todos";
    case MsgButton::yesToAll: return "Sim para &todos";
    case MsgButton::help: return "A&juda";
    case MsgButton::close: return "&Fechar";
    }
    return "";
}

}  // namespace

void requireDisplay(const std::string& what) {
    if (QGuiApplication::platformName() == "offscreen")
        throw std::runtime_error("No one can answer " + what + " without a display; a test must script it");
}

ModalResult QtDialogService::show(const Message& message) {
    requireDisplay("the message \"" + message.text + "\"");
    QMessageBox box(iconOf(message.kind), QString::fromStdString(message.caption), QString::fromStdString(message.text),
                    QMessageBox::NoButton, application().mainWindowHandle());
    std::map<QAbstractButton*, ModalResult> results;
    for (MsgButton b : message.buttons) {
        if (b == MsgButton::help) continue;
        QPushButton* button = box.addButton(QString::fromUtf8(labelOf(b)), QMessageBox::ActionRole);
        results[button] = resultOf(b);
        if (b == MsgButton::cancel || b == MsgButton::no) box.setEscapeButton(button);
    }
    box.exec();
    const auto it = results.find(box.clickedButton());
    return it == results.end() ? mrCancel : it->second;
}

bool QtDialogService::inputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    requireDisplay("the input box \"" + caption + "\"");
    bool ok = false;
    const QString text =
        QInputDialog::getText(application().mainWindowHandle(), QString::fromStdString(caption),
                              QString::fromStdString(prompt), QLineEdit::Normal, QString::fromStdString(value), &ok);
    if (ok) value = text.toStdString();
    return ok;
}

}  // namespace forms
