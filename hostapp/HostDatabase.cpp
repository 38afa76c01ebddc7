/*
 * Prepares the installation and opens the host's session on the embedded database.
 * ensureInstallation fills in missing settings and returns the login; openHostDatabase then
 * creates the default file if it is absent, logs on with that login and tries one query. The
 * settings come first because a new database is created with the role password and login password
 * they hold.
 */
#include "hostapp/HostDatabase.h"

#include "erp/demo/DemoData.h"
#include "host/InstallationSettings.h"
#include "platform/oracle/Embedded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <stdexcept>

namespace hostapp {
namespace {

std::string randomPassword() {
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::string password;
    // sizeof counts the closing NUL: 58 - 1 gives 57, and bounded(57) yields 0 to 56, so the NUL
    // is never picked.
    for (int i = 0; i < 24; ++i) password += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return password;
}

bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// Builds the demo database beside its final place and moves it there only
// when it is complete, so that a failed first run leaves nothing behind.
void createDemoFile(const std::string& path, const HostLogin& login) {
    // The folder is the owner's alone, like the file: it holds users' password hashes.
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string building = path + ".new";
    // A run that was killed midway may have left this file; the build has to start without it.
    QFile::remove(QString::fromStdString(building));
    try {
        // The owner session lives only in this block, so it is released before the file is
        // renamed.
        auto owner = oracle::openOwner(building);
        erp::demo::createDemoDatabase(*owner, settings::rolePassword(), login.password);
    } catch (const std::exception& e) {
        QFile::remove(QString::fromStdString(building));
        throw std::runtime_error("Cannot create the demo database " + path + ": " + e.what());
    }
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(QString::fromStdString(building + suffix));
    // QFile::rename does not overwrite, so a database that another process put there meanwhile is
    // kept and this run fails.
    if (exists(path) || !QFile::rename(QString::fromStdString(building), QString::fromStdString(path)))
        throw std::runtime_error("Cannot put the demo database in place: " + path);
}

}  // namespace

std::string defaultDatabasePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return (folder + "/orvex/orvex-demo.db").toStdString();
}

HostLogin ensureInstallation() {
    std::map<std::string, std::string> values{{"database/role_password", settings::setting("database/role_password")},
                                              {"host/user", settings::setting("host/user")},
                                              {"host/password", settings::setting("host/password")}};
    bool missing = false;
    for (auto& [key, value] : values) {
        if (!value.empty()) continue;
        missing = true;
        // rolePassword() can have a value although the settings entry is empty; that value is then
        // written to the file instead of a random one.
        if (key == "host/user") value = erp::demo::demoUsers().front();
        else if (key == "database/role_password")
            value = settings::rolePassword().empty() ? randomPassword() : settings::rolePassword();
        else value = randomPassword();
    }
    if (missing) settings::writeSettingsFile(values);
    return {values["host/user"], values["host/password"]};
}

std::unique_ptr<db::SqlSession> openHostDatabase(const std::string& path, bool isDefault, const HostLogin& login) {
    if (!exists(path)) {
        if (!isDefault) throw std::runtime_error("Database file not found: " + path);
        createDemoFile(path, login);
    }
    std::unique_ptr<db::SqlSession> session;
    try {
        session = oracle::openEmbedded({path, login.user, login.password});
    } catch (const db::DatabaseError& e) {
        // -1017 is Oracle's code for a wrong user name or password, so the message points at the
        // settings file.
        if (e.code() != -1017) throw std::runtime_error("Cannot open the database " + path + ": " + e.what());
        throw std::runtime_error("Cannot log on to the database " + path +
                                 " with the user of the settings file: " + e.what());
    }
    try {
        std::vector<db::BoundParam> none;
        // A successful logon does not prove that the ERP's tables are there. COUNT(*) returns a
        // row for an empty table too, so a database without companies passes.
        session->execute("SELECT COUNT(*) FROM ORVEX_FIS.EMPRESA", none);
    } catch (const std::exception& e) {
        throw std::runtime_error("Cannot use the database " + path +
                                 " (damaged, or not an ORVEX database): " + e.what());
    }
    return session;
}

}  // namespace hostapp
