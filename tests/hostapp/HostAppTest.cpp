/*
 * Checks how the host program reads its command line and how it sets up and opens its database.
 * Option tests pass argument lists to the parser and look at the result or the usage message.
 * Database tests first ask for an installation login, then open a file with it, since the same
 * login is used for creating and for later opening. Configuration and data folders are redirected
 * through environment variables, so these must be set before the first installation call.
 */
#include "erp/Packages.h"
#include "hostapp/HostDatabase.h"
#include "hostapp/HostOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The pointers refer to the strings in args, which stay alive for the whole call. No program name
// is put in front, so the parser sees the first option at index 0.
std::optional<hostapp::HostOptions> parse(std::vector<std::string> args, std::string& message) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return hostapp::parseHostOptions(int(argv.size()), argv.data(), message);
}

TEST(HostOptionsTest, ReadsEveryOptionAndRefusesBadValues) {
    std::string message;
    auto options = parse(
        {"--db", "/tmp/x.db", "--language", "3", "--company", "2", "--png-dir", "out", "--modal", "--fretes"}, message);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->databasePath, "/tmp/x.db");
    EXPECT_EQ(options->language, 3);
    EXPECT_EQ(options->company, 2);
    EXPECT_EQ(options->pngDir, "out");
    EXPECT_TRUE(options->modal);
    EXPECT_TRUE(options->freightBills);
    EXPECT_FALSE(options->orderList);
    EXPECT_FALSE(parse({}, message)->freightBills);
    EXPECT_TRUE(parse({"--pedidos"}, message)->orderList);
    // In order: a language past the highest accepted, 3; one that is not a number; a company below
    // 1; an option without its value; an unknown option; and two options that exclude each other.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--language", "4"},
                                                                 {"--language", "x"},
                                                                 {"--company", "0"},
                                                                 {"--db"},
                                                                 {"--what"},
                                                                 {"--fretes", "--pedidos"}}) {
        EXPECT_FALSE(parse(bad, message)) << bad[0];
        EXPECT_NE(message.find("Usage"), std::string::npos);
    }
}

TEST(HostOptionsTest, WithoutDisplayWindowsGoToScreens) {
    std::string message;
    for (const char* platform : {"offscreen", "minimal", "minimal:enable_fonts"}) {
        // The last case carries plugin arguments after the colon, so the platform has to be
        // recognised by the part before it.
        setenv("QT_QPA_PLATFORM", platform, 1);
        EXPECT_EQ(parse({}, message)->pngDir, "screens") << platform;
    }
}

// Gives each test empty configuration and data folders, so every one starts as a first use.
class HostDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        setenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", dir.filePath("data").toUtf8().constData(), 1);
        // The variable takes precedence over the settings file, so a value left in the environment
        // would hide the generated one.
        unsetenv("ORVEX_ROLE_PASSWORD");
    }
    static std::int64_t count(db::SqlSession& s, const std::string& sql) {
        std::vector<db::BoundParam> none;
        return std::get<std::int64_t>(s.execute(sql, none).rows.at(0).at(0));
    }
    QTemporaryDir dir;
};

TEST_F(HostDatabaseTest, FirstUseCreatesTheDemoDatabaseAndNeverRebuildsIt) {
    const hostapp::HostLogin login = hostapp::ensureInstallation();
    EXPECT_EQ(login.user, "BRUNO");
    EXPECT_EQ(hostapp::ensureInstallation().password, login.password);  // kept from the settings file
    const std::string path = hostapp::defaultDatabasePath();
    // Tests that the path starts with the temporary folder. It must stop the test otherwise,
    // because rows are deleted from this database below.
    ASSERT_EQ(path.rfind(dir.filePath("data").toStdString(), 0), 0u);
    {
        auto session = hostapp::openHostDatabase(path, true, login);
        EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM ORVEX_FIS.EMPRESA"), 2);
        // The demo rows are dated relative to the current day, so some fall on today or later.
        EXPECT_GT(count(*session, "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE DATA >= TRUNC(SYSDATE)"), 0);
        std::vector<db::BoundParam> none;
        // Emptying the table leaves a mark: a rebuild on the second opening would bring the rows
        // back.
        session->execute("DELETE FROM ORVEX_VEN.ROMANEIO", none);
    }
    auto again = hostapp::openHostDatabase(path, true, login);
    EXPECT_EQ(count(*again, "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), 0);
    // No file with the .new ending may remain beside the finished database.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".new")));
    // The file, its journal and their folder are the owner's alone.
    const QString file = QString::fromStdString(path);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The -wal journal is there because the second session is still open. Qt also reports the
    // current user's rights in the User bits, which are masked out so that only owner, group and
    // others are compared.
    for (const QString& f : {file, file + "-wal"})
        EXPECT_EQ(QFile::permissions(f) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser), ownerOnly)
            << f.toStdString();
    EXPECT_EQ(QFile::permissions(QFileInfo(file).absolutePath()) &
                  ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              ownerOnly | QFile::ExeOwner);

    // A wrong password is a refused logon, not a damaged database.
    try {
        hostapp::openHostDatabase(path, true, {login.user, login.password + "x"});
        FAIL() << "logged on with a wrong password";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("ORA-01017"), std::string::npos) << message;
        EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
        // The password tried was the right one plus "x", so this search would find either of them
        // in the message.
        EXPECT_EQ(message.find(login.password), std::string::npos);
    }
}

TEST_F(HostDatabaseTest, MissingOrDamagedFilesAreNamedAndLeftAlone) {
    const hostapp::HostLogin login = hostapp::ensureInstallation();
    const std::string missing = dir.filePath("missing.db").toStdString();
    const std::string damaged = dir.filePath("damaged.db").toStdString();
    QFile file(QString::fromStdString(damaged));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    // With false as the second argument a missing file is an error and is not created. Both errors
    // must name the path, so the user knows which file is meant.
    for (const std::string& path : {missing, damaged}) {
        try {
            hostapp::openHostDatabase(path, false, login);
            FAIL() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
    // Reads the damaged file back to show that the failed opening did not replace or change its
    // contents.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a database");
}

}  // namespace
