#pragma once
// The supervisor re-login: asks for a database user name and password and
// proves them by opening a short test connection ("Database_Senha") to the
// same database with a copy of the library connection's parameters. The
// caller reads `conectou` and may ask whether that user may let a customer
// with overdue receivables into a load. The password is sent in lower case;
// it lives only in the test connection's parameters (and the masked edit)
// and both are cleared when the dialog closes.
#include "framework/C_Filter.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <cstdint>
#include <string>

namespace forms {
class Edit;
class Image;
class Label;
class MenuItem;
class PopupMenu;
}  // namespace forms

class TF_Login_Confirmacao : public TFilter {
public:
    explicit TF_Login_Confirmacao(forms::Component* owner, std::string name = "F_Login_Confirmacao");
    ~TF_Login_Confirmacao() override;
    std::string className() const override { return "TF_Login_Confirmacao"; }

    // Whether the typed user holds PERMITE_CLIENTE_DEV_ROMANEIO = 1 in
    // ORVEX_RH.FUNCIONARIO (false without a row); database errors propagate.
    bool permiteClienteDevRomaneio();

    void FormActivate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void UsuarioExit(forms::Component* sender);
    void UsuarioKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void SenhaKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);
    void BitBtn2Click(forms::Component* sender);

    forms::Image* Image1;
    forms::Label* Label1;
    forms::Label* Label2;
    forms::Label* Label3;
    forms::Edit* Usuario;  // upper case
    forms::Edit* Senha;  // lower case, shown as "*"
    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Ok1;
    forms::MenuItem* Cancel1;
    db::Query Query1{"Query1"};
    db::Database Database_Login{"Database_Senha"};

    bool conectou = false;  // the last login attempt succeeded
    std::string current_user;  // the user name that logged in
    std::int64_t codigo_user = 0;  // not filled by the dialog

private:
    // Drops the test connection and the password it was given.
    void DescartaConexao();
    bool usuarioPreenchido_ = false;  // the current user was put in Usuario for this showing
};

// Opens `conexao` on the library connection's database with its parameters
// but the user and password given: whether it connected. A refused log-on,
// like a server out of reach, only means false.
bool ConectaComoUsuario(db::Database& conexao, const std::string& usuario, const std::string& senha);

// The library's reference to the dialog while a caller uses it.
extern TF_Login_Confirmacao* F_Login_Confirmacao;
