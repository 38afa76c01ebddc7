// The error window and the accounting-inconsistency list, reached through the
// application's exception handler as the library installs it.
#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Convert.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Clock.h"
#include "tests/framework/FrameworkDatabase.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>

namespace framework::test {
namespace {

// sent() compares whole statements, so this must match the window's SQL character for character,
// spacing and case included.
const std::string kWording = "select orvex.pkg_erro.mensagem_erro(:1) mensagem from dual";
// The block exactly as the window sends it, joined without line breaks. It serves twice: as the
// statement expected in the log and, run directly, as the cleanup between failure cases.
const std::string kZeroing = std::string("BEGIN") + "  ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                             "  DELETE ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;";
// The CTB_ONLINE text takes the error to the inconsistency list when rows are pending. The second
// line stands for the call stack Oracle appends.
const std::string kCtbError = "ORA-20001: CTB_ONLINE: lançamento contábil da nota 4711 sem conta\nORA-06512: at line 3";

// What the error window showed in one run.
struct Shown {
    std::string memo;
    std::string clipboard;
    // Stays mrNone when the scripted handler never runs, so a window that did not open cannot pass
    // for one closed with mrOk.
    forms::ModalResult result = forms::mrNone;
};

// A description longer than the list shows (250 characters).
std::string longDescription() {
    // size() counts bytes, and the accented letter takes two in UTF-8. Each part is 56 bytes but
    // 55 characters, so the loop stops after six parts: 336 bytes, 330 characters, still above the
    // 250 being tested.
    std::string text;
    for (int part = 1; text.size() < 300; ++part)
        text += "Item " + std::to_string(part) + ": centro de custo sem conta contábil de receita. ";
    return text;
}

// Fixture that wires the global F_Erro to the application's exception handler. A test scripts the
// modal runs first, then calls raise(), which throws inside a guarded block; the handler passes
// the error to Translate, and the scripted callbacks run before raise() returns.
class ErrorWindow : public FrameworkDatabase {
protected:
    void SetUp() override {
        FrameworkDatabase::SetUp();
        // Fixes the time at 14/03/2025 09:36 (0.4 of a day), because the list's period text is
        // derived from the current date.
        oracle::setClockForTests([] { return db::DateTime{double(db::dayNumber(2025, 3, 14)) + 0.4}; });
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale Verde Ltda')");
        // The session needs a current company, whose row is inserted just before; the list shows
        // its name.
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        F_Erro = forms::Form::create<TF_Erro>(&forms::application());
        // The lambda captures nothing and reads the global F_Erro at each error, so the window has
        // to exist for as long as the handler is installed.
        forms::application().onException = [](forms::Component* sender, const std::exception& error) {
            F_Erro->Translate(sender, error);
        };
    }
    // Undoes SetUp in reverse: the handler goes first so that no late error reaches a destroyed
    // window, and the database goes last. std::exchange clears the global before the window is
    // destroyed, leaving no dangling pointer.
    void TearDown() override {
        forms::application().onException = nullptr;
        forms::Component::destroy(std::exchange(F_Erro, nullptr));
        oracle::setClockForTests({});
        FrameworkDatabase::TearDown();
    }

    // An error raised in a window handler.
    void raise(const std::string& message) {
        forms::guarded(nullptr, [&] { throw db::DatabaseError(message, -20001); });
    }

    // The posting under way keeps inconsistencies of two documents.
    void pendingInconsistencies() {
        // Goes through the package, as a posting would, instead of inserting into the table. The
        // later date is registered first, so a list in date order has to reverse the two rows.
        const std::string registra =
            "BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:E, :D, :C, :S, :N, :T); END;";
        exec(registra, {{"E", std::int64_t(1)},
                        {"D", db::DateTime{double(db::dayNumber(2025, 3, 14))}},
                        {"C", std::string("NF 4711")},
                        {"S", std::string("NFS")},
                        {"N", std::string("4711")},
                        {"T", std::string("Conta contábil do cliente não informada")}});
        // Only this row has a description long enough to show the cut at 250 characters.
        exec(registra, {{"E", std::int64_t(1)},
                        {"D", db::DateTime{double(db::dayNumber(2025, 3, 13))}},
                        {"C", std::string("NF 4702")},
                        {"S", std::string("NFE")},
                        {"N", std::string("4702")},
                        {"T", longDescription()}});
    }

