/*
 * Stands in for the dialog service and the modal runner, with queues the test fills in advance. A
 * dialog call records its request, fails if its queue is empty, then takes the front entry as the
 * answer. Each kind of dialog has its own queue, so scripted order matters within a kind but not
 * between kinds. Modal runs, nested ones included, draw their steps from one shared queue.
 */
#include "platform/forms/testing/ScriptedUi.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScriptError.h"
#include "platform/forms/testing/QtTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace forms::testing {

namespace {

// The first scripted entry of a queue, taken off it (the queue is not empty).
template <class T>
T takeFront(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

ScriptedUi::ScriptedUi() {
    ensureQtApplication();
    // The previous handlers are kept for the destructor to put back. Nested instances must
    // therefore end in reverse order of creation, or an older handler would replace one still in
    // use.
    previousDialogs_ = setDialogService(this);
    previousRunner_ = setModalRunner(this);
}

ScriptedUi::~ScriptedUi() {
    setDialogService(previousDialogs_);
    setModalRunner(previousRunner_);
    // ADD_FAILURE does not stop the function, so one pass reports the leftovers of all queues.
    if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " scripted message answer(s) never used";
    if (!inputs_.empty()) ADD_FAILURE() << inputs_.size() << " scripted input answer(s) never used";
    if (!saveFiles_.empty()) ADD_FAILURE() << saveFiles_.size() << " scripted save-file answer(s) never used";
    if (!prints_.empty()) ADD_FAILURE() << prints_.size() << " scripted print dialog answer(s) never used";
    if (!printerSetupAnswers_.empty())
        ADD_FAILURE() << printerSetupAnswers_.size() << " scripted printer set-up answer(s) never used";
    if (!openAnswers_.empty()) ADD_FAILURE() << openAnswers_.size() << " scripted document opening(s) never used";
    for (const auto& s : steps_)
        ADD_FAILURE() << "scripted modal step never used" << (s.formName.empty() ? "" : " for '" + s.formName + "'");
}

void ScriptedUi::answer(ModalResult result) { answers_.push_back(result); }
void ScriptedUi::answerInput(const std::string& text) { inputs_.emplace_back(text); }
// An empty optional stands for Cancel, which keeps it distinct from an empty text confirmed with
// OK.
void ScriptedUi::cancelInput() { inputs_.emplace_back(std::nullopt); }
void ScriptedUi::answerSaveFile(const std::string& fileName) { saveFiles_.emplace_back(fileName); }
void ScriptedUi::cancelSaveFile() { saveFiles_.emplace_back(std::nullopt); }
void ScriptedUi::answerPrint(const std::string& printer, int copies) {
    prints_.emplace_back(PrintRequest{{}, printer, copies});
}
void ScriptedUi::cancelPrint() { prints_.emplace_back(std::nullopt); }
void ScriptedUi::answerPrinterSetup(const std::string& printer) { printerSetupAnswers_.emplace_back(printer); }
void ScriptedUi::cancelPrinterSetup() { printerSetupAnswers_.emplace_back(std::nullopt); }
void ScriptedUi::answerOpenDocument(bool started) { openAnswers_.push_back(started); }
// An empty form name makes the step fit whichever window runs next.
void ScriptedUi::onModal(Step step) { steps_.push_back({{}, std::move(step)}); }
void ScriptedUi::onModal(const std::string& formName, Step step) { steps_.push_back({formName, std::move(step)}); }

const Message& ScriptedUi::lastMessage() const {
    if (messages_.empty()) throw ScriptError("no message was shown");
    return messages_.back();
}

void ScriptedUi::fail(const std::string& what) {
    // The failure is recorded before the throw, so the test still fails if the code under test
    // catches the ScriptError.
    ADD_FAILURE() << what;
    throw ScriptError(what);
}

ModalResult ScriptedUi::show(const Message& message) {
    // Recorded before the script is consulted, so a message without an answer still shows up in
    // messages().
    messages_.push_back(message);
    if (answers_.empty()) fail("No scripted answer for the message \"" + message.text + "\"");
    // Taken off before it is checked, so a wrong answer is reported once and not again as unused
    // by the destructor.
    const ModalResult result = takeFront(answers_);
    const bool offered =
        std::any_of(message.buttons.begin(), message.buttons.end(), [&](MsgButton b) { return resultOf(b) == result; });
    if (!offered)
        fail("The scripted answer " + std::to_string(result) + " is not a button of the message \"" + message.text +
             "\"");
    return result;
}

bool ScriptedUi::inputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    messages_.push_back(Message{MsgKind::custom, caption, prompt, {MsgButton::ok, MsgButton::cancel}, 0});
    if (inputs_.empty()) fail("No scripted input for the input box \"" + caption + "\"");
    const auto answer = takeFront(inputs_);
    // On cancel the caller's value is left as it was.
    if (!answer) return false;
    value = *answer;
    return true;
}

bool ScriptedUi::saveFileName(const SaveFileRequest& request, std::string& fileName) {
    saveDialogs_.push_back(request);
    if (saveFiles_.empty()) fail("No scripted answer for the save dialog \"" + request.title + "\"");
    const auto answer = takeFront(saveFiles_);
    if (!answer) return false;
    fileName = *answer;
    return true;
}

bool ScriptedUi::printDialog(PrintRequest& request) {
    printDialogs_.push_back(request);
    if (prints_.empty()) fail("No scripted answer for the print dialog \"" + request.title + "\"");
    const auto answer = takeFront(prints_);
    if (!answer) return false;
    // Only the printer and the copies are taken from the script. The other fields of the caller's
    // request keep their contents.
    request.printer = answer->printer;
    request.copies = answer->copies;
    return true;
}

bool ScriptedUi::printerSetup(std::string& printer) {
    ++printerSetups_;
    if (printerSetupAnswers_.empty()) fail("No scripted answer for the printer set-up dialog");
    const auto answer = takeFront(printerSetupAnswers_);
    if (!answer) return false;
    printer = *answer;
    return true;
}

bool ScriptedUi::openDocument(const std::string& path) {
    openedDocuments_.push_back(path);
    if (openAnswers_.empty()) fail("No scripted answer for opening the document \"" + path + "\"");
    const bool started = takeFront(openAnswers_);
    return started;
}

void ScriptedUi::run(Form& form) {
    // Tracks the form for the length of the run. After a step, the form is reached only through
    // run.form(), because the reference may no longer be valid.
    ModalRun run(form);
    modalRuns_.push_back(form.name());
    for (;;) {
        if (steps_.empty())
            fail("No scripted step for the modal window '" + form.name() + "' (\"" + form.caption() + "\")");
        // The step is moved out of the queue before it runs, so a step that opens another modal
        // window leaves the following entry at the front for that nested run.
        ModalStep next = takeFront(steps_);
        if (!next.formName.empty() && next.formName != form.name())
            fail("The scripted step for '" + next.formName + "' met the modal window '" + form.name() + "'");
        next.step(form);
        // A step may free the form: the run ends there, as the real loop's does.
        Form* f = run.form();
        // A step that sets no result, or whose close is refused, sends the loop on to the next
        // step. If step one sets a result and closeModal returns false, a second step must be
        // scripted or the run fails.
        if (!f || (f->modalResult() != mrNone && f->closeModal())) return;
    }
}

}  // namespace forms::testing
