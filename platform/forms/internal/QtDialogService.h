#pragma once
#ifndef ORVEX_FORMS_INTERNAL
#error "Internal to the window layer: link orvex_forms_private to use it"
#endif
// The dialog service that shows real Qt message and input boxes.
#include "platform/forms/DialogService.h"

#include <QStringList>

namespace forms {

// Throws when no person can answer a window (offscreen, no script), so that
// nothing waits forever for one.
void requireDisplay(const std::string& what);

class QtDialogService : public DialogService {
public:
    ModalResult show(const Message& message) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool saveFileName(const SaveFileRequest& request, std::string& fileName) override;
    bool printDialog(PrintRequest& request) override;
    bool printerSetup(std::string& printer) override;
    bool openDocument(const std::string& path) override;
};

// A dialog filter "Description|*.a;*.b|..." as Qt name filters
// ("Description (*.a *.b)"); each pattern also matches in the other case,
// as names do on Windows.
QStringList qtNameFilters(const std::string& filter);
// The extension (without the dot) that a Qt name filter adds to a name typed
// without one: that of its first pattern when it is a plain "*.ext", lower
// case; empty otherwise.
QString filterExtension(const QString& nameFilter);

}  // namespace forms
