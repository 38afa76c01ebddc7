/*
 * Asks for a user name and password and checks them by opening a separate database connection with
 * them. FormShow and FormActivate prepare each showing, B_OKClick tries the log-on through
 * ConectaComoUsuario, and the outcome is left in conectou and, on success, in current_user.
 * Closing the dialog drops the trial connection and the password. The user name text stays, and
 * permiteClienteDevRomaneio looks it up over the Data_Base connection.
 */
#include "framework/U_Login_Confirmacao.h"

#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

namespace {

constexpr int kPicture = 48;

// The dialog's picture: a closed padlock.
QImage padlockPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are laid out on a 48 by 48 grid and multiplied by s, so the picture
    // keeps its proportions at other sizes; at kPicture s is 1.
    const qreal s = size / 48.0;
    p.setPen(QPen(QColor(0x70, 0x70, 0x78), 5 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(15 * s, 24 * s);
    shackle.lineTo(15 * s, 15 * s);
    // The arc's box is centred at height 15, where the left leg ends. It starts at 180 degrees,
    // the left side, and the negative sweep carries it clockwise over the top to x = 33, where the
    // right leg begins.
    shackle.arcTo(QRectF(15 * s, 5 * s, 18 * s, 20 * s), 180, -180);
    shackle.lineTo(33 * s, 24 * s);
    p.drawPath(shackle);
    QLinearGradient body(0, 22 * s, 0, 44 * s);
    body.setColorAt(0, QColor(0xF2, 0xC8, 0x4B));
    body.setColorAt(1, QColor(0xC8, 0x8E, 0x16));
    p.setPen(QPen(QColor(0x8A, 0x60, 0x10), 1.5 * s));
    p.setBrush(body);
    // Drawn after the shackle so that the body, starting at 22, covers the leg ends that reach
    // down to 24.
    p.drawRoundedRect(QRectF(9 * s, 22 * s, 30 * s, 22 * s), 4 * s, 4 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x2A, 0x08));
    p.drawEllipse(QPointF(24 * s, 31 * s), 3.2 * s, 3.2 * s);
    p.drawRect(QRectF(22.8 * s, 31 * s, 2.4 * s, 7 * s));
    return image;
}

}  // namespace

TF_Login_Confirmacao::TF_Login_Confirmacao(forms::Component* owner, std::string name)
    : TFilter(owner, std::move(name)) {
    setCaption("Login");
    setBounds(0, 0, 320, 140);

    Image1 = new forms::Image(this, this, "Image1");
    Image1->setBounds(14, 48, kPicture, kPicture);
    Image1->setPicture(padlockPicture(kPicture));
    Label1 = new forms::Label(this, this, "Label1", "Digite o nome do usuário e a senha");
    Label1->setBounds(76, 42, 230, 16);
    Label2 = new forms::Label(this, this, "Label2", "Usuário");
    Label2->setBounds(76, 68, 60, 16);
    Usuario = new forms::Edit(this, this, "Usuario");
    Usuario->setBounds(140, 65, 160, 22);
    Usuario->setCharCase(forms::CharCase::upper);
    Label3 = new forms::Label(this, this, "Label3", "Senha");
    Label3->setBounds(76, 98, 60, 16);
    Senha = new forms::Edit(this, this, "Senha");
    Senha->setBounds(140, 95, 160, 22);
    Senha->setCharCase(forms::CharCase::lower);
    Senha->setPasswordChar(u'*');

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Ok1 = new forms::MenuItem(this, PopupMenu1, "Ok1", "Ok", "Enter");
    Cancel1 = new forms::MenuItem(this, PopupMenu1, "Cancel1", "Cancel", "Escape");
    setPopupMenu(PopupMenu1);

    Query1.setDatabaseName("Data_Base");
    Query1.sql().add("SELECT /*PRG #4760*/ * FROM DUAL");
    Database_Login.setDriverName("ORACLE");
    // The user name and password come from this dialog's fields, so the connection must not ask
    // for them itself.
    Database_Login.setLoginPrompt(false);

    onActivate = [this](forms::Component* sender) { FormActivate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onClose = [this](forms::Component* sender, forms::CloseAction& action) { FormClose(sender, action); };
    onKeyPress = [this](forms::Component* sender, char16_t& key) { FormKeyPress(sender, key); };
    Usuario->onExit = [this](forms::Component* sender) { UsuarioExit(sender); };
    Usuario->onKeyDown = [this](forms::Component* sender, forms::Key& key, forms::ShiftState shift) {
        UsuarioKeyDown(sender, key, shift);
    };
    Senha->onKeyDown = [this](forms::Component* sender, forms::Key& key, forms::ShiftState shift) {
        SenhaKeyDown(sender, key, shift);
    };
    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
    // The menu items give Enter and Escape a shortcut on the whole dialog; Ok goes through the
    // button, so both ways run B_OKClick.
    Ok1->onClick = [this](forms::Component*) { B_OK->click(); };
    Cancel1->onClick = [this](forms::Component* sender) { BitBtn2Click(sender); };
}

TF_Login_Confirmacao::~TF_Login_Confirmacao() {
    try {
        // Repeats what FormClose does, for a dialog destroyed without being closed. The catch is
        // needed because an exception leaving a destructor would end the program.
        DescartaConexao();
    } catch (...) {
        // a connection failing to close while the dialog goes has nobody to tell
    }
    // Cleared only when it points to this dialog, so destroying another instance leaves the global
    // pointer alone.
    if (F_Login_Confirmacao == this) F_Login_Confirmacao = nullptr;
}

void TF_Login_Confirmacao::FormActivate(forms::Component*) {
    // Once per showing: coming back from a message keeps what was typed.
    if (usuarioPreenchido_) return;
    usuarioPreenchido_ = true;
    Usuario->setText(RetornaUsuario());
}

void TF_Login_Confirmacao::FormShow(forms::Component*) {
    // Lets FormActivate fill in the user name once more, replacing what an earlier showing left
    // there.
    usuarioPreenchido_ = false;
    Query1.open();
}

void TF_Login_Confirmacao::FormClose(forms::Component*, forms::CloseAction&) {
    DescartaConexao();
    Senha->setText("");
}

// Called from both FormClose and the destructor, so it often runs on a connection that is already
// closed. The password is blanked because ConectaComoUsuario stores it among the connection's
// parameters.
void TF_Login_Confirmacao::DescartaConexao() {
    Database_Login.close();
    Database_Login.setParam("PASSWORD", "");
}

void TF_Login_Confirmacao::FormKeyPress(forms::Component*, char16_t&) {}

void TF_Login_Confirmacao::UsuarioExit(forms::Component*) { Usuario->setText(db::upperCase(Usuario->text())); }

void TF_Login_Confirmacao::UsuarioKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key != forms::keys::escape) return;
    key = 0;
    B_Cancela->click();
}

