// The re-login before orders leave a load: the connected user, a test
// connection with the password in lower case, the failure message, Enter and
// Esc, and what the dialog keeps of the password.
#include "framework/U_Login_Confirmacao.h"
#include "loads/U_Login_Romaneio.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Keys.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/framework/DemoConnection.h"

#include <memory>

namespace loads::test {
namespace {

using framework::test::logOns;

class LoginRomaneio : public framework::test::DemoConnection {
protected:
    void SetUp() override {
        DemoConnection::SetUp();
        F_Login_Romaneio = forms::Form::create<TF_Login_Romaneio>(nullptr);
        dialog.reset(F_Login_Romaneio);
    }
    void TearDown() override {
        dialog.reset();
        DemoConnection::TearDown();
    }
    static TF_Login_Romaneio& login(forms::Form& f) { return static_cast<TF_Login_Romaneio&>(f); }
    static void digita(TF_Login_Romaneio& d, const std::string& senha) {
        d.EDT_Senha->setFocus();
        d.EDT_Senha->selectAll();
        forms::testing::typeText(*d.EDT_Senha, senha);
    }

    std::unique_ptr<TF_Login_Romaneio> dialog;
};

TEST_F(LoginRomaneio, ConnectedUserLogsOnWithThePasswordInLowerCase) {
    ui.onModal([](forms::Form& f) {
        TF_Login_Romaneio& d = login(f);
        EXPECT_EQ(d.EDT_Usuario->text(), "BRUNO");
        EXPECT_FALSE(d.EDT_Usuario->enabled());
        EXPECT_FALSE(d.Connected);
        digita(d, "SENHA-MISTA9");
        d.B_OK->click();
    });
    EXPECT_EQ(dialog->showModal(), forms::mrOk);
    EXPECT_TRUE(dialog->Connected);
    ASSERT_EQ(logOns().size(), 1u);
    EXPECT_EQ(logOns()[0].at("USER NAME"), "BRUNO");
    EXPECT_EQ(logOns()[0].at("PASSWORD"), "senha-mista9");
    EXPECT_EQ(logOns()[0].at("SERVER NAME"), uri);
    // Closing drops the test connection and every copy of the password.
    EXPECT_FALSE(dialog->Database_Login.connected());
    EXPECT_EQ(dialog->Database_Login.paramValue("PASSWORD"), "");
    EXPECT_EQ(dialog->EDT_Senha->text(), "");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LoginRomaneio, WrongPasswordSaysSoAndStays) {
    ui.answer(forms::mrOk);
    ui.onModal([this](forms::Form& f) {
        TF_Login_Romaneio& d = login(f);
        digita(d, "outra-senha");
        d.B_OK->click();
        EXPECT_FALSE(d.Connected);
        EXPECT_EQ(f.modalResult(), forms::mrNone);
        EXPECT_EQ(ui.lastMessage().text, "Usuário e senha não combinam!");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_EQ(f.activeControl(), d.EDT_Senha);
        d.B_Cancela->click();
    });
    EXPECT_EQ(dialog->showModal(), forms::mrCancel);
    EXPECT_FALSE(dialog->Connected);
    EXPECT_EQ(dialog->Database_Login.paramValue("PASSWORD"), "");
    EXPECT_TRUE(errors.empty());  // the refused log-on's own error is never shown
}

// A session whose user name reads empty (the edit is the connected user's,
// shown disabled) is refused as a wrong password is, never let in as the owner.
TEST_F(LoginRomaneio, AnEmptyUserIsRefusedLikeAWrongPassword) {
    ui.answer(forms::mrOk);
    ui.onModal([this](forms::Form& f) {
        TF_Login_Romaneio& d = login(f);
        d.EDT_Usuario->setText("");
        digita(d, "senha-errada");
        d.B_OK->click();
        EXPECT_FALSE(d.Connected);
        EXPECT_EQ(f.modalResult(), forms::mrNone);
        EXPECT_EQ(ui.lastMessage().text, "Usuário e senha não combinam!");
        d.B_Cancela->click();
    });
    EXPECT_EQ(dialog->showModal(), forms::mrCancel);
    EXPECT_FALSE(dialog->Connected);
    ASSERT_EQ(logOns().size(), 1u);
    EXPECT_EQ(logOns()[0].at("USER NAME"), "");
}

TEST_F(LoginRomaneio, EnterConfirmsEscCancels) {
    ui.onModal([](forms::Form& f) {
        TF_Login_Romaneio& d = login(f);
        digita(d, kUserPassword);
        forms::testing::pressKey(*d.EDT_Senha, forms::keys::enter);
    });
    EXPECT_EQ(dialog->showModal(), forms::mrOk);
    EXPECT_TRUE(dialog->Connected);
    ui.onModal([](forms::Form& f) { forms::testing::pressKey(*login(f).EDT_Senha, forms::keys::escape); });
    EXPECT_EQ(dialog->showModal(), forms::mrCancel);
}

}  // namespace
}  // namespace loads::test
