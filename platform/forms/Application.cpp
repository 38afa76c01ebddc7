#include "platform/forms/Application.h"

#include "platform/db/SqlSession.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace forms {

namespace {
// Made on first use and kept until release(): it outlives every window, and
// the host tears the QApplication down on its own schedule.
Application* theApplication = nullptr;
}  // namespace

Application& Application::instance() {
    if (!theApplication) theApplication = new Application();
    return *theApplication;
}

void Application::release() {
    delete theApplication;  // its owned components go with it
    theApplication = nullptr;
}

Application::Application() : Component(nullptr, "Application") {}

// The windows it owns unregister from its lists as they go: free them while
// those lists still exist.
Application::~Application() { destroyComponents(); }

void Application::handleException(Component* sender, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const db::Abort&) {
        // the silent abort
    } catch (const ScriptError&) {
        // already reported to the test that ran the window
    } catch (const std::exception& e) {
        try {
            if (onException) onException(sender, e);
            else showException(e);
        } catch (const std::exception& inner) {
            std::fprintf(stderr, "Unhandled error in the exception handler: %s\n", inner.what());
        }
    } catch (...) {
        handleException(sender, std::make_exception_ptr(std::runtime_error("Unknown error")));
    }
}

void Application::showException(const std::exception& error) {
    try {
        messageDlg(error.what(), MsgKind::error, {MsgButton::ok});
    } catch (const ScriptError&) {
        // the script had no answer for the error box: already reported
    }
}

void Application::processMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

int Application::messageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return dialogService().messageBox(text, caption, flags);
}

QWidget* Application::mainWindowHandle() const { return mainForm_ ? mainForm_->widget() : nullptr; }

void Application::addForm(Form* form) { forms_.push_back(form); }

void Application::removeForm(Form* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form) mainForm_ = nullptr;
}

}  // namespace forms
