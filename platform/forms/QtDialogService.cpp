/*
 * Answers the dialog service's requests with real Qt dialogs, owned by the application's main
 * window. The calls that wait for a person first go through requireDisplay, which throws on the
 * offscreen platform instead of blocking. Each then fills a dialog from the request, runs it, and
 * writes the choices back only after the user accepts, so a cancelled dialog leaves the caller's
 * values as they were. The save dialog also relies on the two filter helpers to turn a filter
 * string into Qt's form and to pick the suffix for a typed name.
 */
#include "platform/forms/internal/QtDialogService.h"

#include "platform/forms/Application.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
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

// The texts are UTF-8, so they must be read with fromUtf8. An ampersand marks the letter that
// serves as the button's keyboard shortcut.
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

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            for (const QString& variant : {p, p.toLower(), p.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        QString description = parts[i].trimmed();
        // A description that already shows its patterns, "Excel (*.xls)", keeps
        // them out of sight: Qt reads the text in parentheses as the patterns.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// "Excel (*.xls *.XLS)" gives "xls". "All (*.*)" gives nothing, since a star is no letter, digit
// or underscore, and neither does a first pattern with a second dot such as "*.tar.gz".
QString filterExtension(const QString& nameFilter) {
    static const QRegularExpression first(QStringLiteral("\\(\\*\\.([A-Za-z0-9_]+)[ )]"));
    const QRegularExpressionMatch match = first.match(nameFilter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

void requireDisplay(const std::string& what) {
    if (QGuiApplication::platformName() == "offscreen")
        throw std::runtime_error("No one can answer " + what + " without a display; a test must script it");
}

ModalResult QtDialogService::show(const Message& message) {
    requireDisplay("the message \"" + message.text + "\"");
    QMessageBox box(iconOf(message.kind), QString::fromStdString(message.caption), QString::fromStdString(message.text),
                    QMessageBox::NoButton, application().mainWindowHandle());
    // The buttons carry custom labels, so exec() cannot tell by a standard code which one was
    // pressed; the map leads from the clicked button back to its result.
    std::map<QAbstractButton*, ModalResult> results;
    for (MsgButton b : message.buttons) {
        // Help gets no button here, because each button in the box ends it with a result.
        if (b == MsgButton::help) continue;
        QPushButton* button = box.addButton(QString::fromUtf8(labelOf(b)), QMessageBox::ActionRole);
        results[button] = resultOf(b);
        // Escape and the window's close box act as this button. When both "no" and "cancel" are
        // present, the one visited last gets the role.
        if (b == MsgButton::cancel || b == MsgButton::no) box.setEscapeButton(button);
    }
    box.exec();
    const auto it = results.find(box.clickedButton());
    // A click on no known button counts as a cancel.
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

bool QtDialogService::saveFileName(const SaveFileRequest& request, std::string& fileName) {
    requireDisplay("the save dialog \"" + request.title + "\"");
    QFileDialog dialog(application().mainWindowHandle(), QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    const QString fallback = QString::fromStdString(request.defaultExtension);
    // Keeps the suffix for names typed without one in step with the chosen filter. A filter
    // without a plain extension, such as "*.*", falls back to the request's default extension.
    auto followFilter = [&dialog, fallback](const QString& nameFilter) {
        const QString extension = filterExtension(nameFilter);
        dialog.setDefaultSuffix(extension.isEmpty() ? fallback : extension);
    };
    // The signal below reports only later changes of filter, so the suffix for the filter shown
    // first has to be set by hand.
    followFilter(filters.isEmpty() ? QString() : filters.first());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().first().toStdString();
    return true;
}

namespace {

void choosePrinter(QPrinter& printer, const std::string& name) {
    // An empty name leaves the printer that QPrinter picked when it was built, the system default.
    if (!name.empty()) printer.setPrinterName(QString::fromStdString(name));
}

}  // namespace

bool QtDialogService::printDialog(PrintRequest& request) {
    requireDisplay("the print dialog \"" + request.title + "\"");
    QPrinter printer;
    choosePrinter(printer, request.printer);
    // The dialog starts with at least one copy, even when the request holds zero or a negative
    // number.
    printer.setCopyCount(std::max(1, request.copies));
    QPrintDialog dialog(&printer, application().mainWindowHandle());
    if (!request.title.empty()) dialog.setWindowTitle(QString::fromStdString(request.title));
    if (dialog.exec() != QDialog::Accepted) return false;
    request.printer = printer.printerName().toStdString();
    request.copies = printer.copyCount();
    return true;
}

bool QtDialogService::printerSetup(std::string& printerName) {
    requireDisplay("the printer set-up dialog");
    QPrinter printer;
    choosePrinter(printer, printerName);
    QPageSetupDialog dialog(&printer, application().mainWindowHandle());
    if (dialog.exec() != QDialog::Accepted) return false;
    printerName = printer.printerName().toStdString();
    return true;
}

bool QtDialogService::openDocument(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file)) return false;
    // The path is made absolute because a file URL built from a relative one would not tell the
    // desktop where to look. The result says whether the desktop took the request, not whether a
    // program has finished opening the document.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

}  // namespace forms
