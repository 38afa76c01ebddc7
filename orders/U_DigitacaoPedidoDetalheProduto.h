#pragma once
// The order item form "Detalhe Itens": the modal editor of one item of the
// order being typed in the order form. It edits no dataset of its own: its
// MainTable is the order form's item dataset (Q_Item_Pedido) and every
// data-aware control shows the order form's DSQ_Item_Pedido. The product is
// checked against the item's price table, the agent's product lines and the
// material's block history; the quantity is taken in units or kilograms
// with the average weight, shipped amount and stock in view; the price comes
// from the price-table function with the commission the user may change.
// "Novo" saves the item and starts the next, so one run enters many items.
#include "framework/C_DetailGrid5.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>

class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalhe;

namespace db {
class DataSource;
class Dataset;
class Field;
class Query;
}  // namespace db
namespace forms {
class Button;
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class GroupBox;
class Label;
class PageControl;
class TabSheet;
}  // namespace forms
namespace grid {
class TableView;
}
namespace orders {
class AbaCriterioExpedicao;
class AbaCriterioFaturamento;
class AbaExportacao;
class AbaReservas;
}  // namespace orders

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5 {
public:
    // `pedido` is the order form whose item dataset the form edits.
    TF_DigitacaoPedidoDetalheProduto(forms::Component* owner, TF_DigitacaoPedidoDetalhe& pedido,
                                     std::string name = "F_DigitacaoPedidoDetalheProduto");
    ~TF_DigitacaoPedidoDetalheProduto() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalheProduto"; }

    TF_DigitacaoPedidoDetalhe& pedido() const { return pedido_; }

    // ---- Window and buttons
    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_NovoClick(forms::Component* sender);
    void B_GravaClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    void FocaEditAposMensagem();
    void AvancaProximoItem(bool avanca);
    void AplicaPermissoesPedido();

    // ---- Product
    void Codigo_ProdutoEnter(forms::Component* sender);
    void Codigo_ProdutoExit(forms::Component* sender);
    void B_ProdutoClick(forms::Component* sender);
    void cmbTabelaPrecoCloseUp(forms::Component* sender);
    void cmbTabelaPrecoExit(forms::Component* sender);
    bool validaTabelaPrecoItem(forms::Component* sender);
    void B_CampanhaClick(forms::Component* sender);
    void edtI_CamanhaFIFOExit(forms::Component* sender);
    bool CampanhaValidaProduto(const std::string& codigoProduto);
    // The price-table list's statement for the order (per-item tables).
    std::string SqlTabelaPreco() const;

    // ---- Quantities, units, weights and stock
    void dbRgTipoUnidadeMedidaClick(forms::Component* sender);
    void dbRgTipoUnidadeMedidaExit(forms::Component* sender);
    void DBEdit2Enter(forms::Component* sender);
    void DBEdit2Exit(forms::Component* sender);
    void dbRgFormaExpedicaoClick(forms::Component* sender);
    void VerificaExpedicao();
    void CalculaPesoMedio();
    void Estoque_Vendas(double Codigo_Produto);
    void AbreDisponibilidade();
    void HabilitaFormaExpedicao();
    bool PermiteAlterarFormaExpedicao();
    int BloqueiaFormaExpedicao(double codigoEmpresa);

    // ---- Price, total and commission
    double RetornaPrecoTabela(const std::string& codigoProduto);
    // Ties to even at 4 places (or 2).
    static double ArredondaPreco(unsigned char places, double value);
    void Valor_Total();
    bool PermiteAlterarPreco(double tabelaPreco);
    bool ValidaPermissaoUsuario(double Value);
    void PropoeComissao();
    void DBEdit3Exit(forms::Component* sender);
    void DBEdit1Exit(forms::Component* sender);

    // Shows or hides the market destination (the product's classification "CCO").
    void MostraDestinoAbate(bool visivel);

    // ---- Layout
    forms::PageControl* PageControl1;
    forms::TabSheet* TabSheet1;  // "Geral"
    forms::DBEdit* Codigo_Produto;
    forms::SpeedButton* B_Produto;
    forms::DBText* DBTextNome;
    forms::DBEdit* DBEdit2;  // quantity
    forms::DBText* DBTextUnidade;
    forms::DBRadioGroup* dbRgFormaExpedicao;
    forms::DBRadioGroup* dbRgTipoUnidadeMedida;
    forms::GroupBox* gbEstoqueVirtual;
    forms::DBText* DBTextVolumesComercial;
    forms::DBText* DBTextQuantidadeComercial;
    forms::DBText* DBTextUnidadeComercial;
    forms::SpeedButton* btnAtualizaEstoque;
    forms::GroupBox* gbEstoqueDisponibilidade;
    forms::DBText* DBTextVolumesCota;
    forms::DBText* DBTextQuantidadeCota;
    forms::DBText* DBTextUnidadeCota;
    forms::SpeedButton* SpeedButton1;
    forms::Panel* pnlRefaturamento;
    forms::DBEdit* edtQtdeExpedido;
    forms::DBEdit* DBEdit3;  // unit price
    forms::DBEdit* DBEdit5;  // discount
    forms::Label* lbDesconto;
    forms::Label* lbDescontoPercentual;
    forms::DBEdit* DBEdit1;  // commission
    forms::Label* lbComissao;
    forms::Label* lbComissaoPercentual;
    forms::DBText* DBTextTotalItem;
    forms::DBText* DBTextTotalPedido;
    forms::Label* lbDescMedia;
    forms::Label* lbMedia;
    forms::Label* lb_descricao_preco;
    forms::Panel* pnlItemPedidoQtdeAuxiliar;
    forms::DBEdit* DBEdit10;
    forms::Panel* PnlItemPedidoCampanhaFIFO;
    forms::DBEdit* edtI_CamanhaFIFO;
    forms::SpeedButton* B_Campanha;
    forms::Panel* pnlProdutoCliente;
    forms::DBEdit* edtItemPedidoCliente;
    forms::DBEdit* edtCodigoProdutoCliente;
    forms::Panel* pnlTabelaPreco;
    forms::DBLookupComboBox* cmbTabelaPreco;
    forms::TabSheet* TabSheet2;  // "Critério Expedição"
    forms::TabSheet* TabSheet3;  // "Critério Faturamento"
    forms::TabSheet* tabObs;  // "Observação"
    forms::TabSheet* TabSheetExport;  // "Exportação"

    // ---- The detail tabs: dispatch criteria and reservations (TabSheet2),
    // invoicing criterion (TabSheet3) and remark (tabObs), export links
    // (TabSheetExport). Created with the window, freed before its controls.
    std::unique_ptr<orders::AbaCriterioExpedicao> criterios;
    std::unique_ptr<orders::AbaReservas> reservas;
    std::unique_ptr<orders::AbaCriterioFaturamento> faturamento;
    std::unique_ptr<orders::AbaExportacao> exportacao;

    // ---- Datasets
    std::unique_ptr<db::Query> Q_Estoque_venda;
    std::unique_ptr<db::DataSource> DSQ_Estoque_venda;
    std::unique_ptr<db::Query> Q_Verifica;
    std::unique_ptr<db::Query> Q_Linha;
    std::unique_ptr<db::Query> Q_Comissao;
    std::unique_ptr<db::Query> Q_Parametro_Funcionario;
    std::unique_ptr<db::Query> Q_Disponibilidade;
    std::unique_ptr<db::DataSource> DSQ_Disponibilidade;
    std::unique_ptr<db::Query> Q_CodigoProdutoClienteAnterior;
    std::unique_ptr<db::Query> Q_TabelaPreco;
    std::unique_ptr<db::DataSource> DSQ_TabelaPreco;

    // ---- State
    double sequencial_produto = 0;
    double vSequencialTabelaPreco = 0;
    bool vMultiTabelaAppPedido = false;
    double Codigo_Almoxarifado = 0;
    std::string Old_produto;
    std::string New_produto;
    double Old_quantidade = 0;
    double New_quantidade = 0;
    bool AlteraPreco = false;
    bool Gravou = false;
    double xPeso = 0;
    int MediaQuantidade = 0;
    double MediaPeso = 0;
    double Quantidade = 0;
    double v_preco_tabela = 0;
    std::string vUnidadeMedida;
    int vVisualizaCriterioFat = 0;
    double OldComissao = 0;

private:
    void montaLayout();
    void montaAbaGeral();
    void montaAbasCriterios();
    void montaDados();
    void ligaEventos();
    TF_DigitacaoPedido& lista() const;
    db::Query& item() const;
    db::Dataset& cabecalho() const;
    // A column of the order header: null when the header has no such column.
    db::Value doCabecalho(const char* campo) const;
    double numeroCabecalho(const char* campo) const;
    double codigoEmpresa() const;
    bool inserindo() const;
    bool editando() const;
    void editaItem();
    // Shows the warning, focuses the control and abandons silently.
    [[noreturn]] void recusa(const std::string& texto, forms::Control* foco);
    void escreveQuantidadeFormatada();
    // The order's price type (TIPO_PRECO of its table).
    std::string tipoPrecoPedido() const;
    // Reopens the rights row of the session user.
    void leParametrosFuncionario();
    void aplicaEstadoPedido();
    // The order may still be altered, by the order form's rule.
    bool pedidoAlteravel() const;
    // A price written by the exits: unless per-item negotiation is in force,
    // an editable price of a table is kept when the order does not add its
    // discount condition.
    bool precoLivre() const;

    // Writes the unit kind from code: the radio group's click (a user's
    // choice, which empties the quantity) does not run for it.
    void defineTipoUnidade(const db::Value& tipo);

    TF_DigitacaoPedidoDetalhe& pedido_;
    bool tipoPorCodigo_ = false;
};

// The item form being shown, else null.
extern TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto;
