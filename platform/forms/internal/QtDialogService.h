#pragma once
#ifndef ORVEX_FORMS_INTERNAL
#error "Internal to the window layer: link orvex_forms_private to use it"
#endif
// The dialog service that shows real Qt message and input boxes.
#include "platform/forms/DialogService.h"

namespace forms {

// Throws when no person can answer a window (offscreen, no script), so that
// nothing waits forever for one.
void requireDisplay(const std::string& what);

class QtDialogService : public DialogService {
public:
    ModalResult show(const Message& message) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
};

}  // namespace forms
