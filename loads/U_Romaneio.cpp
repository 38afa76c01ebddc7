/*
 * Lists the loads of one company over a period, colours them by state, and lets the user open,
 * create or cancel one. The filter panel is read by B_LocalizaClick, which binds it to Q_Romaneio
 * and reopens the list; the radio buttons, the form's show and a cancellation all go through it.
 * Flags computed inside the statement then decide the row colours, the button states and what the
 * detail form may change. FormCreate has to run before the rest, because it sets the base class's
 * dataset pointers and creates the detail form that works on the same Q_Romaneio.
 */
#include "loads/U_Romaneio.h"

#include "dbutil/U_Global_Library.h"
#include "framework/FormEvents.h"
#include "framework/ListWindowParts.h"
#include "framework/NumEdit.h"
#include "framework/U_PesquisaGlobal5.h"
#include "loads/U_InformaMotivoCancelamento.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_Legenda.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>
#include <exception>
#include <memory>

TF_Romaneio* F_Romaneio = nullptr;

namespace {

constexpr forms::Key kF3 = 114;

// The inner join leaves out a company without a PARAMETROS row, and PERMISSAO_EMPRESA leaves out
// those for which it does not return 1. The second column is the text shown in the combo: code 7
// becomes "( 07) " before the name. Since the number is padded to two digits, ordering by that
// text puts codes up to 99 in numeric order.
const char* const kEmpresas =
    "SELECT EMPRESA.CODIGO_EMPRESA,\n"
    "       '(' || TO_CHAR(EMPRESA.CODIGO_EMPRESA, '09') || ') ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL,\n"
    "       EMPRESA.RAMO_ATIVIDADE,\n"
    "       PARAMETROS.UTILIZA_MONITORAMENTO_VIAGEM,\n"
    "       DECODE(PARAMETROS.LAYOUT_INTEGRACAO, 'R', 'Ravex', PARAMETROS.LAYOUT_INTEGRACAO) DESCRICAO_TITULO_INTEG,\n"
    "       PARAMETROS.CAMINHO_EXPORTACAO_XML,\n"
    "       PARAMETROS.INTEGRA_SAFE_TRACE,\n"
    "       NVL(PARAMETROS.VERSAO_XML_NFE, '3.10') VERSAO_XML_NFE,\n"
    "       NVL(PARAMETROS.ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE\n"
    "  FROM ORVEX_FIS.EMPRESA EMPRESA, ORVEX_VEN.PARAMETROS PARAMETROS\n"
    " WHERE PARAMETROS.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA\n"
    "   AND ORVEX.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1\n"
    " ORDER BY 2";

// An output invoice of load R itself or of a load whose master load is R,
// leaving out the invoices of re-delivery orders; `situacao` narrows it to
// invoices of one situation.
std::string notaDoRomaneio(const std::string& situacao) {
    // The value becomes part of the statement text, so it has to be a fixed literal; the callers
    // pass "" for invoices of any situation and "I" for one.
    const std::string filtro = situacao.empty() ? "" : " AND NS.SITUACAO = '" + situacao + "'";
    // An invoice is left out only when its order has REENTREGA = 1 and a control row names the
    // order's present load as its re-delivery load. Those loads get their own flag,
    // SEQUENCIAL_NOTA_REENTREGA, in the list statement.
    const std::string semReentrega =
        " AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO PR, ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPR"
        " WHERE PR.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND PR.REENTREGA = 1"
        " AND CPR.SEQUENCIAL_PEDIDO = PR.SEQUENCIAL_PEDIDO"
        " AND CPR.SEQUENCIAL_ROMANEIO_REENTREGA = PR.SEQUENCIAL_ROMANEIO)";
    // The expression yields 1 or 0, not an invoice number, whatever the column is called. It
    // refers to the alias R, so it fits only into a query that reads ROMANEIO under that alias.
    return "CASE WHEN EXISTS (SELECT 1 FROM ORVEX_MAT.NOTA_SAIDA NS"
           " WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO" +
           filtro + semReentrega +
           ")\n"
           "          OR EXISTS (SELECT 1 FROM ORVEX_VEN.ROMANEIO RT, ORVEX_MAT.NOTA_SAIDA NS"
           " WHERE RT.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO"
           " AND NS.SEQUENCIAL_ROMANEIO = RT.SEQUENCIAL_ROMANEIO" +
           filtro + semReentrega + ") THEN 1 ELSE 0 END";
}

// The inner union has two branches that exclude each other: a load number other than 0 reads that
// one load by its key, and 0 reads the company's loads of the period. The outer conditions hold
// for both, so a number finds its load only if company, period and situation match too. The end
// date is compared with the following midnight: a period from the 10th to the 10th takes in
// everything from 00:00 on the 10th until just before 00:00 on the 11th. A null TRANSBORDO_CARGA
// counts as 0 and keeps the load in the list.
std::string romaneiosSql() {
    // SEQUENCIAL_NOTA_SAIDA ends up as 1 or 0: the re-delivery flag wins when it is 1, otherwise
    // the ordinary invoice flag counts, so 0 and 1 give 1. POSSUI_PEDIDO_SEM_FATURAR counts orders
    // that have no invoice and at least one item not labelled CANCELADO; CONSULTA_SEFAZ is simply
    // the number of orders. In SITUACAO_INTEGRACAO the statuses A, M and C are tested before the
    // carrier's monitoring setting, so a load already sent keeps its text even if that setting is
    // off. The left joins keep loads that have no driver, carrier or weighing.
    return "/*PRG # 4232*/\n"
           "SELECT X.*,\n"
           "       CASE WHEN X.SEQUENCIAL_NOTA_REENTREGA > 0 THEN X.SEQUENCIAL_NOTA_REENTREGA\n"
           "            ELSE X.SEQUENCIAL_NOTASAIDA END SEQUENCIAL_NOTA_SAIDA\n"
           "  FROM (SELECT R.*,\n"
           "       " +
           notaDoRomaneio("") +
           " SEQUENCIAL_NOTASAIDA,\n"
           "       " +
           notaDoRomaneio("I") +
           " ALTERA_TRANSBORDO,\n"
           "       CASE WHEN EXISTS (SELECT 1 FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPE, ORVEX_MAT.NOTA_SAIDA NS\n"
           "                          WHERE CPE.SITUACAO = 'F'\n"
           "                            AND (CPE.SEQUENCIAL_ROMANEIO_REENTREGA = R.SEQUENCIAL_ROMANEIO\n"
           "                                 OR CPE.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)\n"
           "                            AND NS.SEQUENCIAL_PEDIDO = CPE.SEQUENCIAL_PEDIDO)\n"
           "            THEN 1 ELSE 0 END SEQUENCIAL_NOTA_REENTREGA,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P\n"
           "         WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) CONSULTA_SEFAZ,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P\n"
           "         WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
           "           AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO I\n"
           "                        WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
           "                          AND NVL(I.ROTULO, ' ') <> 'CANCELADO')\n"
           "           AND NOT EXISTS (SELECT 1 FROM ORVEX_MAT.NOTA_SAIDA NS\n"
           "                            WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) POSSUI_PEDIDO_SEM_FATURAR,\n"
           "       RV.NOME NOME_REGIAO,\n"
           "       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,\n"
           "       FM.NOME MOTORISTA_NOME,\n"
           "       FE.NOME ENTREGADOR_NOME,\n"
           "       FE2.NOME ENTREGADOR_NOME2,\n"
           "       AE.NOME NOME_ARMAZEM,\n"
           "       SE.CODIGO_SETOR_ENTREGA,\n"
           "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,\n"
           "       SUBSTR(R.OBSERVACOES, 1, 100) OBS_CARGA,\n"
           "       NVL(RM.PLACA_VEICULO, ' ') || ' - ' || NVL(FRM.NOME, ' ') DESCRICAO_ROMANEIO_MESTRE,\n"
           "       DECODE(R.EXPORTACAO, 0, 'N', 'S') DESCRICAO_EXPORTACAO,\n"
           "       SUBSTR(ORVEX_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,\n"
           "       TRIM(PS.PLACA) || ' - ' || TO_CHAR(PS.DATA_TARA, 'DD/MM/YYYY HH24:MI:SS') DESCRICAO_PESAGEM,\n"
           "       CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NULL THEN NULL\n"
           "            WHEN NVL(R.STATUS_MONITORAMENTO, 'P') = 'A' THEN 'Enviado'\n"
           "            WHEN NVL(R.STATUS_MONITORAMENTO, 'P') = 'M' THEN 'Enviado Manualmente'\n"
           "            WHEN NVL(R.STATUS_MONITORAMENTO, 'P') = 'C' THEN 'Cancelado'\n"
           "            WHEN NVL(T.UTILIZA_SISTEMA_MONITORAMENTO, 0) = 0 THEN NULL\n"
           "            ELSE 'Pendente' END SITUACAO_INTEGRACAO,\n"
           "       T.UTILIZA_SISTEMA_MONITORAMENTO,\n"
           "       DECODE(ST.SITUACAO, 'P', 'Pendente', 'E', 'Enviado', 'N/A') SITUACAO_SAFETRACE,\n"
           "       DECODE(R.SITUACAO, 'A', 'APROVADO', 'C', 'CANCELADO') DESC_SITUACAO_ROMANEIO,\n"
           "       MC.DESCRICAO MOTIVO_CANCELAMENTO\n"
           "  FROM (SELECT * FROM ORVEX_VEN.ROMANEIO\n"
           "         WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND :SEQUENCIAL_ROMANEIO <> 0\n"
           "        UNION ALL\n"
           "        SELECT * FROM ORVEX_VEN.ROMANEIO\n"
           "         WHERE :SEQUENCIAL_ROMANEIO = 0\n"
           "           AND CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "           AND DATA >= TRUNC(:DATA_INICIAL)\n"
           "           AND DATA < TRUNC(:DATA_FINAL) + 1) R\n"
           "  LEFT JOIN ORVEX_PEC.PESAGEM PS ON PS.ID_PESAGEM = R.ID_PESAGEM\n"
           "  LEFT JOIN ORVEX_VEN.ROMANEIO RM ON RM.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE\n"
           "  LEFT JOIN ORVEX_RH.FUNCIONARIO FRM ON FRM.CODIGO_FUNCIONARIO = RM.CODIGO_MOTORISTA\n"
           "  LEFT JOIN ORVEX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\n"
           "  LEFT JOIN ORVEX_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\n"
           "  LEFT JOIN ORVEX_RH.FUNCIONARIO FM ON FM.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\n"
           "  LEFT JOIN ORVEX_RH.FUNCIONARIO FE ON FE.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR\n"
           "  LEFT JOIN ORVEX_RH.FUNCIONARIO FE2 ON FE2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2\n"
           "  LEFT JOIN ORVEX_VEN.ARMAZEM_EXPORTACAO AE ON AE.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO\n"
           "  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA\n"
           "  LEFT JOIN ORVEX_VEN.SAFETRACE ST ON ST.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
           "  LEFT JOIN ORVEX_VEN.MOTIVO_CANCELAMENTO_ROMANEIO MC\n"
           "         ON MC.ID_MOTIVO_CANCELAMENTO = R.ID_MOTIVO_CANCELAMENTO\n"
           " WHERE R.SEQUENCIAL_ROMANEIO > 0\n"
           "   AND (:SEQUENCIAL_ROMANEIO = 0 OR R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)\n"
           "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "   AND R.DATA >= TRUNC(:DATA_INICIAL)\n"
           "   AND R.DATA < TRUNC(:DATA_FINAL) + 1\n"
           "   AND NVL(R.TRANSBORDO_CARGA, 0) <> 1\n"
           "   AND R.SITUACAO = :SITUACAO) X\n"
           " ORDER BY X.SEQUENCIAL_ROMANEIO DESC";
}

// Cancelling keeps the row and only marks it, with the database session's user and the server's
// clock. The load then leaves the list of active loads and appears under "Cancelados".
const char* const kCancela =
    "/*PRG # 4232*/\n"
    "UPDATE ORVEX_VEN.ROMANEIO\n"
    "   SET USUARIO_CANCELAMENTO = USER,\n"
    "       DATA_CANCELAMENTO = SYSDATE,\n"
    "       ID_MOTIVO_CANCELAMENTO = :ID_MOTIVO_CANCELAMENTO,\n"
    "       SITUACAO = 'C'\n"
    " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// Loads of both situations are offered here; which of them the list shows afterwards follows the
// radio buttons.
const char* const kPesquisaRomaneio =
    "SELECT /*PRG # 4232*/ SEQUENCIAL_ROMANEIO \"Código\", SUBSTR(OBSERVACOES, 1, 30) \"Observação\"\n"
    "  FROM ORVEX_VEN.ROMANEIO\n"
    " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND DATA >= TRUNC(:DATA_INICIAL)\n"
    "   AND DATA < TRUNC(:DATA_FINAL) + 1";

// Flags may arrive as numbers or as text. Null counts as false, and a value that cannot be
// converted is compared as trimmed text, so " 1 " still counts and the failed conversion does not
// reach the row drawing that calls this. A count of 2 is not "one".
bool isOne(const db::Value& v) {
    if (db::isNull(v)) return false;
    try {
        return db::toFloat(v, "") == 1.0;
    } catch (const std::exception&) {
        return db::trimmed(db::toText(v)) == "1";
    }
}

// The selected company as a number parameter (null when none is selected).
void empresaComo(db::Param& param, const db::Value& empresa) {
    // The type is set apart from the value, so a null still goes out as an integer parameter.
    // Compared with "=", a null company matches no row, and the result is an empty list rather
    // than all companies.
    param.setDataType(db::DataType::Integer);
    param.setValue(empresa);
}

void erro(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::error, {forms::MsgButton::ok}); }

}  // namespace

