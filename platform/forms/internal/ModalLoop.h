#pragma once
#ifndef ORVEX_FORMS_INTERNAL
#error "Internal to the window layer: link orvex_forms_private to use it"
#endif
// The event-loop runner's loop, without its check for a display: runs the
// window system's events until the form has a result that its close query
// accepts, or until a handler frees the form.
namespace forms {

class Form;

void runModalLoop(Form& form);

}  // namespace forms
