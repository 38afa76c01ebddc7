#pragma once
// A file written under a temporary name beside its target and renamed into
// place once complete, so that a failure leaves the target as it was and no
// half-written file under its name.
#include "platform/export/SheetWriter.h"

#include <string>

namespace exporting {

class PendingFile {
public:
    // Creates the empty temporary file in the target's folder; ExportError
    // with the cause when the folder cannot be written.
    explicit PendingFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return path_; }
    // Renames the temporary file to the target (replacing it); ExportError
    // with the cause when it cannot.
    void commit();

private:
    std::string target_;
    std::string path_;
};

}  // namespace exporting
