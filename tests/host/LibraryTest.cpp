// libromaneio.so loaded with dlopen, as the host loads it, on a database
// session of the test's own (the host's handle).
#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "hostapp/RomaneioLibrary.h"
#include "hostapp/SessionRows.h"
#include "platform/db/Database.h"
#include "platform/oracle/Clock.h"
#include "platform/oracle/Embedded.h"
#include "tests/freightprint/FreightBillWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The modal runs of the library need a window system that is not offscreen.
QApplication& qtApplication() {
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 3;
    static char* argv[] = {const_cast<char*>("test_host_library"), const_cast<char*>("-platform"),
                           const_cast<char*>("minimal"), nullptr};
    // One application serves all tests in the process and is deliberately not deleted, since Qt
    // allows only one at a time.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QWidget* visibleWindow(const QString& objectName) {
    // Windows are found by object name, which for the library's forms is the class name, such as
    // TF_Romaneio.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName) return w;
    return nullptr;
}

// Each test loads the library anew and gives it a session the test owns, as a host would. The
// library holds that session only by pointer, so it has to be unloaded first.
class LibraryTest : public testing::Test {
protected:
    void SetUp() override {
        qtApplication();
        setenv("ORVEX_ROLE_PASSWORD", "role-secret", 1);
        erp::registerPackages();
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The in-memory database is named after the running test, so the tests do not share rows.
        session = oracle::openOwner("file:hostlib_" + name + "?mode=memory&cache=shared");
        erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
        library = std::make_unique<hostapp::RomaneioLibrary>(ROMANEIO_LIBRARY);
    }
    void TearDown() override {
        // Unloading comes before the session member is destroyed, because windows freed here may
        // still use it.
        library.reset();
        oracle::setClockForTests({});
    }

    void syncWith(const std::vector<std::pair<std::string, std::string>>& rows) {
        hostapp::writeSessionRows(*session, rows);
        library->DBSync(nullptr, session.get(), nullptr);
    }

    std::int64_t count(const std::string& sql) {
        std::vector<db::BoundParam> none;
        // Throws if there is no row or the value is not an integer, which fails the test instead
        // of giving a wrong count.
        return std::get<std::int64_t>(session->execute(sql, none).rows.at(0).at(0));
    }

    // Watches the windows the library shows modally: each one is noted (a
    // message box by its text) and closed.
    std::vector<std::string> runModal() {
        std::vector<std::string> seen;
        QTimer watch;
        // executa_romaneio blocks until its window is closed, so the windows can only be handled
        // from a timer that fires inside the modal event loop.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                if (auto* box = qobject_cast<QMessageBox*>(w)) seen.push_back(box->text().toStdString());
                else seen.push_back(w->objectName().toStdString());
                w->close();
            }
        });
        // Has to start before the blocking call; afterwards nobody would close the window.
        watch.start(20);
        library->executa_romaneio(nullptr, true);
        return seen;
    }

    std::unique_ptr<db::SqlSession> session;
    std::unique_ptr<hostapp::RomaneioLibrary> library;
};