QColor TF_Romaneio::corEmMontagem() { return QColor(0, 0, 255); }
QColor TF_Romaneio::corLiberado() { return QColor(0, 128, 0); }
QColor TF_Romaneio::corFaturado() { return QColor(0, 0, 0); }
QColor TF_Romaneio::corCancelado() { return QColor(255, 0, 0); }

TF_Romaneio::TF_Romaneio(forms::Component* owner, std::string name) : TF_EntryGrid2(owner, std::move(name)) {
    setCaption("Romaneios");
    setWindowState(forms::WindowState::maximized);
    setBounds(0, 0, 1100, 600);

    // The inherited delete button cancels here: B_ExcluiClick, assigned below, marks the load and
    // deletes nothing.
    B_Exclui->setCaption("&Cancelar");
    B_Exclui->setHint("Cancela o Romaneio");
    B_Sair->setAlign(forms::Align::right);
    ToolButton2->setAlign(forms::Align::right);
    B_Localiza = listButton(*this, ToolBar1, "B_Localiza", "&Localiza", "Localiza os Romaneios");
    B_Legenda = listButton(*this, ToolBar1, "B_Legenda", "&Legenda", "Legenda das cores");
    B_Print->setEnabled(true);

    Q_Empresa.setDatabaseName("Data_Base");
    Q_Empresa.sql().setText(kEmpresas);
    Q_Romaneio.setDatabaseName("Data_Base");
    Q_Romaneio.sql().setText(romaneiosSql());
    // Changes to the list's records are held in memory until they are applied. The detail form
    // receives this same query, so its edits are held here as well.
    Q_Romaneio.setCachedUpdates(true);
    PreparaRegistro();
    Q_CancelaRomaneio.setDatabaseName("Data_Base");
    Q_CancelaRomaneio.sql().setText(kCancela);

    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    tabRomaneios = new forms::TabSheet(this, PageControl1, "tabRomaneios", "Romaneios");
    tabPlanejamentoDia = new forms::TabSheet(this, PageControl1, "tabPlanejamentoDia", "Planejamento do Dia");
    criaPlanejamento();

    Panel_Filtro = new forms::Panel(this, tabRomaneios, "Panel_Filtro");
    Panel_Filtro->setBounds(0, 0, 1000, 64);
    Panel_Filtro->setAlign(forms::Align::top);
    Label1 = new forms::Label(this, Panel_Filtro, "Label1", "Empresa");
    Label1->setBounds(8, 6, 200, 16);
    combo_empresas = new forms::DBLookupComboBox(this, Panel_Filtro, "combo_empresas");
    combo_empresas->setBounds(8, 24, 330, 24);
    combo_empresas->setListSource(&DS_Empresa);
    combo_empresas->setKeyField("CODIGO_EMPRESA");
    combo_empresas->setListField("RAZAO_SOCIAL");
    Label2 = new forms::Label(this, Panel_Filtro, "Label2", "Romaneio");
    Label2->setBounds(350, 6, 90, 16);
    NumEdit1 = new TNumEdit(this, Panel_Filtro, "NumEdit1");
    NumEdit1->setBounds(350, 24, 90, 24);
    // A load number is an identifier, so it is shown without thousands separators or decimals;
    // B_LocalizaClick casts it to an integer.
    NumEdit1->SetShowSeparator(false);
    NumEdit1->SetDecimals(0);
    b_Romaneio = new forms::SpeedButton(this, Panel_Filtro, "b_Romaneio", "...");
    b_Romaneio->setHint("Pesquisa os Romaneios (F3)");
    b_Romaneio->setBounds(442, 24, 26, 24);
    Label3 = new forms::Label(this, Panel_Filtro, "Label3", "Período");
    Label3->setBounds(480, 6, 120, 16);
    AdrockDateTimeEdit1 = new forms::DateEdit(this, Panel_Filtro, "AdrockDateTimeEdit1");
    AdrockDateTimeEdit1->setBounds(480, 24, 110, 24);
    Label4 = new forms::Label(this, Panel_Filtro, "Label4", "até");
    Label4->setBounds(596, 28, 24, 16);
    AdrockDateTimeEdit2 = new forms::DateEdit(this, Panel_Filtro, "AdrockDateTimeEdit2");
    AdrockDateTimeEdit2->setBounds(622, 24, 110, 24);
    RB_Ativos = new forms::RadioButton(this, Panel_Filtro, "RB_Ativos", "Ativos");
    RB_Ativos->setBounds(750, 14, 100, 20);
    // The first search therefore asks for situation "A". The click handlers are attached further
    // down, so checking the button here cannot start a search on a half-built form.
    RB_Ativos->setChecked(true);
    RB_Cancelados = new forms::RadioButton(this, Panel_Filtro, "RB_Cancelados", "Cancelados");
    RB_Cancelados->setBounds(750, 36, 100, 20);

    grdRomaneioDBTableView1 = new grid::TableView(this, tabRomaneios, "grdRomaneioDBTableView1");
    grdRomaneioDBTableView1->setAlign(forms::Align::client);
    grdRomaneioDBTableView1->setReadOnly(true);
    grdRomaneioDBTableView1->setDataSource(&DS_Romaneio);
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
        int largura;
    };
    // Each row gives the column's name, its field, its title and its width. Fields that come from
    // R.* and those computed in romaneiosSql are mixed, so an alias renamed there has to be
    // changed here too.
    const Coluna colunas[] = {
        {"grdRomaneioDBTableView1SEQUENCIAL_ROMANEIO", "SEQUENCIAL_ROMANEIO", "Número", 60},
        {"grdRomaneioDBTableView1DATA", "DATA", "Data", 135},
        {"grdRomaneioDBTableView1DATA_SAIDA", "DATA_SAIDA", "Saída", 135},
        {"grdRomaneioDBTableView1SEQUENCIAL_ROMANEIO_MESTRE", "SEQUENCIAL_ROMANEIO_MESTRE", "Mestre", 55},
        {"grdRomaneioDBTableView1POSSUI_ROMANEIO_TRANSBORDO", "POSSUI_ROMANEIO_TRANSBORDO", "Transbordo", 70},
        {"grdRomaneioDBTableView1SEQUENCIAL_TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", "Transportadora", 100},
        {"grdRomaneioDBTableView1RAZAO_SOCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social", 200},
        {"grdRomaneioDBTableView1PLACA_VEICULO", "PLACA_VEICULO", "Placa Veículo", 80},
        {"grdRavex", "SITUACAO_INTEGRACAO", "Ravex", 135},
        {"grdSafeTrace", "SITUACAO_SAFETRACE", "Safe Trace", 75},
        {"grdRomaneioDBTableView1MOTORISTA_NOME", "MOTORISTA_NOME", "Motorista", 130},
        {"grdRomaneioDBTableView1FRETE", "FRETE", "Frete", 45},
        {"grdRomaneioDBTableView1DATA_REMESSA", "DATA_REMESSA", "Remessa", 135},
        {"grdRomaneioDBTableView1EMBARCACAO", "EMBARCACAO", "Embarcação", 100},
        {"grdRomaneioDBTableView1OBS_CARGA", "OBS_CARGA", "Observação", 220},
        {"grdRomaneioDBTableView1SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 40},
        {"grdRomaneioDBTableView1LIBERADO", "LIBERADO", "LIBERADO", 40},
    };
    for (const Coluna& c : colunas) {
        grid::GridColumn& coluna = grdRomaneioDBTableView1->createColumn(c.nome, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    grdRomaneioDBTableView1->columnByFieldName("POSSUI_ROMANEIO_TRANSBORDO")->setCheckBox("1", "0");
    // This flag and LIBERADO are there for the row colouring, not for the user to read.
    grdRomaneioDBTableView1->columnByFieldName("SEQUENCIAL_NOTA_SAIDA")->setVisible(false);
    grdRomaneioDBTableView1->columnByFieldName("LIBERADO")->setVisible(false);
    // These two columns are kept at hand because combo_empresasCloseUp shows or hides them for
    // each company; the title "Ravex" above is only the starting one.
    grdRavex = grdRomaneioDBTableView1->columnByFieldName("SITUACAO_INTEGRACAO");
    grdSafeTrace = grdRomaneioDBTableView1->columnByFieldName("SITUACAO_SAFETRACE");

    connectFormEvents(*this);
    B_Novo->onClick = [this](forms::Component* sender) { B_NovoClick(sender); };
    B_Altera->onClick = [this](forms::Component* sender) { B_AlteraClick(sender); };
    B_Exclui->onClick = [this](forms::Component* sender) { B_ExcluiClick(sender); };
    B_Print->onClick = [this](forms::Component* sender) { B_PrintClick(sender); };
    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
    B_Legenda->onClick = [this](forms::Component* sender) { B_LegendaClick(sender); };
    RB_Ativos->onClick = [this](forms::Component* sender) { RB_AtivosClick(sender); };
    RB_Cancelados->onClick = [this](forms::Component* sender) { RB_CanceladosClick(sender); };
    b_Romaneio->onClick = [this](forms::Component* sender) { b_RomaneioClick(sender); };
    NumEdit1->onKeyDown = [this](forms::Component* sender, forms::Key& key, forms::ShiftState shift) {
        NumEdit1KeyDown(sender, key, shift);
    };
    combo_empresas->onCloseUp = [this](forms::Component* sender) { combo_empresasCloseUp(sender); };
    Q_Romaneio.afterOpen = [this](db::Dataset& d) { Q_RomaneioAfterOpen(d); };
    Q_Romaneio.afterScroll = [this](db::Dataset& d) { Q_RomaneioAfterScroll(d); };
    grdRomaneioDBTableView1->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& style) {
        grdRomaneioDBTableView1CustomDrawCell(cell, style);
    };
    // A double click takes the same way as the button, including the locks set for invoiced or
    // cancelled loads.
    grdRomaneioDBTableView1->onDblClick = [this](forms::Component* sender) { B_AlteraClick(sender); };
    grdRomaneioDBTableView1->onTitleClick = [this](grid::TableView&, grid::GridColumn& column) {
        OnCliqueTitulo(column);
    };
    PageControl1->onChange = [this](forms::Component* sender) { PageControl1Change(sender); };
}

TF_Romaneio::~TF_Romaneio() {
    // The data sources are members and are destroyed before the base class, while the grid and the
    // combo are components owned by the form. Detaching them first keeps them from pointing at
    // data sources that are already gone.
    grdRomaneioDBTableView1->setDataSource(nullptr);
    combo_empresas->setListSource(nullptr);
    // The global may hold a detail form that belongs to another owner, so only this form's own is
    // destroyed. std::exchange empties the global before the destruction starts, so nothing can
    // reach a half-destroyed form through it.
    if (F_Romaneio_Detalhe && F_Romaneio_Detalhe->owner() == this)
        forms::Component::destroy(std::exchange(F_Romaneio_Detalhe, nullptr));
    if (F_Romaneio == this) F_Romaneio = nullptr;
}

void TF_Romaneio::FormCreate(forms::Component* sender) {
    TF_EntryGrid2::FormCreate(sender);
    // The base class works through these pointers, and FormShow below relies on MainTable being
    // set: it blanks it for a moment and then gets this value back.
    MainTable = &Q_Romaneio;
    MainTableFiltro = &Q_Romaneio;
    cxGridTV = grdRomaneioDBTableView1;
    F_Romaneio_Detalhe = forms::Form::create<TF_Romaneio_Detalhe>(this);
    OrigemAcesso = 0;
}

void TF_Romaneio::FormShow(forms::Component* sender) {
    {
        // The base reads the rights and keeps the list's statement for the
        // filter; the list itself is opened once, by the reload below.
        core::ValueRollback semAbrir(MainTable, static_cast<db::Query*>(nullptr));
        // MainTable gets its value back when this block ends, also when the base show throws.
        TF_EntryGrid2::FormShow(sender);
    }
    Selecionando = false;
    Q_Empresa.close();
    Q_Empresa.open();
    combo_empresas->setKeyValue(RetornaEmpresaAtual());
    // The date counts in days with the time as the fraction, so 45000.75 becomes 45000, the start
    // of that day. Both ends of the period start there, which lists today's loads.
    const db::DateTime hoje{std::floor(RetornaDataServidor().days)};
    AdrockDateTimeEdit1->setDate(hoje);
    AdrockDateTimeEdit2->setDate(hoje);
    // The search reads the combo and both dates, so it has to come after they are set. The company
    // handler is then called by hand so that the integration columns fit the starting company as
    // well.
    B_LocalizaClick(B_Localiza);
    combo_empresasCloseUp(combo_empresas);
    PageControl1->setActivePage(tabRomaneios);
}

void TF_Romaneio::FormDestroy(forms::Component* sender) {
    TF_EntryGrid2::FormDestroy(sender);
    forms::Component::destroy(std::exchange(F_Romaneio_Detalhe, nullptr));
}

void TF_Romaneio::FormKeyPress(forms::Component* sender, char16_t& key) { TF_EntryGrid2::FormKeyPress(sender, key); }

// Reads the whole filter panel afresh and does not use its sender, so other handlers can call it
// directly. The query is closed first because new parameter values take effect only when it is
// opened again.
void TF_Romaneio::B_LocalizaClick(forms::Component*) {
    Q_Romaneio.close();
    empresaComo(Q_Romaneio.paramByName("CODIGO_EMPRESA"), combo_empresas->keyValue());
    Q_Romaneio.paramByName("DATA_INICIAL").setAsDateTime(AdrockDateTimeEdit1->date());
    Q_Romaneio.paramByName("DATA_FINAL").setAsDateTime(AdrockDateTimeEdit2->date());
    // 0 stands for "no particular load" and makes the statement read by company and period; 12345
    // makes it read that load.
    Q_Romaneio.paramByName("SEQUENCIAL_ROMANEIO").setAsInteger(static_cast<std::int64_t>(NumEdit1->Value()));
    Q_Romaneio.paramByName("SITUACAO").setAsString(RB_Cancelados->checked() ? "C" : "A");
    Q_Romaneio.open();
    // The three planning queries run only while their tab is showing, so a search from the list
    // tab does not pay for them.
    if (PageControl1->activePage() == tabPlanejamentoDia) {
        AbreSetoresEntrega();
        AbreRomaneiosPlanejados();
        AbrePedidosDisponiveis();
    }
}

void TF_Romaneio::RB_AtivosClick(forms::Component* sender) { B_LocalizaClick(sender); }
void TF_Romaneio::RB_CanceladosClick(forms::Component* sender) { B_LocalizaClick(sender); }

void TF_Romaneio::combo_empresasCloseUp(forms::Component*) {
    // The locate also moves Q_Empresa to the chosen company, and the fields read below come from
    // that row. If no company is found, the columns stay as they were.
    if (!Q_Empresa.active() || !Q_Empresa.locate("CODIGO_EMPRESA", {combo_empresas->keyValue()})) return;
    grdRavex->setCaption(Q_Empresa.fieldByName("DESCRICAO_TITULO_INTEG").asString());
    grdRavex->setVisible(Q_Empresa.fieldByName("UTILIZA_MONITORAMENTO_VIAGEM").asInteger() == 1);
    grdSafeTrace->setVisible(Q_Empresa.fieldByName("INTEGRA_SAFE_TRACE").asInteger() == 1);
}

void TF_Romaneio::Q_RomaneioAfterOpen(db::Dataset& dataSet) {
    // The format is set after each open. It changes only how the freight is shown, with grouping
    // and two decimals, not the stored value.
    if (db::Field* frete = dataSet.findField("VALOR_FRETE")) frete->setDisplayFormat("##,##0.00");
}

void TF_Romaneio::Q_RomaneioAfterScroll(db::Dataset& dataSet) {
    // A load is closed once it is invoiced or cancelled. It can still be opened, which is why the
    // button changes its caption instead of being disabled. An empty list counts as not closed and
    // its fields are not read; the cancel button then stays enabled, and B_ExcluiClick answers
    // with a message.
    const bool fechado = !dataSet.isEmpty() && (isOne(dataSet.fieldByName("SEQUENCIAL_NOTA_SAIDA").value()) ||
                                                dataSet.fieldByName("SITUACAO").asString() == "C");
    B_Altera->setCaption(fechado ? "&Detalhes" : "&Altera");
    // Cancelling has its own permission, checked when the button is clicked.
    B_Exclui->setEnabled(!fechado);
    // The menu entry copies the button's state, so this has to follow the line that sets it.
    Exclui1->setEnabled(B_Exclui->enabled());
}

void TF_Romaneio::grdRomaneioDBTableView1CustomDrawCell(const grid::CellContext& cell, grid::CellStyle& style) {
    // The first match wins: a load both released and invoiced is drawn as invoiced.
    if (isOne(cell.value("SEQUENCIAL_NOTA_SAIDA"))) style.textColor = corFaturado();
    else if (isOne(cell.value("LIBERADO"))) style.textColor = corLiberado();
    else style.textColor = corEmMontagem();
    if (cell.selected) {
        style.textColor = Qt::white;
        style.background = QColor(10, 36, 106);
    }
    // Tested last so that it overrides both the state colours and the white of a selected row: a
    // selected cancelled load shows red text on the dark blue background.
    if (db::toText(cell.value("SITUACAO")) == "C") style.textColor = corCancelado();
}

void TF_Romaneio::B_LegendaClick(forms::Component*) {
    F_Romaneio_Legenda = forms::Form::create<TF_Romaneio_Legenda>(&forms::application());
    // Frees the legend however the method is left, also by an exception from the modal loop, and
    // empties the global first.
    const auto libera =
        core::onScopeExit([] { forms::Component::destroy(std::exchange(F_Romaneio_Legenda, nullptr)); });
    F_Romaneio_Legenda->showModal();
}

void TF_Romaneio::B_PrintClick(forms::Component* sender) {
    // The pointer is shared with the base class, so it is set back to the load list right before
    // the base handler runs.
    cxGridTV = grdRomaneioDBTableView1;
    TF_EntryGrid2::B_PrintClick(sender);
}

void TF_Romaneio::b_RomaneioClick(forms::Component*) {
    if (NumEdit1->canFocus()) NumEdit1->setFocus();
    // The shared look-up form is borrowed when it exists. Otherwise a temporary one is created,
    // and this pointer owns it and frees it when the method ends; the borrowed one must not be
    // freed here.
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5* pesquisa = F_PesquisaGlobal5;
    if (!pesquisa) {
        propria.reset(forms::Form::create<TF_PesquisaGlobal5>(nullptr));
        pesquisa = propria.get();
    }
    // The company and the period reach the statement as parameters; the
    // look-up keeps their values when it wraps the statement.
    pesquisa->Query.close();
    // The text goes in first, because the parameters bound below are those of this statement.
    pesquisa->Query.sql().setText(kPesquisaRomaneio);
    empresaComo(pesquisa->Query.paramByName("CODIGO_EMPRESA"), combo_empresas->keyValue());
    pesquisa->Query.paramByName("DATA_INICIAL").setAsDateTime(AdrockDateTimeEdit1->date());
    pesquisa->Query.paramByName("DATA_FINAL").setAsDateTime(AdrockDateTimeEdit2->date());
    const db::Value escolhido = pesquisa->Open(kPesquisaRomaneio, 1, 1, 1, pgWordSearch);
    // A null means nothing was chosen, and the number already in the edit stays. The choice only
    // fills the edit; the list changes at the next search.
    if (!db::isNull(escolhido)) NumEdit1->SetValue(db::toFloat(escolhido, "Código"));
}

void TF_Romaneio::NumEdit1KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    // The key goes through the button, so a disabled look-up cannot be reached from the keyboard
    // either.
    if (key == kF3 && b_Romaneio->enabled()) b_Romaneio->click();
}

