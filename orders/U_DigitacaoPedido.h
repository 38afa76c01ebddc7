#pragma once
// The sales order list "Digitação Pedido Venda": finds the company's orders by
// period, situation, number, load, customer, team or region, shows each
// order's value, weight, situation and items, marks orders for printing and
// load building, and opens the day's sales availability. Its MainTable is the
// order header every order window edits.
//
// Created unseen by the load form with origem "CO" (which then narrows the
// query through "/*FILTRO_DATA*/" and "/*FILTRO_PEDIDO*/" and opens it); shown
// as the order-entry window with origem "CA".
#include "framework/C_EntryGrid5.h"
#include "platform/db/Value.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace db {
class Dataset;
}  // namespace db
namespace forms {
class CheckBox;
class ComboBox;
class DateEdit;
class DBLookupComboBox;
class Edit;
class GroupBox;
class Label;
class Button;
}  // namespace forms

// The routing return an order sits in (0 and 0 when none).
struct TRetornoPedido {
    int idRoteirizador = 0;
    int idRoteirizadorPedido = 0;
};

class TF_SEFAZ;

class TF_DigitacaoPedido : public TF_EntryGrid5 {
public:
    explicit TF_DigitacaoPedido(forms::Component* owner, std::string name = "F_DigitacaoPedido");
    ~TF_DigitacaoPedido() override;
    std::string className() const override { return "TF_DigitacaoPedido"; }

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);

    // Rebuilds MainTable from MainTableOriginal with the strip's conditions
    // and opens it. A text that is not a number for a numeric field is
    // refused with a message naming the field; the list stays as it was.
    void B_LocalizaClick(forms::Component* sender);
    void ComboEmpresaCloseUp(forms::Component* sender);
    void ComboPeriodoCloseUp(forms::Component* sender);
    void ComboCampoCloseUp(forms::Component* sender);
    void Word_SearchChange(forms::Component* sender);
    void Word_SearchEnter(forms::Component* sender);
    void Word_SearchExit(forms::Component* sender);
    void Word_SearchKeyDown(forms::Component* sender, int& key);
    void btnPesquisaClienteClick(forms::Component* sender);
    void btnPesqEquipeVendasClick(forms::Component* sender);
    void btnPesqRegiaoVendaClick(forms::Component* sender);
    void HabilitaFiltrosPeriodo(bool enabled);
    void BuscaPermissaoUsuario();
    void cbSituacoesClick(forms::Component* sender);
    // The click of one of the eight situation boxes.
    void cbSituacaoClick(forms::CheckBox* box);
    void verificaTodasSituacoes();
    void cb_somente_aguardando_liberacaoClick(forms::Component* sender);
    void setFiltroDigitacaoPedido(const std::string& tipo);

    // The sales team / region typed in the strip for the search field 5 / 6
    // (trimmed), else "0".
    std::string EqpVenda() const;
    std::string RegVenda() const;

    // ---- Grid, selection, items
    void MainTableAfterOpen();
    void CarregaItensPedidosListados();
    void view_PedidoFocusedRecordChanged();
    void MarcaSelecaoPedidos(int value);
    void InverteSelecaoPedidos();
    int QuantidadePedidosSelecionados() const;
    void b_SelecionarTodosClick(forms::Component* sender);
    void b_DesmarcarTodosClick(forms::Component* sender);
    void b_InverterSelecaoClick(forms::Component* sender);
    void b_ExpandirClick(forms::Component* sender);
    void b_RetrairClick(forms::Component* sender);
    bool itensExpandidos() const { return itensExpandidos_; }
    void btnExportaExcelClick(forms::Component* sender);
    void cxButton1Click(forms::Component* sender);
    void B_Pesquisa_PrincipalClick(forms::Component* sender);
    // Puts the marked orders (or the current one) under key 2 and hands them
    // to the order-printing window (AbreImpressaoPedidos).
    void B_PrintClick(forms::Component* sender);
    void view_PedidoCellDblClick();
    void view_PedidoSELECIONAPropertiesEditValueChanged();

    // Where the order windows plug in: the order-printing window (gets the
    // order query's narrowing condition) and the add-orders window of the
    // load subsystem (gets the condition narrowing it to the listed orders,
    // empty when none).
    std::function<void(const std::string& filtro)> AbreImpressaoPedidos;
    std::function<void(const std::string& filtroPedidos)> AbreGeracaoRomaneio;

    // ---- Building loads from the list
    // Puts every listed order under key 2 and opens the add-orders window
    // narrowed to them; refreshes the list afterwards.
    void B_CarregamentoClick(forms::Component* sender);
    // Whether the load may be sent as far as freight modalities go (says why not).
    bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
    // Whether the customer's order may enter a load: a customer with overdue
    // receivables or returned cheques needs a confirming supervisor. On true
    // sets usuarioInclusaoRomaneio and dataInclusaoRomaneio.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);

    // ---- Cancelling and moving the focused order, routing clean-up
    // Checks what forbids cancelling the focused order, asks, then runs the
    // cancellation dialog and refreshes the list.
    void B_CancelaClick(forms::Component* sender);
    // Asks when the order sits in a routing plan (false: the user said No),
    // then runs the cancellation dialog for the order.
    bool Cancela_Pedido(double pedido);
    // Reopens the list and goes back to the focused order while it is listed.
    void AtualizaListaPedidos();
    TRetornoPedido verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido);
    // Refuses an order in a load, cancelled or open; else the move dialog.
    void B_MoverPedidoClick(forms::Component* sender);
    void excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido);
    // Deletes the order's items, its integration rows and the order, all or nothing.
    void excluiPedido(int codigoEmpresa, int sequencialPedido);
    void excluiIntegracao(int codigoEmpresa, int sequencialPedido);
    // The order-printing window over the orders the condition selects.
    void ImprimePedidos(const std::string& filtro);

    // ---- The order header record and the order form
    // A new order in the order form. While the search field is the sales
    // region, a search text that is not a whole number is refused with a
    // message naming the field and nothing is inserted.
    void B_NovoClick(forms::Component* sender);
    // The current order in the order form, after the user's alteration
    // rights; an order deleted meanwhile is announced and the list refreshed.
    void B_AlteraClick(forms::Component* sender);
    void MainTableAfterInsert();
    void MainTableNewRecord();
    void MainTableAfterCancel();
    void Q_ObservacoesAfterPost();
    void verificaPedidoPedentes();
    void verificaPedidoEntregaFutura();
    void MarcaOrigemRefaturamento(db::Dataset& dataset);

    // ---- Customer registry check and reserved invoice numbers
    // "H" enabled, "B" blocked, "N" not consulted; a natural person is
    // never consulted. Failures give "N" and are not shown.
    char ConsultaSituacaoSefazCliente(double codigoCliente, double codigoEmpresa);
    void GravaOcorrenciaConsultaSefaz(const std::string& CNPJ, const std::string& XML, double codigoCliente);
    void GravaBloqueioClienteSefaz(double codigoCliente);
    // Rewrites the current order's reserved invoice number; a number another
    // row holds refuses the save.
    void geraRegistroNumeroReservado();
    void MainTableBeforeDelete();
    // A column of the company's sales parameters (null without them).
    db::Value valorParametro(const char* coluna);

    // ---- The header's save checks (skipped while vSelecao)
    void MainTableBeforePost();
    // The delivery date against the commercial limit, once the row is posted.
    void MainTableAfterPost();
    // `date` moved forward `count` business days of the order's company.
    db::DateTime CalculaDataLimiteDiasUteis(int count, db::DateTime date);
    std::unique_ptr<db::Query> Q_AcordoComercial;
    std::unique_ptr<db::Query> Q_EspecieCobranca;
    // The registry consultation window, made on first use and kept with the list.
    TF_SEFAZ& sefaz();
    void visualizaPedido(bool ativa);
    void Registra_Log_Orvex(std::string& log, const std::string& action, const std::string& form);
    // Writes the occurrence row of the new order just saved (inside the
    // save's transaction); nothing when none is due.
    void GravaOcorrenciaPedido();
    // The sequence that numbers the company's orders: its `sq_pedido`, else
    // "Orvex_Ven.SQ_Pedido"; refused unless a schema-qualified name.
    std::string SequenciaPedido();

    // ---- Filter strip
    forms::Panel* pnFiltro;
    forms::Label* lbEmpresa;
    forms::DBLookupComboBox* ComboEmpresa;
    forms::Label* lbPeriodo;
    forms::ComboBox* ComboPeriodo;
    forms::Panel* pnData;
    forms::DateEdit* Data;
    forms::Label* lbA;
    forms::DateEdit* DataFinal;
    forms::ComboBox* ComboTipoData;
    forms::ComboBox* ComboCampo;
    forms::ComboBox* ComboOperador;
    forms::Label* lbPesquisa;
    forms::Edit* Word_Search;
    forms::Panel* pnPesqCliente;
    forms::SpeedButton* btnPesquisaCliente;
    forms::Label* lbCliente;
    forms::Panel* pnPesqEquipeVendas;
    forms::SpeedButton* btnPesqEquipeVendas;
    forms::Label* lbEquipeVendas;
    forms::Panel* pnPesqRegiaoVenda;
    forms::SpeedButton* btnPesqRegiaoVenda;
    forms::Label* lbRegiaoVenda;
    forms::Panel* pnl_aguardando_liberacao_preco;
    forms::CheckBox* cb_somente_aguardando_liberacao;
    forms::GroupBox* gbSituacoes;
    forms::CheckBox* cbIncompletos;
    forms::CheckBox* cbPendentes;
    forms::CheckBox* cbAprovados;
    forms::CheckBox* cbEmExpedicao;
    forms::CheckBox* cbFaturados;
    forms::CheckBox* cbCancelados;
    forms::CheckBox* cbReprovados;
    forms::CheckBox* cbExpedidos;
    forms::CheckBox* cbSituacoes;
    forms::Button* cxButton1;

    // ---- Grid and action bar
    forms::Panel* grd_Pedido;
    grid::BandedTableView* view_Pedido;
    grid::TableView* view_ItemPedido;
    forms::Panel* pnAcoes;
    forms::Button* b_SelecionarTodos;
    forms::Button* b_DesmarcarTodos;
    forms::Button* b_InverterSelecao;
    forms::Button* b_Expandir;
    forms::Button* b_Retrair;
    forms::Button* btnExportaExcel;
    forms::Button* B_Carregamento;
    forms::Button* B_Cancela;
    forms::Button* B_MoverPedido;
    forms::MenuItem* Localiza1;
    forms::MenuItem* Estoque1;

    // ---- Datasets
    std::unique_ptr<db::Query> Q_Empresa;
    std::unique_ptr<db::DataSource> DS_Empresa;
    std::unique_ptr<db::Query> Q_Parametros;
    std::unique_ptr<db::Query> Q_VerificaPermissao;
    std::unique_ptr<db::Query> Q_Funcionario;
    std::unique_ptr<db::Query> Q_ItemPedido;
    std::unique_ptr<db::DataSource> DS_ItemPedido;
    std::unique_ptr<db::Query> Q_VerificaBoletimOcorrencia;
    std::unique_ptr<db::Query> Q_Nota_Saida;
    std::unique_ptr<db::Query> Q_Observacoes;
    std::unique_ptr<db::UpdateSql> UPD_Observacoes;
    std::unique_ptr<db::DataSource> DS_Observacoes;

    // ---- State read by the order windows
    std::string origem;
    std::string MainTableOriginal;
    std::string SqlItemPedido;
    std::string vFiltro_digitacao_pedido;
    int vGerarRomaneioPedido = 0;
    int v_controla_numeracao_pedido = 0;
    std::string vCalculoFaturamento;
    int ProcessoSimplificadoExpedicaoManual = 0;
    bool novo = false;
    bool altera = false;
    bool vSelecao = false;
    bool ChamadaTelaDetalhe = false;
    bool vExibirQtdeNegociadaMixProduto = false;
    bool vQtdeNegociadaPorItem = false;
    double codigo_agente = 0;
    std::string usuarioInclusaoRomaneio;
    db::DateTime dataInclusaoRomaneio;
    double CODIGO_CLIENTE_REFATURAMENTO = 0;
    TF_SEFAZ* F_SEFAZ = nullptr;

private:
    // The datasets and buttons of cancelling and moving orders.
    void ligaAcoesPedido();
    void montaRegistro();
    void montaValidacao();
    void ValidaCabecalhoPartes();
    void ValidaCabecalhoComercial();
    // Refreshes the list (as the order form's caller) and finds the order again.
    void atualizaELocaliza(const db::Value& pedido);
    void montaFiltro();
    void montaGrade();
    void atualizaBotaoCancela();
    void atualizaEmpresa();
    std::array<forms::CheckBox*, 8> caixasSituacao() const;
    bool pedidoCancelado() const;
    bool itensExpandidos_ = false;
    bool atualizandoTodas_ = false;
    db::Value ocorrenciaPendente_;  // the new order whose occurrence row the save writes
};

// The load form's consultation of one order of a load: an unseen order list
// of origin "CO" narrowed to the order (its emission day and number) opens
// the order form read-only on it; both windows are freed afterwards.
void ConsultaPedidoRomaneio(forms::Component* owner, double empresa, double pedido, db::DateTime emissao,
                            double regiaoVenda);

// The order list shown last; the order windows reach it here.
extern TF_DigitacaoPedido* F_DigitacaoPedido;
