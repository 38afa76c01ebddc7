/*
 * Routes message, input, file, print and document requests to one current DialogService: the one
 * set by setDialogService(), or else a Qt one. The free functions fill in a Message or copy an
 * argument where needed and pass the call on. messageFromFlags() translates Windows-style flags
 * into the same Message, so DialogService::messageBox() ends in show() like the other messages.
 */
#include "platform/forms/DialogService.h"

#include "platform/forms/Application.h"
#include "platform/forms/internal/QtDialogService.h"

namespace forms {
namespace {

// Not owned: whoever installs a service must keep it alive until another, or null, takes its
// place.
DialogService* installed = nullptr;

}  // namespace

ModalResult resultOf(MsgButton button) {
    switch (button) {
    case MsgButton::yes: return mrYes;
    case MsgButton::no: return mrNo;
    case MsgButton::ok: return mrOk;
    case MsgButton::cancel: return mrCancel;
    case MsgButton::abort: return mrAbort;
    case MsgButton::retry: return mrRetry;
    case MsgButton::ignore: return mrIgnore;
    case MsgButton::all: return mrAll;
    case MsgButton::noToAll: return mrNoToAll;
    case MsgButton::yesToAll: return mrYesToAll;
    case MsgButton::close: return mrClose;
    // Help has no result of its own and shares mrNone with values outside the enum.
    case MsgButton::help: return mrNone;
    }
    return mrNone;
}

std::string defaultCaption(MsgKind kind) {
    switch (kind) {
    case MsgKind::warning: return "Aviso";
    case MsgKind::error: return "Erro";
    case MsgKind::information: return "Informação";
    case MsgKind::confirmation: return "Confirmação";
    // A custom message, like a value outside the enum, takes the application's title.
    case MsgKind::custom: break;
    }
    return application().title();
}

Message messageFromFlags(const std::string& text, const std::string& caption, unsigned flags) {
    Message m;
    m.text = text;
    m.caption = caption;
    // The lowest four bits choose the buttons and the next four the icon: 0x24 splits into 0x4,
    // yes and no, and 0x20, a confirmation. An unlisted button value falls back to a single OK.
    switch (flags & 0xF) {
    case mb::okCancel: m.buttons = {MsgButton::ok, MsgButton::cancel}; break;
    case mb::abortRetryIgnore: m.buttons = {MsgButton::abort, MsgButton::retry, MsgButton::ignore}; break;
    case mb::yesNoCancel: m.buttons = {MsgButton::yes, MsgButton::no, MsgButton::cancel}; break;
    case mb::yesNo: m.buttons = {MsgButton::yes, MsgButton::no}; break;
    case mb::retryCancel: m.buttons = {MsgButton::retry, MsgButton::cancel}; break;
    default: m.buttons = {MsgButton::ok}; break;
    }
    switch (flags & 0xF0) {
    case mb::iconError: m.kind = MsgKind::error; break;
    case mb::iconQuestion: m.kind = MsgKind::confirmation; break;
    case mb::iconWarning: m.kind = MsgKind::warning; break;
    case mb::iconInformation: m.kind = MsgKind::information; break;
    default: m.kind = MsgKind::custom; break;
    }
    return m;
}

DialogService& dialogService() {
    // Built on the first call, not at program start, and kept until the program ends, so
    // references to it stay valid.
    static QtDialogService real;
    return installed ? *installed : real;
}

DialogService* setDialogService(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    // The caller can pass the returned pointer back later to restore the earlier state; null then
    // means the Qt service.
    return previous;
}

ModalResult messageDlg(const std::string& text, MsgKind kind, const MsgButtons& buttons, int helpCtx) {
    return dialogService().show(Message{kind, defaultCaption(kind), text, buttons, helpCtx});
}

void showMessage(const std::string& text) {
    dialogService().show(Message{MsgKind::custom, application().title(), text, {MsgButton::ok}, 0});
}

bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    return dialogService().inputQuery(caption, prompt, value);
}

std::string saveFileDialog(const SaveFileRequest& request) {
    // The request is const, so the service writes into a copy that starts as the proposed name. A
    // cancel returns empty text, not that proposal.
    std::string fileName = request.fileName;
    return dialogService().saveFileName(request, fileName) ? fileName : std::string();
}

bool printDialog(PrintRequest& request) { return dialogService().printDialog(request); }
bool printerSetup(std::string& printer) { return dialogService().printerSetup(printer); }
bool openDocument(const std::string& path) { return dialogService().openDocument(path); }

std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue) {
    // Works on a copy, so a cancel yields the default whatever happened to the copy.
    std::string value = defaultValue;
    return inputQuery(caption, prompt, value) ? value : defaultValue;
}

}  // namespace forms
