#include "platform/forms/ModalRunner.h"

#include "platform/forms/Form.h"
#include "platform/forms/internal/QtDialogService.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace forms {
namespace {

// Runs the window system's events until the form has a result that its
// close query accepts.
class EventLoopRunner : public ModalRunner {
public:
    void run(Form& form) override {
        requireDisplay("the modal window '" + form.name() + "'");
        for (;;) {
            while (form.modalResult() == mrNone && form.visible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (form.modalResult() == mrNone) form.setModalResult(mrCancel);
            if (form.closeModal()) return;
        }
    }
};

ModalRunner* installed = nullptr;

}  // namespace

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
