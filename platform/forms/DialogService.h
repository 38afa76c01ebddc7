#pragma once
// Every message box and input box of the windows goes through one dialog
// service. The real one shows Qt dialogs; tests install a scripted one that
// records what was shown and answers from a script.
#include "platform/forms/ModalResult.h"

#include <string>
#include <vector>

namespace forms {

enum class MsgKind { warning, error, information, confirmation, custom };
enum class MsgButton { yes, no, ok, cancel, abort, retry, ignore, all, noToAll, yesToAll, help, close };
using MsgButtons = std::vector<MsgButton>;

// Windows message-box flags understood by Application::messageBox.
namespace mb {
inline constexpr unsigned ok = 0x0, okCancel = 0x1, abortRetryIgnore = 0x2, yesNoCancel = 0x3;
inline constexpr unsigned yesNo = 0x4, retryCancel = 0x5;
inline constexpr unsigned iconError = 0x10, iconQuestion = 0x20, iconWarning = 0x30, iconInformation = 0x40;
inline constexpr unsigned defButton2 = 0x100, defButton3 = 0x200;
}  // namespace mb

// One message as shown to the user.
struct Message {
    MsgKind kind = MsgKind::custom;
    std::string caption;
    std::string text;
    MsgButtons buttons;
    int helpCtx = 0;
};

// A save-file dialog as asked for. The filter is written as pairs of a
// description and its patterns, separated by '|':
// "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS". A name typed without
// an extension gets the chosen filter's extension (the default extension when
// that filter has none). The dialog never asks about replacing an existing
// file: callers that care ask their own question.
struct SaveFileRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string fileName;  // proposed name, may be empty
};

// A print dialog as asked for, and the choices made in it: the printer
// (empty: the default one) and the number of copies.
struct PrintRequest {
    std::string title;
    std::string printer;
    int copies = 1;
};

// The modal result a button stands for.
ModalResult resultOf(MsgButton button);
// The caption a message of that kind shows when it has none of its own.
std::string defaultCaption(MsgKind kind);
// The message a Windows-style message box with these flags shows.
Message messageFromFlags(const std::string& text, const std::string& caption, unsigned flags);

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message and returns the modal result of the button pressed.
    virtual ModalResult show(const Message& message) = 0;
    // Asks for a text; false when the user cancelled (value unchanged then).
    virtual bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // Asks for the name of a file to write; false when the user cancelled
    // (fileName unchanged then).
    virtual bool saveFileName(const SaveFileRequest& request, std::string& fileName) = 0;
    // The print dialog; false when the user cancelled (request unchanged then).
    virtual bool printDialog(PrintRequest& request) = 0;
    // The printer set-up dialog; `printer` (empty: the default one) gets the
    // chosen printer. False when the user cancelled.
    virtual bool printerSetup(std::string& printer) = 0;
    // Opens a document in the desktop's own program for its kind; false when
    // no program could be started for it.
    virtual bool openDocument(const std::string& path) = 0;

    int messageBox(const std::string& text, const std::string& caption, unsigned flags) {
        return show(messageFromFlags(text, caption, flags));
    }
};

// The service in use (the Qt one unless a test installed another).
DialogService& dialogService();
// Installs a service (nullptr: back to the Qt one); returns the previous one.
DialogService* setDialogService(DialogService* service);

ModalResult messageDlg(const std::string& text, MsgKind kind, const MsgButtons& buttons, int helpCtx = 0);
void showMessage(const std::string& text);
bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The chosen file name, or empty text when the user cancelled.
std::string saveFileDialog(const SaveFileRequest& request);
bool printDialog(PrintRequest& request);
bool printerSetup(std::string& printer);
bool openDocument(const std::string& path);
// The typed text, or `defaultValue` when the user cancelled.
std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);

}  // namespace forms