TEST_F(LibraryTest, DBSyncConsumesTheParameterRowsAndNothingElse) {
    // The name lacks the *BDE* marker, so this row must survive the sync and be the single one
    // counted at the end.
    std::vector<db::BoundParam> other{{"N", std::string("OTHER")}};
    session->execute("INSERT INTO ORVEX.ORVEX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:N, 9, 'x')", other);
    syncWith({{"LANGUAGE", "2"}, {"DEFAULT COMPANY", "1"}, {"SERVER NAME", "demo.db"}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEX.ORVEX_SESSION WHERE NAME LIKE '*BDE*%'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEX.ORVEX_SESSION"), 1);
    library->LibExit();
}

TEST_F(LibraryTest, ExportsBeforeDBSyncRaiseErrorsTheHostCanCatch) {
    // No DBSync has run, so there are no connection parameters and the connect fails. The error
    // has to cross the library boundary as a std::runtime_error the host can catch.
    try {
        library->executa_romaneio(nullptr, false);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-12154"), std::string::npos) << e.what();
    }
    void* window = nullptr;
    EXPECT_THROW(library->ex_impressao_frete_ctrc_colvane(&window), std::runtime_error);
    EXPECT_THROW(library->ex_Impressao_Frete_CTRC_Tessoral(&window), std::runtime_error);
    library->LibExit();
}

TEST_F(LibraryTest, ModelessWorkbenchStaysUntilTheLibraryIsUnloaded) {
    syncWith({});
    library->executa_romaneio(nullptr, false);
    QWidget* workbench = visibleWindow("TF_Romaneio");
    ASSERT_NE(workbench, nullptr);
    EXPECT_EQ(workbench->windowTitle(), "Romaneios");
    // The flag is captured by reference, so the window must be destroyed before this test returns;
    // the reset below sees to that.
    bool freed = false;
    QObject::connect(workbench, &QObject::destroyed, [&] { freed = true; });
    library->LibExit();
    // LibExit leaves a modeless workbench alone; only unloading the library frees it.
    EXPECT_FALSE(freed);
    library.reset();
    EXPECT_TRUE(freed);
}

TEST_F(LibraryTest, ModalWorkbenchOpensOnlyWhenTheClocksAgree) {
    syncWith({});
    EXPECT_EQ(runModal(), std::vector<std::string>{"TF_Romaneio"});
    // Reads the time through SYSDATE before the clock is replaced, so the offsets below start from
    // the real time.
    const double local = std::get<db::DateTime>([&] {
                             std::vector<db::BoundParam> none;
                             return session->execute("SELECT SYSDATE FROM DUAL", none).rows.at(0).at(0);
                         }())
                             .days;
    // 0.2 of a day is 4 hours 48 minutes, well past the 3 hours allowed, so the seconds the test
    // takes do not matter.
    for (double offset : {0.2, -0.2}) {
        oracle::setClockForTests([=] { return db::DateTime{local + offset}; });
        EXPECT_EQ(runModal(), std::vector<std::string>{"Data/hora do servidor é muito diferente do computador local."})
            << offset;
    }
    EXPECT_EQ(visibleWindow("TF_Romaneio"), nullptr);
    library->LibExit();
}

TEST_F(LibraryTest, LibExitFreesTheSharedWindowsInCreationOrder) {
    syncWith({});
    std::vector<std::string> freed;
    const std::vector<std::string> shared{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                          "TF_PesquisaGlobal5Report", "TF_Erro"};
    // The handlers are attached before LibExit, while the windows can still be found. Each handler
    // keeps its own copy of the name, because the window is already being destroyed when the
    // signal arrives.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (std::find(shared.begin(), shared.end(), w->objectName().toStdString()) != shared.end())
            QObject::connect(w, &QObject::destroyed,
                             [&freed, name = w->objectName().toStdString()] { freed.push_back(name); });
    library->LibExit();
    EXPECT_EQ(freed, shared);
}

// The host's session, failing the n-th statement that contains a text, as a lost connection would.
class FailingSession : public db::SqlSession {
public:
    // Keeps a reference only, so the wrapped session must outlive this object.
    explicit FailingSession(db::SqlSession& inner) : inner_(inner) {}
    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        // The count rises only for statements containing failOn, and only while failOn is set.
        // With failAt 2 the first match passes, the second throws and later ones pass again.
        if (!failOn.empty() && sql.find(failOn) != std::string::npos && ++seen == failAt)
            throw db::DatabaseError("ORA-03113: end-of-file on communication channel", -3113);
        return inner_.execute(sql, params);
    }
    void startTransaction() override { inner_.startTransaction(); }
    void commit() override { inner_.commit(); }
    void rollback() override { inner_.rollback(); }
    bool inTransaction() const override { return inner_.inTransaction(); }
    std::string userName() const override { return inner_.userName(); }

    std::string failOn;
    int failAt = 0;
    int seen = 0;

private:
    db::SqlSession& inner_;
};

TEST_F(LibraryTest, FreightBillExportsPrintTheHostWindowsBillsAndPassFailuresOn) {
    // Both the library and the host's Database get this wrapper, so a failure can be injected into
    // either one's statements.
    FailingSession host(*session);
    hostapp::writeSessionRows(*session, {});
    library->DBSync(nullptr, &host, nullptr);
    db::Database hostDatabase{"Data_Base"};
    hostDatabase.setHandle(&host);
    // Creates bills 1 and 2 with the keys 9001 and 9002; the window selects them by number.
    for (int n : {1, 2}) {
        std::vector<db::BoundParam> row{{"S", std::int64_t(9000 + n)}, {"N", std::int64_t(n)}};
        session->execute(
            "INSERT INTO ORVEX_FRO.CONHECIMENTO_FRETE (SEQUENCIAL_CONHECIMENTO, NUMERO_CTRC, "
            "CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, QUEMPAGA) VALUES (:S, :N, 1, 'P', "
            "TO_DATE('05/03/2024', 'DD/MM/YYYY'), 0)",
            row);
    }
    testsupport::RecordingQueue queue;
    testsupport::FreightBillWindow window;
    // The exports take the address of the host's window variable, not the window itself.
    freightprint::TF_Fretes_CTRC* reference = &window;

    window.select({1, 2});
    library->ex_impressao_frete_ctrc_colvane(&reference);
    // One page per selected bill, put into a single print job.
    ASSERT_EQ(window.printer.job().pages.size(), 2u);
    EXPECT_EQ(window.printer.job().geometry.lines, 48);
    ASSERT_EQ(queue.jobs.size(), 1u);

    // The library's own query fails on the second bill.
    window.select({1, 2});
    host.failOn = "RELACIONAMENTO_TITULO_RECEBER";
    // The counter is still 0 here, since failOn was empty during the first print. Bill 1 makes it
    // 1 and passes; bill 2 makes it 2 and fails.
    host.failAt = 2;
    try {
        library->ex_Impressao_Frete_CTRC_Tessoral(&reference);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-03113"), std::string::npos) << e.what();
    }
    // The interrupted job is still closed and queued, holding just the page of the first bill. Its
    // 36 lines, against 48 before, show that the second export uses its own page length.
    ASSERT_EQ(queue.jobs.size(), 2u);
    EXPECT_EQ(window.printer.job().pages.size(), 1u);
    EXPECT_EQ(window.printer.job().geometry.lines, 36);
    EXPECT_EQ(window.printer.calls.back(), "Fechar");
    EXPECT_TRUE(window.fretes().active());  // refreshed
    // The wrapper is local to this test while the library lives until TearDown, so the handle is
    // detached and the library released before the wrapper goes away.
    hostDatabase.setHandle(nullptr);
    library->LibExit();
}

}  // namespace
