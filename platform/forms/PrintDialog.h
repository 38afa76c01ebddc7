#pragma once
// The print dialog as a component of a window: remembers the printer and the
// number of copies chosen, and offers the printer set-up dialog. Both go
// through the dialog service, so tests answer them from their script.
#include "platform/forms/Component.h"

#include <string>

namespace forms {

class PrintDialog : public Component {
public:
    explicit PrintDialog(Component* owner, std::string name = {});
    std::string className() const override { return "TPrintDialog"; }

    // Shows the print dialog; false when the user cancelled (choices kept).
    bool execute();
    // Shows the printer set-up dialog; false when the user cancelled.
    bool setup();

    // Empty: the default printer.
    const std::string& printer() const { return printer_; }
    void setPrinter(const std::string& printer) { printer_ = printer; }
    int copies() const { return copies_; }
    void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }

private:
    std::string printer_;
    int copies_ = 1;
};

}  // namespace forms