// 1 starts a new load, any other value opens the current one. For an existing load nothing is
// unlocked here, so B_AlteraClick has to set the detail form's buttons and locks before calling.
// Without a detail form the call does nothing.
void TF_Romaneio::abreDetalhe(int novo) {
    if (!F_Romaneio_Detalhe) return;
    F_Romaneio_Detalhe->novo = novo == 1;
    if (novo == 1) {
        // A new load may be built whatever an earlier load left disabled.
        F_Romaneio_Detalhe->Panel1->setEnabled(true);
        F_Romaneio_Detalhe->DBCheckBox3->setEnabled(true);  // "Transbordo de Carga"
        F_Romaneio_Detalhe->TabSheet1->setEnabled(true);
        F_Romaneio_Detalhe->NovoRegistro(Q_Romaneio);
    } else F_Romaneio_Detalhe->AlteraRegistro(Q_Romaneio);
}

void TF_Romaneio::B_NovoClick(forms::Component*) {
    // 1 marks a new load and 2, in B_AlteraClick, an existing one; both are set before the detail
    // form opens.
    flag = 1;
    abreDetalhe(1);
}

void TF_Romaneio::B_AlteraClick(forms::Component* sender) {
    TF_EntryGrid2::B_AlteraClick(sender);
    // A false ends the click before the flag or the detail form is touched.
    if (!PosicionaRomaneioPlanejado()) return;
    flag = 2;
    if (F_Romaneio_Detalhe && Q_Romaneio.active() && !Q_Romaneio.isEmpty()) {
        // A missing column or a null reads as 0, which makes the conditions below false. With one
        // order not yet billed and one invoice on the load, HabilitaMontagemCarga gets true for
        // its first two arguments.
        const auto valor = [this](const char* campo) {
            const db::Field* f = Q_Romaneio.findField(campo);
            return f && !f->isNull() ? f->asFloat() : 0.0;
        };
        // The form is reused: a cancelled load shown before must not leave
        // its buttons off for this one.
        F_Romaneio_Detalhe->LiberaBotoesCarga();
        // Billing by load: what may still change follows the load's invoices.
        if (db::toText(RetornaConfiguracao("forma_faturamento")) == "R")
            F_Romaneio_Detalhe->HabilitaMontagemCarga(valor("POSSUI_PEDIDO_SEM_FATURAR") != 0,
                                                      valor("SEQUENCIAL_NOTA_SAIDA") == 1,
                                                      valor("ALTERA_TRANSBORDO") > 0);
        // The lock for a cancelled load comes last; if it came earlier, LiberaBotoesCarga or
        // HabilitaMontagemCarga could switch parts of the form on again.
        if (Q_Romaneio.fieldByName("SITUACAO").asString() == "C") F_Romaneio_Detalhe->BloqueiaCargaCancelada();
    }
    abreDetalhe(0);
}

