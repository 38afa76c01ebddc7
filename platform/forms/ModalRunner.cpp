#include "platform/forms/ModalRunner.h"

#include "platform/forms/Form.h"
#include "platform/forms/internal/ModalLoop.h"
#include "platform/forms/internal/QtDialogService.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <stdexcept>

namespace forms {
namespace {

// Runs the window system's events until the form has a result that its
// close query accepts; no one can answer a window without a display.
class EventLoopRunner : public ModalRunner {
public:
    void run(Form& form) override {
        requireDisplay("the modal window '" + form.name() + "'");
        runModalLoop(form);
    }
};

ModalRunner* installed = nullptr;

}  // namespace

void runModalLoop(Form& form) {
    ModalRun run(form);
    for (;;) {
        // Handlers run inside processEvents may free the form.
        for (Form* f = run.form(); f && f->modalResult() == mrNone && f->visible(); f = run.form())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Form* f = run.form();
        if (!f) return;
        if (f->modalResult() == mrNone) f->setModalResult(mrCancel);
        if (f->closeModal()) return;
    }
}

ModalRun::ModalRun(Form& form) : form_(&form) {
    if (form.inModalRun_) throw std::logic_error("The window '" + form.name() + "' is already running modally");
    form.inModalRun_ = true;
}

ModalRun::~ModalRun() {
    if (Form* f = form_.get()) f->inModalRun_ = false;
}

ModalRunner& modalRunner() {
    static EventLoopRunner real;
    return installed ? *installed : real;
}

ModalRunner* setModalRunner(ModalRunner* runner) {
    ModalRunner* previous = installed;
    installed = runner;
    return previous;
}

}  // namespace forms
