#pragma once
// The scripted test seams. While a ScriptedUi lives, every message box and
// input box is recorded and answered from its script, and every modal run is
// driven by its script steps. Whatever the code asks for that the script does
// not hold fails the test (naming the message or the window) and raises
// forms::ScriptError, so nothing ever waits for a person. Leftover script
// entries fail the test when the ScriptedUi goes.
#include "platform/forms/DialogService.h"
#include "platform/forms/ModalRunner.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace forms::testing {

class ScriptedUi : public DialogService, public ModalRunner {
public:
    using Step = std::function<void(Form&)>;

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // The next message is answered with this result (one of its buttons).
    void answer(ModalResult result);
    // The next input box gets this text (answered OK) or is cancelled.
    void answerInput(const std::string& text);
    void cancelInput();
    // The next save-file dialog returns this name (as typed, nothing added) or
    // is cancelled.
    void answerSaveFile(const std::string& fileName);
    void cancelSaveFile();
    // The next print dialog chooses this printer and number of copies, or is
    // cancelled.
    void answerPrint(const std::string& printer, int copies = 1);
    void cancelPrint();
    // The next printer set-up dialog chooses this printer, or is cancelled.
    void answerPrinterSetup(const std::string& printer);
    void cancelPrinterSetup();
    // The next document opened in the desktop's program starts (true) or finds
    // no program (false).
    void answerOpenDocument(bool started);
    // The next modal run (of the window of that name, when given) gets this
    // step. A run takes steps until the window has a modal result that its
    // close query accepts.
    void onModal(Step step);
    void onModal(const std::string& formName, Step step);

    // Every message shown, in order (input boxes as kind custom, caption and prompt).
    const std::vector<Message>& messages() const { return messages_; }
    const Message& lastMessage() const;
    // Every save-file dialog shown, in order.
    const std::vector<SaveFileRequest>& saveDialogs() const { return saveDialogs_; }
    // Every print dialog shown, in order.
    const std::vector<PrintRequest>& printDialogs() const { return printDialogs_; }
    // How many printer set-up dialogs were shown.
    int printerSetups() const { return printerSetups_; }
    // Every document opened in the desktop's program, in order.
    const std::vector<std::string>& openedDocuments() const { return openedDocuments_; }
    // Names of the windows run modally, in order.
    const std::vector<std::string>& modalRuns() const { return modalRuns_; }

    ModalResult show(const Message& message) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool saveFileName(const SaveFileRequest& request, std::string& fileName) override;
    bool printDialog(PrintRequest& request) override;
    bool printerSetup(std::string& printer) override;
    bool openDocument(const std::string& path) override;
    void run(Form& form) override;

private:
    struct ModalStep {
        std::string formName;
        Step step;
    };
    [[noreturn]] void fail(const std::string& what);

    DialogService* previousDialogs_;
    ModalRunner* previousRunner_;
    std::deque<ModalResult> answers_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<std::string>> saveFiles_;
    std::deque<std::optional<PrintRequest>> prints_;
    std::deque<std::optional<std::string>> printerSetupAnswers_;
    std::deque<bool> openAnswers_;
    std::deque<ModalStep> steps_;
    std::vector<PrintRequest> printDialogs_;
    int printerSetups_ = 0;
    std::vector<std::string> openedDocuments_;
    std::vector<Message> messages_;
    std::vector<SaveFileRequest> saveDialogs_;
    std::vector<std::string> modalRuns_;
};

}  // namespace forms::testing
