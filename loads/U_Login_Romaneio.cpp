/*
 * Runs log-on attempts until one succeeds or the user gives up. FormActivate fills in the user,
 * B_OKClick tries the typed password on Database_Login, and a success sets Connected and closes
 * the dialog with mrOk, while a failure leaves it open for another try. Closing goes through
 * FormClose, which drops the connection, so a caller gets the outcome but no open session.
 */
#include "loads/U_Login_Romaneio.h"

#include "dbutil/U_Global_Library.h"
#include "framework/ToolBarStrip.h"
#include "framework/U_Login_Confirmacao.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"

TF_Login_Romaneio* F_Login_Romaneio = nullptr;

TF_Login_Romaneio::TF_Login_Romaneio(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Login");
    setBorderStyle(forms::BorderStyle::single);
    setPosition(forms::FormPosition::ownerFormCenter);
    setBounds(0, 0, 330, 170);
    // The form gets the keys before the focused edit does; FormKeyDown relies on this to catch
    // Enter and Esc while the password is being typed.
    setKeyPreview(true);

    placeToolBarStrip(*this, 25);
    B_OK = toolBarButton(*this, ToolBar1, "B_OK", "&OK", 67, 25);
    B_Cancela = toolBarButton(*this, ToolBar1, "B_Cancela", "&Cancela", 67, 25);

    Label1 = new forms::Label(this, this, "Label1", "Digite o nome e a Senha do Usuário");
    Label1->setBounds(16, 52, 300, 16);
    Label2 = new forms::Label(this, this, "Label2", "Usuário");
    Label2->setBounds(16, 80, 60, 16);
    EDT_Usuario = new forms::Edit(this, this, "EDT_Usuario");
    EDT_Usuario->setBounds(80, 77, 230, 22);
    EDT_Usuario->setEnabled(false);
    Label3 = new forms::Label(this, this, "Label3", "Senha");
    Label3->setBounds(16, 112, 60, 16);
    EDT_Senha = new forms::Edit(this, this, "EDT_Senha");
    EDT_Senha->setBounds(80, 109, 230, 22);
    EDT_Senha->setCharCase(forms::CharCase::lower);
    EDT_Senha->setPasswordChar(u'*');

    Database_Login.setDriverName("ORACLE");
    Database_Login.setLoginPrompt(false);
    Q_ServerName.setDatabaseName("Data_Base");
    Q_ServerName.sql().add("select * from dual");

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onActivate = [this](forms::Component* s) { FormActivate(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) { FormKeyDown(s, k, sh); };
    B_OK->onClick = [this](forms::Component* s) { B_OKClick(s); };
    B_Cancela->onClick = [this](forms::Component* s) { B_CancelaClick(s); };
}

TF_Login_Romaneio::~TF_Login_Romaneio() {
    // An exception leaving a destructor would end the program, so it is stopped here.
    try {
        DescartaConexao();
    } catch (...) {
        // a connection failing to close while the dialog goes has nobody to tell
    }
    // The global is cleared only when it points to this instance; another dialog registered there
    // stays reachable.
    if (F_Login_Romaneio == this) F_Login_Romaneio = nullptr;
}

void TF_Login_Romaneio::FormCreate(forms::Component*) { Connected = false; }

void TF_Login_Romaneio::FormActivate(forms::Component*) {
    // Read again at each activation, so a reused dialog shows the current user. The focus goes to
    // the password because the user edit is disabled.
    EDT_Usuario->setText(RetornaUsuario());
    if (EDT_Senha->canFocus()) EDT_Senha->setFocus();
}

void TF_Login_Romaneio::FormClose(forms::Component*, forms::CloseAction&) {
    DescartaConexao();
    EDT_Senha->setText("");
}

void TF_Login_Romaneio::DescartaConexao() {
    Database_Login.close();
    Database_Login.setParam("PASSWORD", "");
}

void TF_Login_Romaneio::FormKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key == forms::keys::enter) {
        // Zeroing the key marks it as handled, so the focused control does not act on it as well.
        key = 0;
        B_OK->click();
    } else if (key == forms::keys::escape) {
        key = 0;
        B_Cancela->click();
    }
}

void TF_Login_Romaneio::B_OKClick(forms::Component*) {
    try {
        Q_ServerName.close();
        Q_ServerName.open();
    } catch (...) {
        // the log-on below says what matters
    }
    if (ConectaComoUsuario(Database_Login, EDT_Usuario->text(), EDT_Senha->text())) {
        Connected = true;
        setModalResult(forms::mrOk);
        return;
    }
    Connected = false;
    forms::messageDlg("Usuário e senha não combinam!", forms::MsgKind::error, {forms::MsgButton::ok});
    // The typed password stays in the edit, so the user can correct it.
    if (EDT_Senha->canFocus()) EDT_Senha->setFocus();
}

void TF_Login_Romaneio::B_CancelaClick(forms::Component*) { setModalResult(forms::mrCancel); }
