#pragma once
// The load assembly dialog: the user puts the cargo of one load together.
// It lists the orders that may go onto the load (available, assembled on
// other loads, invoiced orders to deliver again), filters them by up to two
// criteria or groups them by delivery sector and city, shows the load's own
// orders with its totals, marks holidays at the delivery cities, adds and
// removes orders through the sales package, and opens the order items and
// the loading order.
#include "framework/C_Single_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QColor>

#include <functional>
#include <string>

namespace forms {
class Button;
class CheckBox;
class ComboBox;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class GroupBox;
class Label;
class MenuItem;
class PageControl;
class Panel;
class PopupMenu;
class RadioButton;
class SpeedButton;
class TabSheet;
}  // namespace forms
namespace grid {
struct CellContext;
struct CellStyle;
class TableView;
}  // namespace grid
class TF_Romaneio;
class TF_Romaneio_Detalhe;
class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

// What the dialog needs of the load it assembles and of the windows around
// it. The load list's current load gives the first four; the load form gives
// its settings, the load of its current order row, its totals query and how
// to refresh it.
struct CargaMontagem {
    db::Value SEQUENCIAL_ROMANEIO;
    db::Value CODIGO_EMPRESA;
    db::Value DATA;
    db::Value DATA_SAIDA;
    // The company chosen in the load list's company selector.
    db::Value empresaSelecionada;
    // SEQUENCIAL_ROMANEIO of the current row of the load form's order list.
    db::Value romaneioPedidoAtual;
    int v_ordem_carregamento_romaneio = 0;
    int v_obriga_inf_horario_recebimento = 0;
    // The load form's totals (PESO_BRUTO, CAPACIDADE_CARGA, ... VOLUME_M3).
    db::DataSource* DS_Peso = nullptr;
    // Reopens the load form's totals.
    std::function<void()> atualizaPeso;
    // Sets the load form's numero_romaneio before the loading order opens.
    std::function<void(const db::Value&)> defineNumeroRomaneio;
    // The load is a transshipment load (the transshipment dialog's order
    // mode): no re-delivery tab or columns, the load list without
    // re-deliveries and by order number, no routing guard, no loading-order
    // placement, the row under the cursor added when nothing is selected,
    // and removal through DESFAZ_ATRIBUI_ROMANEIO keeping the other orders'
    // positions.
    bool transbordo = false;

    // The load list's current load and company selector.
    static CargaMontagem doRomaneio(TF_Romaneio& lista);
    // The same, with the load form's settings, the load of its current order
    // row, its totals and their refresh, and its numero_romaneio.
    static CargaMontagem doRomaneioDetalhe(TF_Romaneio& lista, TF_Romaneio_Detalhe& detalhe);
    // The transshipment load `transbordo` of the list's current (master) load,
    // with the totals of the transshipment header.
    static CargaMontagem doTransbordo(TF_Romaneio& lista, const db::Value& transbordo, db::DataSource* DS_Peso,
                                      std::function<void()> atualizaPeso);
};

class TF_Romaneio_Detalhe_Pedido_Romaneio : public TF_Single_Form {
public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio(forms::Component* owner,
                                                 std::string name = "F_Romaneio_Detalhe_Pedido_Romaneio");
    ~TF_Romaneio_Detalhe_Pedido_Romaneio() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Pedido_Romaneio"; }

    // The load being assembled; set before every showing.
    CargaMontagem carga;

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void PageControl1Change(forms::Component* sender);
    void PageControl2Change(forms::Component* sender);
    void B_ItensClick(forms::Component* sender);
    void b_ordemClick(forms::Component* sender);
    void SelecionaTodos1Click(forms::Component* sender);  // the load grid
    void SelecionaTodos2Click(forms::Component* sender);  // the order grids
    void MenuItem2Click(forms::Component* sender);  // the sector grid
    void AtualizaBotoes();
    // Reopens the routing state, sets the caption; false when the load is
    // routed and the user may not change routed loads.
    bool PermiteAlterarCarga();

    // Adding and removing.
    void b_adicionaClick(forms::Component* sender);
    void b_removeClick(forms::Component* sender);
    // False when the customer is overdue and no supervisor let it in; sets
    // the stamp fields when it answers True.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);

    // Criteria, filter and holidays.
    void CheckBox1Click(forms::Component* sender);
    void CheckBox2Click(forms::Component* sender);
    void RadioButton1Click(forms::Component* sender);
    void RadioButton2Click(forms::Component* sender);
    void Criterio1Click(forms::Component* sender);
    void Criterio2Click(forms::Component* sender);
    void LookupValor1CloseUp(forms::Component* sender);
    void LookupValor2CloseUp(forms::Component* sender);
    void b_executaClick(forms::Component* sender);
    void b_FeriadosClick(forms::Component* sender);

    // The text colour of an order row of a list (blue only where `antecipado` counts).
    static QColor corPedido(const db::Value& feriadoCidade, const db::Value& preferencia,
                            const db::Value& faturamentoAntecipado, bool antecipado, double hoje);

