// The supervisor re-login: a test connection with the typed user and the
// password in lower case, the failure message, what the dialog keeps of the
// password, and the overdue-customer right of the user who logged in.
#include "framework/U_Login_Confirmacao.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/framework/DemoConnection.h"

#include <cstdlib>
#include <memory>

namespace framework::test {
namespace {

using forms::mrOk;

class LoginConfirmacao : public DemoConnection {
protected:
    void SetUp() override {
        DemoConnection::SetUp();
        F_Login_Confirmacao = forms::Form::create<TF_Login_Confirmacao>(nullptr);
        dialog.reset(F_Login_Confirmacao);
    }
    void TearDown() override {
        dialog.reset();
        DemoConnection::TearDown();
    }
    static TF_Login_Confirmacao& login(forms::Form& f) { return static_cast<TF_Login_Confirmacao&>(f); }
    // Types the user and the password as a supervisor would, and clicks OK.
    static void typeAndConfirm(TF_Login_Confirmacao& d, const std::string& user, const std::string& password) {
        d.Usuario->setFocus();
        d.Usuario->selectAll();
        forms::testing::typeText(*d.Usuario, user);
        d.Senha->setFocus();  // leaving Usuario upper-cases it
        d.Senha->selectAll();
        forms::testing::typeText(*d.Senha, password);
        d.B_OK->click();
    }
    std::string passwordParam() { return dialog->Database_Login.paramValue("PASSWORD"); }

