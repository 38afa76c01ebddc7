#pragma once
// Every modal run of a window goes through one modal runner. The real one
// runs an event loop until the form has a modal result; tests install a
// scripted one that drives the window with script steps.
namespace forms {

class Form;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Returns when the form's modal run has ended (Form::closeModal agreed).
    virtual void run(Form& form) = 0;
};

// The runner in use (the event-loop one unless a test installed another).
ModalRunner& modalRunner();
// Installs a runner (nullptr: back to the event-loop one); returns the previous one.
ModalRunner* setModalRunner(ModalRunner* runner);

}  // namespace forms
