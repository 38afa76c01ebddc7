/*
 * Checks three things: texts looked up in an ini-style language file, a data module that picks up
 * such a file when it is constructed, and a role password taken from the environment or a settings
 * file. The tests write their input files themselves and read them back through the production
 * calls. Environment variables and the file beside the program are shared by the whole process, so
 * the tests that touch them also remove them.
 */
#include "host/GridLocalizer.h"
#include "host/InstallationSettings.h"
#include "host/U_DataModule_Library.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The QFile is closed by its destructor on return, so the text is on disk before the caller passes
// the path on.
std::string write(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    return path.toStdString();
}

TEST(GridLocalizerTest, TranslatesFromTheSelectedLanguageOnlyWhileActive) {
    QTemporaryDir dir;
    TcxLocalizer localizer(nullptr);
    localizer.LoadFromFile(write(dir, "t.ini",
                                 "; grid texts\n[English]\nNoData=<No data>\n\n[Portuguese]\n"
                                 "NoData = <Sem dados>\nSum=Soma=Total\n"));
    // Languages keep the order of their sections, so index 1 is Portuguese below.
    EXPECT_EQ(localizer.languages(), (std::vector<std::string>{"English", "Portuguese"}));
    localizer.setLanguageIndex(1);
    // A language is already chosen, but an inactive localizer still hands back the caller's
    // default.
    EXPECT_EQ(localizer.text("NoData", "<built-in>"), "<built-in>");
    localizer.setActive(true);
    EXPECT_EQ(localizer.text("NoData", "<built-in>"), "<Sem dados>");
    // Only the first equals sign separates key from text, so "Sum=Soma=Total" yields "Soma=Total".
    EXPECT_EQ(localizer.text("Sum", "Sum"), "Soma=Total");
    EXPECT_EQ(localizer.text("Missing", "Count"), "Count");
    // With two languages the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(localizer.setLanguageIndex(2), std::out_of_range);
}

TEST(GridLocalizerTest, RefusesAFileItCannotRead) {
    QTemporaryDir dir;
    TcxLocalizer localizer(nullptr);
    EXPECT_THROW(localizer.LoadFromFile(write(dir, "bad.ini", "[English]\nno equals sign\n")), std::runtime_error);
    EXPECT_THROW(localizer.LoadFromFile(write(dir, "orphan.ini", "Key=before any language\n")), std::runtime_error);
    EXPECT_THROW(localizer.LoadFromFile(dir.filePath("missing.ini").toStdString()), std::runtime_error);
}

TEST(GridLocalizerTest, DataModuleUsesTheSecondLanguageOfTheFileBesideTheProgram) {
    const QString path = QString::fromStdString(translationFilePath());
    // Stops the test before it could overwrite and later delete a translation file that was
    // already there.
    ASSERT_FALSE(QFile::exists(path));
    {
        TDataModule_Library module(nullptr);
        EXPECT_FALSE(module.cxLocalizer->active());
        EXPECT_EQ(module.Database1.databaseName(), "Data_Base");
        EXPECT_EQ(module.Database1.driverName(), "ORACLE");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[English]\nSum=Sum\n[Portuguese]\nSum=Soma\n[Spanish]\nSum=Suma\n");
    file.close();
    // Removes the file on each way out of the test, since a leftover would fail the check at the
    // top on the next run.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
    TDataModule_Library module(nullptr);
    EXPECT_TRUE(module.cxLocalizer->active());
    EXPECT_EQ(module.cxLocalizer->languageIndex(), 1);
    EXPECT_EQ(module.cxLocalizer->text("Sum", "Sum"), "Soma");
}

TEST(InstallationSettingsTest, RolePasswordFromTheEnvironmentBeforeTheFile) {
    QTemporaryDir dir;
    // Moves the settings file into the temporary folder, so the user's own settings are neither
    // read nor changed.
    setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
    unsetenv("ORVEX_ROLE_PASSWORD");
    EXPECT_EQ(settings::rolePassword(), "");
    settings::writeSettingsFile({{"database/role_password", "from-file"}, {"host/user", "ANA"}});
    const auto permissions = QFile::permissions(QString::fromStdString(settings::settingsFilePath()));
    EXPECT_TRUE(permissions.testFlag(QFileDevice::ReadOwner));
    for (auto other :
         {QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ReadOther, QFileDevice::WriteOther})
        EXPECT_FALSE(permissions.testFlag(other));
    EXPECT_EQ(settings::rolePassword(), "from-file");
    EXPECT_EQ(settings::setting("host/user"), "ANA");
    setenv("ORVEX_ROLE_PASSWORD", "from-env", 1);
    EXPECT_EQ(settings::rolePassword(), "from-env");
    unsetenv("ORVEX_ROLE_PASSWORD");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
