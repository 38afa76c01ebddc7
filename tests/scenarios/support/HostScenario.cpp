/*
 * Starts the host for a test on a private copy of a demo database, opens the window the test asks
 * for and takes everything down again. The installation and the first library object are made once
 * per program and outlive the single test; the session, windows and dialog script belong to one
 * test. SetUp comes first, then one of the open functions, which go through start() and so create
 * the session; rows() and value() throw until that has happened. TearDown lets go of things in the
 * reverse of their dependence: windows, connection, library, session, script.
 */
#include "tests/scenarios/support/HostScenario.h"

#include "host/InstallationSettings.h"
#include "host/U_DataModule_Library.h"
#include "hostapp/F_Fretes_CTRC.h"
#include "hostapp/HostDatabase.h"
#include "hostapp/HostRun.h"
#include "hostapp/HostWindows.h"
#include "hostapp/RomaneioLibrary.h"
#include "loads/U_Romaneio.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Application.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace scenarios {
namespace {

// The program's installation: settings and the demo database made once by the
// host's own demo set-up in a folder of the program's, copied for each test.
struct Installation {
    QTemporaryDir folder;
    hostapp::HostLogin login;
    std::string demoFile;
    std::string rolePassword;
};

Installation& installation() {
    // Removed with its folder when the program ends.
    static Installation made;
    // A function-local static runs this set-up once, on the first call. If it throws, the static
    // stays uninitialised and the next call tries again.
    static const bool ready = [] {
        Installation* i = &made;
        if (!i->folder.isValid()) throw std::runtime_error("Cannot make a temporary folder");
        // The environment is changed before ensureInstallation(), so that the set-up already runs
        // with the temporary folder as its configuration and data home.
        setenv("XDG_CONFIG_HOME", i->folder.filePath("config").toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", i->folder.filePath("data").toUtf8().constData(), 1);
        unsetenv("ORVEX_ROLE_PASSWORD");
        i->login = hostapp::ensureInstallation();
        i->rolePassword = settings::rolePassword();
        i->demoFile = hostapp::defaultDatabasePath();
        hostapp::openHostDatabase(i->demoFile, true, i->login);  // creates the demo database
        return true;
    }();
    (void)ready;
    return made;
}

// The library is started once per program; LibExit runs when the tests end.
class LibraryRelease : public ::testing::Environment {
public:
    explicit LibraryRelease(std::unique_ptr<hostapp::RomaneioLibrary> library) : library_(std::move(library)) {}
    void TearDown() override { library_->LibExit(); }

private:
    std::unique_ptr<hostapp::RomaneioLibrary> library_;
};

std::string text(const db::Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        // Six decimals are written, then trailing zeros and a bare point are cut: 12.500000
        // becomes 12.5 and 100.000000 becomes 100. The loop stops once the point is gone, so the
        // zeros of the whole part stay.
        QString shown = QString::number(*d, 'f', 6);
        while (shown.contains('.') && (shown.endsWith('0') || shown.endsWith('.'))) shown.chop(1);
        return shown.toStdString();
    }
    if (const auto* t = std::get_if<db::DateTime>(&value)) {
        // Days count from 30 December 1899, with the time of day as the fraction: 1.5 gives
        // 1899-12-31 12:00:00. Rounding to the nearest millisecond keeps a fraction stored
        // slightly too small from showing the second before.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        return base.addMSecs(std::llround(t->days * 86400000.0)).toString("yyyy-MM-dd hh:mm:ss").toStdString();
    }
    return std::get<db::Blob>(value).bytes;
}

}  // namespace

HostScenario::HostScenario() = default;
HostScenario::~HostScenario() = default;

void HostScenario::SetUp() {
    forms::testing::ensureQtApplication();
    installation();
    ASSERT_TRUE(folder_.isValid());
    ui_ = std::make_unique<forms::testing::ScriptedUi>();
}

