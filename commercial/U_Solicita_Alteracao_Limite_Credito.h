#pragma once
// The credit-limit request list: the requests of a period, of one client or
// of all, with the record form beside it. Sales users record and change
// pending requests here; the credit analysis answers them elsewhere. Only a
// company with credit-analysis control on and a user allowed to request
// credit in it may use the window.
#include "framework/C_EntryGrid5.h"

#include <memory>
#include <string>

namespace db {
class Query;
}
namespace forms {
class DateEdit;
class Label;
class Panel;
class SpeedButton;
}  // namespace forms
namespace grid {
struct CellContext;
struct CellStyle;
}  // namespace grid

class TNumEdit;
class TF_Solicita_Alteracao_Limite_Credito_Detalhe;

class TF_Solicita_Alteracao_Limite_Credito : public TF_EntryGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito(forms::Component* owner,
                                                  std::string name = "F_Solicita_Alteracao_Limite_Credito");
    ~TF_Solicita_Alteracao_Limite_Credito() override;
    std::string className() const override { return "TF_Solicita_Alteracao_Limite_Credito"; }

    // Creates the request form (owned by this window) and sets both dates to today.
    void FormCreate(forms::Component* sender);
    // The base show, the requests of the strip's client and period, then the access rule.
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);

    void B_NovoClick(forms::Component* sender);
    void B_AlteraClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    void B_LocalizaClick(forms::Component* sender);
    void B_ClienteSolicitaLimiteClick(forms::Component* sender);
    // A client code other than 0 must be registered; its name goes to the label.
    void edtClienteExit(forms::Component* sender);
    void edtClienteKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);

    // Key, server date and time, database user, situation "P" and origin "MA".
    void MainTableAfterInsert();
    // The access rule: when it fails the message is shown and the window
    // closes itself once the current event is handled.
    void ValidaUsuario();
    // The two checks of the access rule with their messages; true when the
    // user may request credit in the current company.
    bool PermiteSolicitar();
    // Pending requests in red; the selected row white on dark blue.
    void gridManutencaoCreditoDBBandedTableView1CustomDrawCell(const grid::CellContext& cell, grid::CellStyle& style);

    // Published components.
    forms::Panel* Panel_Filtro;
    forms::Label* Label_Periodo;
    forms::DateEdit* edtDataInicial;
    forms::Label* Label_A;
    forms::DateEdit* edtDataFinal;
    forms::Label* Label_Cliente;
    TNumEdit* edtCliente;
    forms::SpeedButton* B_ClienteSolicitaLimite;
    forms::Label* lblCliente;
    forms::Panel* gridManutencaoCredito;
    grid::BandedTableView* gridManutencaoCreditoDBBandedTableView1;
    std::unique_ptr<db::Query> Q_ValidaUsuario;

    // The request form, created with this window and freed with it.
    TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

private:
    // Closes the window once the current event is handled.
    void fechaDepois();
};

// The list window opened last; the order form reaches the request form through it.
extern TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito;

// The words shown for a request's situation ("P" Pendente, "E" Em Avaliação,
// "A" Aprovada, "C" Recusada) and origin ("MA" Manual, "TE" Telemarketing,
// "EN" Entidade Novo, "ES" Entidade Solicitação, "PD" Pedido Desktop, "PW"
// Pedido Web, "FC" Perfil Cliente); empty for another code.
std::string SignificadoSituacaoLimite(const std::string& situacao);
std::string SignificadoOrigemLimite(const std::string& origem);
