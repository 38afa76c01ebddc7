#pragma once
// The host's own database session: the embedded database file, created with
// demo data on first use, opened as the host's user.
#include "platform/db/SqlSession.h"

#include <memory>
#include <string>

namespace hostapp {

struct HostLogin {
    std::string user;
    std::string password;
};

// The demo database in the user's data folder.
std::string defaultDatabasePath();

// The host's login and the role password from the installation settings;
// on first use, random passwords are made and the settings file written.
HostLogin ensureInstallation();

// Opens the database file as the host's user. A missing default file is
// created with demo data (never over an existing file); a missing given
// file, a file that cannot be opened or one without the ERP's schemas gives
// a std::runtime_error naming the file.
std::unique_ptr<db::SqlSession> openHostDatabase(const std::string& path, bool isDefault, const HostLogin& login);

}  // namespace hostapp