// The right is a row in the permission table for the selected company and the database session's
// own user, so no user name is passed. Without a selected company no row matches and the answer is
// no. The refusal is reported here, and the caller only has to stop.
bool TF_Romaneio::PermiteCancelarRomaneio() {
    db::Query permissao("Q_PermissaoCancelar");
    permissao.setDatabaseName("Data_Base");
    permissao.sql().setText(
        "SELECT 1 FROM ORVEX_VEN.PERMISSAO_CANCELAR_ROMANEIO PC WHERE PC.CODIGO_EMPRESA = :CODIGO_EMPRESA AND "
        "PC.USUARIO = USER");
    empresaComo(permissao.paramByName("CODIGO_EMPRESA"), combo_empresas->keyValue());
    permissao.open();
    if (!permissao.isEmpty()) return true;
    erro(
        "Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as Permissões nos Parametros "
        "Comerciais!");
    return false;
}

// True means that the load has no orders and may be cancelled. Only their existence matters, so
// ROWNUM = 1 stops at the first one found. The refusal message, with the load's number, is shown
// here.
bool TF_Romaneio::VerificaPedidosRomaneio() {
    db::Query pedidos("Q_PedidosRomaneio");
    pedidos.setDatabaseName("Data_Base");
    pedidos.sql().setText(
        "SELECT 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND ROWNUM = 1");
    pedidos.paramByName("SEQUENCIAL_ROMANEIO").setValue(Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").value());
    pedidos.open();
    if (pedidos.isEmpty()) return true;
    erro("Operação não permitida! O Romaneio " + Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").asString() +
         " possui Pedidos vinculados a ele!\nPor favor, utilize a opção de Remover Pedidos do Romaneio e repita a "
         "operação!");
    return false;
}

// Cancels the list's current load, so the cursor must not move between the checks and this call. A
// database error is reported here and turned into false.
bool TF_Romaneio::CancelaRomaneio(double motivo) {
    try {
        Q_CancelaRomaneio.close();
        Q_CancelaRomaneio.paramByName("ID_MOTIVO_CANCELAMENTO").setAsFloat(motivo);
        Q_CancelaRomaneio.paramByName("SEQUENCIAL_ROMANEIO")
            .setValue(Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").value());
        Q_CancelaRomaneio.execSQL();
    } catch (const db::Abort&) {
        throw;
    } catch (const std::exception& e) {
        erro("Houve um problema ao cancelar o Romaneio! Erro: " + std::string(e.what()));
        return false;
    }
    return true;
}

void TF_Romaneio::B_ExcluiClick(forms::Component*) {
    if (!PosicionaRomaneioPlanejado()) return;
    // Needed because the cancel button stays enabled on an empty list.
    if (!Q_Romaneio.active() || Q_Romaneio.isEmpty()) {
        erro("Selecione um registro para Cancelar!");
        return;
    }
    // Asked before the dialog opens, so a user without the right is not made to choose a reason
    // first.
    if (!PermiteCancelarRomaneio()) return;

    auto* dialogo = forms::Form::create<TF_InformaMotivoCancelamento>(this);
    // Whatever happens from here on, the dialog is freed and the list reloaded.
    std::exception_ptr falha;
    try {
        const double motivo = dialogo->MotivoCancelamento();
        // The orders are checked only after OK, so closing the dialog otherwise brings no message
        // about them. A reason of 0 means none was chosen and cancels nothing. The result of
        // CancelaRomaneio is not needed: it has already reported a failure, and the list is
        // reloaded either way.
        if (dialogo->modalResult() == forms::mrOk && VerificaPedidosRomaneio() && motivo != 0) CancelaRomaneio(motivo);
    } catch (...) {
        // The exception is held back so that the two steps below still run, and is thrown on
        // afterwards.
        falha = std::current_exception();
    }
    forms::Component::destroy(dialogo);
    // The search runs again with the filter as it stands, so a load just cancelled drops out of
    // the active list.
    B_Localiza->click();
    if (falha) std::rethrow_exception(falha);
}
