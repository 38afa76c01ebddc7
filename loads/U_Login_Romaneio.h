#pragma once
// The re-login asked before orders are taken off a load: the connected user
// (not editable) proves himself again with his database password, through a
// short test connection ("Database_Login") to the same database with a copy
// of the library connection's parameters. The password is sent in lower
// case; it lives only in the masked edit and the test connection's
// parameters, and both are cleared when the dialog closes.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/Form.h"

namespace forms {
class Edit;
class Label;
class Panel;
class SpeedButton;
class BevelLine;
}  // namespace forms

class TF_Login_Romaneio : public forms::Form {
public:
    explicit TF_Login_Romaneio(forms::Component* owner, std::string name = "F_Login_Romaneio");
    ~TF_Login_Romaneio() override;
    std::string className() const override { return "TF_Login_Romaneio"; }

    void FormCreate(forms::Component* sender);
    void FormActivate(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    // Enter runs OK, Esc runs Cancel.
    void FormKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void B_OKClick(forms::Component* sender);
    void B_CancelaClick(forms::Component* sender);

    forms::Panel* Panel_ToolBar = nullptr;
    forms::BevelLine* Bevel_Panel = nullptr;
    forms::Panel* Panel_TopToolBar = nullptr;
    forms::Panel* ToolBar1 = nullptr;
    forms::SpeedButton* B_OK;
    forms::SpeedButton* B_Cancela;
    forms::Label* Label1;
    forms::Label* Label2;
    forms::Edit* EDT_Usuario;
    forms::Label* Label3;
    forms::Edit* EDT_Senha;  // lower case, shown as "*"
    db::Database Database_Login{"Database_Login"};
    db::Query Q_ServerName{"Q_ServerName"};

    bool Connected = false;

private:
    // Drops the test connection and the password it was given.
    void DescartaConexao();
};

extern TF_Login_Romaneio* F_Login_Romaneio;
