#pragma once
// The credit-limit request form: one request of the list window's MainTable
// beside the client's credit situation (limit, category tolerance, debt,
// pending orders, balance and limit per order), for the client and, when the
// client is a branch, for its head office's network. The order form starts a
// request for its client through DadosCliente.
#include "framework/C_DetailGrid5.h"

#include <memory>
#include <string>

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace forms {
class DBEdit;
class DBMemo;
class GroupBox;
class Label;
class Panel;
class SpeedButton;
}  // namespace forms

class TF_Solicita_Alteracao_Limite_Credito;

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
public:
    // `lista` is the list window whose MainTable the form edits.
    TF_Solicita_Alteracao_Limite_Credito_Detalhe(forms::Component* owner, TF_Solicita_Alteracao_Limite_Credito& lista,
                                                 std::string name = "F_Solicita_Alteracao_Limite_Credito_Detalhe");
    ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;
    std::string className() const override { return "TF_Solicita_Alteracao_Limite_Credito_Detalhe"; }

    // Starts a new request of the client with the origin and shows the form
    // modally; the client cannot be changed. Nothing is started when the
    // company's credit control is off or the user may not request credit
    // (the list's access messages are shown).
    void DadosCliente(double ACodigoCliente, const std::string& AOrigem);

    void FormShow(forms::Component* sender);
    // The base close check, then every control the show or DadosCliente
    // disabled is enabled again.
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    // Copies the client's document and names into the request and sets the
    // person type captions; an unknown client leaves them empty.
    void DBE_CodigoExit(forms::Component* sender);
    void B_ProcuraClienteClick(forms::Component* sender);
    void B_GravaClick(forms::Component* sender);
    void Q_Situacao_ClienteAfterOpen();

    // "F": CPF captions and mask; "J": CNPJ ones; any other type changes nothing.
    void ConfiguraTipoPessoa(const std::string& TipoPessoa);
    void AplicaRotulosDocumento(const std::string& Documento, const std::string& Nome, const std::string& Mascara);
    // The network values are shown only for a client with a head office.
    void ExibeValoresRede();
    // The requested value shown with "###,###,##0.00"; only a non-negative amount is accepted.
    void ConfiguraMascaraValorSolicitado();

    // A request whose client is not registered is refused before anything is written.
    void Grava() override;

    // Published components.
    forms::Panel* Panel_Dados;
    forms::Label* LBL_Codigo;
    forms::DBEdit* DBE_Codigo;
    forms::SpeedButton* B_ProcuraCliente;
    forms::Label* LBL_CNPJ;
    forms::Label* DBT_CNPJ;
    forms::Label* LBL_RazaoSocial;
    forms::Label* DBT_RazaoSocial;
    forms::Label* LBL_NomeFantasia;
    forms::Label* DBT_NomeFantasia;
    forms::Label* LBL_LimiteSolicitado;
    forms::DBEdit* DBE_LimiteSolicitado;
    forms::Label* LBL_Motivo;
    forms::DBMemo* DBM_Motivo;
    forms::GroupBox* GB_Solicitacao;  // "Esta Solicitação"
    forms::Label* DBT_Situacao;
    forms::Label* DBT_User;
    forms::Label* DBT_DataUser;
    forms::Label* DBT_AprovadoPor;
    forms::Label* DBT_Origem;
    forms::GroupBox* GB_SituacaoCliente;  // "Situação do Cliente"
    forms::Label* DBT_Dias;
    forms::Label* LBL_ColunaCliente;
    forms::Label* LBL_ColunaRede;
    // The six values of the client column and of the network column, in the
    // order limit, tolerance, debt, pending orders, balance, limit per order.
    forms::Label* DBT_Cliente[6];
    forms::Label* DBT_Rede[6];
    std::unique_ptr<db::Query> Q_Situacao_Cliente;
    std::unique_ptr<db::DataSource> DS_Situacao_Cliente;

private:
    // The request's texts shown in labels, refreshed from the row.
    void AtualizaTextos();
    // Enables again what the show or DadosCliente disabled.
    void HabilitaControles();

    TF_Solicita_Alteracao_Limite_Credito& lista_;
};

// The request form of the list window opened last.
extern TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe;
