/*
 * Builds the detail form of one load in code and brings it up to date each time it is shown. The
 * constructor creates the controls, binds most of them to fields of the load row and connects
 * their events last. All later work goes through romaneio(), which is either MainTable or the
 * query of the owning list form. FormShow runs a fixed series of steps in which later ones use
 * what aplicaParametros read from the company's parameters. The form is reused, so positions
 * recorded in FormCreate are restored on closing and before each new layout.
 */
#include "loads/U_Romaneio_Detalhe.h"

#include "dbutil/U_Global_Library.h"
#include "framework/EnterKey.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <utility>

using namespace romaneio_detalhe;

// The constructor does not set this. The destructor clears it, but only when it points to the form
// being destroyed.
TF_Romaneio_Detalhe* F_Romaneio_Detalhe = nullptr;

namespace {

constexpr forms::Key kF3 = 114;
// Pixels by which the block under the fiscal stamp rises when the stamp is hidden: Label35 goes
// from 230 to 208 and DBEdit7 from 246 to 224.
constexpr int kDeslocamentoSelo = 22;

// Every label starts 160 by 16; callers that need another width call setBounds again on the
// result.
forms::Label* rotulo(forms::Component* dono, forms::Control* pai, const char* nome, const char* texto, int x, int y) {
    auto* l = new forms::Label(dono, pai, nome, texto);
    l->setBounds(x, y, 160, 16);
    return l;
}

// A bound text: an edit that only shows its field.
forms::DBEdit* texto(forms::Component* dono, forms::Control* pai, const char* nome, db::DataSource* origem,
                     const char* campo, int x, int y, int largura) {
    return edicao(dono, pai, nome, origem, campo, x, y, largura, true);
}

}  // namespace

// The order of construction matters. DS_Romaneio has to be known before the bound controls are
// made, since they receive the pointer by value, and the tab sheets have to exist before the cria
// functions place controls on them.
TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(forms::Component* owner, std::string name)
    : TF_DetailGrid2(owner, std::move(name)) {
    setCaption("Detalhes Romaneio");
    setBounds(0, 0, 900, 640);
    // Only a load list as owner supplies its data source. With another owner the cast gives null
    // and the pointer is not changed here.
    if (auto* l = dynamic_cast<TF_Romaneio*>(owner)) DS_Romaneio = &l->DS_Romaneio;

    for (db::Query* q : {&Q_Pedido, &Q_Peso, &Q_Pesagem, &Q_UF, &Q_ModalidadePadrao, &Q_TipoOperacaoTransportadora,
                         &Q_DescricaoLocal, &Q_RomaneioTransbordo, &Q_Certificado, &Q_Arquivo, &Q_DadosEmail})
        q->setDatabaseName("Data_Base");

    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setAlign(forms::Align::top);
    Panel1->setBounds(0, 0, 900, 92);

    Label1 = rotulo(this, Panel1, "Label1", "Romaneio", 8, 7);
    DBEdit1 = texto(this, Panel1, "DBEdit1", DS_Romaneio, "SEQUENCIAL_ROMANEIO", 70, 4, 70);
    Label2 = rotulo(this, Panel1, "Label2", "Data", 150, 7);
    Label2->setBounds(150, 7, 32, 16);
    DBDateEdit1 = new forms::DBDateEdit(this, Panel1, "DBDateEdit1");
    DBDateEdit1->setBounds(184, 4, 112, 22);
    DBDateEdit1->setDataSource(DS_Romaneio);
    DBDateEdit1->setDataField("DATA");
    Label3 = rotulo(this, Panel1, "Label3", "Data Saída", 304, 7);
    Label3->setBounds(304, 7, 70, 16);
    DBDateEdit2 = new forms::DBDateEdit(this, Panel1, "DBDateEdit2");
    DBDateEdit2->setBounds(374, 4, 112, 22);
    DBDateEdit2->setDataSource(DS_Romaneio);
    DBDateEdit2->setDataField("DATA_SAIDA");
    Edt_HoraSaida = edicao(this, Panel1, "Edt_HoraSaida", DS_Romaneio, "HORARIO_SAIDA", 490, 4, 50);
    Edt_HoraSaida->setMaxLength(5);
    DBCheckBox1 = new forms::DBCheckBox(this, Panel1, "DBCheckBox1");
    DBCheckBox1->setCaption("Exportação");
    DBCheckBox1->setBounds(552, 6, 96, 20);
    DBCheckBox1->setDataSource(DS_Romaneio);
    DBCheckBox1->setDataField("EXPORTACAO");
    Panel2 = new forms::Panel(this, Panel1, "Panel2");
    Panel2->setBounds(652, 2, 240, 26);
    DBCheckBox2 = new forms::DBCheckBox(this, Panel2, "DBCheckBox2");
    DBCheckBox2->setBounds(6, 3, 230, 20);
    DBCheckBox2->setDataSource(DS_Romaneio);
    // The company is not known yet. An empty branch is not "FRIG", so the box starts bound to
    // LIBERADO, and aplicaParametros may rebind it when the form is shown.
    ConfiguraLiberacao("");

    lblCarregamento = rotulo(this, Panel1, "lblCarregamento", "Carregamento", 8, 35);
    lblCarregamento->setBounds(8, 35, 86, 16);
    DBEdit17 = edicao(this, Panel1, "DBEdit17", DS_Romaneio, "CARREGAMENTO", 96, 32, 100);
    Label4 = rotulo(this, Panel1, "Label4", "Data Saída (Simples Remessa)", 204, 35);
    Label4->setBounds(204, 35, 152, 16);
    Label4->setFontSize(7);
    DBDateEdit3 = new forms::DBDateEdit(this, Panel1, "DBDateEdit3");
    // FormShow repeats the positions of this row as its layout without times: 204 for Label4, 356
    // here, 472 for Edt_HoraSaidaSimples and 509 for the cancellation group. Change them in both
    // places.
    DBDateEdit3->setBounds(356, 32, 112, 22);
    DBDateEdit3->setDataSource(DS_Romaneio);
    DBDateEdit3->setDataField("DATA_REMESSA");
    Edt_HoraSaidaSimples =
        edicao(this, Panel1, "Edt_HoraSaidaSimples", DS_Romaneio, "HORARIO_SAIDA_REMESSA", 472, 32, 50);
    Edt_HoraSaidaSimples->setMaxLength(5);
    DBCheckBox3 = new forms::DBCheckBox(this, Panel1, "DBCheckBox3");
    DBCheckBox3->setCaption("Transbordo de Carga");
    DBCheckBox3->setBounds(8, 64, 180, 20);
    DBCheckBox3->setDataSource(DS_Romaneio);
    DBCheckBox3->setDataField("POSSUI_ROMANEIO_TRANSBORDO");

    GBX_CancelamentoRomaneio = new forms::GroupBox(this, Panel1, "GBX_CancelamentoRomaneio", "Cancelamento");
    GBX_CancelamentoRomaneio->setBounds(509, 28, 300, 62);
    rotulo(this, GBX_CancelamentoRomaneio, "Label30", "Situação", 8, 16)->setBounds(8, 16, 90, 14);
    DBEdit18 = texto(this, GBX_CancelamentoRomaneio, "DBEdit18", DS_Romaneio, "DESC_SITUACAO_ROMANEIO", 8, 32, 90);
    rotulo(this, GBX_CancelamentoRomaneio, "Label31", "Usuário", 102, 16)->setBounds(102, 16, 90, 14);
    DBEdit19 = texto(this, GBX_CancelamentoRomaneio, "DBEdit19", DS_Romaneio, "USUARIO_CANCELAMENTO", 102, 32, 90);
    rotulo(this, GBX_CancelamentoRomaneio, "Label32", "Data", 196, 16)->setBounds(196, 16, 90, 14);
    DBEdit20 = texto(this, GBX_CancelamentoRomaneio, "DBEdit20", DS_Romaneio, "DATA_CANCELAMENTO", 196, 32, 96);
    lblMotivoCancelamento =
        new forms::Label(this, Panel1, "lblMotivoCancelamento", "<a href=\"#\">Motivo do Cancelamento</a>");
    lblMotivoCancelamento->setBounds(812, 46, 86, 32);
    lblMotivoCancelamento->setHint("Ver Motivo do Cancelamento");
    lblMotivoCancelamento->setFontColor(0x0000FF);
    lblMotivoCancelamento->setCaption("Motivo do Cancelamento");

    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    TabSheet1 = new forms::TabSheet(this, PageControl1, "TabSheet1", "G&eral");
    Tab_Transbordo = new forms::TabSheet(this, PageControl1, "Tab_Transbordo", "&Transbordo Carga");
    TabSheet2 = new forms::TabSheet(this, PageControl1, "TabSheet2", "&Carga");
    TabSheetCSN = new forms::TabSheet(this, PageControl1, "TabSheetCSN", "Ce&rtificado Sanitário Nacional");
    tabMonitoramento = new forms::TabSheet(this, PageControl1, "tabMonitoramento", "Monitoramento");
    tabSafeTrace = new forms::TabSheet(this, PageControl1, "tabSafeTrace", "Safe Trace");
    // Both start hidden. FormShow shows the cargo-tracking tab when RomaneioPossuiSafeTrace says
    // so and leaves the monitoring tab to ExibeAbaMonitoramento.
    tabMonitoramento->setTabVisible(false);
    tabSafeTrace->setTabVisible(false);

    preparaDados();
    preparaRemocao();
    criaCabecalho();
    criaCarga();
    criaIntegracoes();
    criaTransbordo();
    criaCertificado();
    // Has to come last: it dereferences controls made by the calls above. It also means that the
    // handlers assigned there cannot run while the controls are still being filled in.
    ligaEventos();
}

