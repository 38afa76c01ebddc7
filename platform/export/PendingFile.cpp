/*
 * Reserves a randomly named file in the target's folder, hands its name out through path(), and
 * renames it over the target in commit(). A non-empty path_ means the temporary file is still
 * owned, and the destructor deletes it.
 */
#include "platform/export/PendingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace exporting {

PendingFile::PendingFile(const std::string& target) : target_(target) {
    const std::filesystem::path t(target);
    const std::filesystem::path folder = t.parent_path().empty() ? std::filesystem::path(".") : t.parent_path();
    // A name of the longest kind still leaves room for the marks around it.
    const std::string stem = t.filename().string().substr(0, 200);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        const std::string candidate = (folder / ("." + stem + "." + suffix + ".tmp")).string();
        // O_EXCL makes an existing name fail with EEXIST, the one error that leads to another
        // suffix.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            path_ = candidate;
            return;
        }
        if (errno != EEXIST) throw ExportError(std::strerror(errno));
    }
    throw ExportError("não foi possível criar um arquivo temporário na pasta");
}

PendingFile::~PendingFile() {
    if (!path_.empty()) std::remove(path_.c_str());
}

void PendingFile::commit() {
    if (std::rename(path_.c_str(), target_.c_str()) != 0) throw ExportError(std::strerror(errno));
    // Cleared only after a successful rename; when the rename throws, path_ stays set and the
    // destructor removes the file.
    path_.clear();
}

}  // namespace exporting
