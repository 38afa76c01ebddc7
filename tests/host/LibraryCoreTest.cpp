// The library's start-up, connection hand-over, session set-up, clock check
// and release, run in-process with scripted dialogs and modal runs.
#include "dbutil/U_Global_Library.h"
#include "erp/demo/DemoData.h"
#include "framework/U_Erro.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "host/Biblioteca.h"
#include "host/ConnectionDriver.h"
#include "host/LocalClock.h"
#include "host/U_DataModule_Library.h"
#include "hostapp/SessionRows.h"
#include "loads/U_Romaneio.h"
#include "platform/forms/Application.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Clock.h"
#include "platform/oracle/Embedded.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Each test gets its own database file and a freshly started library. The fixture owns the session
// and hands the library only a raw pointer, so the library has to be shut down in TearDown, before
// the members are destroyed.
class LibraryCoreTest : public testing::Test {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        // Must equal the role password given to createDemoDatabase below, because connecting
        // enables the role with it. Setting it here also undoes the wrong value one test leaves
        // behind.
        setenv("ORVEX_ROLE_PASSWORD", "role-secret", 1);
        registerConnectionDriver();
        file = dir.path().toStdString() + "/core.db";
        session = oracle::openOwner(file);
        erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
        biblioteca::InicializaBiblioteca();
    }
    void TearDown() override {
        // The release test has already called LibExit, which leaves this pointer null, so the
        // library is not released twice.
        if (DataModule_Library) biblioteca::LibExit();
        // Clears the clocks a test has fixed, which would otherwise carry over into the next test.
        oracle::setClockForTests({});
        setLocalClockForTests({});
    }

    void syncWith(const std::vector<std::pair<std::string, std::string>>& rows) {
        hostapp::writeSessionRows(*session, rows);
        biblioteca::DBSync(session.get());
    }

    db::Database& database() { return DataModule_Library->Database1; }

    // Connects Database1 by itself with the demo user and reads the session's company.
    db::Value companyAfterConnect(const std::string& defaultCompany) {
        // Drops the handed-over session so that open has to log on with the parameters below.
        database().setHandle(nullptr);
        database().setParams(
            {"SERVER NAME=" + file, "USER NAME=ANA", "PASSWORD=user-secret", "DEFAULT COMPANY=" + defaultCompany});
        database().open();
        std::vector<db::BoundParam> none;
        return database().session().execute("SELECT ORVEX.PKG_ORVEX.GET_EMPRESA FROM DUAL", none).rows.at(0).at(0);
    }

    forms::testing::ScriptedUi ui;
    // Members are destroyed in reverse order, so the session closes its file before the temporary
    // folder is deleted.
    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<db::SqlSession> session;
};

TEST_F(LibraryCoreTest, SessionRowsBecomeTheParameterListInRowOrder) {
    std::vector<db::BoundParam> none;
    // The rows go in out of order and N_VALUE sorts them: 1 and 2 are the languages, 4 the user, 5
    // the password. Each *BDE* marker is cut from a name, even in the middle, so '*BDE*USER*BDE*
    // NAME' becomes USER NAME. 'HOST ROW' has no marker and is left out.
    for (const char* row :
         {"('*BDE*PASSWORD', 5, 'p')", "('*BDE*LANGUAGE', 1, '3')", "('*BDE*USER*BDE* NAME', 4, 'ANA')",
          "('*BDE*LANGUAGE', 2, '2')", "('HOST ROW', 3, 'kept')"})
        session->execute(std::string("INSERT INTO ORVEX.ORVEX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ") + row, none);
    biblioteca::DBSync(session.get());
    EXPECT_EQ(database().params(),
              (std::vector<std::string>{"LANGUAGE=3", "LANGUAGE=2", "USER NAME=ANA", "PASSWORD=p"}));
    EXPECT_EQ(database().handle(), session.get());
    // Both LANGUAGE entries stay in the list, but the first one, 3, decides the language.
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 3);
    EXPECT_EQ(LeParametrosSessaoBDE(), "");  // consumed once
}

TEST_F(LibraryCoreTest, LanguageFallsBackToPortuguese) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases{
        {}, {{"LANGUAGE", "abc"}}, {{"LANGUAGE", "7"}}, {{"LANGUAGE", "2.5"}}};
    for (const auto& rows : cases) {
        // Starts from 2, so that ending at 1 proves the sync set the language and did not just
        // leave it alone.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
        syncWith(rows);
        // An unusable language value is still passed on as a parameter; only the choice of
        // language ignores it.
        EXPECT_EQ(database().params().size(), rows.size());
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1) << rows.size();
    }
}

