#pragma once
// The load form: the modal editor of one load, the load list's current row.
// The list creates it with itself as owner and releases it with itself; its
// data-aware controls show the list's Q_Romaneio. The header fields, their
// look-ups and exit checks live in U_Romaneio_DetalheCabecalho.cpp, the
// form's datasets and totals in U_Romaneio_DetalheDados.cpp.
#include "framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Keys.h"

#include <string>

class TF_InformarMotivoRemocaoPedido;
class TF_Romaneio;
namespace forms {
class Button;
class RichEdit;
class Timer;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class GroupBox;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class Panel;
class SpeedButton;
class TabSheet;
}  // namespace forms
namespace grid {
class GridColumn;
class TableView;
}  // namespace grid

class TF_Romaneio_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Romaneio_Detalhe(forms::Component* owner, std::string name = "F_Romaneio_Detalhe");
    ~TF_Romaneio_Detalhe() override;
    std::string className() const override { return "TF_Romaneio_Detalhe"; }

    // Captions and binds the release box by the company's branch of
    // activity: "FRIG" releases for dispatch (EXPEDIDO), others for invoicing
    // (LIBERADO).
    void ConfiguraLiberacao(const std::string& ramoAtividade);

    // ---- the form
    void FormCreate(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_NovoClick(forms::Component* sender);
    void B_GravaClick(forms::Component* sender);
    // Saves the load and puts it back in edit: what the tabs' buttons call
    // before they work on stored data.
    void GravaEReedita();
    void recuperarTopComponentes();
    void restaurarTopComponentes();

    // ---- header (U_Romaneio_DetalheCabecalho.cpp)
    void DBEdit2Exit(forms::Component* sender);  // carrier
    void DBEdit4Exit(forms::Component* sender);  // vehicle
    void DBEdit5Exit(forms::Component* sender);  // driver
    void DBEdit6Exit(forms::Component* sender);  // first deliverer
    void DBE_Entregador2Exit(forms::Component* sender);
    void DBEdit7Exit(forms::Component* sender);  // sales region
    void DBEdit8Exit(forms::Component* sender);  // master load
    void DBEdit13Exit(forms::Component* sender);  // weighing
    void edtPedidoCTeExit(forms::Component* sender);
    void edt_SetorEntregaExit(forms::Component* sender);
    void DBELocalExpedicaoExit(forms::Component* sender);  // warehouse
    void RG_TipoTransporteExit(forms::Component* sender);
    void b_transportadoraClick(forms::Component* sender);
    void b_veiculoClick(forms::Component* sender);
    void b_motoristaClick(forms::Component* sender);
    void b_entregadorClick(forms::Component* sender);
    void b_entregador2Click(forms::Component* sender);
    void b_regiao_vendaClick(forms::Component* sender);
    void b_romaneio_mestreClick(forms::Component* sender);
    void btn_pesagemClick(forms::Component* sender);
    void btnPesquisaPedidoCTeClick(forms::Component* sender);
    void b_setor_entregaClick(forms::Component* sender);
    void B_ArmazemClick(forms::Component* sender);
    void cxDBRGLocalExpedicaoClick(forms::Component* sender);
    void DBCheckBox1Click(forms::Component* sender);
    void DBDateEdit1PropertiesCloseUp(forms::Component* sender);
    void Edt_HoraSaidaPropertiesValidate(forms::Component* sender);
    void Edt_HoraSaidaSimplesPropertiesValidate(forms::Component* sender);
    void lblMotivoCancelamentoClick(forms::Component* sender);
    void B_SalvarArquivoClick(forms::Component* sender);
    void B_EnviarArquivoClick(forms::Component* sender);
    // The master-load candidates of the load's company and day, classified;
    // `somenteInformado` keeps only the typed master load (the exit check),
    // otherwise this load itself is left out (the look-up).
    std::string SqlRomaneiosMestre(bool somenteInformado) const;

    // ---- route-monitoring and tracking tabs (U_Romaneio_DetalheIntegracoes.cpp)
    // Shows the monitoring tab when the company monitors trips and the load
    // is neither a transshipment load nor holds an order without invoice.
    void ExibeAbaMonitoramento();
    void AtualizaBotoesMonitoramento();
    // Whether the tracking tab shows: the company and one of the load's orders take part.
    bool RomaneioPossuiSafeTrace();
    void PageControl1Change(forms::Component* sender);
    void btnEnviaClick(forms::Component* sender);
    void btnMarcarEnviadoClick(forms::Component* sender);
    void btnCancelarClick(forms::Component* sender);
    void btnExportarXMLEnvioClick(forms::Component* sender);
    void btnExportarXMLRetornoClick(forms::Component* sender);
    void Timer1Timer(forms::Component* sender);
    void btnRegrarXMLSafeTraceClick(forms::Component* sender);
    void btnEnviarXMLSafeTraceClick(forms::Component* sender);
    void btnMarcarEnviadoSafeTraceClick(forms::Component* sender);
    void btnExportarXMLSafeTraceClick(forms::Component* sender);

    // ---- transshipment loads (U_Romaneio_DetalheTransbordo.cpp)
    void b_incluitransbordoClick(forms::Component* sender);
    void b_alteratransbordoClick(forms::Component* sender);
    void b_excluitransbordoClick(forms::Component* sender);
    void chk_TransbordoClick(forms::Component* sender);
    void Q_RomaneioTransbordoAfterInsert(db::Dataset& dataSet);
    void Q_RomaneioTransbordoBeforePost(db::Dataset& dataSet);
    void Q_RomaneioTransbordoAfterPost(db::Dataset& dataSet);
    void Q_RomaneioTransbordoAfterDelete(db::Dataset& dataSet);

    // ---- sanitary certificates (U_Romaneio_DetalheCertificado.cpp)
    void btn_AdicionaClick(forms::Component* sender);
    void btn_excluirClick(forms::Component* sender);
    void DBGrid2KeyDown(forms::Component* sender, forms::Key& key, forms::ShiftState shift);
    void Q_CertificadoAfterInsert(db::Dataset& dataSet);
    void Q_CertificadoBeforePost(db::Dataset& dataSet);
    void Q_CertificadoAfterPost(db::Dataset& dataSet);
    // What the load's save does with the certificate being typed: an empty
    // current row is dropped, one still in insert or edit is posted.
    void GravaCertificado();

    // ---- warehouse file and its e-mail (U_Romaneio_DetalheArquivo.cpp)
    // What the mail sender takes; texts are not cut.
    struct TEmail {
        std::string hostPop;
        int portPop = 0;
        std::string userPop, passPop, hostSmtp;
        int portSmtp = 0;
        std::string userSmtp, passSmtp, origem, displayLabel, destino, subject, anexo;
        std::u16string corpo;
        int autenticado = 0;
        int possuiSSL = 0;
        std::string identidade;
    };
    // Sends the kept file to the warehouse; a refused send raises
    // "ERRO NO ENVIO DO EMAIL, ERRO : " and the server's reason.
    void EnviaEmailArmazem();
    // The record from the company's and warehouse's rows, the attachment written.
    TEmail CarregaDadosEmail();
    // Writes the kept file as the attachment in a private folder; its path.
    std::string GravaAnexoArmazem(const db::Field& arquivoGerado, const std::string& pasta);

    // ---- datasets and totals (U_Romaneio_DetalheDados.cpp)
    // Key 1 of the IN list := this load and its transshipment loads; reopens the orders.
    void AtualizaPedidosCarga();
    void AtualizaPeso();
    // Shows the weighing panel when the plate was weighed in the day range.
    void AtualizaPesagem();
    void Q_PesoBeforeOpen(db::Dataset& dataSet);
    void Q_PedidoAfterPost(db::Dataset& dataSet);

    // ---- cargo tab (U_Romaneio_DetalheCarga.cpp)
    void B_MontagemCargaClick(forms::Component* sender);
    void B_DetalhesCargaClick(forms::Component* sender);
    void B_AdiantarOrdemCarregamentoClick(forms::Component* sender);
    void B_RetardarOrdemCarregamentoClick(forms::Component* sender);
    void b_SelecionarTodosClick(forms::Component* sender);
    void b_DesmarcarTodosClick(forms::Component* sender);
    void b_InverterSelecaoClick(forms::Component* sender);
    void Detalhes1Click(forms::Component* sender);
    // Sets MARCAR of every order row to `marca` (0 or 1).
    void MarcaTodosPedidos(int marca);
    void InverteSelecaoPedidos();
    // AtualizaPedidosCarga keeping the focused order.
    void AtualizaPosicionaPedido();
    // False when the focused row's load was routed automatically.
    bool RomaneioNaoRoteirizado();
    // Enables the load-building controls by the load's invoices (billing by load).
    void HabilitaMontagemCarga(bool possuiPedidoSemFaturar, bool faturado, bool alteraTransbordo);
    // ---- removing orders (U_Romaneio_DetalheRemocao.cpp)
    // Takes the marked orders (or, on a routed load, all of them) off their
    // load after the re-login and the reason.
    void B_RemoverPedidoClick(forms::Component* sender);
    // Whether the connected user may take orders off loads of the company.
    bool PermiteRemoverPedido();
    // Whether the load of the focused order row was routed automatically.
    bool RomaneioRoteirizado();

    // Enables the cargo buttons and shows the marking column, as designed.
    void LiberaBotoesCarga();
    // Disables the cargo buttons of a cancelled load.
    void BloqueiaCargaCancelada();

    // The load's data source: the list's, when the list owns the form.
    db::DataSource* DS_Romaneio = nullptr;

    // ---- datasets
    db::Query Q_Pedido{"Q_Pedido"};
    db::DataSource DS_Pedido{&Q_Pedido};
    db::UpdateSql uptPedido;
    db::Query Q_Peso{"Q_Peso"};
    db::DataSource DS_Peso{&Q_Peso};
    db::Query Q_Pesagem{"Q_Pesagem"};
    db::Query Q_UF{"Q_UF"};
    db::DataSource DS_UF{&Q_UF};
    db::Query Q_ModalidadePadrao{"Q_ModalidadePadrao"};
    db::DataSource DS_ModalidadePadrao{&Q_ModalidadePadrao};
    db::Query Q_TipoOperacaoTransportadora{"Q_TipoOperacaoTransportadora"};
    db::DataSource DS_TipoOperacaoTransportadora{&Q_TipoOperacaoTransportadora};
    db::Query Q_DescricaoLocal{"Q_DescricaoLocal"};
    db::DataSource DS_DescricaoLocal{&Q_DescricaoLocal};
    db::Query Q_RomaneioTransbordo{"Q_RomaneioTransbordo"};
    db::DataSource DS_RomaneioTransbordo{&Q_RomaneioTransbordo};
    db::UpdateSql Upd_RomaneioTransbordo;
    db::Query Q_Certificado{"Q_Certificado"};
    db::DataSource DS_Certificado{&Q_Certificado};
    db::UpdateSql UpdateSQLCertificado;
    db::Query Q_SafeTrace{"Q_SafeTrace"};
    db::Query Q_Arquivo{"Q_Arquivo"};
    db::Query Q_DadosEmail{"Q_DadosEmail"};
    db::Query Q_ConsultaItemSelecionado{"Q_ConsultaItemSelecionado"};
    db::Query Q_ConsultaItensExpedidos{"Q_ConsultaItensExpedidos"};
    db::Query Q_RemocaoPedidos{"Q_RemocaoPedidos"};
    db::Query Q_PedidoCancelamento{"Q_PedidoCancelamento"};
    db::Query Q_LogPedidoCancelado{"Q_LogPedidoCancelado"};
    db::DataSource DS_SafeTrace{&Q_SafeTrace};

    // ---- published components
    forms::Panel* Panel1;
    forms::Label* Label1;
    forms::DBEdit* DBEdit1;  // load number
    forms::Label* Label2;
    forms::DBDateEdit* DBDateEdit1;  // DATA
    forms::Label* Label3;
    forms::DBDateEdit* DBDateEdit2;  // DATA_SAIDA
    forms::DBEdit* Edt_HoraSaida;
    forms::Label* Label4;
    forms::DBDateEdit* DBDateEdit3;  // DATA_REMESSA
    forms::DBEdit* Edt_HoraSaidaSimples;
    forms::DBCheckBox* DBCheckBox1;  // "Exportação"
    forms::Panel* Panel2;
    forms::DBCheckBox* DBCheckBox2;  // the release box
    forms::Label* lblCarregamento;
    forms::DBEdit* DBEdit17;  // CARREGAMENTO
    forms::DBCheckBox* DBCheckBox3;  // "Transbordo de Carga"
    forms::GroupBox* GBX_CancelamentoRomaneio;
    forms::DBEdit* DBEdit18;  // DESC_SITUACAO_ROMANEIO
    forms::DBEdit* DBEdit19;  // USUARIO_CANCELAMENTO
    forms::DBEdit* DBEdit20;  // DATA_CANCELAMENTO
    forms::Label* lblMotivoCancelamento;

    forms::PageControl* PageControl1;
    forms::TabSheet* TabSheet1;  // "G&eral"
    forms::TabSheet* Tab_Transbordo;
    forms::TabSheet* TabSheet2;  // "&Carga"
    forms::TabSheet* TabSheetCSN;
    forms::TabSheet* tabMonitoramento;
    forms::TabSheet* tabSafeTrace;

    forms::Label* lblTransportadora;
    forms::DBEdit* DBEdit2;  // carrier (SEQUENCIAL_TRANSPORTADORA)
    forms::SpeedButton* b_transportadora;
    forms::DBEdit* DBText1;  // RAZAO_SOCIAL_TRANSPORTADORA
    forms::Label* lblTipoOperacao;
    forms::DBLookupComboBox* cbTipoOperacao;
    forms::Label* lblModalidade;
    forms::DBLookupComboBox* cbModalidadeFrete;
    forms::DBRadioGroup* RG_TipoTransporte;
    forms::Label* lblVeiculo;
    forms::DBEdit* DBEdit4;
    forms::SpeedButton* b_veiculo;
    forms::DBEdit* DBText2;  // VEICULO_DESCRICAO
    forms::Label* lblPlaca;
    forms::DBEdit* DBEdit10;  // PLACA_VEICULO
    forms::DBLookupComboBox* cbUF;
    forms::Label* lblMotorista;
    forms::DBEdit* DBEdit5;
    forms::SpeedButton* b_motorista;
    forms::DBEdit* DBText3;  // MOTORISTA_NOME
    forms::Label* lblEntregador;
    forms::DBEdit* DBEdit6;
    forms::SpeedButton* b_entregador;
    forms::DBEdit* DBText4;  // ENTREGADOR_NOME
    forms::Label* lblEntregador2;
    forms::DBEdit* DBE_Entregador2;
    forms::SpeedButton* b_entregador2;
    forms::DBEdit* DBText5;  // ENTREGADOR_NOME2
    forms::Label* lblRomaneioMestre;
    forms::DBEdit* DBEdit8;
    forms::SpeedButton* b_romaneio_mestre;
    forms::DBEdit* DBText6;  // DESCRICAO_ROMANEIO_MESTRE
    forms::Label* lblPesagem;
    forms::DBEdit* DBEdit13;
    forms::SpeedButton* btn_pesagem;
    forms::Label* lblPedidoCTe;
    forms::DBEdit* edtPedidoCTe;  // freight-document order (ID_CTE_PEDIDO)
    forms::SpeedButton* btnPesquisaPedidoCTe;
    forms::Label* lblSetorEntrega;
    forms::DBEdit* edt_SetorEntrega;
    forms::SpeedButton* b_setor_entrega;
    forms::DBEdit* DBText7;  // DESCRICAO_SETOR_ENTREGA
    forms::Label* lblLacre;
    forms::DBEdit* DBEdit9;  // seal (NUMERO_LACRE)
    forms::Label* lblSeloFiscal;
    forms::DBEdit* DBEdit11;  // SELO_FISCAL_NUMERO
    forms::DBEdit* DBEdit12;  // SELO_FISCAL_DIGITO
    forms::Label* lblSerie;
    forms::DBEdit* DBEdit21;  // SELO_FISCAL_SERIE
    forms::Panel* pnlPesagem;
    forms::Label* lblPesoBruto;
    forms::Label* lblPesoBrutoValor;
    forms::Label* lblPesoBalancao;
    forms::Label* lblPesoBalancaoValor;
    // The sixteen controls that move up when the fiscal stamp is hidden.
    forms::Label* Label35;  // "Região Venda"
    forms::DBEdit* DBEdit7;
    forms::SpeedButton* b_regiao_venda;
    forms::DBEdit* DBEdit16;  // NOME_REGIAO
    forms::Label* Label36;  // "Placa 1a Carreta"
    forms::DBEdit* DBEdit14;
    forms::Label* Label7;  // "Placa 2a Carreta"
    forms::DBEdit* DBEdit15;
    forms::Label* Label16;  // "Embarcação"
    forms::DBEdit* DBEdit3;
    forms::Label* Label5;  // "Observações"
    forms::DBMemo* DBMemo1;
    forms::Label* Label22;  // "Observações Nota"
    forms::DBMemo* DBMemo2;
    forms::GroupBox* GBExpedicao;
    forms::DBEdit* DBText8;  // NOME_ARMAZEM
    forms::DBRadioGroup* cxDBRGLocalExpedicao;
    forms::DBEdit* DBELocalExpedicao;
    forms::SpeedButton* B_Armazem;
    forms::Button* B_SalvarArquivo;
    forms::Button* B_EnviarArquivo;

    // monitoring tab
    forms::Label* lblStatusMonitoramento;  // SITUACAO_INTEGRACAO, coloured by state
    forms::DBEdit* edtDataEnvioMoni;
    forms::DBEdit* edtUsuarioEnvioMoni;
    forms::DBEdit* edtDataCancelamentoMoni;
    forms::DBEdit* edtUsuarioCancelamentoMoni;
    forms::DBEdit* edtProtocoloMoni;  // PROTOCOLO_ENVIO_MONI
    forms::GroupBox* gbOperacoesMoni;
    forms::Button* btnEnvia;
    forms::Button* btnMarcarEnviado;
    forms::Button* btnCancelar;
    forms::GroupBox* gbExportarXML;
    forms::Button* btnExportarXMLEnvio;
    forms::Button* btnExportarXMLRetorno;
    forms::RichEdit* reMonitoramento;
    forms::Timer* Timer1;
    // tracking tab
    forms::DBEdit* edtSituacaoSafeTrace;
    forms::DBEdit* edtDataGeracaoSafeTrace;
    forms::DBEdit* edtUsuarioGeracaoSafeTrace;
    forms::DBEdit* edtDataEnvioSafeTrace;
    forms::DBEdit* edtUsuarioEnvioSafeTrace;
    forms::GroupBox* gbOperacoesSafeTrace;
    forms::Button* btnRegrarXMLSafeTrace;
    forms::Button* btnEnviarXMLSafeTrace;
    forms::Button* btnExportarXMLSafeTrace;
    forms::Button* btnMarcarEnviadoSafeTrace;
    forms::RichEdit* reSafeTrace;

    // transshipment tab
    forms::Panel* pnlBotoesTransbordo;
    forms::SpeedButton* b_incluitransbordo;
    forms::SpeedButton* b_alteratransbordo;
    forms::SpeedButton* b_excluitransbordo;
    grid::TableView* Grd_Transbordo;
    // certificates tab
    forms::Panel* pnlBotoesCertificado;
    forms::Button* btn_Adiciona;
    forms::Button* btn_excluir;
    grid::TableView* DBGrid2;

    // cargo tab
    forms::Panel* pnlTotais;
    forms::Label* lblBruto;
    forms::DBEdit* DBEditPesoBruto;
    forms::Label* lblCapacidade;
    forms::DBEdit* DBEditCapacidade;
    forms::Label* lblDisponivel;
    forms::DBEdit* DBEditDisponivel;
    forms::Label* lblVolume;
    forms::DBEdit* DBEditVolume;
    forms::Label* lblCapacidadeM3;
    forms::DBEdit* DBEditCapacidadeM3;
    forms::Label* lblDisponivelM3;
    forms::DBEdit* DBEditDisponivelM3;
    grid::TableView* grdCarga;
    grid::GridColumn* grdCargaEXPEDIR;
    grid::GridColumn* grdCargaORDEM;
    grid::GridColumn* grdCargaDBTableViewMarcarPedido;  // "Remover"
    forms::Panel* pnlBotoesCarga;
    forms::SpeedButton* B_MontagemCarga;
    forms::SpeedButton* B_DetalhesCarga;
    forms::SpeedButton* B_RemoverPedido;
    forms::SpeedButton* B_AdiantarOrdemCarregamento;
    forms::SpeedButton* B_RetardarOrdemCarregamento;
    forms::Panel* pnlSelecaoCarga;
    forms::Button* b_SelecionarTodos;
    forms::Button* b_DesmarcarTodos;
    forms::Button* b_InverterSelecao;
    forms::Panel* shpReentrega;  // the legend's red square
    forms::Label* lblReentrega;
    forms::PopupMenu* PopupCarga;
    forms::MenuItem* Detalhes1;

    // ---- public fields, in their order
    bool novo = false;
    double old_transportadora = 0;
    double numero_romaneio = 0;
    int Label35_Top = 0;
    int Label36_Top = 0;
    int Label7_Top = 0;
    int Label16_Top = 0;
    int Label5_Top = 0;
    int Label22_Top = 0;
    int DBEdit14_Top = 0;
    int DBEdit16_Top = 0;
    int DBEdit15_Top = 0;
    int DBEdit3_Top = 0;
    int DBEdit7_Top = 0;
    int b_regiao_venda_Top = 0;
    int DBText8_Top = 0;
    int DBMemo1_Top = 0;
    int DBMemo2_Top = 0;
    int GBExpedicao_Top = 0;
    double v_obriga_inf_horario_recebimento = 0;
    double v_ordem_carregamento_romaneio = 0;
    double V_HoraSaidaFaturamento = 0;

private:
    void preparaDados();
    void criaCabecalho();
    void criaCarga();
    void criaIntegracoes();
    void criaTransbordo();
    // The transshipment check box and alter button by the transshipment list.
    void regraTransbordo();
    void criaCertificado();
    void criaBotoesCarga();
    // The cargo grid's colours, pop-up and the tab's buttons; after its columns.
    void ligaCarga();
    // Refuses (message and false) when the list's load is cancelled.
    bool cargaNaoCancelada();
    void preparaRemocao();
    // Asks the reason, then takes the marked orders or the whole load off.
    void removePedidos(TF_InformarMotivoRemocaoPedido& motivo);
    // Takes the focused order off its load; stops the walk (db::Abort) on an
    // order with expedition batches.
    void RemovePedidoRomaneio(double motivo);
    // Takes every order off the focused row's load.
    void RemoveTodosPedidosRomaneio(double motivo);
    // One history row for a removed order.
    void registraRemocao(const db::Value& pedido, const db::Value& romaneio, double motivo);
    // Deletes the load's loose items once it carries no order.
    void limpaItensRomaneioVazio(const db::Value& romaneio);
    // Runs the loading-order procedure on the focused order.
    void moveOrdemCarregamento(const char* procedimento);
    // The company's XML folder, for the save dialogs.
    std::string pastaExportacaoXml();
    // A file name chosen in the XML save dialog ("" when cancelled).
    std::string escolheArquivoXml(const std::string& nome);
    void ligaEventos();
    // The load row (the list's query) and its company.
    db::Query& romaneio() const;
    TF_Romaneio* lista() const;
    db::Value empresa() const;
    // FRETE of a new load from the company's default freight.
    void defineFretePadrao();
    // Runs a look-up button's F3 from its edit.
    void f3(forms::Component* sender, forms::Key key, forms::SpeedButton* botao);
    // Shows the release, seal, stamp and certificate switches of the company.
    void aplicaParametros();
    // The sixteen controls and their stored tops.
    std::vector<std::pair<forms::Control*, int*>> topComponentes();
};

// Shows the reason a load or order was cancelled.
class TF_VisualizaMotivoCancelamentoPedido;

extern TF_Romaneio_Detalhe* F_Romaneio_Detalhe;
