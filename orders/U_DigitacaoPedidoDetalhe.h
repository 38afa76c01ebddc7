#pragma once
// The order form "Detalhe Pedido": one sales order's header, tabs, item grid
// and side panels. It never works alone: it edits the current row of the
// order list's MainTable (the list's data sources feed every header
// control) and writes into the list's datasets; a save is the base's Grava
// on that row with GravaObservacoesPedido as the commit hook.
//
// Opened by the list for a new order (NovoRegistro) or for the current one
// (AlteraRegistro), and by the load form for a consultation (origem "CO"),
// which shows the order read-only.
#include "framework/C_DetailGrid5.h"
#include "platform/db/Value.h"

#include <functional>
#include <memory>
#include <string>

class TF_DigitacaoPedido;

namespace db {
class DataSource;
class Query;
class StoredProc;
class UpdateSql;
}  // namespace db
namespace forms {
class Button;
class CheckBox;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBText;
class GroupBox;
class Image;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class TabSheet;
}  // namespace forms
namespace grid {
class BandedTableView;
class GridColumn;
class TableView;
}  // namespace grid

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5 {
public:
    // `lista` is the order list whose current row the form edits.
    TF_DigitacaoPedidoDetalhe(forms::Component* owner, TF_DigitacaoPedido& lista,
                              std::string name = "F_DigitacaoPedidoDetalhe");
    ~TF_DigitacaoPedidoDetalhe() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalhe"; }

    TF_DigitacaoPedido& lista() const { return lista_; }

    // ---- Opening
    void FormShow(forms::Component* sender);
    void FormCreate(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void ConfiguraBotoesItens();
    // The commit hook: after a save (false) posts the list's observations
    // when they are being edited, and writes the new order's occurrence row.
    void GravaObservacoesPedido(bool exclusao);

    // ---- State and editability
    void atualizaSituacao();
    void atualizaCorSituacaoPedido();
    void ConfiguraEdicaoPedido();
    void AjustaAlturaCabecalho();
    void AdrockDBDateTimeEdit1PropertiesChange(forms::Component* sender);
    bool PedidoOrigemSemNotaAutorizada();
    bool PermiteAlterarPedidoCliente();
    bool ativaConsultaSEFAZ(double categoriaPedido);
    void CarregaModalidadeFrete();
    void dblkModalidadeFreteCloseUp(forms::Component* sender);
    void chkCobrarFreteClick(forms::Component* sender);
    void Q_Item_PedidoAfterScroll();
    void PageControl1Change(forms::Component* sender);

    // ---- Header operations
    void b_nota_devClick(forms::Component* sender);
    void DBNotaDevolucaoExit(forms::Component* sender);
    void VerificaNumeroNotaReservado();
    void ValidaIndiceDolar();
    void Q_Item_PedidoBeforeOpen();
    void VerificaOrdemTransferencia(double pedido);
    void BloqueiaPedidoOrdemTransferencia();
    std::string RetornaEquipeVendaRepresentante(double representante);
    void HabilitaDataEntrega();
    void CheckBox1Click(forms::Component* sender);
    void Q_CategoriaAfterOpen();
    void RegistraOcorrenciaCliente(double cliente, const std::string& historico);

    // ---- Commercial windows
    // Opens the price-release editor on the current item: its existing
    // release, or a new one filled from the order and the item.
    void btnLiberarPrecoVendaClick(forms::Component* sender);
    // With a card kind integrated with the acquirer's checkout, saves the
    // order and asks for its payment link; a failure raises
    // "Erro ao comunicar com a Cielo " with the cause, the order saved.
    bool GeraSuperLinkCartao();
    void btnSituacaoPagamentoClick(forms::Component* sender);
    // A credit-limit request of origin "PD" for the order's customer.
    void B_SolicitaCreditoClick(forms::Component* sender);

    // ---- Calls into the form's later parts (each does nothing yet)
    void Visualiza_Descontos();
    void ExibeLimitesRede();
    void AjustaPainelSituacaoCliente();
    void ConfiguraAbasCategoria();
    void ConfiguraQuantidadeNegociada();
    void CalculaPrecoMinimoItens();
    // Saves the header's pending changes when the order may still be altered,
    // drops them otherwise, and leaves the header in edit.
    void GravaOuCancelaCabecalho();
    void dbEquipeVendaExit(forms::Component* sender);
    // ---- Header defaults and checks
    // The payment kind to propose: the customer's (its default first) for
    // the condition, else that of its latest invoiced order of the category,
    // else the company's default.
    double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                      double sequencialCondicaoPagamento);
    // On activation of a stored order: its payment kind must be allowed.
    void FormActivate(forms::Component* sender);
    void Q_ItemComissaoAfterOpen();

    // ---- Limits and value checks
    // The value about to be added exceeds the customer's available credit.
    bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem);
    // The order's value plus the pending value exceeds the limit per order.
    bool UltrapassouLimitePedido(double valorPendente);
    // The same against what remains of the day's limit.
    bool UltrapassouLimiteDia(double valorPendente);
    double QuantidadeItensPedido(double seqPedido);
    // The payment condition may be changed only while the order has no items.
    void HabilitaCondicaoPagamento();
    bool ValidaTabelaPreco();
    // Two decimals, half up on the third.
    static double Truncar(double Valor);
    static double ArredondaCasasPedido(unsigned char places, double value);
    static double TruncaCasasPedido(unsigned char places, double value);
    // The credit panel: formats, colours, the outside analysis logo and the buttons.
    void Q_Credito_ClienteAfterOpen();
    void btnAtualizaLimiteCreditoClick(forms::Component* sender);
    // Reloads the customer and its credit position.
    void AtualizaCreditoCliente();
    void ValidaPedidoMinimoEspecie();
    void ValidaPedidoCliente();
    // The pause between two attempts of the credit history refresh.
    std::function<void(int milissegundos)> pausaTentativa;

    // A re-invoiced item copied into the order is written at once.
    void Q_IncluirItemRefaturamentoAfterPost();

    // ---- Re-invoicing a return report (origin "BO")
    // Puts the order on the report's re-invoicing load and copies into it
    // the report's products still to be re-invoiced.
    void B_AdicionaItensClick(forms::Component* sender);
    // Replaces the current item by the products of its composition.
    void b_ComposicaoClick(forms::Component* sender);
    // Holds a copied item to the customer's limits and adds its value to the total.
    void Q_IncluirItemRefaturamentoBeforePost();
    // Two places, exactly as ArredondaCasasPedido.
    static double ArredondaCasasValor(unsigned char places, double value);
    // The enabling of an order whose registry consultation failed, asked for
    // by a re-invoicing; the order is "F" afterwards when it was enabled.
    void HabilitaPedidoRefaturamento();
    void ligaEventosRefaturamento();
    // Saves an order being edited, hands it to the report window and puts it back in edit.
    void GravaPedidoBoletim();
    void VerificaSituacaoSintegraRefaturamento();
    void CopiaItensBoletim(double pedido, double boletim);
    // ---- Saving, leaving, closing, reopening, registry enabling, chain distribution
    void B_NovoClick(forms::Component* sender);
    void B_GravaClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    void FormCloseQuery(forms::Component* sender, bool& canClose);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    // Closes an open order that already sits on a load.
    void ValidaFecharAutomatico();
    void OfereceFechamento();
    void B_FecharPedidoClick(forms::Component* sender);
    void btnHabilitaPedidoClick(forms::Component* sender);
    void ckbDistribuicaoRedeClick(forms::Component* sender);
    // Creates the missing distribution rows, then shows one column per store.
    void MontaGradeDistribuicaoRede();
    void MontaColunasDistribuicaoRede();
    // The current distribution row's total with column `coluna` holding
    // `novoValor` (empty text as 0); 0 for a closed or empty dataset.
    double calculaTotalDistribuido(const std::string& novoValor, int coluna);
    void Q_ItemDistribuicaoRedeAfterOpen();
    void Q_ItemDistribuicaoRedeBeforePost();
    void Q_ItemDistribuicaoRedeAfterPost();
    void cxGridDistribuicaoRedeExit(forms::Component* sender);
    void btnDestinosClick(forms::Component* sender);
    std::unique_ptr<db::UpdateSql> UPD_ItemDistribuicaoRede;
    // ---- Item form
    // Runs the item form modally on the item dataset: on the current item
    // while `modifica_item` is set, else on a new item.
    void AbreDigitacaoItem();
    // After an item's post from the item form: the notice that the stock
    // does not cover it and the rest goes to the cut list.
    void AvisaEstoqueInsuficiente();
    // ---- Items: the grid, the posting rules and their after-effects, the
    // negotiated mix quantity and item cuts
    // The order's items, its weight, or both, read again from the database.
    void ReabreItens();
    void ReabrePeso();
    void ReabreItensPeso();
    void Q_Item_PedidoAfterOpen();
    void Q_Item_PedidoBeforeInsert();
    void Q_Item_PedidoAfterInsert();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();
    void Q_Item_PedidoBeforeDelete();
    void Q_Item_PedidoAfterDelete();
    void Q_PesoAfterOpen();
    void B_AdicionaClick(forms::Component* sender);
    void B_AlteraClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    void cxGridItensDBTVDblClick(forms::Component* sender);
    void btnCalcularClick(forms::Component* sender);
    void edtQuantidadePrevistaExit(forms::Component* sender);
    // Refuses the post above the ceiling unless the category asks approval.
    void ValidaPrecoMaximo(double unitario, double tabela, double liberado, double maximo);
    // Reopens Q_PPL_TABELA_PRECO with the item's prices for these keys.
    void AbrePrecoTabelaItem(const db::Value& data, double campanhaFifo, double item, double quantidadePrevista,
                             double peso, double secao, double especieCobranca, double representante,
                             double regiaoVenda, double linha, double condicaoPagamento, double cliente, double empresa,
                             double produto, double tabelaPreco);
    void btnListaCortesProdutosClick(forms::Component* sender);
    void btnCortarProdutoPedidoClick(forms::Component* sender);
    // False (with a notice) for an item already in expedition.
    bool PermiteCortarItem(const std::string& nome, double item);
    void atualizaDepoisDoCorte();
    void ligaEventosItens();
    void desligaEventosItens();
    void ligaDesenhoGradeItens();

    // ---- Header
    forms::Panel* Panel_Cabecalho;
    forms::Panel* Panel7;
    forms::DBText* DBText13;
    forms::DBText* txtSituacaoPedido;
    forms::DBText* DBText14;
    forms::DBText* DBText15;
    forms::DBText* DBText17;
    forms::DBText* dbCriacao;
    forms::Panel* Panel_Abaixo_DbEdits;
    forms::Panel* Panel_Secao;
    forms::DBEdit* DBEdit9;
    forms::SpeedButton* b_secao;
    forms::DBText* DBText30;
    forms::Panel* Panel_Categoria_Tabela_Condi_Esp;
    forms::Panel* pnlNotaDevolucao;
    forms::DBEdit* DBNotaDevolucao;
    forms::SpeedButton* b_nota_dev;
    forms::DBText* DBtDev;
    forms::Panel* pnlDataEntrega;
    forms::CheckBox* CheckBox1;
    forms::DBDateEdit* AdrockDBDateTimeEdit1;
    forms::Panel* Panel4;
    forms::DBEdit* DBEdit3;
    forms::SpeedButton* B_Categoria;
    forms::DBText* DBText1;
    forms::DBEdit* DBEdit5;
    forms::SpeedButton* B_TabelaPreco;
    forms::DBText* DBText3;
    forms::DBEdit* DBEdit6;
    forms::SpeedButton* B_CondicaoPagamento;
    forms::DBText* DBText4;
    forms::DBEdit* DBEdit11;
    forms::SpeedButton* B_EspeciePagamento;
    forms::DBText* DBText5;
    forms::Panel* Panel_Agente_Cliente;
    forms::DBEdit* DBEdit4;
    forms::SpeedButton* B_Cliente;
    forms::DBText* DBText2;
    forms::Panel* Panel_AgenteCliente;
    forms::DBEdit* DBEdit1;
    forms::SpeedButton* b_representante;
    forms::DBText* DBText16;
    forms::Panel* Panel_EquipeVenda;
    forms::DBEdit* dbEquipeVenda;
    forms::SpeedButton* b_EquipeVenda;
    forms::DBText* DBText31;
    forms::SpeedButton* B_FecharPedido;

    // ---- Right-hand groups
    forms::Panel* Panel_Direita;
    forms::GroupBox* gbSituacaoCliente;
    forms::Label* Label20;
    forms::Button* B_SolicitaCredito;
    forms::Panel* pnlSituacaoPagamento;
    forms::DBText* DBTextSituacaoPagamento;
    forms::Button* btnSituacaoPagamento;
    forms::Button* btnAtualizaLimiteCredito;
    forms::DBText* dbSaldoC;
    forms::DBText* dbLimitePedidoC;
    forms::DBText* dbLimitePedidoR;
    forms::DBText* dbObsAtualizacaoLimiteCredito;
    forms::Panel* pnlLogoAnalise;
    forms::Image* imgFoto;
    forms::GroupBox* gbConsultaSefaz;
    forms::Label* txtSituacaoConsultaSefaz;
    forms::Button* btnHabilitaPedido;

    // ---- Tabs
    forms::PageControl* PageControl1;
    forms::TabSheet* Tab_Produto;
    forms::DBDateEdit* DBDataEmbarque;
    forms::GroupBox* gbQtdeNegociadaMixProduto;
    forms::DBEdit* edtQuantidadePrevista;
    forms::DBText* DBText9;
    forms::Button* btnCalcular;
    forms::CheckBox* ckbDistribuicaoRede;
    forms::Panel* cxGridItens;
    grid::TableView* cxGridItensDBTV;
    forms::Panel* pnlBotoesItens;
    forms::Button* B_Adiciona;
    forms::Button* B_Altera;
    forms::Button* B_Exclui;
    forms::Button* btnListaCortesProdutos;
    forms::Button* btnCortarProdutoPedido;
    forms::Button* btnLiberarPrecoVenda;
    forms::Panel* gbAdicionaItensBO;
    forms::Button* b_Composicao;
    forms::Button* B_AdicionaItens;
    forms::Panel* pnlMensagemGrid;
    forms::TabSheet* TabSheet1;
    forms::Label* lblSuframa;
    forms::TabSheet* Tab_LocalEntrega;
    forms::Panel* pnlOrdem;
    forms::DBEdit* DBEdit12;
    forms::Panel* pnlNumeroReservado;
    forms::PageControl* PgC_LocalEntrega;
    forms::TabSheet* TbS_Local;
    forms::DBLookupComboBox* DBLookupComboBox2;
    forms::Label* lb_endereco_local_entrega;
    forms::Label* lb_bairro_local_entrega;
    forms::Label* lb_cidade_local_entrega;
    forms::Label* lb_cep_local_entrega;
    forms::Label* lb_uf_local_entrega;
    forms::CheckBox* check_enderecoprincipal;
    forms::CheckBox* check_outro;
    forms::Button* B_Local_Entrega;
    forms::TabSheet* TbS_HistoricoReentrega;
    grid::TableView* cxGridHistoricoReentrega;
    forms::TabSheet* TabFretes;
    forms::DBEdit* edtValorFrete;
    forms::Label* lblValorFrete;
    forms::DBLookupComboBox* dblkModalidadeFrete;
    forms::DBCheckBox* chkCobrarFrete;
    forms::TabSheet* Tab_Exp;
    forms::DBEdit* DBEdit14;
    forms::TabSheet* tabRemessaContaOrdem;
    forms::TabSheet* tabDistribuicaoRede;
    forms::Button* btnDestinos;
    grid::BandedTableView* cxGridDistribuicaoRede;
    forms::TabSheet* tabComissao;
    grid::TableView* cxGridComissao;

    // ---- Observations (bound to the list's observations row)
    forms::Panel* Panel_Observacoes;
    forms::GroupBox* gbObsPedido;
    forms::GroupBox* gbObsCorpoNota;
    forms::GroupBox* gbObsExpedicao;
    forms::GroupBox* gbObsFaturamento;
    forms::DBMemo* DBMemo5;
    forms::DBMemo* DBMemoCorpoNota;
    forms::DBMemo* DBMemoExpedicao;
    forms::DBMemo* DBMemoFaturamento;
    forms::DBMemo* DBMemoRemessa;

    // Item context menu, addressed by index.
    forms::PopupMenu* PopupMenu5;

    // ---- Datasets
    std::unique_ptr<db::Query> Q_Item_Pedido;
    std::unique_ptr<db::DataSource> DSQ_Item_Pedido;
    std::unique_ptr<db::UpdateSql> UpdQ_Item_Pedido;
    std::unique_ptr<db::Query> Q_UpdateItemPedido;
    std::unique_ptr<db::Query> Q_Credito_Cliente;
    std::unique_ptr<db::DataSource> DsQ_Credito_Cliente;
    std::unique_ptr<db::Query> Q_CreditoCliente;
    std::unique_ptr<db::Query> Q_Peso;
    std::unique_ptr<db::Query> Q_Cliente;
    std::unique_ptr<db::Query> Q_Entidade;
    std::unique_ptr<db::Query> Q_Categoria;
    std::unique_ptr<db::Query> Q_TabelaPreco;
    std::unique_ptr<db::Query> Q_LocalEntrega;
    std::unique_ptr<db::DataSource> DS_LocalEntrega;
    std::unique_ptr<db::Query> Q_ItemDistribuicaoRede;
    std::unique_ptr<db::DataSource> DS_ItemDistribuicaoRede;
    std::unique_ptr<db::Query> Q_BuscaSituacao;
    std::unique_ptr<db::Query> Q_ModalidadePadrao;
    std::unique_ptr<db::DataSource> DS_ModalidadePadrao;
    std::unique_ptr<db::Query> Q_ValidaBotaoSolicitaCredito;
    std::unique_ptr<db::Query> Q_LogoAnaliseCredito;
    std::unique_ptr<db::Query> Q_HistoricoReentrega;
    std::unique_ptr<db::DataSource> DS_HistoricoReentrega;
    std::unique_ptr<db::Query> Q_ItemComissao;
    std::unique_ptr<db::DataSource> DS_ItemComissao;
    // Read by the header and item handlers.
    std::unique_ptr<db::Query> Q_VerificaTabelaPrecoCliente;
    std::unique_ptr<db::Query> Q_CALCULA_FATOR;
    std::unique_ptr<db::Query> Q_Valor;
    std::unique_ptr<db::Query> Q_AnaliseVerificaEstoque;
    std::unique_ptr<db::Query> Q_ExisteComposicao;
    std::unique_ptr<db::Query> Q_Composicao;
    std::unique_ptr<db::Query> Q_ExisteFilho;
    std::unique_ptr<db::Query> Q_Situacao_Sintegra;
    std::unique_ptr<db::Query> Q_VerificaExpedicao;
    std::unique_ptr<db::Query> Q_Limite;
    std::unique_ptr<db::Query> Q_ExcluirPedido;
    std::unique_ptr<db::Query> Q_LiberacaoPreco;
    std::unique_ptr<db::Query> Q_LocalizaColuna;
    std::unique_ptr<db::Query> Q_EspecieCobranca;
    std::unique_ptr<db::Query> Q_PercentualAgente;
    std::unique_ptr<db::Query> Q_ConsultaAgente;
    std::unique_ptr<db::Query> Q_TipoComissao;
    std::unique_ptr<db::Query> Q_Pedidos_Dia;
    // Read by the credit, discount and re-invoicing handlers.
    std::unique_ptr<db::Query> Q_CreditoClienteRPL;
    std::unique_ptr<db::StoredProc> prcAtualizaHistCreditoCliente;
    std::unique_ptr<db::Query> Q_PPL_TABELA_PRECO;
    std::unique_ptr<db::StoredProc> StoredProcPromocao;
    std::unique_ptr<db::Query> Q_CondicaoDesconto;
    std::unique_ptr<db::Query> Q_boletim_ocorrencia_dev_item;
    std::unique_ptr<db::StoredProc> spQuantidadeRefaturar;
    std::unique_ptr<db::Query> Q_IncluirItemRefaturamento;
    std::unique_ptr<db::UpdateSql> UpdQ_Item_Refaturado;

    // ---- Validation flags
    bool Cliente_OK = false;
    bool Agente_OK = false;
    bool Categoria_OK = false;
    bool TabelaPreco_OK = false;
    bool CondicaoPagamento_OK = false;
    bool EspeciePagamento_OK = false;
    bool Secao_OK = false;
    bool NotaDevolucao_Ok = false;
    bool QuantidadePrevista_OK = false;
    bool DataEntrega_OK = false;

    // ---- State
    bool GravandoPedido = false;
    bool FechandoPedido = false;
    bool permiteFechar = false;
    bool exibeMensagem = false;
    bool modifica_item = false;
    bool inseriu = false;
    bool sair = false;
    bool validouQtde = false;
    int limite_itens_pedido = 0;
    int especie_pagamento_cliente = 0;
    int especie_pagamento_cliente_padrao = 0;
    int realiza_consulta = 0;
    std::string vFiltro_digitacao_pedido;
    int vFiltroCategoriaVenda = 0;
    std::string vCota_Estoque_Segmentar;
    db::Value vUtilizaReplicacaoDados;
    db::Value vUtilizaLimiteCreditoRpl;
    int vExigeInfPedidoCompraXML = 0;
    int vExigeInfQtdeAuxiliar = 0;
    bool v_gerado_automatico_ordem_transferencia = false;
    bool vPERMITE_LIBERAR_PRECO_VENDA = false;
    bool vValidarCotaEstoqueComercial = false;
    bool FValoresDivergentes = false;
    bool FConsultaRomaneio = false;
    bool FEdicaoDoRomaneio = false;
    bool necessitaAprovacao = false;
    db::Value vcodClienteAntigo;
    db::Value vcodClienteNovo;
    double promocional_ate = 0;
    double especial_ate = 0;
    double financeiro_ate = 0;
    double acrescimoMaximoPermitido = 0;
    double old_sequencial_produto = 0;
    double sequencial_linha = 0;
    double qtd_item_expedido = 0;
    bool vExecutouAtualizacaoLimiteCredCliente = false;

    // ---- Credit panel: the customer and head-office columns and the due dates
    // Builds the group "Situação do Cliente " inside the right-hand panel.
    void montaPainelCredito();
    forms::Panel* pnlSituacao;
    forms::DBText* dbLimiteCreditoC;
    forms::DBText* dbTolLimiteCreditoC;
    forms::DBText* dbDebitoC;
    forms::DBText* dbPedPendenteC;
    forms::DBText* dbLimiteCreditoR;
    forms::DBText* dbTolLimiteCreditoR;
    forms::DBText* dbDebitoR;
    forms::DBText* dbSaldoR;
    forms::DBText* dbPedPendenteR;
    forms::Panel* pnlVencimentos;
    forms::DBText* dbVencimentos;
    forms::DBText* dbSituacaoCliente;
    forms::DBText* dbValorMinParcela;
    // ---- Header entry: agent, customer, category, price table, payment,
    // discounts, delivery, section, team, port and remittance customer
    void b_representanteClick(forms::Component* sender);
    void DBEdit1Exit(forms::Component* sender);
    void CarregaRegiaoAgenteCliente();
    void B_ClienteClick(forms::Component* sender);
    void DBEdit4Enter(forms::Component* sender);
    void DBEdit4KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    // F3 opens the field's lookup (while its button is enabled; always for the remittance customer).
    void DBEdit1KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit3KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit5KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit6KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit11KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit9KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void dbEquipeVendaKeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit14KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit15KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void DBEdit4Exit(forms::Component* sender);
    void B_CategoriaClick(forms::Component* sender);
    void DBEdit3Exit(forms::Component* sender);
    void B_TabelaPrecoClick(forms::Component* sender);
    void DBEdit5Exit(forms::Component* sender);
    // Every header exit ends here: a new order whose header is complete
    // opens its first item.
    void CompletaCabecalho();
    // Focuses the control paired with the first header flag still false.
    void focaPrimeiroPendente();
    void B_CondicaoPagamentoClick(forms::Component* sender);
    void DBEdit6Exit(forms::Component* sender);
    void B_EspeciePagamentoClick(forms::Component* sender);
    void DBEdit11Exit(forms::Component* sender);
    void DBEdit12Exit(forms::Component* sender);
    void AdrockDBDateTimeEdit1Enter(forms::Component* sender);
    void AdrockDBDateTimeEdit1Exit(forms::Component* sender);
    void check_enderecoprincipalClick(forms::Component* sender);
    void check_outroClick(forms::Component* sender);
    void DBLookupComboBox2CloseUp(forms::Component* sender);
    void DBLookupComboBox2Exit(forms::Component* sender);
    void B_Local_EntregaClick(forms::Component* sender);
    void Q_HistoricoReentregaBeforeOpen();
    void b_secaoClick(forms::Component* sender);
    void DBEdit9Exit(forms::Component* sender);
    void b_EquipeVendaClick(forms::Component* sender);
    void b_portoClick(forms::Component* sender);
    void DBEdit14Exit(forms::Component* sender);
    void SpeedButton4Click(forms::Component* sender);
    void DBEdit15Exit(forms::Component* sender);
    void Q_ClienteAfterOpen();
    // The statement listing the price tables the order may use: kind "L"
    // for the lookup, any other for the item form's list.
    void alimentaSqlTabelaPreco(const std::string& pTipo, std::string& result);
    // Whether the order's header may still be altered and saved.
    bool alterarPedido();
    // A chain-distribution source order that has distributed orders.
    bool PossuiPedidosDistribuidos();
    forms::DBEdit* DBEdit2 = nullptr;
    forms::DBEdit* DBEdit7 = nullptr;
    forms::DBEdit* DBEdit8 = nullptr;
    forms::Label* Label14 = nullptr;
    forms::Label* Label15 = nullptr;
    forms::Label* Label16 = nullptr;
    forms::Label* Label19 = nullptr;
    forms::Label* Label21 = nullptr;
    forms::Label* Label22 = nullptr;
    forms::SpeedButton* b_porto = nullptr;
    forms::DBEdit* DBEdit15 = nullptr;
    forms::SpeedButton* SpeedButton4 = nullptr;
    grid::GridColumn* cxGridItensDBTVUNIDADES_VENDIDAS = nullptr;
    grid::GridColumn* cxGridItensDBTVPRECO_MINIMO = nullptr;