TEST_F(LibraryCoreTest, OwnConnectionSetsRoleAndCompany) {
    EXPECT_EQ(companyAfterConnect("2"), db::Value(std::int64_t(2)));
    // Ends the first connection so that the next open logs on again with the new default company.
    database().close();
    EXPECT_EQ(companyAfterConnect("matriz"), db::Value(std::int64_t(1)));
}

TEST_F(LibraryCoreTest, WrongRolePasswordLeavesTheConnectionClosed) {
    // The logon itself still succeeds with the user's password; it is enabling the role that
    // fails.
    setenv("ORVEX_ROLE_PASSWORD", "wrong", 1);
    try {
        companyAfterConnect("1");
        FAIL() << "connected";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01979"), std::string::npos);
        // The error text may carry the Oracle code but must not repeat the password that was
        // tried.
        EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos);
    }
    EXPECT_FALSE(database().connected());
}

TEST_F(LibraryCoreTest, ClockCheckIsStrictAtAnEighthOfADay) {
    syncWith({});
    struct Case {
        double serverMinusLocal;
        bool opens;
    };
    // An eighth of a day is 3 hours and is still accepted; 0.13 is about 3 hours 7 minutes and is
    // refused. Both signs are tried because the server may be ahead or behind. The value 0.125 and
    // its sums with 45000.5 are exact in binary, so the limit is hit without rounding.
    for (const Case& c : {Case{0.125, true}, Case{-0.125, true}, Case{0.13, false}, Case{-0.13, false}}) {
        oracle::setClockForTests([=] { return db::DateTime{45000.5 + c.serverMinusLocal}; });
        setLocalClockForTests([] { return db::DateTime{45000.5}; });
        // The scripted user interface keeps its lists across the loop, so each case compares
        // growth rather than totals.
        const std::size_t runs = ui.modalRuns().size(), messages = ui.messages().size();
        // An accepted case needs a scripted end for the modal form, a refused one an answer to the
        // warning.
        if (c.opens) ui.onModal("F_Romaneio", [](forms::Form& f) { f.setModalResult(forms::mrCancel); });
        else ui.answer(forms::mrOk);
        biblioteca::executa_romaneio(true);
        EXPECT_EQ(ui.modalRuns().size() - runs, c.opens ? 1u : 0u) << c.serverMinusLocal;
        EXPECT_EQ(ui.messages().size() - messages, c.opens ? 0u : 1u) << c.serverMinusLocal;
        EXPECT_EQ(F_Romaneio, nullptr);  // freed after the modal run
    }
    EXPECT_EQ(ui.lastMessage().text, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
}

TEST_F(LibraryCoreTest, ModelessOpeningStillReadsTheServerClock) {
    database().setHandle(nullptr);  // no connection: the server's time cannot be read
    database().setParams({});
    EXPECT_THROW(biblioteca::executa_romaneio(false), db::DatabaseError);
    // The form is created before the clock is read, so it exists after the error but was not
    // shown.
    ASSERT_NE(F_Romaneio, nullptr);
    EXPECT_FALSE(F_Romaneio->visible());
}

TEST_F(LibraryCoreTest, LibExitFreesEachInstanceAfterClearingItsReference) {
    std::vector<std::string> order;
    // Hooks a form's destruction to check that its global pointer is already null by then, so code
    // running during the destruction cannot reach a half-destroyed form through it. The hook
    // refers to the local order list, so LibExit has to run inside this test.
    auto watch = [&](forms::Form* form, std::function<bool()> referenceCleared) {
        form->onDestroy = [&order, form, referenceCleared](forms::Component*) {
            EXPECT_TRUE(referenceCleared()) << form->className();
            EXPECT_NE(DataModule_Library, nullptr);  // the data module goes last
            order.push_back(form->className());
        };
    };
    watch(F_PesquisaGlobal, [] { return F_PesquisaGlobal == nullptr; });
    watch(F_PesquisaGlobal2, [] { return F_PesquisaGlobal2 == nullptr; });
    watch(F_PesquisaGlobal5, [] { return F_PesquisaGlobal5 == nullptr; });
    watch(F_PesquisaGlobal5Report, [] { return F_PesquisaGlobal5Report == nullptr; });
    watch(F_Erro, [] { return F_Erro == nullptr; });
    biblioteca::LibExit();
    EXPECT_EQ(order, (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5",
                                               "TF_PesquisaGlobal5Report", "TF_Erro"}));
    EXPECT_EQ(DataModule_Library, nullptr);
    // The library's exception handler is gone too, so the application does not call into a
    // released library.
    EXPECT_FALSE(forms::application().onException);
}

}  // namespace