    // Datasets.
    db::Query Q_Pedido_Disponivel{"Q_Pedido_Disponivel"};
    db::DataSource DS_Pedido_Disponivel{&Q_Pedido_Disponivel};
    db::Query Q_PedidoDisponivel{"Q_PedidoDisponivel"};  // holds the available tab's text
    db::Query Q_PedidoMontado{"Q_PedidoMontado"};  // holds the assembled tab's text
    db::Query Q_Reentregas{"Q_Reentregas"};
    db::DataSource DS_Reentregas{&Q_Reentregas};
    db::Query Q_Carga{"Q_Carga"};
    db::DataSource DS_Carga{&Q_Carga};
    db::Query Q_Pedido_Setor{"Q_Pedido_Setor"};
    db::DataSource DS_Pedido_Setor{&Q_Pedido_Setor};
    db::Query Q_VerificaRoteirizacao{"Q_VerificaRoteirizacao"};
    db::Query Q_Valor1{"Q_Valor1"};
    db::DataSource DS_Valor1{&Q_Valor1};
    db::Query Q_Valor2{"Q_Valor2"};
    db::DataSource DS_Valor2{&Q_Valor2};
    db::Query Q_Feriado{"Q_Feriado"};
    db::DataSource DS_Feriado{&Q_Feriado};
    db::Query Q_Feriado_Carga{"Q_Feriado_Carga"};
    db::DataSource DS_Feriado_Carga{&Q_Feriado_Carga};

    // Published components.
    forms::SpeedButton* B_Itens;
    forms::SpeedButton* b_ordem;
    forms::Panel* PanelBotoes;
    forms::Button* b_adiciona;
    forms::Button* b_remove;
    forms::GroupBox* GroupCarga;
    grid::TableView* View_Carga;
    forms::PopupMenu* PopupCarga;
    forms::MenuItem* Remove1;
    forms::MenuItem* SelecionaTodos1;
    forms::GroupBox* GroupTotais;
    forms::DBEdit* edtPesoBruto;
    forms::DBEdit* edtCapacidade;
    forms::DBEdit* edtDisponivel;
    forms::DBEdit* edtValorTotal;
    forms::DBEdit* edtEntregas;
    forms::DBEdit* edtVolume;
    forms::DBEdit* edtCapacidadeM3;
    forms::DBEdit* edtDisponivelM3;
    forms::GroupBox* GroupLegenda;
    forms::SpeedButton* b_Feriados;
    forms::GroupBox* pnlRomaneio;
    forms::Label* lblRomaneio;
    forms::PageControl* PageControl1;
    forms::TabSheet* tabAvulso;
    forms::TabSheet* tabSetor;
    forms::GroupBox* GroupCriterio;
    forms::ComboBox* Criterio1;
    forms::ComboBox* Criterio2;
    forms::DBLookupComboBox* LookupValor1;
    forms::DBLookupComboBox* LookupValor2;
    forms::Button* b_executa;
    forms::CheckBox* CheckBox1;
    forms::CheckBox* CheckBox2;
    forms::RadioButton* RadioButton1;
    forms::RadioButton* RadioButton2;
    forms::PageControl* PageControl2;
    forms::TabSheet* tabDisponiveis;
    forms::TabSheet* tabReentregas;
    forms::TabSheet* tabMontados;
    grid::TableView* View_Disponiveis;
    grid::TableView* View_Reentregas;
    grid::TableView* View_PedidosMontados;
    grid::TableView* View_PedidosDisponiveis;
    forms::PopupMenu* PopupPedidos;
    forms::MenuItem* Adiciona1;
    forms::MenuItem* SelecionaTodos2;
    forms::PopupMenu* PopupSetor;
    forms::MenuItem* MenuItem1;  // "&Adiciona" of the sector grid
    forms::MenuItem* MenuItem2;  // "Seleciona Todos" of the sector grid

    // The dialog's working fields, public so that the load form and tests reach them.
    std::string sql_pedido_disponivel;
    std::string filtro1;
    std::string filtro2;
    bool permitiAdicionarPedido = true;
    std::string filtroDigitacao;
    std::string usuarioInclusaoRomaneio;
    db::DateTime dataInclusaoRomaneio;

private:
    db::Value valorCriterio1;  // the chosen keys, bound as :VALOR1 and :VALOR2
    db::Value valorCriterio2;
    double hoje_ = 0;
    // The holidays window this dialog made (also reached as F_Romaneio_Detalhe_Pedido_Romaneio_Feriado).
    TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* feriados_ =
        nullptr;  // the server's date at the last showing (row colours)
    void criaLayout();
    void criaGrades();
    void criaCriterios();
    void ligaEventos();
    // Binds the load's values to the parameters a query has.
    void parametrosCarga(db::Query& query) const;
    // The list SQL's ORDER BY for a list text (its own, or the available list's).
    std::string ordemDaLista(const std::string& sql) const;
    // Reopens a list and puts it back on the order given (when still listed).
    void reabre(db::Query& query, const db::Value& pedido = {});
    void abreCarga(const db::Value& pedido = {});
    void abreReentregas(const db::Value& pedido = {});
    void abrePedidoSetor();
    void atualizaPeso();
    grid::TableView* gradeAtiva() const;
    void grdCustomDrawCell(const grid::CellContext& cell, grid::CellStyle& style, bool antecipado);
    // The item criteria; `criterio` is 1 or 2.
    void escolheCriterio(int criterio);
    void montaFiltro(int criterio);
    bool criterioEmVigor(const forms::ComboBox& combo) const;
    void posicionaColunaHorario(grid::TableView& grade);
    void VerificaCargaIntegrada();
    // Checks every customer of a sector row's orders; stamps as the last check did.
    bool clientesDoSetorLiberados(db::Dataset& setor, double empresa);
    // Runs one block of the sales package and commits it.
    void executaBloco(const std::string& bloco, const std::vector<std::pair<std::string, db::Value>>& params);
    void abreItensPedido(const db::Value& sequencialPedido);
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio* F_Romaneio_Detalhe_Pedido_Romaneio;
