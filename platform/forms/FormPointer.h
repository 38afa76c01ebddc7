#pragma once
// A pointer to a form that turns null once the form is freed: for code that
// runs handlers which may free the form under it (a modal run, a deferred
// call), so that it never touches a form that is gone.
#include <memory>

namespace forms {

class Form;

class FormPointer {
public:
    FormPointer() = default;
    explicit FormPointer(Form* form);

    // The form, or nullptr once it has been freed (or when none was given).
    Form* get() const { return alive_.expired() ? nullptr : form_; }
    Form* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Form* form_ = nullptr;
    std::weak_ptr<const int> alive_;
};

}  // namespace forms
