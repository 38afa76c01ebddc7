#pragma once
// The application object: one per process. It owns the forms created through
// it, knows the main window, processes pending window messages and is the
// single place where a failure inside any window handler ends up.
#include "platform/forms/Component.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms {

class Form;

class Application : public Component {
public:
    using ExceptionEvent = std::function<void(Component* sender, const std::exception& error)>;

    // The one instance. The host (or a test) creates the QApplication first;
    // this object never owns its lifetime.
    static Application& instance();
    // Frees the instance with every component it still owns (a library that
    // carries this layer does so when it is unloaded). The next call of
    // instance() makes a new one.
    static void release();
    ~Application() override;

    std::string className() const override { return "TApplication"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // Handler for failures that leave a window handler. Without one the
    // failure's message is shown as an error message.
    ExceptionEvent onException;

    // Runs a handler so that nothing it throws escapes: the silent abort is
    // swallowed, anything else goes to handleException. Returns true when the
    // handler finished without a failure.
    template <class F>
    bool invokeGuarded(Component* sender, F&& handler) {
        try {
            handler();
            return true;
        } catch (...) {
            handleException(sender, std::current_exception());
            return false;
        }
    }
    void handleException(Component* sender, std::exception_ptr error);

    // Lets the window system deliver pending events (paints, timers, posted calls).
    void processMessages();

    // Windows-style message box (MB_* flags), answered with IDOK, IDYES, ...
    int messageBox(const std::string& text, const std::string& caption, unsigned flags = 0);

    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* form) { mainForm_ = form; }
    // The native handle of the main window, or nullptr.
    QWidget* mainWindowHandle() const;

    // Every form alive, in creation order.
    const std::vector<Form*>& forms() const { return forms_; }

private:
    Application();
    friend class Form;
    void addForm(Form* form);
    void removeForm(Form* form);
    void showException(const std::exception& error);

    std::string title_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
};

// Shorthand for Application::instance().
inline Application& application() { return Application::instance(); }

// Runs a handler through the application's exception guard.
template <class F>
bool guarded(Component* sender, F&& handler) {
    return Application::instance().invokeGuarded(sender, std::forward<F>(handler));
}

}  // namespace forms
