/*
 * Reads and writes the INI file with the values particular to an installation, and builds from
 * them the statement that takes the database role. A missing file or key is no error when read: it
 * comes back as empty text, and only setRoleStatement turns an empty password into a failure.
 */
#include "host/InstallationSettings.h"

#include "platform/db/SqlSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <stdexcept>

namespace settings {

std::string settingsFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + "/orvex/orvex.conf").toStdString();
}

std::string setting(const std::string& key) {
    const QString path = QString::fromStdString(settingsFilePath());
    if (!QFileInfo::exists(path)) return {};
    QSettings file(path, QSettings::IniFormat);
    return file.value(QString::fromStdString(key)).toString().toStdString();
}

std::string rolePassword() {
    // A variable that is set but empty counts as unset, so the settings file is still asked.
    if (const char* fromEnvironment = std::getenv("ORVEX_ROLE_PASSWORD"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return setting("database/role_password");
}

void writeSettingsFile(const std::map<std::string, std::string>& values) {
    const QString path = QString::fromStdString(settingsFilePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Created with the owner's rights only, before anything is written into it.
        QFile file(path);
        // Truncating makes the file start empty: keys it held before that are not among the new
        // values are gone.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error("Cannot write the settings file " + path.toStdString());
    }
    QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : values) file.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Forces the write now; otherwise it could wait for the destructor, and the status checked
    // below would not yet know of a failure.
    file.sync();
    // The rights given at opening apply only to a file being created; one that already existed is
    // narrowed to its owner here.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.status() != QSettings::NoError)
        throw std::runtime_error("Cannot write the settings file " + path.toStdString());
}

std::string setRoleStatement(const std::string& password) {
    if (password.empty())
        throw db::DatabaseError(
            "ORA-01979: missing or invalid password for role 'ORVEX_USER' (set ORVEX_ROLE_PASSWORD "
            "or database/role_password in " +
                settingsFilePath() + ")",
            -1979);
    if (password.find('"') != std::string::npos)
        throw db::DatabaseError("ORA-01979: the role password of this installation may not contain '\"'", -1979);
    return "SET ROLE ORVEX_USER IDENTIFIED BY \"" + password + "\"";
}

}  // namespace settings
