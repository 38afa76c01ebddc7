#pragma once
// The password dialog of a load release: proves a user name and password by
// opening a connection ("Database_Login") to the library's database with
// them; one attempt per showing. The password lives only in the edit and the
// test connection, and both are cleared when the attempt ends.
#include "framework/C_Filter.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <string>

namespace forms {
class Edit;
class Image;
class Label;
}  // namespace forms

class TF_ExpedicaoLogin : public TFilter {
public:
    explicit TF_ExpedicaoLogin(forms::Component* owner, std::string name = "F_ExpedicaoLogin");
    ~TF_ExpedicaoLogin() override;
    std::string className() const override { return "TF_ExpedicaoLogin"; }

    void FormShow(forms::Component* sender);
    void FormKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void UsuarioExit(forms::Component* sender);
    void SenhaExit(forms::Component* sender);
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);

    forms::Image* Image1;
    forms::Label* Label1;
    forms::Label* Label2;
    forms::Label* Label3;
    forms::Edit* Usuario;
    forms::Edit* Senha;
    db::Database Database_Login{"Database_Login"};

    bool Conectou = false;
    std::string Current_User;
    std::int64_t Codigo_User = 0;

private:
    void DescartaConexao();
};

extern TF_ExpedicaoLogin* F_ExpedicaoLogin;