void HostScenario::start(int company, bool orderList) {
    // Only the first open of a test starts the host. On a later one the company and orderList
    // passed in have no effect.
    if (session_) return;
    Installation& i = installation();
    const std::string copy = folder_.filePath("orvex.db").toStdString();
    if (!QFile::copy(QString::fromStdString(i.demoFile), QString::fromStdString(copy)))
        throw std::runtime_error("Cannot copy the demo database to " + copy);
    // Written anew for each test, because the print folder lies inside that test's own temporary
    // folder.
    settings::writeSettingsFile({{"database/role_password", i.rolePassword},
                                 {"host/user", i.login.user},
                                 {"host/password", i.login.password},
                                 {"printing/folder", printFolder()},
                                 {"printing/preview", "1"}});
    hostapp::HostOptions options;
    options.databasePath = copy;
    options.company = company;
    options.orderList = orderList;
    static bool libraryLoaded = false;
    hostapp::startHost(options, "", session_, library_);
    // On the first start of the program the library object passes to a global environment, which
    // gtest owns and tears down after the last test. The test gets a fresh object in its place, so
    // that resetting library_ in TearDown does not destroy the one LibExit is called on.
    if (!libraryLoaded) {
        libraryLoaded = true;
        ::testing::AddGlobalTestEnvironment(new LibraryRelease(std::move(library_)));
        library_ = std::make_unique<hostapp::RomaneioLibrary>("");
    }
    // Taken after the start and before a window is opened: TearDown destroys the components that
    // are not in this list. The pointers are only compared, never followed.
    for (forms::Component* c : forms::application().components()) libraryWindowsBefore_.push_back(c);
}

forms::Form& HostScenario::shown(forms::Form* form) {
    QApplication::processEvents();
    return *form;
}

forms::Form& HostScenario::openLoadWorkbench(int company) {
    start(company, false);
    library_->executa_romaneio(nullptr, false);
    if (!F_Romaneio) throw std::runtime_error("executa_romaneio opened no load workbench");
    return shown(F_Romaneio);
}

forms::Form& HostScenario::openFreightBills(int company) {
    start(company, false);
    connection_ = std::make_unique<hostapp::HostConnection>(*session_);
    auto* window = hostapp::createFreightBillList(*library_);
    opened_.push_back(window);
    window->show();
    return shown(window);
}

forms::Form& HostScenario::openOrderList(int company) {
    start(company, true);
    connection_ = std::make_unique<hostapp::HostConnection>(*session_);
    lookups_ = std::make_unique<hostapp::OrderListLookups>();
    auto* window = hostapp::openOrderListWindow();
    opened_.push_back(window);
    return shown(window);
}

void HostScenario::TearDown() {
    // The test's windows go: the host's own, then those the library opened.
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) forms::Component::destroy(*it);
    opened_.clear();
    // Gathered first and destroyed in a second loop, so that the application's component list is
    // not walked while its components go. The newest is destroyed first.
    std::vector<forms::Component*> libraryWindows;
    for (forms::Component* c : forms::application().components())
        if (std::find(libraryWindowsBefore_.begin(), libraryWindowsBefore_.end(), c) == libraryWindowsBefore_.end())
            libraryWindows.push_back(c);
    for (auto it = libraryWindows.rbegin(); it != libraryWindows.rend(); ++it) forms::Component::destroy(*it);
    // The window is gone by now; a pointer left here would satisfy the check in
    // openLoadWorkbench() in the next test.
    F_Romaneio = nullptr;
    // The connection was built on *session_, so it goes before the session does; the same holds
    // for the library's database handle below.
    lookups_.reset();
    connection_.reset();
    // The library stays loaded for the next test: its connection lets go of this test's session.
    if (DataModule_Library) {
        DataModule_Library->Database1.closeDatasets();
        DataModule_Library->Database1.setHandle(nullptr);
    }
    library_.reset();
    session_.reset();
    ui_.reset();  // fails the test for what its script still held
}

std::vector<std::vector<std::string>> HostScenario::rows(const std::string& sql) {
    if (!session_) throw std::logic_error("rows() before the system was started");
    std::vector<db::BoundParam> none;
    std::vector<std::vector<std::string>> out;
    for (const auto& row : session_->execute(sql, none).rows) {
        out.emplace_back();
        for (const auto& v : row) out.back().push_back(text(v));
    }
    return out;
}

std::string HostScenario::value(const std::string& sql) {
    const auto all = rows(sql);
    // A query without rows and a null in the first column both come out as an empty string, so a
    // test cannot tell them apart here.
    return all.empty() || all.front().empty() ? std::string() : all.front().front();
}

std::string HostScenario::printFolder() const { return folder_.filePath("impressoes").toStdString(); }

}  // namespace scenarios