    std::unique_ptr<TF_Login_Confirmacao> dialog;
};

TEST_F(LoginConfirmacao, RightPasswordTypedInCapitalsLogsOnSentInLowerCase) {
    ui.onModal([](forms::Form& f) {
        TF_Login_Confirmacao& d = login(f);
        EXPECT_EQ(d.Usuario->text(), "BRUNO");  // the connected user, filled in
        EXPECT_EQ(d.Senha->text(), "");
        EXPECT_TRUE(d.Query1.active());
        typeAndConfirm(d, "ana", "SENHA-MISTA9");
    });
    EXPECT_EQ(dialog->showModal(), mrOk);
    EXPECT_TRUE(dialog->conectou);
    EXPECT_EQ(dialog->current_user, "ANA");
    EXPECT_EQ(dialog->Usuario->text(), "ANA");
    ASSERT_EQ(logOns().size(), 1u);
    EXPECT_EQ(logOns()[0].at("USER NAME"), "ANA");
    EXPECT_EQ(logOns()[0].at("PASSWORD"), "senha-mista9");
    EXPECT_EQ(logOns()[0].at("SERVER NAME"), uri);
    EXPECT_EQ(logOns()[0].at("DEFAULT COMPANY"), "1");  // the library connection's other parameters
    // Closing drops the test connection and every copy of the password.
    EXPECT_FALSE(dialog->Database_Login.connected());
    EXPECT_EQ(passwordParam(), "");
    EXPECT_EQ(dialog->Senha->text(), "");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LoginConfirmacao, WrongPasswordSaysSoFocusesThePasswordAndKeepsTheUser) {
    ui.answer(mrOk);
    ui.onModal([this](forms::Form& f) {
        TF_Login_Confirmacao& d = login(f);
        typeAndConfirm(d, "ana", "outra-senha");
        EXPECT_FALSE(d.conectou);
        EXPECT_EQ(f.modalResult(), forms::mrNone);  // the dialog stays
        EXPECT_EQ(f.activeControl(), d.Senha);
        EXPECT_FALSE(d.Database_Login.connected());
        const forms::Message& m = ui.lastMessage();
        EXPECT_EQ(m.text, "Senha e usuário não combinam !");
        EXPECT_EQ(m.kind, forms::MsgKind::error);
        // Coming back from the message keeps what the supervisor typed.
        d.FormActivate(&d);
        EXPECT_EQ(d.Usuario->text(), "ANA");
    });
    ui.onModal([](forms::Form& f) { login(f).B_Cancela->click(); });
    dialog->showModal();
    EXPECT_FALSE(dialog->conectou);
    EXPECT_EQ(dialog->current_user, "");
    EXPECT_EQ(passwordParam(), "");
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(errors.empty());  // the refused log-on's own error is never shown
}

TEST_F(LoginConfirmacao, AnUnknownUserOrAnUnreachableServerGivesTheSameMessage) {
    ui.answer(mrOk);
    ui.answer(mrOk);
    ui.onModal([this](forms::Form& f) {
        typeAndConfirm(login(f), "ninguem", "x");
        database.setParams({"SERVER NAME=" + ::testing::TempDir() + "orvex-sem-servidor.db", "USER NAME=BRUNO"});
        typeAndConfirm(login(f), "ana", kUserPassword);
        login(f).BitBtn2Click(&f);
    });
    dialog->showModal();
    EXPECT_FALSE(dialog->conectou);
    ASSERT_EQ(ui.messages().size(), 2u);
    for (const auto& m : ui.messages()) EXPECT_EQ(m.text, "Senha e usuário não combinam !");
}

// An emptied or blank user name never reaches the database's owner, whatever the password.
TEST_F(LoginConfirmacao, AnEmptyOrBlankUserIsRefusedLikeAWrongPassword) {
    for (const char* user : {"", "   "}) {
        ui.answer(mrOk);
        ui.onModal([user](forms::Form& f) {
            TF_Login_Confirmacao& d = login(f);
            d.Usuario->setFocus();
            d.Usuario->selectAll();
            forms::testing::pressKey(*d.Usuario, forms::keys::del);
            typeAndConfirm(d, user, "senha-errada");
            EXPECT_FALSE(d.conectou);
            EXPECT_EQ(f.modalResult(), forms::mrNone);
            d.BitBtn2Click(&f);
        });
        dialog->showModal();
        EXPECT_FALSE(dialog->conectou) << "'" << user << "'";
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.lastMessage().text, "Senha e usuário não combinam !");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoginConfirmacao, OverdueCustomerRightOfTheTypedUser) {
    oracle::createUser(*owner, "CARLOS", "Qualquer1");  // logs on, but has no employee row
    struct Case {
        const char* user;
        const char* password;
        bool permite;
    };
    for (const Case& c :
         {Case{"BRUNO", kUserPassword, true}, Case{"ANA", kUserPassword, false}, Case{"CARLOS", "qualquer1", false}}) {
        ui.onModal([&c](forms::Form& f) { typeAndConfirm(login(f), c.user, c.password); });
        dialog->showModal();
        EXPECT_TRUE(dialog->conectou) << c.user;
        EXPECT_EQ(dialog->permiteClienteDevRomaneio(), c.permite) << c.user;
    }
}

TEST_F(LoginConfirmacao, EscapeInTheUserCancelsEnterInThePasswordConfirms) {
    ui.onModal([](forms::Form& f) {
        TF_Login_Confirmacao& d = login(f);
        d.Usuario->setFocus();
        forms::testing::pressKey(*d.Usuario, forms::keys::escape);
    });
    dialog->showModal();
    EXPECT_FALSE(dialog->conectou);

    ui.onModal([](forms::Form& f) {
        TF_Login_Confirmacao& d = login(f);
        d.Senha->setFocus();
        forms::testing::typeText(*d.Senha, kUserPassword);
        forms::testing::pressKey(*d.Senha, forms::keys::enter);
    });
    dialog->showModal();
    EXPECT_TRUE(dialog->conectou);
    EXPECT_EQ(dialog->current_user, "BRUNO");
    EXPECT_EQ(logOns().size(), 1u);  // one log-on for one Enter
}

// Draws the dialog when ORVEX_SCREENS names a folder.
TEST_F(LoginConfirmacao, DrawnToPicture) {
    ui.onModal([](forms::Form& f) {
        login(f).Senha->setFocus();
        forms::testing::typeText(*login(f).Senha, "segredo");
        forms::testing::checkLayout(f, "TF_Login_Confirmacao.png");
        login(f).B_Cancela->click();
    });
    dialog->showModal();
}

}  // namespace
}  // namespace framework::test
