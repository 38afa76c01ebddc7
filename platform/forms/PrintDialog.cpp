/*
 * Passes the remembered printer and copy count to the dialog service and takes its answer over
 * only when the user accepts, so a cancelled dialog changes nothing.
 */
#include "platform/forms/PrintDialog.h"

#include "platform/forms/DialogService.h"

namespace forms {

PrintDialog::PrintDialog(Component* owner, std::string name) : Component(owner, std::move(name)) {}

bool PrintDialog::execute() {
    PrintRequest request{{}, printer_, copies_};
    if (!printDialog(request)) return false;
    printer_ = request.printer;
    setCopies(request.copies);
    return true;
}

bool PrintDialog::setup() {
    std::string chosen = printer_;
    if (!printerSetup(chosen)) return false;
    printer_ = chosen;
    return true;
}

}  // namespace forms
