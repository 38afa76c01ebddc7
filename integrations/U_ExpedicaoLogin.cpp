/*
 * Proves a typed user name and password by opening a short-lived Oracle connection with them, and
 * leaves the outcome in Conectou, Current_User and Codigo_User. Showing the form resets Conectou;
 * the OK button, or leaving a filled password edit, runs the attempt, while Escape goes the way of
 * the cancel button. When the form is modal, its result is mrOk even after a refused log-on, so a
 * caller has to read Conectou.
 */
#include "integrations/U_ExpedicaoLogin.h"

#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Image.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"

TF_ExpedicaoLogin* F_ExpedicaoLogin = nullptr;

TF_ExpedicaoLogin::TF_ExpedicaoLogin(forms::Component* owner, std::string name) : TFilter(owner, std::move(name)) {
    setCaption("Login");
    setBounds(0, 0, 320, 140);
    Image1 = new forms::Image(this, this, "Image1");
    Image1->setBounds(14, 48, 48, 48);
    Label1 = new forms::Label(this, this, "Label1", "Digite o nome do usuário e a senha");
    Label1->setBounds(76, 42, 230, 16);
    Label2 = new forms::Label(this, this, "Label2", "&Usuário");
    Label2->setBounds(76, 68, 60, 16);
    Usuario = new forms::Edit(this, this, "Usuario");
    Usuario->setBounds(140, 65, 160, 22);
    Usuario->setCharCase(forms::CharCase::upper);
    Label3 = new forms::Label(this, this, "Label3", "&Senha");
    Label3->setBounds(76, 98, 60, 16);
    Senha = new forms::Edit(this, this, "Senha");
    Senha->setBounds(140, 95, 160, 22);
    Senha->setCharCase(forms::CharCase::lower);
    Senha->setPasswordChar(u'*');
    Database_Login.setDriverName("ORACLE");
    Database_Login.setLoginPrompt(false);

    setKeyPreview(true);
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onKeyDown = [this](forms::Component* sender, forms::Key& key, forms::ShiftState shift) {
        FormKeyDown(sender, key, shift);
    };
    Usuario->onExit = [this](forms::Component* sender) { UsuarioExit(sender); };
    Senha->onExit = [this](forms::Component* sender) { SenhaExit(sender); };
    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin() {
    // close() may throw, and an exception leaving a destructor would end the program.
    try {
        DescartaConexao();
    } catch (...) {
        // nobody to tell while the dialog goes
    }
    // The global is reset only while it still points here, so destroying an older dialog leaves a
    // newer one reachable.
    if (F_ExpedicaoLogin == this) F_ExpedicaoLogin = nullptr;
}

void TF_ExpedicaoLogin::DescartaConexao() {
    Database_Login.close();
    Database_Login.setParam("PASSWORD", "");
}

void TF_ExpedicaoLogin::FormShow(forms::Component*) {
    Usuario->setText(RetornaUsuario());
    Conectou = false;
    if (Senha->canFocus()) Senha->setFocus();
}

void TF_ExpedicaoLogin::FormKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key != forms::keys::escape) return;
    // A zeroed key counts as handled and goes no further to the focused edit.
    key = 0;
    B_Cancela->click();
}

void TF_ExpedicaoLogin::UsuarioExit(forms::Component*) { Usuario->setText(db::upperCase(Usuario->text())); }

// B_OKClick empties the password edit, so leaving it again after an attempt does not start a
// second one.
void TF_ExpedicaoLogin::SenhaExit(forms::Component*) {
    if (!Senha->text().empty()) B_OK->click();
}

void TF_ExpedicaoLogin::B_OKClick(forms::Component*) {
    if (isModal()) setModalResult(forms::mrOk);
    try {
        Database_Login.close();
        const db::Database& biblioteca = db::Database::byName("Data_Base");
        // The library's parameters come first because they replace the whole set; the typed name
        // and password then overwrite the two entries that differ.
        Database_Login.setParams(biblioteca.params());
        Database_Login.setParam("USER NAME", db::upperCase(Usuario->text()));
        Database_Login.setParam("PASSWORD", Senha->text());
        Database_Login.open();
    } catch (...) {
        // a refused log-on, like a server out of reach, only means: not connected
    }
    // Read before DescartaConexao, which closes the connection and would turn the answer into
    // false.
    const bool connected = Database_Login.connected();
    DescartaConexao();
    Senha->setText("");
    if (connected) {
        Conectou = true;
        Current_User = RetornaUsuario();
        Codigo_User = RetornaCodigoUsuario();
        return;
    }
    Conectou = false;
    forms::messageDlg("Senha e usuário não combinam !", forms::MsgKind::error, {forms::MsgButton::ok});
    Current_User.clear();
}

void TF_ExpedicaoLogin::B_CancelaClick(forms::Component*) {
    Conectou = false;
    if (isModal()) setModalResult(forms::mrCancel);
    else close();
}