    // Scripts the error window's next run: reads it, copies, closes with Enter.
    void expectErrorWindow(Shown& shown) {
        // Only registers the callback; it runs inside a later raise(). The Shown object is held by
        // reference and must outlive that call.
        ui.onModal("F_Erro", [&shown](forms::Form&) {
            shown.memo = F_Erro->Memo1->text();
            // Copies before the key press, while the window is still up.
            F_Erro->Copiarinformaestcnicas1->click();
            shown.clipboard = QGuiApplication::clipboard()->text().toStdString();
            forms::testing::pressKey(*F_Erro, forms::keys::enter);  // Fechar1 of the memo's menu
            shown.result = F_Erro->modalResult();
        });
    }

    db::Value inconsistencies() { return value("SELECT COUNT(*) FROM ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO"); }
};

// Expected clipboard layout: the displayed text, a blank line, then the technical text. Secondary
// failures belong to the second argument, after the raw error.
std::string clipboardOf(const std::string& shown, const std::string& technical) {
    return "****** Mensagem Exibida ******\n" + shown + "\n\n****** Mensagem Técnica ******\n" + technical;
}

TEST_F(ErrorWindow, ShowsTheDatabaseWordingAndCopiesBothTexts) {
    // The code prefix and the stack line disappear from the memo but must survive in the technical
    // half of the clipboard.
    const std::string raw = "ORA-20001: Pedido 123 bloqueado para faturamento\nORA-06512: at line 4";
    Shown shown;
    expectErrorWindow(shown);
    raise(raw);
    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_Erro"}));
    EXPECT_EQ(shown.memo, "Pedido 123 bloqueado para faturamento");
    EXPECT_EQ(shown.clipboard, clipboardOf("Pedido 123 bloqueado para faturamento", raw));
    EXPECT_EQ(shown.result, forms::mrOk);
    EXPECT_TRUE(sent(kWording));
    EXPECT_EQ(F_Erro->caption(), "Mensagem");
    EXPECT_EQ(F_Erro->borderStyle(), forms::BorderStyle::none);
}

TEST_F(ErrorWindow, AccountingErrorListsTheSessionsInconsistenciesAndClearsThem) {
    pendingInconsistencies();
    std::vector<std::string> keys;
    std::string footer, empresa, periodo;
    ui.onModal("F_ProcessarContabilizacaoInconsistencia", [&](forms::Form& f) {
        auto& list = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
        // Reads the keys through the view, row by row, so the order checked is the one the user
        // sees.
        for (int row = 0; row < list.cxGrid1DBTableView1->rowCount(); ++row)
            keys.push_back(db::toText(list.cxGrid1DBTableView1->value(row, "CHAVE")));
        footer = list.cxGrid1DBTableView1->footerText(0);
        // Measured as a QString because the limit is in characters; the UTF-8 std::string is
        // longer by one byte for each accented letter.
        EXPECT_EQ(QString::fromStdString(list.Q_Inconsistencia.fieldByName("DESCRICAO").asString()).size(), 250);
        empresa = list.EmpresaContabil();
        periodo = list.PeriodoContabil();
        forms::testing::pressKey(f, forms::keys::escape);
    });
    raise(kCtbError);

    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_ProcessarContabilizacaoInconsistencia"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"NF 4702", "NF 4711"}));  // by date
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(empresa, "FRIGORÍFICO VALE VERDE LTDA");
    EXPECT_EQ(periodo, "14/03/2025 a 14/03/2025");
    EXPECT_TRUE(sent(kZeroing));
    // The list replaces the error window here, so the user wording is not even requested.
    EXPECT_FALSE(sent(kWording));
    EXPECT_EQ(inconsistencies(), db::Value(std::int64_t(0)));
    // The list is created for one run and must be gone afterwards; F_Erro remains among the
    // application's forms.
    for (forms::Form* form : forms::application().forms())
        EXPECT_NE(form->className(), "TF_ProcessarContabilizacaoInconsistencia");  // released
}

TEST_F(ErrorWindow, AccountingErrorWithoutInconsistenciesStillShowsTheError) {
    Shown shown;
    expectErrorWindow(shown);
    raise(kCtbError);
    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_Erro"}));
    // Unlike an ordinary error, the text is shown whole, with code and stack line, so both halves
    // of the clipboard are equal.
    EXPECT_EQ(shown.memo, kCtbError);
    EXPECT_EQ(shown.clipboard, clipboardOf(kCtbError, kCtbError));
    // The clearing block is sent even when there was nothing to list.
    EXPECT_TRUE(sent(kZeroing));
}

// Whatever fails on the way, the raw error is shown and the failure is kept
// with the technical information.
TEST_F(ErrorWindow, SecondaryFailuresNeverLoseTheError) {
    // failOn is a fragment of the statement that must fail; rows tells whether inconsistencies are
    // pending; runs lists the windows expected, in order; secondary is the line added to the
    // technical text.
    struct Case {
        std::string failOn;
        std::string raw;
        bool rows;
        std::vector<std::string> runs;
        std::string secondary;
    };
    const std::string lost = ": ORA-03113: end-of-file on communication channel";
    const std::string plain = "ORA-20001: Cliente inativo";
    // The first three cases fail before the list can be shown, so only F_Erro runs. In the last
    // one the list has already been closed when the clearing fails, and F_Erro follows it.
    const Case cases[] = {
        {"pkg_erro", plain, false, {"F_Erro"}, "Falha ao ler a mensagem do usuário" + lost},
        {"from orvex_fis.inconsistencia_contabilizacao i",
         kCtbError,
         true,
         {"F_Erro"},
         "Falha ao exibir as inconsistências contábeis" + lost},
        {"grava_inconsistencia", kCtbError, true, {"F_Erro"}, "Falha ao exibir as inconsistências contábeis" + lost},
        {"zera_inconsistencia",
         kCtbError,
         true,
         {"F_ProcessarContabilizacaoInconsistencia", "F_Erro"},
         "Falha ao limpar as inconsistências contábeis" + lost},
    };
    for (const Case& c : cases) {
        // A new script for each case keeps modalRuns() free of the windows of earlier cases.
        forms::testing::ScriptedUi caseUi;
        // Set before the rows are registered, so no fragment may occur in the registering
        // statement; REGISTRA_INCONSISTENCIA matches none of the four.
        session->failOn = c.failOn;
        if (c.rows) pendingInconsistencies();
        if (c.runs.size() == 2)
            caseUi.onModal("F_ProcessarContabilizacaoInconsistencia",
                           [](forms::Form& f) { f.setModalResult(forms::mrCancel); });
        Shown shown;
        caseUi.onModal("F_Erro", [&shown](forms::Form&) {
            shown.memo = F_Erro->Memo1->text();
            F_Erro->Copiarinformaestcnicas1->click();
            shown.clipboard = QGuiApplication::clipboard()->text().toStdString();
            F_Erro->SpeedButton1->click();
        });
        raise(c.raw);
        EXPECT_EQ(caseUi.modalRuns(), c.runs) << c.failOn;
        EXPECT_EQ(shown.memo, c.raw) << c.failOn;
        EXPECT_EQ(shown.clipboard, clipboardOf(c.raw, c.raw + "\n\n" + c.secondary)) << c.failOn;
        // Must be cleared before the cleanup: in the last case the fragment zera_inconsistencia
        // would make kZeroing fail too. Without the cleanup, rows left by a failed case would
        // reach the next one.
        session->failOn.clear();
        exec(kZeroing);
    }
}

TEST_F(ErrorWindow, AnErrorWhileTheWindowIsUpIsShownWithoutReplacingIt) {
    std::string memoAfter;
    ui.onModal("F_Erro", [&](forms::Form&) {
        // Raised from inside the modal run, so the handler is entered again while the first error
        // is still on display. The second one must go to a message box and leave the memo alone.
        raise("ORA-01031: insufficient privileges");
        memoAfter = F_Erro->Memo1->text();
        F_Erro->SpeedButton1->click();
    });
    // Queued before raise(), since the message box asks for its answer during that call.
    ui.answer(forms::mrOk);
    raise("ORA-20001: Pedido 9 já faturado");
    EXPECT_EQ(memoAfter, "Pedido 9 já faturado");
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "ORA-01031: insufficient privileges");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
}

// Draws both windows with real rows when ORVEX_SCREENS names a folder.
TEST_F(ErrorWindow, WindowsDrawnToPictures) {
    Shown shown;
    ui.onModal("F_Erro", [&](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Erro.png");
        f.setModalResult(forms::mrOk);
    });
    raise("ORA-00001: unique constraint (ORVEX_VEN.PK_PEDIDO) violated");
    // Registered just before the accounting error, because without rows F_Erro would open instead
    // of the list.
    pendingInconsistencies();
    ui.onModal("F_ProcessarContabilizacaoInconsistencia", [&](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_ProcessarContabilizacaoInconsistencia.png");
        f.setModalResult(forms::mrCancel);
    });
    raise(kCtbError);
}

}  // namespace
}  // namespace framework::test