void TF_Login_Confirmacao::SenhaKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key == forms::keys::enter) {
        // The key is zeroed before the click, so it is already marked as handled while the click
        // shows a message or closes the dialog.
        key = 0;
        B_OK->click();
    } else if (key == forms::keys::escape) {
        key = 0;
        B_Cancela->click();
    }
}

void TF_Login_Confirmacao::B_OKClick(forms::Component*) {
    try {
        Query1.open();
    } catch (...) {
        // the log-on below says what matters
    }
    // The connection serves only to test the name and password; current_user changes only when it
    // opens. After a refusal the dialog stays open with its fields as typed, ready for another
    // try.
    if (ConectaComoUsuario(Database_Login, Usuario->text(), Senha->text())) {
        current_user = Usuario->text();
        conectou = true;
        // A modal showing ends through its result, which tells the caller of the success;
        // otherwise the dialog is simply closed.
        if (isModal()) setModalResult(forms::mrOk);
        else close();
        return;
    }
    conectou = false;
    forms::messageDlg("Senha e usuário não combinam !", forms::MsgKind::error, {forms::MsgButton::ok});
    if (Senha->canFocus()) Senha->setFocus();
}

bool ConectaComoUsuario(db::Database& conexao, const std::string& usuario, const std::string& senha) {
    try {
        // An earlier attempt may have left the connection open, and it has to log on anew with the
        // parameters set below.
        conexao.close();
        const db::Database& biblioteca = db::Database::byName("Data_Base");
        conexao.setParams(biblioteca.params());
        conexao.setParam("SERVER NAME", biblioteca.paramValue("SERVER NAME"));
        // Set after the library connection's parameters are copied, so that the given user and
        // password replace the copied ones.
        conexao.setParam("USER NAME", usuario);
        conexao.setParam("PASSWORD", senha);
        conexao.open();
    } catch (...) {
        // a refused log-on, like a server out of reach, only means: not connected
    }
    return conexao.connected();
}

void TF_Login_Confirmacao::B_CancelaClick(forms::Component*) {
    conectou = false;
    close();
}

void TF_Login_Confirmacao::BitBtn2Click(forms::Component*) {
    conectou = false;
    close();
}

// Reads the name from the edit field, which FormClose does not clear, so it can still be asked
// after the dialog closes.
bool TF_Login_Confirmacao::permiteClienteDevRomaneio() {
    db::Query query("Q_Permissao");
    query.setDatabaseName("Data_Base");
    query.sql().add("SELECT PERMITE_CLIENTE_DEV_ROMANEIO");
    query.sql().add("  FROM ORVEX_RH.FUNCIONARIO");
    query.sql().add(" WHERE USERNAME = :USUARIO");
    query.paramByName("USUARIO").setAsString(Usuario->text());
    query.open();
    // The row is checked before its field is read: no row, a null or a value other than 1 all mean
    // no permission.
    return !query.isEmpty() && !query.fieldByName("PERMITE_CLIENTE_DEV_ROMANEIO").isNull() &&
           query.fieldByName("PERMITE_CLIENTE_DEV_ROMANEIO").asInteger() == 1;
}