TF_Romaneio_Detalhe::~TF_Romaneio_Detalhe() {
    // The grid and the three lists point to data sources that are members of this form. Members
    // are destroyed before the base-class part, so the links are cut here, while both ends still
    // exist.
    grdCarga->setDataSource(nullptr);
    for (forms::DBLookupComboBox* box : {cbTipoOperacao, cbModalidadeFrete, cbUF}) box->setListSource(nullptr);
    if (F_Romaneio_Detalhe == this) F_Romaneio_Detalhe = nullptr;
}

// A coded field usually takes three controls: an edit for the code, a search button, and a
// read-only text that shows the name from the same load row. The names are therefore fields of the
// load's query and need no lookup here.
void TF_Romaneio_Detalhe::criaCabecalho() {
    forms::Control* p = TabSheet1;
    db::DataSource* ds = DS_Romaneio;

    lblTransportadora = rotulo(this, p, "lblTransportadora", "Transportadora", 8, 8);
    DBEdit2 = edicao(this, p, "DBEdit2", ds, "SEQUENCIAL_TRANSPORTADORA", 8, 24, 70);
    b_transportadora = pesquisa(this, p, "b_transportadora", 80, 24);
    DBText1 = texto(this, p, "DBText1", ds, "RAZAO_SOCIAL_TRANSPORTADORA", 106, 24, 260);
    lblTipoOperacao = rotulo(this, p, "lblTipoOperacao", "Tipo Operação", 376, 8);
    cbTipoOperacao = new forms::DBLookupComboBox(this, p, "cbTipoOperacao");
    cbTipoOperacao->setBounds(376, 24, 180, 22);
    // A lookup box has two sources. The list is read from this one, and the key chosen is written
    // to the load through setDataSource and setDataField. FormShow opens this list only for
    // companies with ATIVAR_INTEGRACAO_MULTI_CTE equal to 1.
    cbTipoOperacao->setListSource(&DS_TipoOperacaoTransportadora);
    cbTipoOperacao->setKeyField("ID_TIPO_OPERACAO_TRANSP");
    cbTipoOperacao->setListField("DESCRICAO");
    cbTipoOperacao->setDataSource(ds);
    cbTipoOperacao->setDataField("ID_TIPO_OPERACAO_TRANSP");
    lblModalidade = rotulo(this, p, "lblModalidade", "Modalidade Frete", 566, 8);
    cbModalidadeFrete = new forms::DBLookupComboBox(this, p, "cbModalidadeFrete");
    cbModalidadeFrete->setBounds(566, 24, 310, 22);
    cbModalidadeFrete->setListSource(&DS_ModalidadePadrao);
    cbModalidadeFrete->setKeyField("CODIGO_MODALIDADE_FRETE");
    cbModalidadeFrete->setListField("DESCRICAO");
    cbModalidadeFrete->setDataSource(ds);
    cbModalidadeFrete->setDataField("CODIGO_MODALIDADE_FRETE");

    RG_TipoTransporte = new forms::DBRadioGroup(this, p, "RG_TipoTransporte");
    RG_TipoTransporte->setCaption("Transporte");
    RG_TipoTransporte->setBounds(8, 46, 170, 50);
    RG_TipoTransporte->setItems({"Próprio", "Terceiros"});
    // Matched to the items by position: "Próprio" is stored as "PR" and "Terceiros" as "TE". Both
    // lists must keep the same length and order.
    RG_TipoTransporte->values = {"PR", "TE"};
    RG_TipoTransporte->setColumns(2);
    RG_TipoTransporte->setDataSource(ds);
    RG_TipoTransporte->setDataField("TIPO_TRANSPORTE");
    lblVeiculo = rotulo(this, p, "lblVeiculo", "Veículo", 186, 52);
    DBEdit4 = edicao(this, p, "DBEdit4", ds, "CODIGO_VEICULO", 186, 68, 60);
    b_veiculo = pesquisa(this, p, "b_veiculo", 248, 68);
    DBText2 = texto(this, p, "DBText2", ds, "VEICULO_DESCRICAO", 274, 68, 220);
    lblPlaca = rotulo(this, p, "lblPlaca", "Placa Veículo / UF", 504, 52);
    DBEdit10 = edicao(this, p, "DBEdit10", ds, "PLACA_VEICULO", 504, 68, 90);
    DBEdit10->setCharCase(forms::CharCase::upper);
    cbUF = new forms::DBLookupComboBox(this, p, "cbUF");
    cbUF->setBounds(598, 68, 60, 22);
    cbUF->setListSource(&DS_UF);
    cbUF->setKeyField("UF");
    cbUF->setListField("UF");
    cbUF->setDataSource(ds);
    cbUF->setDataField("UF_PLACA");

    pnlPesagem = new forms::Panel(this, p, "pnlPesagem");
    pnlPesagem->setBounds(668, 48, 208, 44);
    pnlPesagem->setBevel(forms::Bevel::lowered);
    lblPesoBruto = rotulo(this, pnlPesagem, "lblPesoBruto", "Peso Bruto", 6, 4);
    lblPesoBruto->setBounds(6, 4, 96, 16);
    lblPesoBrutoValor = rotulo(this, pnlPesagem, "lblPesoBrutoValor", "", 104, 4);
    lblPesoBrutoValor->setBounds(104, 4, 98, 16);
    lblPesoBalancao = rotulo(this, pnlPesagem, "lblPesoBalancao", "Peso Balanção", 6, 22);
    lblPesoBalancao->setBounds(6, 22, 96, 16);
    lblPesoBalancaoValor = rotulo(this, pnlPesagem, "lblPesoBalancaoValor", "", 104, 22);
    lblPesoBalancaoValor->setBounds(104, 22, 98, 16);
    lblPesoBalancaoValor->setBold(true);

    lblMotorista = rotulo(this, p, "lblMotorista", "Motorista", 8, 98);
    DBEdit5 = edicao(this, p, "DBEdit5", ds, "CODIGO_MOTORISTA", 8, 114, 60);
    b_motorista = pesquisa(this, p, "b_motorista", 70, 114);
    DBText3 = texto(this, p, "DBText3", ds, "MOTORISTA_NOME", 96, 114, 190);
    lblEntregador = rotulo(this, p, "lblEntregador", "Entregador 1", 296, 98);
    DBEdit6 = edicao(this, p, "DBEdit6", ds, "CODIGO_ENTREGADOR", 296, 114, 60);
    b_entregador = pesquisa(this, p, "b_entregador", 358, 114);
    DBText4 = texto(this, p, "DBText4", ds, "ENTREGADOR_NOME", 384, 114, 190);
    lblEntregador2 = rotulo(this, p, "lblEntregador2", "Entregador 2", 584, 98);
    DBE_Entregador2 = edicao(this, p, "DBE_Entregador2", ds, "CODIGO_ENTREGADOR2", 584, 114, 60);
    b_entregador2 = pesquisa(this, p, "b_entregador2", 646, 114);
    DBText5 = texto(this, p, "DBText5", ds, "ENTREGADOR_NOME2", 672, 114, 204);

    lblRomaneioMestre = rotulo(this, p, "lblRomaneioMestre", "Romaneio Mestre", 8, 142);
    DBEdit8 = edicao(this, p, "DBEdit8", ds, "SEQUENCIAL_ROMANEIO_MESTRE", 8, 158, 60);
    b_romaneio_mestre = pesquisa(this, p, "b_romaneio_mestre", 70, 158);
    DBText6 = texto(this, p, "DBText6", ds, "DESCRICAO_ROMANEIO_MESTRE", 96, 158, 190);
    lblPesagem = rotulo(this, p, "lblPesagem", "Pesagem", 296, 142);
    DBEdit13 = edicao(this, p, "DBEdit13", ds, "ID_PESAGEM", 296, 158, 60);
    btn_pesagem = pesquisa(this, p, "btn_pesagem", 358, 158);
    lblPedidoCTe = rotulo(this, p, "lblPedidoCTe", "Pedido CT-e", 392, 142);
    edtPedidoCTe = edicao(this, p, "edtPedidoCTe", ds, "ID_CTE_PEDIDO", 392, 158, 70);
    btnPesquisaPedidoCTe = pesquisa(this, p, "btnPesquisaPedidoCTe", 464, 158);
    lblSetorEntrega = rotulo(this, p, "lblSetorEntrega", "Setor Entrega", 498, 142);
    edt_SetorEntrega = edicao(this, p, "edt_SetorEntrega", ds, "CODIGO_SETOR_ENTREGA", 498, 158, 60);
    b_setor_entrega = pesquisa(this, p, "b_setor_entrega", 560, 158);
    DBText7 = texto(this, p, "DBText7", ds, "DESCRICAO_SETOR_ENTREGA", 586, 158, 290);

    lblLacre = rotulo(this, p, "lblLacre", "Lacre", 8, 186);
    DBEdit9 = edicao(this, p, "DBEdit9", ds, "NUMERO_LACRE", 8, 202, 150);
    lblSeloFiscal = rotulo(this, p, "lblSeloFiscal", "Selo Fiscal", 168, 186);
    DBEdit11 = edicao(this, p, "DBEdit11", ds, "SELO_FISCAL_NUMERO", 168, 202, 110);
    DBEdit11->setCharCase(forms::CharCase::upper);
    DBEdit12 = edicao(this, p, "DBEdit12", ds, "SELO_FISCAL_DIGITO", 280, 202, 30);
    DBEdit12->setCharCase(forms::CharCase::upper);
    lblSerie = rotulo(this, p, "lblSerie", "Série", 320, 186);
    DBEdit21 = edicao(this, p, "DBEdit21", ds, "SELO_FISCAL_SERIE", 320, 202, 60);
    DBEdit21->setCharCase(forms::CharCase::upper);

    // The block below moves up when the fiscal stamp is hidden.
    Label35 = rotulo(this, p, "Label35", "Região Venda", 8, 230);
    DBEdit7 = edicao(this, p, "DBEdit7", ds, "SEQUENCIAL_REGIAO_VENDA", 8, 246, 60);
    b_regiao_venda = pesquisa(this, p, "b_regiao_venda", 70, 246);
    DBEdit16 = texto(this, p, "DBEdit16", ds, "NOME_REGIAO", 96, 246, 200);
    Label36 = rotulo(this, p, "Label36", "Placa 1a Carreta", 306, 230);
    DBEdit14 = edicao(this, p, "DBEdit14", ds, "PLACA_CARRETA", 306, 246, 96);
    DBEdit14->setCharCase(forms::CharCase::upper);
    Label7 = rotulo(this, p, "Label7", "Placa 2a Carreta", 410, 230);
    DBEdit15 = edicao(this, p, "DBEdit15", ds, "PLACA_CARRETA2", 410, 246, 96);
    DBEdit15->setCharCase(forms::CharCase::upper);
    Label16 = rotulo(this, p, "Label16", "Embarcação", 514, 230);
    DBEdit3 = edicao(this, p, "DBEdit3", ds, "EMBARCACAO", 514, 246, 200);
    Label5 = rotulo(this, p, "Label5", "Observações", 8, 274);
    DBMemo1 = new forms::DBMemo(this, p, "DBMemo1");
    DBMemo1->setBounds(8, 290, 300, 96);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACOES");
    DBMemo1->setMaxLength(512);
    Label22 = rotulo(this, p, "Label22", "Observações Nota", 316, 274);
    DBMemo2 = new forms::DBMemo(this, p, "DBMemo2");
    DBMemo2->setBounds(316, 290, 300, 96);
    DBMemo2->setDataSource(ds);
    DBMemo2->setDataField("OBSERVACAO_NOTA_GERAL");
    DBMemo2->setMaxLength(512);
    DBMemo2->setHint(
        "A mensagem contida neste campo será impressa em todas \n"
        "as notas fiscais do romaneio.");

    GBExpedicao = new forms::GroupBox(this, p, "GBExpedicao", "Expedição");
    GBExpedicao->setBounds(624, 274, 252, 122);
    cxDBRGLocalExpedicao = new forms::DBRadioGroup(this, GBExpedicao, "cxDBRGLocalExpedicao");
    cxDBRGLocalExpedicao->setBounds(6, 16, 240, 42);
    cxDBRGLocalExpedicao->setItems({"Local", "Armazém", "Ambos"});
    // Stored values in the order of the items. FormShow relies on "Local" being the first, because
    // it tests for item index 0 or less.
    cxDBRGLocalExpedicao->values = {"L", "A", "M"};
    cxDBRGLocalExpedicao->setColumns(3);
    cxDBRGLocalExpedicao->setDataSource(ds);
    cxDBRGLocalExpedicao->setDataField("LOCAL_EXPEDICAO");
    DBELocalExpedicao = edicao(this, GBExpedicao, "DBELocalExpedicao", ds, "ID_ARMAZEM_EXPORTACAO", 6, 62, 60);
    B_Armazem = pesquisa(this, GBExpedicao, "B_Armazem", 68, 62);
    B_SalvarArquivo = new forms::Button(this, GBExpedicao, "B_SalvarArquivo", "&Salvar Arquivo");
    B_SalvarArquivo->setBounds(6, 90, 116, 24);
    B_EnviarArquivo = new forms::Button(this, GBExpedicao, "B_EnviarArquivo", "&Enviar Arquivo");
    B_EnviarArquivo->setBounds(128, 90, 116, 24);
    DBText8 = texto(this, p, "DBText8", ds, "NOME_ARMAZEM", 624, 400, 252);

    FirstTabField = DBDateEdit1;
}

