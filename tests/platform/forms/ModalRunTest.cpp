// Modal runs that try to start again, or whose window is freed inside them,
// with the scripted runner and with the event loop.
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/internal/ModalLoop.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace forms;

// The event-loop runner's own loop (its display check left out), with the
// step posted as an event that the loop delivers.
class EventLoopRunner : public ModalRunner {
public:
    EventLoopRunner() : previous_(setModalRunner(this)) {}
    ~EventLoopRunner() override { setModalRunner(previous_); }
    void onModal(std::function<void(Form&)> step) { step_ = std::move(step); }
    void run(Form& form) override {
        if (auto step = std::exchange(step_, {}))  // one step, for the first run only
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [step, &form] { step(form); }, Qt::QueuedConnection);
        runModalLoop(form);
    }

private:
    ModalRunner* previous_;
    std::function<void(Form&)> step_;
};

enum class Runner { scripted, eventLoop };

std::string runnerName(const ::testing::TestParamInfo<Runner>& info) {
    return info.param == Runner::scripted ? "Scripted" : "EventLoop";
}

class ModalRunTest : public ::testing::TestWithParam<Runner> {
protected:
    ModalRunTest() { forms::testing::ensureQtApplication(); }

    // Runs `form` modally with `step` as what happens inside the run.
    ModalResult runModal(Form* form, std::function<void(Form&)> step) {
        if (GetParam() == Runner::scripted) {
            forms::testing::ScriptedUi ui;
            ui.onModal(std::move(step));
            return form->showModal();
        }
        EventLoopRunner loop;
        loop.onModal(std::move(step));
        return form->showModal();
    }
};

TEST_P(ModalRunTest, ASecondRunOfTheSameWindowIsRefusedByName) {
    Form form(nullptr, "F_Unica");
    std::string showModalError, runnerError;
    const ModalResult result = runModal(&form, [&](Form& f) {
        try {
            f.showModal();
        } catch (const std::logic_error& e) {
            showModalError = e.what();
        }
        try {
            modalRunner().run(f);
        } catch (const std::logic_error& e) {
            runnerError = e.what();
        }
        f.setModalResult(mrOk);  // the first run goes on and ends as usual
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(showModalError, "The window 'F_Unica' is already running modally");
    EXPECT_EQ(runnerError, "The window 'F_Unica' is already running modally");
    EXPECT_FALSE(form.isModal());
    EXPECT_FALSE(form.visible());
}

TEST_P(ModalRunTest, AWindowMayRunModallyAgainOnceItsRunEnded) {
    Form form(nullptr, "F_DeNovo");
    EXPECT_EQ(runModal(&form, [](Form& f) { f.setModalResult(mrOk); }), mrOk);
    EXPECT_EQ(runModal(&form, [](Form& f) { f.setModalResult(mrNo); }), mrNo);
}

// Where a handler frees the form during its own modal run.
enum class FreedIn { step, closeQuery, closeHandler };

TEST_P(ModalRunTest, AFormFreedInsideItsOwnRunEndsItWithCancel) {
    for (FreedIn where : {FreedIn::step, FreedIn::closeQuery, FreedIn::closeHandler}) {
        SCOPED_TRACE(int(where));
        const std::size_t formsBefore = application().forms().size();
        auto* form = Form::create<Form>(&application(), "F_Livre");
        int destroyed = 0;
        form->onDestroy = [&](Component*) { ++destroyed; };
        auto freeIt = [](Component* sender) { Component::destroy(sender); };
        if (where == FreedIn::closeQuery) form->onCloseQuery = [=](Component* s, bool&) { freeIt(s); };
        if (where == FreedIn::closeHandler) form->onClose = [=](Component* s, CloseAction&) { freeIt(s); };
        const ModalResult result = runModal(form, [&](Form& f) {
            if (where == FreedIn::step) Component::destroy(&f);
            else f.setModalResult(mrOk);
        });
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(application().forms().size(), formsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, ModalRunTest, ::testing::Values(Runner::scripted, Runner::eventLoop), runnerName);

}  // namespace