private:
    void montaCabecalho();
    void montaLateral();
    void montaAbas();
    void montaAbaProdutos();
    void montaAbaEntrega();
    void montaObservacoes();
    void montaDados();
    void ligaEventos();
    void habilitaItens(bool adiciona, bool altera, bool exclui);
    void defineExclusaoItem();
    void aplicaRepresentanteUsuario();
    std::string campoTexto(const char* campo) const;
    double campoNumero(const char* campo) const;
    bool campoNulo(const char* campo) const;
    bool utilizaLimiteRpl(int valor) const;
    bool verificandoEspecie_ = false;
    // The edit and text whose conversion error the activation check showed
    // last: the same text is not reported again.
    std::string conversaoRecusada_;
    double numeroDoCampo(forms::DBEdit& edit);
    void AtualizaHistoricoCredito();
    double LimitePorPedido();
    void ExcluiItensPedido(double pedido);
    // Saving, closing and chain distribution.
    void ligaEventosFechamento();
    void FecharPedido();
    void ReabrirPedido();
    void GeraLinhasDistribuicaoRede();
    // Deletes a re-invoicing order left with an unpriced item; false when kept.
    bool ExcluiPedidoRefaturamentoSemPreco();
    // Header entry: wiring and the controls it adds, and its shared steps.
    void ligaEventosCabecalho();
    void travaCampo(forms::DBEdit& edit, forms::SpeedButton& botao, bool travado);
    void aplicaTabelaPreco(const std::string& tipoQtde, double variacao);
    void preencheEspecie(double especie, const db::Value& descricao, const db::Value& tipo, const db::Value& valida,
                         const db::Value& valorMinimo);
    void abreLocalEntrega(double local, int comLocal);
    void mostraLocalEntrega();
    std::string sqlCategorias(bool lookup, bool verificacao);
    void propoeTabelaPreco(double representante, double empresa);
    void propoeCondicaoPagamento();
    void propoeEspecieCobranca(double representante, double empresa);
    void verificaCepCliente();
    // While the customer exit proposes its values the item opens once, at its end.
    bool adiaInclusaoItem_ = false;

    TF_DigitacaoPedido& lista_;
    bool vRepresentanteDigitando = false;
    long double vCodigoRepresentanteConectado = 0;
    std::string vTipoRepresentante;
    std::string v_UF_Cliente;
    std::string vUf_Cliente;
    std::string vUpdateItemPedido;
    std::string vSqlCreditoCliente;
    std::string vSqlCreditoRede;
    db::Value v_codigo_pais_empresa;
    db::Value v_total_itens_nota;
};

// The order form shown last.
extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;

// State of the order form's unit that the list shares: the currency index of
// the order's price table (0 when none) and the view-only switch.
namespace digitacao_pedido {
extern double vIndiceDolar;
extern bool vSomenteVisualizacao;
// Creates an order's payment link at the card acquirer and answers "OK" or
// the error text, the reply in the second argument: by default a card
// operations module of its own, freed after the call.
extern std::function<std::string(const std::string& pedido, std::string& retorno)> CriarLinkPagamento;
}  // namespace digitacao_pedido
