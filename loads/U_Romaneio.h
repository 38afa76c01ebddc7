#pragma once
// The load list window, the workbench of loads that the host opens: one
// company's loads of a period, active or cancelled, coloured by state, found
// by number, printed, and cancelled with a reason. Every load window is
// reached from it.
#include "framework/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Keys.h"

#include <QColor>
#include <string>

class TNumEdit;
class TF_Romaneio_Detalhe;
namespace forms {
class Button;
class CheckBox;
class DateEdit;
class DBLookupComboBox;
class Label;
class PageControl;
class Panel;
class RadioButton;
class SpeedButton;
class RadioGroup;
class TabSheet;
}  // namespace forms
namespace grid {
struct CellContext;
struct CellStyle;
class GridColumn;
class TableView;
}  // namespace grid

class TF_Romaneio : public TF_EntryGrid2 {
public:
    explicit TF_Romaneio(forms::Component* owner, std::string name = "F_Romaneio");
    ~TF_Romaneio() override;
    std::string className() const override { return "TF_Romaneio"; }

    void FormCreate(forms::Component* sender);
    // Rights and first opening, companies, today's period, the list, the
    // company's integration columns, the list tab.
    void FormShow(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void FormKeyPress(forms::Component* sender, char16_t& key);

    void B_NovoClick(forms::Component* sender);
    void B_AlteraClick(forms::Component* sender);
    // Cancels the current load with a reason, after the right and the checks.
    void B_ExcluiClick(forms::Component* sender);
    // Reloads the list with the company, period, number and status chosen.
    void B_LocalizaClick(forms::Component* sender);
    void RB_AtivosClick(forms::Component* sender);
    void RB_CanceladosClick(forms::Component* sender);
    void B_LegendaClick(forms::Component* sender);
    void B_PrintClick(forms::Component* sender);
    // The load-number look-up over the company's loads of the period.
    void b_RomaneioClick(forms::Component* sender);
    void NumEdit1KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    // Applies the company's monitoring and tracking columns; does not reload.
    void combo_empresasCloseUp(forms::Component* sender);
    void Q_RomaneioAfterOpen(db::Dataset& dataSet);
    // "&Detalhes" and no cancelling for an invoiced or cancelled load.
    void Q_RomaneioAfterScroll(db::Dataset& dataSet);
    // Defaults and number of a new load.
    void Q_RomaneioAfterInsert(db::Dataset& dataSet);
    // The checks of a load before it is stored, in their order; the first
    // refusal shows its message and aborts silently.
    void Q_RomaneioBeforePost(db::Dataset& dataSet);
    // Refuses deleting a load that still holds orders or sanitary certificates.
    void Q_RomaneioBeforeDelete(db::Dataset& dataSet);
    // Whether the carrier issues its own freight documents: it exists and its
    // tax number is none of the companies'.
    bool TransportadoraEmiteCTe(double sequencialTransportadora);
    void grdRomaneioDBTableView1CustomDrawCell(const grid::CellContext& cell, grid::CellStyle& style);
    void PageControl1Change(forms::Component* sender);

    // ---- the day's planning tab (U_RomaneioPlanejamento.cpp)
    void edtplanDataBaseExit(forms::Component* sender);
    void ckbplanDataEntregaClick(forms::Component* sender);
    void edtplanDataEntregaFinalExit(forms::Component* sender);
    void rgdplanFiltroSetorEntregaPropertiesChange(forms::Component* sender);
    void rgdFiltroIdentificarClientesClick(forms::Component* sender);
    void cxPageControl1Change(forms::Component* sender);
    void btnAdicionarRomaneioClick(forms::Component* sender);
    void btnAdicionarPedidosRomaneioClick(forms::Component* sender);
    void btnRemoverPedidosRomaneioClick(forms::Component* sender);
    void btnAdiantaOrdemPedidoClick(forms::Component* sender);
    void btnAtrasaOrdemPedidoClick(forms::Component* sender);
    void SpeedButton3Click(forms::Component* sender);  // next load
    void SpeedButton4Click(forms::Component* sender);  // previous load
    // Places the list on the load focused on the planning tab (when that tab
    // is active); false after its message when it cannot.
    bool PosicionaRomaneioPlanejado();
    void AbreSetoresEntrega();
    void AbrePedidosDisponiveis();
    void AbreRomaneiosPlanejados();
    void AtualizaPedidosRomaneio();
    // Marks (0), unmarks (1) or inverts (2) SELECIONADO of every row.
    void MarcaRegistros(db::Query& dataSet, int modo);
    void CriaRomaneioSetor(const std::string& texto, double setor);
    void VinculaPedidoRomaneio(double romaneio, double pedido, double posicao);
    void DesvinculaPedidoRomaneio(double pedido);

    db::Query Q_SetorEntrega{"Q_SetorEntrega"};
    db::DataSource DS_SetorEntrega{&Q_SetorEntrega};
    db::Query Q_PedidoDisponivel{"Q_PedidoDisponivel"};
    db::DataSource DS_PedidoDisponivel{&Q_PedidoDisponivel};
    db::Query Q_RomaneioPlanejado{"Q_RomaneioPlanejado"};
    db::DataSource DS_RomaneioPlanejado{&Q_RomaneioPlanejado};
    db::UpdateSql Upd_RomaneioPlanejado;
    db::Query Q_PedidoRomaneioPlanejado{"Q_PedidoRomaneioPlanejado"};
    db::DataSource DS_PedidoRomaneioPlanejado{&Q_PedidoRomaneioPlanejado};

    forms::DateEdit* edtplanDataBase;
    forms::CheckBox* ckbplanDataEntrega;
    forms::DateEdit* edtplanDataEntregaInicial;
    forms::DateEdit* edtplanDataEntregaFinal;
    forms::RadioGroup* rgdplanFiltroSetorEntrega;
    forms::RadioGroup* rgdFiltroIdentificarClientes;
    grid::TableView* cxGridPlanSetorEntregaDBTV;
    grid::TableView* cxGridPlanPedidosDBTV;
    grid::TableView* cxGridPlanRomaneioDBTV;
    grid::TableView* cxGridPlanPedidosRomaneioDBTV;
    forms::Button* b_SelecionarTodosSetores;
    forms::Button* b_DesmarcarTodosSetores;
    forms::Button* b_InverterSelecaoSetores;
    forms::Button* b_SelecionarTodosPedidos;
    forms::Button* b_DesmarcarTodosPedidos;
    forms::Button* b_InverterSelecaoPedidos;
    forms::Button* b_SelecionarTodosPedidosRomaneio;
    forms::Button* b_DeselecionarTodosPedidosRomaneio;
    forms::Button* b_InverterSelecaoPedidosRomaneio;
    forms::Button* btnAdicionarRomaneio;  // "+"
    forms::Button* btnAdicionarPedidosRomaneio;  // ">"
    forms::Button* btnRemoverPedidosRomaneio;  // "<"
    forms::PageControl* cxPageControl1;
    forms::TabSheet* tabRomaneioPlanejamento;
    forms::TabSheet* tabPedidoRomaneioPlanejamento;
    forms::Label* lblRomaneioPlanejado;
    forms::SpeedButton* SpeedButton3;
    forms::SpeedButton* SpeedButton4;
    forms::SpeedButton* btnAdiantaOrdemPedido;
    forms::SpeedButton* btnAtrasaOrdemPedido;

    // Datasets.
    db::Query Q_Empresa{"Q_Empresa"};
    db::DataSource DS_Empresa{&Q_Empresa};
    db::Query Q_Romaneio{"Q_Romaneio"};
    db::DataSource DS_Romaneio{&Q_Romaneio};
    // Writes the load record of Q_Romaneio.
    db::UpdateSql Upd_Romaneio;
    db::Query Q_CancelaRomaneio{"Q_CancelaRomaneio"};

    // Published components.
    forms::SpeedButton* B_Localiza;
    forms::SpeedButton* B_Legenda;
    forms::PageControl* PageControl1;
    forms::TabSheet* tabRomaneios;
    forms::TabSheet* tabPlanejamentoDia;
    forms::Panel* Panel_Filtro;
    forms::Label* Label1;
    forms::DBLookupComboBox* combo_empresas;
    forms::Label* Label2;
    TNumEdit* NumEdit1;
    forms::SpeedButton* b_Romaneio;
    forms::Label* Label3;
    forms::DateEdit* AdrockDateTimeEdit1;
    forms::Label* Label4;
    forms::DateEdit* AdrockDateTimeEdit2;
    forms::RadioButton* RB_Ativos;
    forms::RadioButton* RB_Cancelados;
    grid::TableView* grdRomaneioDBTableView1;
    grid::GridColumn* grdRavex;
    grid::GridColumn* grdSafeTrace;

    // Public fields.
    int flag = 0;  // 1 after New, 2 after Alter; the load form reads it
    double LiberadoNew = 0;
    double LiberadoOld = 0;
    int OrigemAcesso = 0;
    double vDataRomaneio = 0;
    double vSequencialRomaneio = 0;
    double vCodEmpresa = 0;

    // The text colours of the four load states (those of the legend).
    static QColor corEmMontagem();
    static QColor corLiberado();
    static QColor corFaturado();
    static QColor corCancelado();

private:
    // "Usuário sem premissão..." unless the user may cancel loads of the company.
    bool PermiteCancelarRomaneio();
    // Refuses with the two-line message when orders still point to the load.
    bool VerificaPedidosRomaneio();
    // Writes the cancellation; false (after the error message) when it failed.
    bool CancelaRomaneio(double motivo);
    // Runs the load form for a new (1) or an existing (0) load.
    void abreDetalhe(int novo);

    // The update object's statements and the record's dataset events.
    void PreparaRegistro();
    // The record's checks, each refusing with its message (db::Abort).
    void VerificaLacre(db::Dataset& romaneio);
    void VerificaPedidoCTe(db::Dataset& romaneio);
    void VerificaClientesSefaz(db::Dataset& romaneio);
    void VerificaEntidades(db::Dataset& romaneio);
    void VerificaVeiculoEPesagem(db::Dataset& romaneio);
    void AplicaContainer(db::Dataset& romaneio);

    bool Selecionando = false;
    void criaPlanejamento();
    void ligaPlanejamento();
    // The action buttons by the inner page and the lists.
    void atualizaBotoesPlanejamento();
    void moveOrdemPlanejada(const char* procedimento);
};

// The load list window opened last by the host; the load windows reach it here.
extern TF_Romaneio* F_Romaneio;
