#pragma once
// Every modal run of a window goes through one modal runner. The real one
// runs an event loop until the form has a modal result; tests install a
// scripted one that drives the window with script steps.
#include "platform/forms/FormPointer.h"

namespace forms {

class Form;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Returns when the form's modal run has ended (Form::closeModal agreed).
    virtual void run(Form& form) = 0;
};

// What a runner holds for the length of one modal run of a form. Made at
// the start of run(): refuses a second run of the same window while this one
// lasts (std::logic_error naming the window), and tells whether the form is
// still there, since a handler may free it inside its own run; a runner that
// finds it gone returns at once without touching it.
class ModalRun {
public:
    explicit ModalRun(Form& form);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // The form, or nullptr once it has been freed.
    Form* form() const { return form_.get(); }

private:
    FormPointer form_;
};

// The runner in use (the event-loop one unless a test installed another).
ModalRunner& modalRunner();
// Installs a runner (nullptr: back to the event-loop one); returns the previous one.
ModalRunner* setModalRunner(ModalRunner* runner);

}  // namespace forms