void TF_Romaneio_Detalhe::criaCarga() {
    pnlTotais = new forms::Panel(this, TabSheet2, "pnlTotais");
    pnlTotais->setAlign(forms::Align::top);
    pnlTotais->setBounds(0, 0, 880, 56);
    // The pointers to pointers let the loop store each new label and edit in the form's own
    // member, so the rest of the class can reach them by name.
    struct Total {
        forms::Label** rotulo;
        forms::DBEdit** edicao;
        const char* nomeRotulo;
        const char* nomeEdicao;
        const char* titulo;
        const char* campo;
    };
    const Total totais[] = {
        {&lblBruto, &DBEditPesoBruto, "lblBruto", "DBEditPesoBruto", "Bruto (Kg)", "PESO_BRUTO"},
        {&lblCapacidade, &DBEditCapacidade, "lblCapacidade", "DBEditCapacidade", "Capacidade (Kg)", "CAPACIDADE_CARGA"},
        {&lblDisponivel, &DBEditDisponivel, "lblDisponivel", "DBEditDisponivel", "Disponível (Kg)",
         "CAPACIDADE_DISPONIVEL"},
        {&lblVolume, &DBEditVolume, "lblVolume", "DBEditVolume", "Bruto (m³)", "VOLUME_M3"},
        {&lblCapacidadeM3, &DBEditCapacidadeM3, "lblCapacidadeM3", "DBEditCapacidadeM3", "Capacidade (m³)",
         "CAPACIDADE_M3"},
        {&lblDisponivelM3, &DBEditDisponivelM3, "lblDisponivelM3", "DBEditDisponivelM3", "Disponível (m³)",
         "CAPACIDADE_DISPONIVEL_M3"},
    };
    // Each total takes 140 pixels: an edit of 130 and a gap of 10. The six edits start at 8, 148,
    // 288, 428, 568 and 708, so the last ends at 838, within the panel's 880.
    int x = 8;
    for (const Total& t : totais) {
        *t.rotulo = rotulo(this, pnlTotais, t.nomeRotulo, t.titulo, x, 6);
        *t.edicao = texto(this, pnlTotais, t.nomeEdicao, &DS_Peso, t.campo, x, 24, 130);
        (*t.edicao)->setAlignment(forms::TextAlignment::right);
        (*t.edicao)->showDisplayText = true;
        x += 140;
    }

    criaBotoesCarga();
    grdCarga = new grid::TableView(this, TabSheet2, "grdCarga");
    grdCarga->setAlign(forms::Align::client);
    grdCarga->setDataSource(&DS_Pedido);
    grdCarga->setImmediatePost(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // The order of this table is the initial column order. FormShow later moves the sector,
    // reception time and city as a group, and finds them and their anchor by field name, so these
    // names must stay in step with the ones used there.
    const Coluna colunas[] = {
        {"MARCAR", "Remover", 62},
        {"LOCAL_EXPEDICAO", "Expedir", 70},
        {"ORDEM_CARREGAMENTO", "Ordem", 70},
        {"SEQUENCIAL_ROMANEIO", "Romaneio", 65},
        {"NUMERO_PEDIDO", "Pedido", 70},
        {"DESCRICAO_REENTREGA", "Reentrega", 65},
        {"CGC", "CNPJ", 120},
        {"NOME_FANTAZIA", "Fantasia", 120},
        {"RAZAO_SOCIAL", "Cliente", 200},
        {"VALOR_PEDIDO", "Valor Total", 100},
        {"CODIGO_REPRESENTANTE", "Agente", 55},
        {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110},
        {"HORARIO_RECEBIMENTO", "Horário Recebimento", 120},
        {"CIDADE", "Cidade", 130},
        {"REENTREGA_PEDIDO", "REENTREGA_PEDIDO", 40},
    };
    for (const Coluna& c : colunas) {
        // The column's name is the grid's name followed by the field, as in "grdCargaMARCAR"; the
        // field name alone is what columnByFieldName looks for.
        grid::GridColumn& coluna = grdCarga->createColumn(std::string("grdCarga") + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    grdCarga->columnByFieldName("MARCAR")->setCheckBox("1", "0");
    grdCarga->columnByFieldName("VALOR_PEDIDO")->setDisplayFormat("#,###,###,##0.00");
    grdCarga->columnByFieldName("REENTREGA_PEDIDO")->setVisible(false);
    // Kept as members so that later code need not search for them; FormShow changes the caption
    // and width of the order column through its pointer.
    grdCargaEXPEDIR = grdCarga->columnByFieldName("LOCAL_EXPEDICAO");
    grdCargaORDEM = grdCarga->columnByFieldName("ORDEM_CARREGAMENTO");
    grdCargaEXPEDIR->setVisible(false);
    ligaCarga();
}

// Form events go to this class's handlers. FormCreate, FormShow, FormClose, B_NovoClick and
// B_GravaClick call the TF_DetailGrid2 version themselves, at the point where each needs it, so a
// new override has to decide that call as well.
void TF_Romaneio_Detalhe::ligaEventos() {
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onDestroy = [this](forms::Component* s) { FormDestroy(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    onKeyPress = [this](forms::Component* s, char16_t& k) { FormKeyPress(s, k); };
    B_Novo->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](forms::Component* s) { B_GravaClick(s); };

    // Takes the handler as a pointer to member and the form as an argument. The stored lambda
    // copies both pointers, so nothing in it refers to this local scope after the method returns.
    auto saida = [](forms::Control* c, void (TF_Romaneio_Detalhe::*h)(forms::Component*), TF_Romaneio_Detalhe* f) {
        c->onExit = [f, h](forms::Component* s) { (f->*h)(s); };
    };
    saida(DBEdit2, &TF_Romaneio_Detalhe::DBEdit2Exit, this);
    saida(DBEdit4, &TF_Romaneio_Detalhe::DBEdit4Exit, this);
    saida(DBEdit5, &TF_Romaneio_Detalhe::DBEdit5Exit, this);
    saida(DBEdit6, &TF_Romaneio_Detalhe::DBEdit6Exit, this);
    saida(DBE_Entregador2, &TF_Romaneio_Detalhe::DBE_Entregador2Exit, this);
    saida(DBEdit7, &TF_Romaneio_Detalhe::DBEdit7Exit, this);
    saida(DBEdit8, &TF_Romaneio_Detalhe::DBEdit8Exit, this);
    saida(DBEdit13, &TF_Romaneio_Detalhe::DBEdit13Exit, this);
    saida(edtPedidoCTe, &TF_Romaneio_Detalhe::edtPedidoCTeExit, this);
    saida(edt_SetorEntrega, &TF_Romaneio_Detalhe::edt_SetorEntregaExit, this);
    saida(DBELocalExpedicao, &TF_Romaneio_Detalhe::DBELocalExpedicaoExit, this);
    saida(RG_TipoTransporte, &TF_Romaneio_Detalhe::RG_TipoTransporteExit, this);
    // The two time boxes run their validation when focus leaves them, through the same exit event
    // as the code fields.
    saida(Edt_HoraSaida, &TF_Romaneio_Detalhe::Edt_HoraSaidaPropertiesValidate, this);
    saida(Edt_HoraSaidaSimples, &TF_Romaneio_Detalhe::Edt_HoraSaidaSimplesPropertiesValidate, this);

    // Pairs each code edit with the button that opens its search. A new searchable field needs a
    // line here for F3, besides its exit and click handlers.
    const std::pair<forms::Control*, forms::SpeedButton*> f3s[] = {
        {DBEdit2, b_transportadora},
        {DBEdit4, b_veiculo},
        {DBEdit5, b_motorista},
        {DBEdit6, b_entregador},
        {DBE_Entregador2, b_entregador2},
        {DBEdit7, b_regiao_venda},
        {DBEdit8, b_romaneio_mestre},
        {DBEdit13, btn_pesagem},
        {edtPedidoCTe, btnPesquisaPedidoCTe},
        {edt_SetorEntrega, b_setor_entrega},
        {DBELocalExpedicao, B_Armazem},
    };
    // The button is copied into the lambda under its own name because C++17 does not allow a
    // structured binding to be captured directly. The copy also outlives the loop variable.
    for (const auto& [edit, botao] : f3s)
        edit->onKeyDown = [this, b = botao](forms::Component* s, forms::Key& k, forms::ShiftState) { f3(s, k, b); };

    auto clique = [this](forms::Control* c, void (TF_Romaneio_Detalhe::*h)(forms::Component*)) {
        c->onClick = [this, h](forms::Component* s) { (this->*h)(s); };
    };
    clique(b_transportadora, &TF_Romaneio_Detalhe::b_transportadoraClick);
    clique(b_veiculo, &TF_Romaneio_Detalhe::b_veiculoClick);
    clique(b_motorista, &TF_Romaneio_Detalhe::b_motoristaClick);
    clique(b_entregador, &TF_Romaneio_Detalhe::b_entregadorClick);
    clique(b_entregador2, &TF_Romaneio_Detalhe::b_entregador2Click);
    clique(b_regiao_venda, &TF_Romaneio_Detalhe::b_regiao_vendaClick);
    clique(b_romaneio_mestre, &TF_Romaneio_Detalhe::b_romaneio_mestreClick);
    clique(btn_pesagem, &TF_Romaneio_Detalhe::btn_pesagemClick);
    clique(btnPesquisaPedidoCTe, &TF_Romaneio_Detalhe::btnPesquisaPedidoCTeClick);
    clique(b_setor_entrega, &TF_Romaneio_Detalhe::b_setor_entregaClick);
    clique(B_Armazem, &TF_Romaneio_Detalhe::B_ArmazemClick);
    clique(cxDBRGLocalExpedicao, &TF_Romaneio_Detalhe::cxDBRGLocalExpedicaoClick);
    clique(DBCheckBox1, &TF_Romaneio_Detalhe::DBCheckBox1Click);
    // The release box shares the export box's handler, so a change to DBCheckBox1Click affects
    // both boxes, as well as the direct call in FormShow.
    clique(DBCheckBox2, &TF_Romaneio_Detalhe::DBCheckBox1Click);
    clique(lblMotivoCancelamento, &TF_Romaneio_Detalhe::lblMotivoCancelamentoClick);
    clique(B_SalvarArquivo, &TF_Romaneio_Detalhe::B_SalvarArquivoClick);
    clique(B_EnviarArquivo, &TF_Romaneio_Detalhe::B_EnviarArquivoClick);
    DBDateEdit1->onCloseUp = [this](forms::Component* s) { DBDateEdit1PropertiesCloseUp(s); };

    // Set as dataset events and not as calls, so they apply whichever routine opens the totals or
    // posts an order row.
    Q_Peso.beforeOpen = [this](db::Dataset& d) { Q_PesoBeforeOpen(d); };
    Q_Pedido.afterPost = [this](db::Dataset& d) { Q_PedidoAfterPost(d); };
}

// The key acts only while the button is enabled. Disabling a button therefore closes the keyboard
// route too, as with b_romaneio_mestre on a load that has transshipment loads, or B_Armazem while
// the dispatch place is "Local".
void TF_Romaneio_Detalhe::f3(forms::Component*, forms::Key key, forms::SpeedButton* botao) {
    if (key == kF3 && botao->enabled()) botao->click();
}

// Caption and field have to change together, because the box writes to whichever field it is bound
// to. Only "FRIG" selects EXPEDIDO; an empty or other branch falls back to LIBERADO.
void TF_Romaneio_Detalhe::ConfiguraLiberacao(const std::string& ramoAtividade) {
    const bool frigorifico = ramoAtividade == "FRIG";
    DBCheckBox2->setCaption(frigorifico ? "Liberar para a Expedição" : "Liberar para o Faturamento");
    DBCheckBox2->setDataField(frigorifico ? "EXPEDIDO" : "LIBERADO");
}

// ---- the load row and its company

TF_Romaneio* TF_Romaneio_Detalhe::lista() const { return dynamic_cast<TF_Romaneio*>(owner()); }

// MainTable takes precedence over the list's query. When neither exists it throws, so callers can
// use the reference without a check.
db::Query& TF_Romaneio_Detalhe::romaneio() const {
    if (MainTable) return *MainTable;
    if (TF_Romaneio* l = lista()) return l->Q_Romaneio;
    throw std::logic_error("The load form has no load to work on");
}

// Looks for the company in the load row first, then in the list's company box, and asks for the
// current company only when there is no list. A closed query or a null field falls through to the
// next source. The result can still be null if the box has no key, which is why aplicaParametros
// tests it before converting.
db::Value TF_Romaneio_Detalhe::empresa() const {
    db::Query& r = romaneio();
    if (r.active()) {
        const db::Field& f = r.fieldByName("CODIGO_EMPRESA");
        if (!f.isNull()) return f.value();
    }
    if (TF_Romaneio* l = lista()) return l->combo_empresas->keyValue();
    return RetornaEmpresaAtual();
}

// ---- the form's life

void TF_Romaneio_Detalhe::FormCreate(forms::Component* sender) {
    TF_DetailGrid2::FormCreate(sender);
    // Made once and shown again by every Montagem: from its first closing on
    // it lists with the full available-orders statement.
    F_Romaneio_Detalhe_Pedido_Romaneio = forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(this);
    F_Romaneio_Detalhe_Transbordo = forms::Form::create<TF_Romaneio_Detalhe_Transbordo>(this);
    // Records the positions as the constructor left them. It must run before the first show: if it
    // ran after a shift, the raised positions would become the reference and the block would climb
    // further.
    recuperarTopComponentes();
}

void TF_Romaneio_Detalhe::FormDestroy(forms::Component*) {}

// The vector is temporary, but it holds pointers to the controls and to the form's own integers,
// so writing through a pair changes the form. A control added to the block under the fiscal stamp
// has to be listed here, or it stays behind when the others move. Controls inside GBExpedicao move
// with their group and need no entry.
std::vector<std::pair<forms::Control*, int*>> TF_Romaneio_Detalhe::topComponentes() {
    return {{Label35, &Label35_Top},        {Label36, &Label36_Top},   {Label7, &Label7_Top},
            {Label16, &Label16_Top},        {Label5, &Label5_Top},     {Label22, &Label22_Top},
            {DBEdit14, &DBEdit14_Top},      {DBEdit16, &DBEdit16_Top}, {DBEdit15, &DBEdit15_Top},
            {DBEdit3, &DBEdit3_Top},        {DBEdit7, &DBEdit7_Top},   {b_regiao_venda, &b_regiao_venda_Top},
            {DBText8, &DBText8_Top},        {DBMemo1, &DBMemo1_Top},   {DBMemo2, &DBMemo2_Top},
            {GBExpedicao, &GBExpedicao_Top}};
}

void TF_Romaneio_Detalhe::recuperarTopComponentes() {
    for (auto& [controle, topo] : topComponentes()) *topo = controle->top();
}

void TF_Romaneio_Detalhe::restaurarTopComponentes() {
    // Only the top is put back; left, width and height are passed on as they are now.
    for (auto& [c, topo] : topComponentes()) c->setBounds(c->left(), *topo, c->width(), c->height());
}

// Returns the block to its recorded place, so the next show does not begin with a raised layout.
void TF_Romaneio_Detalhe::FormClose(forms::Component* sender, forms::CloseAction& action) {
    TF_DetailGrid2::FormClose(sender, action);
    restaurarTopComponentes();
}

void TF_Romaneio_Detalhe::defineFretePadrao() {
    auto q = consulta("Q_FretePadrao",
                      "SELECT P.FRETE_PADRAO FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->paramByName("CODIGO_EMPRESA").setValue(empresa());
    q->open();
    // A company without a parameter row counts as "C". So "C" or no row stores "E" in FRETE, and
    // any other text stores "D".
    const bool emitente = q->isEmpty() || q->fieldByName("FRETE_PADRAO").asString() == "C";
    romaneio().fieldByName("FRETE").setAsString(emitente ? "E" : "D");
}

void TF_Romaneio_Detalhe::B_NovoClick(forms::Component* sender) {
    // Set before the base click, so that code run by that click already sees a new load. The
    // default freight is written afterwards, to the row the click leaves current.
    novo = true;
    TF_DetailGrid2::B_NovoClick(sender);
    defineFretePadrao();
}

void TF_Romaneio_Detalhe::B_GravaClick(forms::Component* sender) {
    // The certificates are saved first, then the load by the base class, and last an order row
    // still being edited in the grid. An exception in one step keeps the later ones from running.
    // The test before post avoids posting a query that is closed or not in edit state.
    GravaCertificado();
    TF_DetailGrid2::B_GravaClick(sender);
    if (Q_Pedido.active() && Q_Pedido.editing()) Q_Pedido.post();
}

// For saving in the middle of editing: the row is put back in edit state at once, so the caller
// can go on changing fields.
void TF_Romaneio_Detalhe::GravaEReedita() {
    Grava();
    romaneio().edit();
}

void TF_Romaneio_Detalhe::FormKeyPress(forms::Component*, char16_t& key) {
    // Enter on the certificate grid's last column starts the next certificate.
    if (key == u'\r' && activeControl() == DBGrid2 && DBGrid2->focusedColumn() == 0) {
        // Clearing the key uses up the Enter, and the return keeps moveOnEnter from handling it as
        // well.
        key = 0;
        btn_Adiciona->click();
        return;
    }
    moveOnEnter(*this, key, false);
}

void TF_Romaneio_Detalhe::FormShow(forms::Component* sender) {
    db::Query& r = romaneio();
    TF_Romaneio* l = lista();
    // A load without a number yet searches its certificates with 0, not with null.
    const double numero =
        r.fieldByName("SEQUENCIAL_ROMANEIO").isNull() ? 0.0 : r.fieldByName("SEQUENCIAL_ROMANEIO").asFloat();

    // 1. The load's sanitary certificates.
    Q_Certificado.close();
    Q_Certificado.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numero);
    Q_Certificado.open();

    // 2. Configuration; the first field is the load date.
    v_obriga_inf_horario_recebimento = 0;
    // A setting that does not exist counts as 0, so step 26 gives the column the "Ordem Embarque"
    // caption.
    v_ordem_carregamento_romaneio = db::isNull(RetornaConfiguracao("ORDEM_CARREGAMENTO_ROMANEIO"))
                                        ? 0.0
                                        : db::toFloat(RetornaConfiguracao("ORDEM_CARREGAMENTO_ROMANEIO"), "config");
    FirstTabField = DBDateEdit1;

    // 3. The transport operation type for companies with several freight documents.
    auto parametros =
        consulta("Q_ParametrosEmpresa",
                 "SELECT NVL(P.ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE, "
                 "NVL(P.VERSAO_XML_NFE, '3.10') VERSAO_XML_NFE, P.SEQUENCIAL_TRANSPORTADORA, P.UTILIZA_SELO_FISCAL "
                 "FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // This query stays open for the whole method: step 5 takes the default carrier from it and
    // step 22 the XML version. A company without a parameter row is allowed for at each of these
    // places.
    parametros->paramByName("CODIGO_EMPRESA").setValue(empresa());
    parametros->open();
    const bool multiCte =
        !parametros->isEmpty() && parametros->fieldByName("ATIVAR_INTEGRACAO_MULTI_CTE").asInteger() == 1;
    if (multiCte) {
        Q_TipoOperacaoTransportadora.close();
        Q_TipoOperacaoTransportadora.open();
    } else {
        Q_TipoOperacaoTransportadora.close();
    }
    lblTipoOperacao->setVisible(multiCte);
    cbTipoOperacao->setVisible(multiCte);

    // 4. Base show.
    V_HoraSaidaFaturamento = 0;
    TF_DetailGrid2::FormShow(sender);

    // 5. Defaults of a new load, or the carrier of an existing one.
    const bool inserindo = r.state() == db::DatasetState::Insert;
    // The state is read after the base show, so it is the one that call leaves behind. Both dates
    // get the same server time, and the carrier is the company's default, or 0 when it has none.
    if (inserindo) {
        const db::DateTime agora = RetornaDataServidor();
        r.fieldByName("DATA").setAsDateTime(agora);
        r.fieldByName("DATA_SAIDA").setAsDateTime(agora);
        const db::Field* transportadora =
            parametros->isEmpty() ? nullptr : &parametros->fieldByName("SEQUENCIAL_TRANSPORTADORA");
        r.fieldByName("SEQUENCIAL_TRANSPORTADORA")
            .setAsFloat(transportadora && !transportadora->isNull() ? transportadora->asFloat() : 0.0);
    } else {
        const db::Field& t = r.fieldByName("SEQUENCIAL_TRANSPORTADORA");
        // Keeps the carrier an existing load had when it was shown, with 0 standing for none.
        old_transportadora = t.isNull() ? 0.0 : t.asFloat();
    }

    // 6. The carrier's name, freight-document controls and plate. A refused
    // carrier was reported; the form still opens so that the user can mend it.
    try {
        // Called as if the user had just left the field, so the usual checks and the dependent
        // controls are applied. Only db::Abort is swallowed; another exception would end FormShow
        // here.
        DBEdit2Exit(DBEdit2);
    } catch (const db::Abort&) {}

    // 7. An invoiced load keeps its dates.
    const bool faturado = l && l->Q_Romaneio.active() && !l->Q_Romaneio.fieldByName("SEQUENCIAL_NOTA_SAIDA").isNull() &&
                          l->Q_Romaneio.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger() == 1;
    // The invoice column is tested as a flag: only the value 1 in the list's row locks the dates,
    // the export box and the order grid. Without a list, or with its query closed, the load counts
    // as not invoiced.
    for (forms::DBDateEdit* d : {DBDateEdit1, DBDateEdit2, DBDateEdit3}) d->setReadOnly(faturado);
    DBCheckBox1->setEnabled(!faturado);
    grdCarga->setReadOnly(faturado);
    // Two conditions must both hold: the load is not invoiced, and NO_Insert does not forbid new
    // records.
    B_Novo->setEnabled(!faturado && !NO_Insert);

    // 8. A weighing fixes the plate.
    const bool semPesagem = r.fieldByName("ID_PESAGEM").isNull();
    DBEdit10->setEnabled(semPesagem);
    cbUF->setEnabled(semPesagem);

    // 9. The load and its transshipment loads; their orders and totals.
    AtualizaPedidosCarga();
    AtualizaPeso();

    // 10. The truck's weighing against the computed weight.
    AtualizaPesagem();

    // 11. The freight of a new load.
    if (l && l->flag == 1) defineFretePadrao();

    // 12. Export check box.
    DBCheckBox1Click(DBCheckBox1);

    // 13 to 17. Release, seal, certificates and stamp by the company's parameters.
    aplicaParametros();

    // 18. Dispatch group.
    const bool local = cxDBRGLocalExpedicao->itemIndex() <= 0;
    // An index of 0 is "Local", and a lower one means that nothing is chosen; both lock the
    // warehouse edit, its search and the two file buttons. The background colour is changed along
    // with the edit, so that the lock is visible.
    DBELocalExpedicao->setEnabled(!local);
    DBELocalExpedicao->setColor(local ? clMenu : clWindow);
    B_Armazem->setEnabled(!local);
    B_SalvarArquivo->setEnabled(!local);
    B_EnviarArquivo->setEnabled(!local);

    // 19. Transshipment.
    const bool possuiTransbordo = l && l->Q_Romaneio.active() &&
                                  !l->Q_Romaneio.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").isNull() &&
                                  l->Q_Romaneio.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").asInteger() != 0;
    // Without a list form or with its query closed, the tab stays hidden.
    Tab_Transbordo->setTabVisible(possuiTransbordo);
    regraTransbordo();

    // 20. A load with transshipment loads is nobody's transshipment load.
    const bool mestre = !r.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").isNull() &&
                        r.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").asInteger() == 1;
    DBEdit8->setEnabled(!mestre);
    b_romaneio_mestre->setEnabled(!mestre);

    // 21. The release box as shown.
    if (l) {
        // Has to follow aplicaParametros, which may rebind the box from LIBERADO to EXPEDIDO;
        // taken earlier, the snapshot could hold the wrong field's state. Old and new start equal,
        // so a difference later means the box was changed.
        l->LiberadoOld = DBCheckBox2->checked() ? 1 : 0;
        l->LiberadoNew = l->LiberadoOld;
    }

    // 22. States, route monitoring and freight modalities.
    Q_UF.close();
    Q_UF.open();
    ExibeAbaMonitoramento();
    Q_ModalidadePadrao.close();
    // The freight modalities depend on the XML version. "3.10" is used both when the column is
    // null, through the NVL in step 3, and when the company has no parameter row.
    Q_ModalidadePadrao.paramByName("VERSAO_XML_NFE")
        .setAsString(parametros->isEmpty() ? "3.10" : parametros->fieldByName("VERSAO_XML_NFE").asString());
    Q_ModalidadePadrao.open();
    // Fills in only a missing modality, with the first one in the list; a modality already stored
    // is kept.
    if (r.fieldByName("CODIGO_MODALIDADE_FRETE").isNull() && !Q_ModalidadePadrao.isEmpty())
        r.fieldByName("CODIGO_MODALIDADE_FRETE")
            .setValue(Q_ModalidadePadrao.fieldByName("CODIGO_MODALIDADE_FRETE").value());

    // 23. Cargo tracking.
    tabSafeTrace->setTabVisible(RomaneioPossuiSafeTrace());

    // 24. Dispatch place.
    cxDBRGLocalExpedicaoClick(cxDBRGLocalExpedicao);
    Q_DescricaoLocal.close();
    Q_DescricaoLocal.open();

    // 25. Cancellation.
    GBX_CancelamentoRomaneio->setVisible(r.fieldByName("SITUACAO").asString() == "C");
    // The link to the reason follows the group, so it shows only for a load whose SITUACAO is "C".
    lblMotivoCancelamento->setVisible(GBX_CancelamentoRomaneio->visible());

    // 26. Loading-order column.
    if (v_ordem_carregamento_romaneio != 1) {
        grdCargaORDEM->setCaption("Ordem Embarque");
        grdCargaORDEM->setWidth(70);
    } else {
        grdCargaORDEM->setCaption("Ordem Carregamento");
        grdCargaORDEM->setWidth(100);
    }

    // 27. Where the sector, reception time and city stand.
    const std::string depois = v_obriga_inf_horario_recebimento != 1 ? "CODIGO_REPRESENTANTE" : "DESCRICAO_REENTREGA";
    // The three columns go right after this anchor. In the order in which criaCarga made them, a
    // switch of 1 anchors on DESCRICAO_REENTREGA at index 5, so they land at 6, 7 and 8. Otherwise
    // CODIGO_REPRESENTANTE at 10 leaves them at 11, 12 and 13.
    int posicao = grdCarga->columnByFieldName(depois)->index() + 1;
    for (const char* campo : {"DESCRICAO_SETOR_ENTREGA", "HORARIO_RECEBIMENTO", "CIDADE"}) {
        grid::GridColumn* c = grdCarga->columnByFieldName(campo);
        const int atual = c->index();
        // Taking a column out from before the target moves the rest one place left, so the target
        // drops by one. Going back from the layout with 6, 7 and 8, the anchor stands at 13 and
        // the target is 14: the sector leaves 6 and goes to 13, while the anchor slips to 12.
        if (atual < posicao) --posicao;
        c->setIndex(posicao);
        ++posicao;
    }

    // 28. Times and the places that make room for them.
    const bool horas = V_HoraSaidaFaturamento == 1;
    Edt_HoraSaida->setVisible(horas);
    Edt_HoraSaidaSimples->setVisible(horas);
    // With times shown, the label, the date and the second time box all move 46 pixels to the
    // right, as in 204 to 250. The time box then ends at 568, so the cancellation group moves from
    // 509 to 590 to clear it.
    Label4->setBounds(horas ? 250 : 204, Label4->top(), Label4->width(), Label4->height());
    DBDateEdit3->setBounds(horas ? 402 : 356, DBDateEdit3->top(), DBDateEdit3->width(), DBDateEdit3->height());
    Edt_HoraSaidaSimples->setBounds(horas ? 518 : 472, Edt_HoraSaidaSimples->top(), Edt_HoraSaidaSimples->width(),
                                    Edt_HoraSaidaSimples->height());
    GBX_CancelamentoRomaneio->setBounds(horas ? 590 : 509, horas ? 29 : 28, GBX_CancelamentoRomaneio->width(),
                                        GBX_CancelamentoRomaneio->height());
    // Selected again at the end, because the steps after aplicaParametros show and hide tabs.
    PageControl1->setActivePage(TabSheet1);
}

// Part of FormShow, which has to call it after the base show and before steps 21, 27 and 28: it
// chooses the release box's field and loads the two switches those steps read.
void TF_Romaneio_Detalhe::aplicaParametros() {
    db::Query& r = romaneio();
    // 13. Release panel by the installation's switch.
    const db::Value usaLiberacao = RetornaConfiguracao("Utiliza_liberacao_romaneio");
    // Only a setting of exactly 1 shows the panel; a missing one hides it.
    Panel2->setVisible(!db::isNull(usaLiberacao) && db::toFloat(usaLiberacao, "config") == 1);
    PageControl1->setActivePage(TabSheet1);

    // 14. Meat packers release for dispatch, the others for invoicing.
    const double codigoEmpresa = db::isNull(empresa()) ? 0.0 : db::toFloat(empresa(), "empresa");
    const std::string ramo = RetornaRamoAtividade(codigoEmpresa);
    // With the panel hidden the box keeps the binding it already has, and LIBERADO is not touched.
    if (Panel2->visible()) {
        ConfiguraLiberacao(ramo);
        // For this branch the box edits EXPEDIDO, so the user has no control for LIBERADO here and
        // it is set to 1 in code. It is written only when the row is in edit or insert state, so
        // showing a load does not start an edit by itself.
        if (ramo == "FRIG" && r.editing()) atribui(r.fieldByName("LIBERADO"), std::int64_t(1));
    }

    // 15. Seal.
    const bool lacre = ramo == "FRIG" || ramo == "SOAP";
    // The seal depends on the branch alone and not on the release panel, so it also appears where
    // the release switch is off.
    lblLacre->setVisible(lacre);
    DBEdit9->setVisible(lacre);

    // 16. Certificates, reception time and invoicing time.
    auto p = consulta("Q_ParametrosCSN",
                      "SELECT P.UTILIZA_CONTROLE_CSN, NVL(P.OBRIGA_INF_HORARIO_RECEBIMENTO,0) "
                      "OBRIGA_INF_HORARIO_RECEBIMENTO, NVL(P.HORA_SAIDA_FATURAMENTO,0) HORA_SAIDA_FATURAMENTO, "
                      "P.UTILIZA_SELO_FISCAL FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    p->paramByName("CODIGO_EMPRESA").setValue(empresa());
    p->open();
    // Gives 0 for a missing parameter row and for a null column, so each option below is off
    // unless the company has it set to 1. The NVL in the statement cannot cover the case without a
    // row.
    auto valor = [&](const char* campo) {
        if (p->isEmpty() || p->fieldByName(campo).isNull()) return 0.0;
        return p->fieldByName(campo).asFloat();
    };
    const bool csn = valor("UTILIZA_CONTROLE_CSN") == 1;
    // One switch governs both the certificates tab and the CARREGAMENTO field in the header.
    TabSheetCSN->setTabVisible(csn);
    lblCarregamento->setVisible(csn);
    DBEdit17->setVisible(csn);
    // These two go into members, not locals, because FormShow uses them after this method returns.
    v_obriga_inf_horario_recebimento = valor("OBRIGA_INF_HORARIO_RECEBIMENTO");
    V_HoraSaidaFaturamento = valor("HORA_SAIDA_FATURAMENTO");

    // 17. Fiscal stamp; without it the block below moves up.
    const bool selo = valor("UTILIZA_SELO_FISCAL") == 1;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{lblSeloFiscal, lblSerie, DBEdit11, DBEdit12, DBEdit21})
        c->setVisible(selo);
    // Runs even when the stamp is shown: an earlier company without a stamp may have left the
    // block raised.
    restaurarTopComponentes();
    // The shift is taken from the recorded top, not from the current one, so showing the form
    // repeatedly does not add up: DBMemo1 goes from 290 to 268 each time, and DBText8 from 400 to
    // 378.
    if (!selo)
        for (auto& [c, topo] : topComponentes())
            c->setBounds(c->left(), *topo - kDeslocamentoSelo, c->width(), c->height());
}
