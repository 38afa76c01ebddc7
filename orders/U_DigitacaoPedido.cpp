/*
 * Builds and drives the sales order list: a filter strip on top, a banded order grid with its
 * items as detail, and a row of action buttons. A search restores the untouched SQL, replaces its
 * markers with the chosen conditions, binds the parameters and opens MainTable, whose afterOpen
 * loads the items of the listed orders through key 2 of CLAUSULA_IN. Moving the current row
 * rereads the user's rights and sets the buttons. vSelecao tells a print tick from a real change
 * of the order. FormCreate must run before any search, because it saves that SQL.
 */
#include "orders/U_DigitacaoPedido.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "orders/PedidoSql.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/FooterSummary.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridColumn.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <stdexcept>

// Points at the form from FormCreate on. The destructor clears it only if it still names that
// form, so destroying an older instance leaves the pointer to a newer one alone.
TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;

namespace {

// Cuts blanks, tabs and line ends from both ends and keeps those inside: " 12 3 " gives "12 3". A
// text of blanks alone returns empty early, so the length is never worked out from npos.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Drops the time of day from the server's clock, 45000.75 becoming 45000, so that periods are
// counted from a whole day and do not depend on the clock of the workstation.
db::DateTime hojeServidor() { return db::DateTime{std::floor(RetornaDataServidor().days)}; }

forms::Label* rotulo(forms::Component* owner, forms::Control* parent, const char* name, const char* caption, int x,
                     int y) {
    auto* l = new forms::Label(owner, parent, name, caption);
    l->setBounds(x, y, 90, 16);
    return l;
}

forms::ComboBox* combo(forms::Component* owner, forms::Control* parent, const char* name,
                       const std::vector<std::string>& items, int index, int x, int y, int w) {
    auto* c = new forms::ComboBox(owner, parent, name, forms::ComboStyle::dropDownList);
    c->setItems(items);
    c->setItemIndex(index);
    c->setBounds(x, y, w, 22);
    return c;
}

forms::Button* botao(forms::Component* owner, forms::Control* parent, const char* name, const char* caption, int x,
                     int w) {
    auto* b = new forms::Button(owner, parent, name, caption);
    b->setBounds(x, 6, w, 28);
    return b;
}

// The join leaves out a company without a parameter row, and the subquery those not in
// EMPRESAS_PERMITIDAS. Column 2 is the text shown, which starts with the code on two digits, so
// company 5 reads "[05] ..." and sorts before "[12] ...".
const char* kSqlEmpresa =
    "/*PRG# 0263*/\n"
    "SELECT E.CODIGO_EMPRESA, '[' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || '] ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,\n"
    "       P.FRETE_PADRAO CODIGO_MODALIDADE_FRETE, P.TIPO_NOME_CLIENTE,\n"
    "       DECODE(P.TIPO_NOME_CLIENTE, 'R', 'Razão Social', 'Nome Fantasia') DESC_NOME_CLIENTE,\n"
    "       NVL(P.EXPEDICAO_MANUAL_SIMPLIFICADA, 0) EXPEDICAO_MANUAL_SIMPLIFICADA\n"
    "  FROM ORVEX_FIS.EMPRESA E, ORVEX_VEN.PARAMETROS P\n"
    " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    "   AND E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ORVEX.EMPRESAS_PERMITIDAS)\n"
    " ORDER BY 2";

// Columns wrapped in NVL come back as 0, or 'C' for TIPO_DIAS_MAXIMO_ENTREGA, when the company
// left them null. The others keep their nulls, so whoever reads them must expect one.
const char* kSqlParametros =
    "SELECT UTILIZA_ORDEM_CARREGAMENTO, UTILIZA_LIMITE_CREDITO_RPL, CONSULTA_SINTEGRA, CONSULTA_SINTEGRA_MARCHANT,\n"
    "       UTILIZA_FRETE_PEDIDO, DIAS_MAXIMO_ENTREGA, TABELA_PRECO_DESCENTRALIZADA, FILTRO_DIGITACAO_PEDIDO,\n"
    "       VALIDAR_TIPO_FRETE_ROMANEIO, ALTERA_COMISSAO_ITEM_PEDIDO, CORTE_AUTOMATICO_PEDIDO,\n"
    "       ID_ESPECIE_COBRANCA_PADRAO, ITEM_PEDIDO_ABAIXO_TABELA,\n"
    "       NVL(LAYOUT_EXPORTACAO_DADOS, 0) LAYOUT_EXPORTACAO_DADOS,\n"
    "       NVL(EMITIR_ALERTA_PEDIDO_PENDENTE, 0) EMITIR_ALERTA_PEDIDO_PENDENTE,\n"
    "       NVL(EMITIR_ALERT_PEDIDO_DT_FUTURA, 0) EMITIR_ALERT_PEDIDO_DT_FUTURA,\n"
    "       NVL(CANCELAR_AUT_PEDIDOS, 0) CANCELAR_AUT_PEDIDOS,\n"
    "       NVL(BUSCA_ESPECIE_COBRANCA_VENDA, 0) BUSCA_ESPECIE_COBRANCA_VENDA,\n"
    "       NVL(PED_EXIBIR_OBS_CORPO, 0) PED_EXIBIR_OBS_CORPO,\n"
    "       NVL(UTILIZA_ESTOQUE_RESERVADO, 0) UTILIZA_ESTOQUE_RESERVADO,\n"
    "       NVL(PED_EXIBIR_OBS_FATURAMENTO, 0) PED_EXIBIR_OBS_FATURAMENTO,\n"
    "       NVL(TIPO_DIAS_MAXIMO_ENTREGA, 'C') TIPO_DIAS_MAXIMO_ENTREGA\n"
    "  FROM ORVEX_VEN.PARAMETROS\n"
    " WHERE CODIGO_EMPRESA = :codigo_empresa";

// The user's row is matched with "=": a "_" or "%" in a user name must not
// select another employee's rights.
const char* kSqlVerificaPermissao =
    "/*PRG# 0263*/\n"
    "SELECT VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO,\n"
    "       CANCELAR_PEDIDO, VISUALIZAR_REGIOES\n"
    "  FROM ORVEX_RH.FUNCIONARIO\n"
    " WHERE USERNAME = :USUARIO";

const char* kSqlFuncionario = "SELECT PERMITE_LIBERAR_PRECO_VENDA FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = USER";

double numero(const db::Value& v) {
    if (auto i = std::get_if<std::int64_t>(&v)) return double(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) {
        bool ok = false;
        const double d = QString::fromStdString(*s).toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

// The list query's parameters: numbers and dates (null until a search sets them).
void declaraParametros(db::Query& q) {
    // A null carries no type of its own, hence the explicit ones. The constructor calls this for
    // the first text, and B_LocalizaClick again after each rebuilt text, before it assigns values.
    for (const char* p :
         {"CODIGO_EMPRESA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"})
        q.paramByName(p).setDataType(db::DataType::Float);
    for (const char* p : {"DATA", "DATA_FINAL"}) q.paramByName(p).setDataType(db::DataType::Date);
}

}  // namespace

TF_DigitacaoPedido::TF_DigitacaoPedido(forms::Component* owner, std::string name)
    : TF_EntryGrid5(owner, std::move(name)) {
    setCaption("Digitação Pedido Venda");
    setBounds(0, 0, 1180, 700);

    // The queries and their data sources come before montaFiltro and montaGrade, which bind the
    // company combo to DS_Empresa and the item view to DS_ItemPedido.
    Q_Empresa = std::make_unique<db::Query>("Q_Empresa");
    Q_Empresa->setDatabaseName("Data_Base");
    Q_Empresa->sql().setText(kSqlEmpresa);
    DS_Empresa = std::make_unique<db::DataSource>(Q_Empresa.get());
    Q_Empresa->afterOpen = [this](db::Dataset&) { atualizaEmpresa(); };
    Q_Empresa->afterScroll = [this](db::Dataset&) { atualizaEmpresa(); };
    Q_Parametros = std::make_unique<db::Query>("Q_Parametros");
    Q_Parametros->setDatabaseName("Data_Base");
    Q_Parametros->sql().setText(kSqlParametros);
    Q_VerificaPermissao = std::make_unique<db::Query>("Q_VerificaPermissao");
    Q_VerificaPermissao->setDatabaseName("Data_Base");
    Q_VerificaPermissao->sql().setText(kSqlVerificaPermissao);
    Q_Funcionario = std::make_unique<db::Query>("Q_Funcionario");
    Q_Funcionario->setDatabaseName("Data_Base");
    Q_Funcionario->sql().setText(kSqlFuncionario);
    Q_ItemPedido = std::make_unique<db::Query>("Q_ItemPedido");
    Q_ItemPedido->setDatabaseName("Data_Base");
    Q_ItemPedido->setCachedUpdates(true);
    Q_ItemPedido->sql().setText(orders::SqlItemPedido());
    DS_ItemPedido = std::make_unique<db::DataSource>(Q_ItemPedido.get());

    MainTable->sql().setText(orders::SqlListaPedidos());
    declaraParametros(*MainTable);
    MainTable->afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable->afterScroll = [this](db::Dataset&) { view_PedidoFocusedRecordChanged(); };
    // Starting an edit clears the flag, so it has to be raised after edit() and before post(). A
    // tick follows that path: the edit begins, the changed value raises vSelecao, and the post
    // reaches afterPost, which lowers it again.
    MainTable->beforeEdit = [this](db::Dataset&) { vSelecao = false; };
    MainTable->afterPost = [this](db::Dataset&) {
        // A print-selection change only ends the selection.
        if (vSelecao) {
            vSelecao = false;
            return;
        }
        // Lowers the flag even when MainTableAfterPost throws, so that a failed save cannot make a
        // later post pass for a print tick.
        auto fim = core::onScopeExit([this] { vSelecao = false; });
        MainTableAfterPost();
    };

    montaFiltro();
    montaGrade();
    ligaAcoesPedido();

    montaRegistro();
    B_Exclui->setVisible(false);
    Exclui1->setVisible(false);
    B_Pesquisa_Principal->setCaption("Est&oque");
    B_Pesquisa_Principal->setVisible(true);
    Localiza1 = new forms::MenuItem(this, PopupMenu1, "Localiza1", "Localiza");
    Estoque1 = new forms::MenuItem(this, PopupMenu1, "Estoque1", "Estoque");
    Localiza1->onClick = [this](forms::Component* s) { B_LocalizaClick(s); };
    Estoque1->onClick = [this](forms::Component* s) { B_Pesquisa_PrincipalClick(s); };
    B_Pesquisa_Principal->onClick = [this](forms::Component* s) { B_Pesquisa_PrincipalClick(s); };
    B_Localiza->onClick = [this](forms::Component* s) { B_LocalizaClick(s); };
    B_Print->onClick = [this](forms::Component* s) { B_PrintClick(s); };
    Imprime1->onClick = [this](forms::Component* s) { B_PrintClick(s); };
    B_Novo->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Altera->onClick = [this](forms::Component* s) { B_AlteraClick(s); };
    // The menu items repeat the button's enabled test, since a menu click does not pass through
    // the button. Altera1 also calls whatever handler B_Altera holds at that moment, so one
    // assigned later serves both.
    Novo1->onClick = [this](forms::Component* s) {
        if (B_Novo->enabled()) B_NovoClick(s);
    };
    Altera1->onClick = [this](forms::Component* s) {
        if (B_Altera->enabled()) B_Altera->onClick(s);
    };

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onDestroy = [this](forms::Component* s) { FormDestroy(s); };
}

// These handlers capture this, and a dataset being closed or freed could still fire them. They are
// dropped first; then the controls go, while the queries and data sources they are bound to still
// exist as members.
TF_DigitacaoPedido::~TF_DigitacaoPedido() {
    MainTable->afterScroll = nullptr;
    MainTable->beforeEdit = nullptr;
    MainTable->afterInsert = nullptr;
    MainTable->onNewRecord = nullptr;
    MainTable->afterCancel = nullptr;
    Q_Observacoes->afterPost = nullptr;
    Q_Empresa->afterOpen = nullptr;
    Q_Empresa->afterScroll = nullptr;
    if (F_DigitacaoPedido == this) F_DigitacaoPedido = nullptr;
    quiet();
    destroyComponents();
}

void TF_DigitacaoPedido::montaFiltro() {
    pnFiltro = new forms::Panel(this, this, "pnFiltro");
    pnFiltro->setAlign(forms::Align::top);
    pnFiltro->setBounds(0, 0, 1180, 118);
    pnFiltro->setBevel(forms::Bevel::none);

    lbEmpresa = rotulo(this, pnFiltro, "lbEmpresa", "Emp&resa", 8, 6);
    ComboEmpresa = new forms::DBLookupComboBox(this, pnFiltro, "ComboEmpresa");
    ComboEmpresa->setListSource(DS_Empresa.get());
    ComboEmpresa->setKeyField("CODIGO_EMPRESA");
    ComboEmpresa->setListField("RAZAO_SOCIAL");
    ComboEmpresa->setBounds(8, 22, 300, 22);
    ComboEmpresa->onCloseUp = [this](forms::Component* s) { ComboEmpresaCloseUp(s); };

    lbPeriodo = rotulo(this, pnFiltro, "lbPeriodo", "Período", 316, 6);
    // The index is handed to PeriodoPesquisa as it stands, 0 being today and 6 the custom period;
    // a caption inserted in the middle would shift the later choices.
    ComboPeriodo =
        combo(this, pnFiltro, "ComboPeriodo",
              {"Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês", "Mês Passado", "Periodo Personalizado"}, 0,
              316, 22, 150);
    ComboPeriodo->onCloseUp = [this](forms::Component* s) { ComboPeriodoCloseUp(s); };
    ComboTipoData = combo(this, pnFiltro, "ComboTipoData", {"Emitidos", "Faturados"}, 0, 472, 22, 100);
    pnData = new forms::Panel(this, pnFiltro, "pnData");
    pnData->setBevel(forms::Bevel::none);
    pnData->setBounds(316, 48, 260, 24);
    Data = new forms::DateEdit(this, pnData, "Data");
    Data->setBounds(0, 0, 110, 22);
    lbA = new forms::Label(this, pnData, "lbA", "a");
    lbA->setBounds(118, 3, 12, 16);
    DataFinal = new forms::DateEdit(this, pnData, "DataFinal");
    DataFinal->setBounds(134, 0, 110, 22);
    pnData->setVisible(false);

    // The position of each caption is the campo number used by MontaCondicaoPesquisa,
    // IgnoraPeriodoESituacao and the switch in Word_SearchExit: 3 is the customer, 5 the sales
    // team, 6 the sales region.
    ComboCampo = combo(
        this, pnFiltro, "ComboCampo",
        {"Número Pedido", "Categoria", "Romaneio", "Cliente", "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"},
        0, 8, 68, 150);
    ComboCampo->onCloseUp = [this](forms::Component* s) { ComboCampoCloseUp(s); };
    // Index 3 is "=" in kOperadores. ComboCampoCloseUp goes back to it, and Word_SearchKeyDown
    // opens an order directly only with it.
    ComboOperador = combo(this, pnFiltro, "ComboOperador", {orders::kOperadores.begin(), orders::kOperadores.end()}, 3,
                          164, 68, 90);
    lbPesquisa = rotulo(this, pnFiltro, "lbPesquisa", "&Pesquisa", 8, 50);
    Word_Search = new forms::Edit(this, pnFiltro, "Word_Search");
    Word_Search->setBounds(8, 94, 246, 22);
    Word_Search->onChange = [this](forms::Component* s) { Word_SearchChange(s); };
    Word_Search->onEnter = [this](forms::Component* s) { Word_SearchEnter(s); };
    Word_Search->onExit = [this](forms::Component* s) { Word_SearchExit(s); };
    Word_Search->onKeyDown = [this](forms::Component* s, forms::Key& key, forms::ShiftState) {
        int k = key;
        Word_SearchKeyDown(s, k);
    };

    // Makes one look-up strip, a button with a label for the name found, and stores the three
    // controls through the reference parameters. The strips share one rectangle, which works
    // because ComboCampoCloseUp shows at most one of them.
    auto painelPesquisa = [this](const char* painel, const char* botaoNome, const char* rotuloNome, forms::Panel*& p,
                                 forms::SpeedButton*& b, forms::Label*& l) {
        p = new forms::Panel(this, pnFiltro, painel);
        p->setBevel(forms::Bevel::none);
        p->setBounds(260, 92, 300, 24);
        b = new forms::SpeedButton(this, p, botaoNome, "...");
        b->setBounds(0, 0, 24, 22);
        l = new forms::Label(this, p, rotuloNome, "");
        l->setBounds(30, 3, 260, 16);
        p->setVisible(false);
    };
    painelPesquisa("pnPesqCliente", "btnPesquisaCliente", "lbCliente", pnPesqCliente, btnPesquisaCliente, lbCliente);
    painelPesquisa("pnPesqEquipeVendas", "btnPesqEquipeVendas", "lbEquipeVendas", pnPesqEquipeVendas,
                   btnPesqEquipeVendas, lbEquipeVendas);
    painelPesquisa("pnPesqRegiaoVenda", "btnPesqRegiaoVenda", "lbRegiaoVenda", pnPesqRegiaoVenda, btnPesqRegiaoVenda,
                   lbRegiaoVenda);
    btnPesquisaCliente->onClick = [this](forms::Component* s) { btnPesquisaClienteClick(s); };
    btnPesqEquipeVendas->onClick = [this](forms::Component* s) { btnPesqEquipeVendasClick(s); };
    btnPesqRegiaoVenda->onClick = [this](forms::Component* s) { btnPesqRegiaoVendaClick(s); };

    pnl_aguardando_liberacao_preco = new forms::Panel(this, pnFiltro, "pnl_aguardando_liberacao_preco");
    pnl_aguardando_liberacao_preco->setBevel(forms::Bevel::none);
    pnl_aguardando_liberacao_preco->setBounds(580, 6, 330, 22);
    cb_somente_aguardando_liberacao =
        new forms::CheckBox(this, pnl_aguardando_liberacao_preco, "cb_somente_aguardando_liberacao",
                            "Somente Pedidos aguardando li&beração de preço");
    cb_somente_aguardando_liberacao->setBounds(0, 0, 320, 20);
    cb_somente_aguardando_liberacao->onClick = [this](forms::Component* s) { cb_somente_aguardando_liberacaoClick(s); };

    gbSituacoes = new forms::GroupBox(this, pnFiltro, "gbSituacoes");
    gbSituacoes->setCaption(" Situações ");
    gbSituacoes->setBounds(580, 30, 590, 84);
    struct Caixa {
        forms::CheckBox** membro;
        const char* nome;
        const char* caption;
        unsigned cor;
    };
    // This is the screen order, which differs from the order of kSituacoes; caixasSituacao does
    // the matching. The pointer to each member lets one loop create the box and fill the member.
    const Caixa caixas[] = {
        {&cbIncompletos, "cbIncompletos", " Incompletos", 0xFF0000},
        {&cbPendentes, "cbPendentes", " Pendentes", 0x1E90FF},
        {&cbAprovados, "cbAprovados", " Aprovados", 0x0000FF},
        {&cbEmExpedicao, "cbEmExpedicao", " Em Expedição", 0x3CB371},
        {&cbFaturados, "cbFaturados", " Faturados", 0x808080},
        {&cbCancelados, "cbCancelados", " Cancelados", 0x8C008C},
        {&cbReprovados, "cbReprovados", " Reprovados", 0xFF6F28},
        {&cbExpedidos, "cbExpedidos", " Expedidos", 0x008000},
    };
    int i = 0;
    for (const Caixa& c : caixas) {
        auto* box = new forms::CheckBox(this, gbSituacoes, c.nome, c.caption);
        // Four boxes go to a row: the sixth, i = 5, gets column 1 and row 1, hence x = 10 + 140 =
        // 150 and y = 20 + 22 = 42.
        box->setBounds(10 + (i % 4) * 140, 20 + (i / 4) * 22, 135, 20);
        // Padding to six hex digits matters for colours with a zero red part: 0x0000FF would
        // otherwise print as "ff", which is not a valid colour in a style sheet.
        box->widget()->setStyleSheet(QString("color: #%1").arg(c.cor, 6, 16, QChar('0')));
        // Ticked before the handler is attached, because cbSituacaoClick walks all eight boxes and
        // the later ones do not exist yet at this point.
        box->setChecked(true);
        box->onClick = [this, box](forms::Component*) { cbSituacaoClick(box); };
        *c.membro = box;
        ++i;
    }
    cbSituacoes = new forms::CheckBox(this, gbSituacoes, "cbSituacoes", " &Todas Situações ");
    cbSituacoes->setBounds(10, 64, 160, 18);
    cbSituacoes->setChecked(true);
    cbSituacoes->onClick = [this](forms::Component* s) { cbSituacoesClick(s); };
    cxButton1 = new forms::Button(this, gbSituacoes, "cxButton1", "Salvar");
    cxButton1->setBounds(480, 60, 90, 22);
    cxButton1->setVisible(false);
    cxButton1->onClick = [this](forms::Component* s) { cxButton1Click(s); };
}

void TF_DigitacaoPedido::montaGrade() {
    pnAcoes = new forms::Panel(this, this, "pnAcoes");
    pnAcoes->setAlign(forms::Align::bottom);
    pnAcoes->setBounds(0, 0, 1180, 40);
    b_SelecionarTodos = botao(this, pnAcoes, "b_SelecionarTodos", "Selecionar Todos", 8, 120);
    b_DesmarcarTodos = botao(this, pnAcoes, "b_DesmarcarTodos", "Desmarcar Todos", 132, 120);
    b_InverterSelecao = botao(this, pnAcoes, "b_InverterSelecao", "Inverter Seleção", 256, 120);
    b_Expandir = botao(this, pnAcoes, "b_Expandir", "Expandir Ítens", 392, 110);
    b_Retrair = botao(this, pnAcoes, "b_Retrair", "Retrair Ítens", 506, 110);
    btnExportaExcel = botao(this, pnAcoes, "btnExportaExcel", "Exportar para Excel", 630, 140);
    B_Carregamento = botao(this, pnAcoes, "B_Carregamento", "&Gerar Romaneio", 800, 120);
    B_Cancela = botao(this, pnAcoes, "B_Cancela", "&Cancela", 924, 110);
    B_MoverPedido = botao(this, pnAcoes, "B_MoverPedido", "&Mover", 1038, 110);
    b_SelecionarTodos->onClick = [this](forms::Component* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->onClick = [this](forms::Component* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->onClick = [this](forms::Component* s) { b_InverterSelecaoClick(s); };
    b_Expandir->onClick = [this](forms::Component* s) { b_ExpandirClick(s); };
    b_Retrair->onClick = [this](forms::Component* s) { b_RetrairClick(s); };
    btnExportaExcel->onClick = [this](forms::Component* s) { btnExportaExcelClick(s); };
    B_Carregamento->onClick = [this](forms::Component* s) { B_CarregamentoClick(s); };

    grd_Pedido = new forms::Panel(this, this, "grd_Pedido");
    grd_Pedido->setAlign(forms::Align::client);
    grd_Pedido->setBevel(forms::Bevel::none);
    // The item level's columns: shown under each expanded order, never on their own.
    view_ItemPedido = new grid::TableView(this, grd_Pedido, "view_ItemPedido");
    view_ItemPedido->setVisible(false);
    view_ItemPedido->setDataSource(DS_ItemPedido.get());
    view_ItemPedido->setReadOnly(true);
    view_ItemPedido->setFooterVisible(true);
    struct Col {
        const char* nome;
        const char* campo;
        const char* caption;
        const char* formato;
        int largura;
    };
    const Col itens[] = {
        {"iCODIGO_PRODUTO", "CODIGO_PRODUTO", "Produto", "", 70},
        {"iNOME", "NOME", "Descrição", "", 260},
        {"iQUANTIDADE", "QUANTIDADE", "Quantidade", ",0.000;(,0.000)", 90},
        {"iPESO_LIQUIDO", "PESO_LIQUIDO", "Peso", ",0.000;(,0.000)", 90},
        {"iTIPO_UNIDADE", "TIPO_UNIDADE", "Und.", "", 50},
        {"iVALOR_UNITARIO", "VALOR_UNITARIO", "Unitário", ",0.00;(,0.00)", 80},
        {"iVALOR_TOTAL", "VALOR_TOTAL", "Total", ",0.00;(,0.00)", 90},
        {"iQUANTIDADE_ORIGINAL", "QUANTIDADE_ORIGINAL", "Qtde Original", ",0.000;(,0.000)", 90},
        {"iTIPO_UNIDADE_MEDIDA", "TIPO_UNIDADE_MEDIDA", "Und.", "", 40},
    };
    for (const Col& c : itens) {
        auto& col = view_ItemPedido->createColumn(c.nome, c.campo);
        col.setCaption(c.caption);
        col.setWidth(c.largura);
        if (*c.formato) col.setDisplayFormat(c.formato);
    }
    view_ItemPedido->columnByFieldName("TIPO_UNIDADE_MEDIDA")->setVisible(false);
    for (auto [campo, formato] : {std::pair{"VALOR_TOTAL", ",0.00"}, std::pair{"QUANTIDADE", ",0.000"},
                                  std::pair{"PESO_LIQUIDO", ",0.000"}, std::pair{"QUANTIDADE_ORIGINAL", ",0.000"}}) {
        grid::FooterItem f;
        f.column = view_ItemPedido->columnByFieldName(campo);
        f.format = formato;
        view_ItemPedido->addFooterItem(f);
    }
    view_ItemPedido->onCellStyle = nullptr;

    view_Pedido = new grid::BandedTableView(this, grd_Pedido, "view_Pedido");
    view_Pedido->setAlign(forms::Align::client);
    view_Pedido->setDataSource(DS_MainTable.get());
    view_Pedido->setFooterVisible(true);
    cxGridBandTV = view_Pedido;
    // Q_ItemPedido is opened once for all the listed orders, so this pair of keys is what ties an
    // item to its order. Both queries must therefore return SEQUENCIAL_PEDIDO.
    view_Pedido->setDetailView(view_ItemPedido, "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO");

    // The two bands without a caption are pinned, identification and situation at the left and the
    // print tick at the right, so they stay in sight while the bands between them scroll.
    grid::GridBand& fixo = view_Pedido->createBand("bandFixo", "");
    fixo.setPosition(grid::BandPosition::fixedLeft);
    grid::GridBand& pedido = view_Pedido->createBand("bandPedido", "Pedido");
    grid::GridBand& condicoes = view_Pedido->createBand("bandCondicoes", "Condições Comerciais");
    grid::GridBand& cliente = view_Pedido->createBand("bandCliente", "Cliente");
    grid::GridBand& faturamento = view_Pedido->createBand("bandFaturamento", "Faturamento");
    grid::GridBand& criacao = view_Pedido->createBand("bandCriacao", "Criação");
    grid::GridBand& alteracao = view_Pedido->createBand("bandAlteracao", "Alteração");
    grid::GridBand& cancelamento = view_Pedido->createBand("bandCancelamento", "Cancelamento");
    grid::GridBand& imprime = view_Pedido->createBand("bandImprime", "");
    imprime.setPosition(grid::BandPosition::fixedRight);
    struct BCol {
        grid::GridBand* band;
        const char* campo;
        const char* caption;
        const char* formato;
        int largura;
    };
    // Each row ties a field to its band by pointer, and the columns are created in this order.
    // Fields must be unique, as columns are named and looked up by them, while captions such as
    // "Usuário" may repeat.
    const BCol colunas[] = {
        {&fixo, "CODIGO_EMPRESA", "Emp.", "", 90},
        {&fixo, "NUMERO_PEDIDO", "Nº Pedido", "", 80},
        {&fixo, "SITUACAO_PED", "Situação", "", 105},
        {&pedido, "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", "", 60},
        {&pedido, "SEQUENCIAL_ROMANEIO", "Romaneio", "", 70},
        {&pedido, "DATA_ENTREGA", "Data Entrega", "dd/mm/yyyy", 95},
        {&pedido, "CODIGO_CLIENTE", "Cliente", "", 60},
        {&pedido, "NOME_CLIENTE", "Nome Fantasia", "", 200},
        {&pedido, "PESO", "Peso Total", ",0.000;(,0.000)", 90},
        {&pedido, "TOTAL_DESCONTOS", "Desconto", ",0.00;(,0.00)", 70},
        {&pedido, "VALOR_TOTAL_GRID", "Valor Total", ",0.00;(,0.00)", 90},
        {&condicoes, "CODIGO_REPRESENTANTE", "Agente Vendas", "", 100},
        {&condicoes, "NOME_FANTASIA_REPRESENTANTE", "Nome", "", 140},
        {&condicoes, "DESCRICAO_TABELA_PRECO", "Tabela de Preço", "", 140},
        {&condicoes, "DESCRICAO_CONDICAO_PAGAMENTO", "Condição Pagamento", "", 120},
        {&condicoes, "DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", "", 120},
        {&cliente, "TIPO_PESSOA", "Tipo Pessoa", "", 70},
        {&cliente, "CGC_CLIENTE", "CNPJ/CPF", "", 120},
        {&cliente, "CLIENTE_CEP", "CEP", "", 70},
        {&cliente, "CLIENTE_CIDADE", "Cidade", "", 120},
        {&cliente, "CLIENTE_UF", "UF", "", 30},
        {&cliente, "REGIAO_VENDA", "Região de Venda", "", 120},
        {&faturamento, "MODELO_NF", "Modelo", "", 50},
        {&faturamento, "ESPECIE", "Espécie", "", 50},
        {&faturamento, "NR_NF", "Nota Fiscal", "", 70},
        {&faturamento, "SERIE", "Série", "", 40},
        {&faturamento, "DATA_FATURAMENTO", "Data", "dd/mm/yyyy", 80},
        {&faturamento, "SITUACAO_NF", "Situação", "", 80},
        {&criacao, "USUARIO_CRIACAO", "Usuário", "", 80},
        {&criacao, "DATA_CRIACAO_TRATADA", "Data", "", 120},
        {&alteracao, "USUARIO_ALTERACAO", "Usuário", "", 80},
        {&alteracao, "DATA_ALTERACAO", "Data", "dd/mm/yyyy hh:mm", 110},
        {&cancelamento, "USUARIO_CANCELAMENTO", "Usuário", "", 80},
        {&cancelamento, "DATA_CANCELAMENTO", "Data", "", 110},
        {&imprime, "SELECIONA", "Imprime", "", 55},
    };
    for (const BCol& c : colunas) {
        auto& col = view_Pedido->createColumn(std::string("col") + c.campo, c.campo, *c.band);
        col.setCaption(c.caption);
        col.setWidth(c.largura);
        if (*c.formato) col.setDisplayFormat(c.formato);
        col.setEditable(false);
    }
    auto& seleciona = *view_Pedido->columnByFieldName("SELECIONA");
    seleciona.setCheckBox("1", "0");
    seleciona.setEditable(true);
    seleciona.onEditValueChanged = [this](grid::GridColumn&) { view_PedidoSELECIONAPropertiesEditValueChanged(); };
    view_Pedido->onDblClick = [this](forms::Component*) { view_PedidoCellDblClick(); };
    // A tick is posted as soon as it changes instead of waiting for the row to be left, so the
    // vSelecao raised by the change is still up when afterPost runs.
    view_Pedido->setImmediatePost(true);

    grid::FooterItem titulo;
    titulo.kind = grid::SummaryKind::text;
    titulo.format = "Quantidade->";
    view_Pedido->addFooterItem(titulo);
    grid::FooterItem peso;
    peso.column = view_Pedido->columnByFieldName("PESO");
    peso.format = ",0.000";
    view_Pedido->addFooterItem(peso);
    grid::FooterItem desconto;
    desconto.column = view_Pedido->columnByFieldName("TOTAL_DESCONTOS");
    desconto.format = ",0.00";
    view_Pedido->addFooterItem(desconto);
    grid::FooterItem valor;
    valor.column = view_Pedido->columnByFieldName("VALOR_TOTAL_GRID");
    valor.fieldName = "VALOR_TOTAL";
    valor.format = ",0.00";
    view_Pedido->addFooterItem(valor);
    // The count sits under the order number and is taken from QTD_PEDIDOS. A value of 12 becomes
    // "12 Pedidos"; no value or 0 leaves the footer blank, so an empty list shows no lone word.
    grid::FooterItem quantidade;
    quantidade.column = view_Pedido->columnByFieldName("NUMERO_PEDIDO");
    quantidade.fieldName = "QTD_PEDIDOS";
    quantidade.format = ",0";
    quantidade.onGetText = [](const grid::FooterItem&, std::optional<double> v, std::string& text) {
        text = (!v || *v == 0) ? std::string() : text + " Pedidos";
    };
    view_Pedido->addFooterItem(quantidade);

    view_Pedido->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& style) {
        // A selected cell returns before the other rules, otherwise the situation colour would
        // replace the white text on the dark background.
        if (cell.selected) {
            style.textColor = Qt::white;
            style.background = QColor(10, 36, 106);
            return;
        }
        if (cell.row % 2 == 1) style.background = QColor(244, 244, 244);
        const db::Value v = cell.value("SITUACAO_PED");
        // The comparisons below need the exact words, accents included, that the list query puts
        // in SITUACAO_PED. A null or an unknown word matches none and keeps the default text
        // colour. The value must be text, as std::get raises for another type.
        const std::string s = db::isNull(v) ? std::string() : std::get<std::string>(v);
        if (s == "Pendente") style.textColor = QColor(30, 144, 255);
        else if (s == "Incompleto") style.textColor = QColor(255, 0, 0);
        else if (s == "Em Expedição") style.textColor = QColor(0, 255, 128);
        else if (s == "Expedido") style.textColor = QColor(0, 128, 0);
        else if (s == "Aprovado") style.textColor = QColor(0, 0, 255);
        else if (s == "Cancelado") style.textColor = QColor(140, 0, 140);
        else if (s == "Faturado") style.textColor = QColor(128, 128, 128);
        else if (s == "Reprovado") style.textColor = QColor(255, 111, 40);
    };
}

// The positions must match kSituacoes, because B_LocalizaClick copies the ticks by index.
// cbAprovados is third on the screen but index 4 here, so ticking it alone sets marcadas[4] and
// filters on "Aprovado".
std::array<forms::CheckBox*, 8> TF_DigitacaoPedido::caixasSituacao() const {
    // In the order of the situations they contribute (orders::kSituacoes).
    return {cbIncompletos, cbPendentes,  cbExpedidos, cbEmExpedicao,
            cbAprovados,   cbCancelados, cbFaturados, cbReprovados};
}

// ---- Creation, show, destroy

void TF_DigitacaoPedido::FormCreate(forms::Component* sender) {
    TF_EntryGrid5::FormCreate(sender);
    F_DigitacaoPedido = this;
    SqlItemPedido = Q_ItemPedido->sql().text();
    Q_Empresa->open();
    ComboEmpresa->setKeyValue(RetornaEmpresaAtual());
    // Puts Q_Empresa itself on the chosen row, since atualizaEmpresa and the choice of the
    // customer name column read the query's current row and not the combo.
    if (!db::isNull(ComboEmpresa->keyValue())) Q_Empresa->locate("CODIGO_EMPRESA", {ComboEmpresa->keyValue()});
    MainTableOriginal = MainTable->sql().text();
    BuscaPermissaoUsuario();
    B_Cancela->setEnabled(!Q_VerificaPermissao->isEmpty() &&
                          Q_VerificaPermissao->fieldByName("CANCELAR_PEDIDO").asInteger() == 1);
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setAsFloat(numero(ComboEmpresa->keyValue()));
    Q_Parametros->open();
    vFiltro_digitacao_pedido = Q_Parametros->fieldByName("FILTRO_DIGITACAO_PEDIDO").asString();
    vGerarRomaneioPedido = static_cast<int>(numero(RetornaConfiguracao("gerar_romaneio_pedido")));
    B_Carregamento->setVisible(vGerarRomaneioPedido != 0);
}

void TF_DigitacaoPedido::FormShow(forms::Component* sender) {
    SqlItemPedido = Q_ItemPedido->sql().text();
    origem = "CA";
    Data->setDate(hojeServidor());
    DataFinal->setDate(Data->date());
    TF_EntryGrid5::FormShow(sender);
    MainTable->paramByName("CODIGO_EMPRESA").setAsFloat(numero(ComboEmpresa->keyValue()));
    v_controla_numeracao_pedido = static_cast<int>(numero(RetornaConfiguracao("controla_numeracao_pedido")));
    const db::Value calculo = RetornaConfiguracao("calculo_faturamento");
    vCalculoFaturamento = db::isNull(calculo) ? std::string() : std::get<std::string>(calculo);
    Q_Funcionario->close();
    Q_Funcionario->open();
    // Unticked on each show, because the panel is hidden from users without the right and a hidden
    // tick would still narrow the search.
    cb_somente_aguardando_liberacao->setChecked(false);
    pnl_aguardando_liberacao_preco->setVisible(
        !Q_Funcionario->isEmpty() && Q_Funcionario->fieldByName("PERMITE_LIBERAR_PRECO_VENDA").asInteger() == 1);
    ChamadaTelaDetalhe = false;
    try {
        // The class name and the group box must stay the same pair that cxButton1Click saves with,
        // or the saved ticks are not found again.
        CarregaPreferenciaUsuario(className(), *gbSituacoes);
    } catch (const std::exception&) {
        // A saved preference that cannot be read leaves the boxes as they are.
    }
}

void TF_DigitacaoPedido::FormDestroy(forms::Component* sender) { TF_EntryGrid5::FormDestroy(sender); }

// Runs on each open and each move of Q_Empresa, at which time the grid or its column may not exist
// yet. Only "R" gives "Razão Social"; anything else, an empty value too, gives "Nome Fantasia".
void TF_DigitacaoPedido::atualizaEmpresa() {
    if (!Q_Empresa->active() || Q_Empresa->isEmpty()) return;
    ProcessoSimplificadoExpedicaoManual =
        static_cast<int>(Q_Empresa->fieldByName("EXPEDICAO_MANUAL_SIMPLIFICADA").asInteger());
    if (auto* col = view_Pedido ? view_Pedido->columnByFieldName("NOME_CLIENTE") : nullptr)
        col->setCaption(Q_Empresa->fieldByName("TIPO_NOME_CLIENTE").asString() != "R" ? "Nome Fantasia"
                                                                                      : "Razão Social");
}

// ---- Search

std::string TF_DigitacaoPedido::EqpVenda() const {
    return ComboCampo->itemIndex() == 5 ? trim(Word_Search->text()) : std::string("0");
}
std::string TF_DigitacaoPedido::RegVenda() const {
    return ComboCampo->itemIndex() == 6 ? trim(Word_Search->text()) : std::string("0");
}

// Rebuilds the whole query from the original text instead of altering the last one, so conditions
// of earlier searches cannot pile up. The order is fixed: text, parameter types, values, then
// open, whose afterOpen loads the items.
void TF_DigitacaoPedido::B_LocalizaClick(forms::Component* sender) {
    TF_EntryGrid5::B_LocalizaClick(sender);
    const int campo = ComboCampo->itemIndex();
    const std::string texto = Word_Search->text();

    // Everything that can be refused is worked out before the list is touched.
    std::optional<orders::CondicaoPesquisa> condicao;
    // A text such as "abc" for a numeric field raises here, and the user keeps the previous list
    // on screen behind the message.
    try {
        condicao = orders::MontaCondicaoPesquisa(campo, ComboOperador->itemIndex(), texto);
    } catch (const std::invalid_argument& e) {
        forms::messageDlg(e.what(), forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    // Order number 1234 is looked for whatever its date and situation. The two markers then stay
    // in the text, where they are plain SQL comments without effect.
    const bool semPeriodo = orders::IgnoraPeriodoESituacao(campo, texto);
    const orders::Periodo periodo =
        orders::PeriodoPesquisa(ComboPeriodo->itemIndex(), hojeServidor(), Data->date(), DataFinal->date());
    std::array<bool, 8> marcadas{};
    const auto caixas = caixasSituacao();
    for (std::size_t i = 0; i < caixas.size(); ++i) marcadas[i] = caixas[i]->checked();

    MainTable->close();
    MainTable->sql().setText(MainTableOriginal);
    // The condition names the marker it belongs to, since some conditions go inside both branches
    // of the query and others at its end.
    if (condicao) SubstituiTextoSQL(*MainTable, condicao->marcador, condicao->condicao);
    if (!semPeriodo) {
        const char* coluna = ComboTipoData->itemIndex() == 1 ? "PEDIDO.DATA_FATURAMENTO" : "PEDIDO.DATA_EMISSAO";
        SubstituiTextoSQL(*MainTable, "/*FILTRO_DATA*/", orders::FiltroDataPedidos(coluna));
        SubstituiTextoSQL(*MainTable, "/*FILTRO_SITUACAO*/", orders::FiltroSituacao(marcadas));
    }
    // The condition brings :PESQUISA with it, so the value is bound only when there is a
    // condition, and after the text that holds it.
    if (condicao) MainTable->paramByName("PESQUISA").setValue(condicao->valor);
    declaraParametros(*MainTable);
    MainTable->paramByName("DATA").setAsDate(periodo.data);
    MainTable->paramByName("DATA_FINAL").setAsDate(periodo.dataFinal);
    // A ticked but disabled box sends 0: searching by order number disables it through
    // HabilitaFiltrosPeriodo without removing the tick.
    MainTable->paramByName("SOMENTE_AGUARDANDO_LIBERACAO")
        .setAsFloat(cb_somente_aguardando_liberacao->enabled() && cb_somente_aguardando_liberacao->checked() ? 1 : 0);
    BuscaPermissaoUsuario();
    MainTable->paramByName("CONSULTA").setAsFloat(origem == "CO" ? 1 : 0);
    MainTable->paramByName("REGIAO_VENDA").setAsFloat(0);
    MainTable->paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(0);
    MainTable->paramByName("CODIGO_EMPRESA").setAsFloat(numero(ComboEmpresa->keyValue()));
    MainTable->open();
    MainTable->first();
    // Needed after an empty result, because the scroll handler returns early on an empty list and
    // would leave the button as the previous row set it.
    atualizaBotaoCancela();
}

// All three columns must agree before the order counts as cancelled; one alone is not enough. The
// caller must make sure that there is a current row.
bool TF_DigitacaoPedido::pedidoCancelado() const {
    return MainTable->fieldByName("SITUACAO").asString() == "C" &&
           MainTable->fieldByName("SITUACAO_PEDIDO").asString() == "CA" &&
           MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "CANCELADO";
}

// Cancelling is offered only on a row, on an order not yet cancelled and with the right set to 1.
// The tests go in that order because pedidoCancelado reads the current row's fields.
void TF_DigitacaoPedido::atualizaBotaoCancela() {
    if (!MainTable->active() || MainTable->isEmpty() || pedidoCancelado()) {
        B_Cancela->setEnabled(false);
        return;
    }
    B_Cancela->setEnabled(!Q_VerificaPermissao->isEmpty() &&
                          Q_VerificaPermissao->fieldByName("CANCELAR_PEDIDO").asInteger() == 1);
}

// Reopened at each search and each move to another order, so a right granted or withdrawn takes
// effect without reopening the screen. The result may be empty, and the callers test that before
// reading a field.
void TF_DigitacaoPedido::BuscaPermissaoUsuario() {
    Q_VerificaPermissao->close();
    Q_VerificaPermissao->paramByName("USUARIO").setAsString(RetornaUsuario());
    Q_VerificaPermissao->open();
}

// Puts Q_Empresa on the chosen row before searching, so the grid's name column already has the
// caption of the new company. Closing the combo starts a search even if the same company was
// picked again.
void TF_DigitacaoPedido::ComboEmpresaCloseUp(forms::Component* sender) {
    if (!db::isNull(ComboEmpresa->keyValue())) Q_Empresa->locate("CODIGO_EMPRESA", {ComboEmpresa->keyValue()});
    B_LocalizaClick(sender);
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setAsFloat(numero(ComboEmpresa->keyValue()));
    Q_Parametros->open();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp(forms::Component*) {
    const bool personalizado = ComboPeriodo->itemIndex() == 6;
    // The panel is shown before the focus moves, since a control inside a hidden panel cannot take
    // it.
    pnData->setVisible(personalizado);
    if (personalizado) Data->setFocus();
    else ComboPeriodo->setFocus();
}

// A new field starts from a blank search. The text is cleared before IgnoraPeriodoESituacao is
// asked, so the period and situation filters come back on here, even for the order number, until
// something is typed.
void TF_DigitacaoPedido::ComboCampoCloseUp(forms::Component*) {
    Word_Search->setText("");
    lbCliente->setCaption("");
    lbEquipeVendas->setCaption("");
    lbRegiaoVenda->setCaption("");
    const int campo = ComboCampo->itemIndex();
    pnPesqCliente->setVisible(campo == 3);
    pnPesqEquipeVendas->setVisible(campo == 5);
    pnPesqRegiaoVenda->setVisible(campo == 6);
    HabilitaFiltrosPeriodo(!orders::IgnoraPeriodoESituacao(campo, Word_Search->text()));
    ComboOperador->setItemIndex(3);
    Word_Search->setFocus();
}

// Typing "1" in an order number search greys the period and the situations at once, and erasing it
// enables them again.
void TF_DigitacaoPedido::Word_SearchChange(forms::Component*) {
    HabilitaFiltrosPeriodo(!orders::IgnoraPeriodoESituacao(ComboCampo->itemIndex(), Word_Search->text()));
}

// The region look-ups read the rights to decide between all regions and the user's own, so the
// rights are refreshed before the text is typed.
void TF_DigitacaoPedido::Word_SearchEnter(forms::Component*) {
    if (ComboCampo->itemIndex() == 5 || ComboCampo->itemIndex() == 6) BuscaPermissaoUsuario();
}

// Only looks up and shows the name for the code typed; it changes neither the text nor the list.
// The pickers call it too, so a code chosen there gets its name in the same way.
void TF_DigitacaoPedido::Word_SearchExit(forms::Component*) {
    const std::string t = trim(Word_Search->text());
    auto texto = [](const db::Value& v) { return db::isNull(v) ? std::string() : std::get<std::string>(v); };
    switch (ComboCampo->itemIndex()) {
    case 3: {
        if (t.empty()) {
            lbCliente->setCaption("");
            break;
        }
        const bool razao = Q_Empresa->active() && Q_Empresa->fieldByName("TIPO_NOME_CLIENTE").asString() == "R";
        lbCliente->setCaption(texto(
            RetornaCampo("ORVEX_FIN.CLIENTE", razao ? "RAZAO_SOCIAL" : "NOME_FANTAZIA", "CODIGO_CLIENTE", "", t)));
        break;
    }
    case 5:
        lbEquipeVendas->setCaption(
            t.empty() ? std::string()
                      : texto(RetornaCampo("ORVEX_VEN.EQUIPE_VENDA", "DESCRICAO", "CODIGO_EQUIPE_VENDA",
                                           "EXISTS (SELECT 1 FROM ORVEX_VEN.EQUIPE_VENDA_USUARIO U WHERE"
                                           " U.ID_EQUIPE_VENDA = EQUIPE_VENDA.ID_EQUIPE_VENDA AND"
                                           " U.USERNAME = USER)",
                                           t)));
        break;
    case 6: {
        // Any value but 0 opens the look-up to all regions; without a row or with 0 it is limited
        // to the regions tied to the user.
        const bool todas =
            !Q_VerificaPermissao->isEmpty() && Q_VerificaPermissao->fieldByName("VISUALIZAR_PEDIDOS").asInteger() != 0;
        lbRegiaoVenda->setCaption(
            t.empty() ? std::string()
                      : texto(RetornaCampo("ORVEX_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA",
                                           todas ? ""
                                                 : "EXISTS (SELECT 1 FROM ORVEX_FIN.REGIAO_USUARIO U WHERE"
                                                   " U.SEQUENCIAL_REGIAO_VENDA ="
                                                   " REGIAO_VENDA.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER)",
                                           t)));
        break;
    }
    default: break;
    }
}

// Enter or Tab with some text searches. An exact order number that leaves one row goes straight on
// to the order, so typing 1234 and Enter opens order 1234; several rows, another operator or
// another field only fill the list. ChamadaTelaDetalhe, when set, suppresses that second step.
void TF_DigitacaoPedido::Word_SearchKeyDown(forms::Component* sender, int& key) {
    if ((key != forms::keys::enter && key != forms::keys::tab) || trim(Word_Search->text()).empty()) return;
    B_LocalizaClick(sender);
    if (!ChamadaTelaDetalhe && ComboCampo->itemIndex() == 0 && ComboOperador->itemIndex() == 3 && MainTable->active() &&
        MainTable->recordCount() == 1)
        B_AlteraClick(sender);
}

// The name column offered follows the company's TIPO_NOME_CLIENTE, as in Word_SearchExit and the
// grid caption. A null answer keeps the text already typed.
void TF_DigitacaoPedido::btnPesquisaClienteClick(forms::Component* sender) {
    const bool razao = Q_Empresa->active() && Q_Empresa->fieldByName("TIPO_NOME_CLIENTE").asString() == "R";
    const std::string sql = std::string("SELECT DISTINCT CODIGO_CLIENTE \"Código\", ") +
                            (razao ? "RAZAO_SOCIAL \"Razão Social\"" : "NOME_FANTAZIA \"Nome Fantasia\"") +
                            " FROM ORVEX_FIN.CLIENTE /* Clausula WHERE */ /* Clausula ORDER BY */";
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    const db::Value v = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (db::isNull(v)) return;
    Word_Search->setText(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                : QString::number(numero(v)).toStdString());
    // Setting the text does not leave the field, so the exit handler is called by hand to fetch
    // the name.
    Word_SearchExit(sender);
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick(forms::Component* sender) {
    const std::string sql =
        "SELECT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" FROM ORVEX_VEN.EQUIPE_VENDA EV"
        " WHERE EXISTS (SELECT 1 FROM ORVEX_VEN.EQUIPE_VENDA_USUARIO U WHERE U.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA"
        " AND U.USERNAME = USER) /* Clausula WHERE */ /* Clausula ORDER BY */ ORDER BY 2";
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    const db::Value v = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (db::isNull(v)) return;
    Word_Search->setText(QString::number(numero(v)).toStdString());
    Word_SearchExit(sender);
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick(forms::Component* sender) {
    const bool todas =
        !Q_VerificaPermissao->isEmpty() && Q_VerificaPermissao->fieldByName("VISUALIZAR_PEDIDOS").asInteger() != 0;
    // The two SELECTs are wrapped in an outer one so that a condition or an order placed at the
    // markers applies to the united result, the row with code 0 included.
    const std::string sql = std::string(
                                "SELECT * FROM (SELECT 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL"
                                " SELECT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME FROM ORVEX_FIN.REGIAO_VENDA RV") +
                            (todas ? ""
                                   : " WHERE RV.SEQUENCIAL_REGIAO_VENDA IN (SELECT SEQUENCIAL_REGIAO_VENDA FROM"
                                     " ORVEX_FIN.REGIAO_USUARIO WHERE USUARIO = USER)") +
                            ") /* Clausula WHERE */ /* Clausula ORDER BY */";
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    const db::Value v = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (db::isNull(v)) return;
    Word_Search->setText(QString::number(numero(v)).toStdString());
    Word_SearchExit(sender);
}

// Disabling keeps each tick and date, so the filters return as they were once the search text is
// erased.
void TF_DigitacaoPedido::HabilitaFiltrosPeriodo(bool enabled) {
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{lbPeriodo, ComboTipoData, ComboPeriodo, Data, DataFinal, lbA,
                                                cb_somente_aguardando_liberacao, gbSituacoes, cbSituacoes})
        c->setEnabled(enabled);
    for (auto* box : caixasSituacao()) box->setEnabled(enabled);
}

// Copies the state of the "all" box to the eight. The flag marks a change made by the code itself:
// without it, unticking one situation could untick the other seven.
void TF_DigitacaoPedido::cbSituacoesClick(forms::Component*) {
    if (atualizandoTodas_) return;
    for (auto* box : caixasSituacao()) box->setChecked(cbSituacoes->checked());
}

void TF_DigitacaoPedido::cbSituacaoClick(forms::CheckBox* box) {
    if (!box->checked()) {
        core::ValueRollback<bool> r(atualizandoTodas_, true);
        cbSituacoes->setChecked(false);
    }
    verificaTodasSituacoes();
}

// Ticks the "all" box only once the eighth situation is ticked; the first unticked one ends the
// check. With seven ticked nothing changes here.
void TF_DigitacaoPedido::verificaTodasSituacoes() {
    for (auto* box : caixasSituacao())
        if (!box->checked()) return;
    core::ValueRollback<bool> r(atualizandoTodas_, true);
    cbSituacoes->setChecked(true);
}

void TF_DigitacaoPedido::cb_somente_aguardando_liberacaoClick(forms::Component* sender) { B_LocalizaClick(sender); }

void TF_DigitacaoPedido::setFiltroDigitacaoPedido(const std::string& tipo) { vFiltro_digitacao_pedido = tipo; }

// ---- Grid, items and selection

void TF_DigitacaoPedido::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    if (auto* f = MainTable->findField("DESCONTO_PROMOCIONAL")) f->setDisplayFormat(",0.000000");
    for (const char* n : {"DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_FRETE"})
        if (auto* f = MainTable->findField(n)) f->setDisplayFormat(",0.00");
    // The ticks are written into this field by the grid and by paraCadaLinha, so it has to accept
    // changes.
    if (auto* f = MainTable->findField("SELECIONA")) f->setReadOnly(false);
    CarregaItensPedidosListados();
}

// Fills key 2 of CLAUSULA_IN with the number of each listed order and opens the item query
// restricted to that key, so a single query serves all the orders. An empty list closes the items,
// otherwise those of the previous search would remain.
void TF_DigitacaoPedido::CarregaItensPedidosListados() {
    if (MainTable->isEmpty()) {
        Q_ItemPedido->close();
        return;
    }
    {
        view_Pedido->beginUpdate();
        // With the controls disabled the scroll handler returns at once; otherwise the loop would
        // run the rights query for each order, 500 times for 500 orders.
        MainTable->disableControls();
        // Goes back to the first row before the controls are enabled, and runs even if filling the
        // key fails, so the grid is not left frozen.
        core::ScopeGuard resume([this] {
            MainTable->first();
            MainTable->enableControls();
            view_Pedido->endUpdate();
        });
        LimpaClausulaIn(2);
        for (MainTable->first(); !MainTable->eof(); MainTable->next())
            InsereClausulaIn(2, QVariant(MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat()));
    }
    Q_ItemPedido->close();
    // Starts from the text saved with its marker, because the previous run replaced the marker and
    // it could not be found again.
    Q_ItemPedido->sql().setText(SqlItemPedido);
    SubstituiTextoSQL(*Q_ItemPedido, "/*FILTRO*/", orders::FiltroItensListados());
    Q_ItemPedido->open();
}

// Sets the buttons for the order the grid is on. A dispatched load blocks B_Carregamento, a
// cancelled order blocks that and B_Cancela, and an order with an ID_CONTRATO blocks B_Altera. The
// tests for an open, non-empty list come first, as the rest reads fields of the current row.
void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged() {
    if (MainTable->controlsDisabled() || !MainTable->active() || MainTable->isEmpty()) return;
    BuscaPermissaoUsuario();
    const bool romExpedido = !MainTable->fieldByName("SEQUENCIAL_ROMANEIO").isNull() &&
                             MainTable->fieldByName("ROM_EXPEDIDO").asFloat() != 0;
    B_Carregamento->setEnabled(!romExpedido);
    if (pedidoCancelado()) {
        B_Cancela->setEnabled(false);
        B_Carregamento->setEnabled(false);
    } else {
        B_Cancela->setEnabled(!Q_VerificaPermissao->isEmpty() &&
                              Q_VerificaPermissao->fieldByName("CANCELAR_PEDIDO").asInteger() == 1);
    }
    B_Altera->setEnabled(MainTable->fieldByName("ID_CONTRATO").isNull());
    Altera1->setEnabled(B_Altera->enabled());
}

// Opens the order whether or not the alter button is enabled.
void TF_DigitacaoPedido::view_PedidoCellDblClick() { B_AlteraClick(B_Altera); }

// Raised between the start of the edit and the immediate post, so MainTable's afterPost treats
// that post as a print tick and skips MainTableAfterPost.
void TF_DigitacaoPedido::view_PedidoSELECIONAPropertiesEditValueChanged() { vSelecao = true; }

namespace {

// Runs `step` for each row the order grid shows, with its updates suspended
// and the current record put back afterwards, whatever happens.
template <class Step>
void paraCadaLinha(grid::TableView& view, db::Query& table, bool& vSelecao, Step step) {
    if (!table.active() || table.isEmpty()) return;
    const int registro = table.recNo();
    view.beginUpdate();
    // If a post throws, the flag is still up; it is lowered here so that a later real change is
    // not taken for a tick. The record is put back before the view updates again.
    core::ScopeGuard resume([&] {
        vSelecao = false;
        if (table.active() && !table.isEmpty()) table.setRecNo(registro);
        view.endUpdate();
    });
    // The rows are copied before any is changed, because locating and posting move the table under
    // the view, and the row numbers might no longer mean the same orders.
    std::vector<std::pair<db::Value, db::Value>> linhas;
    for (int row = 0; row < view.rowCount(); ++row)
        linhas.emplace_back(view.value(row, "SELECIONA"), view.value(row, "SEQUENCIAL_PEDIDO"));
    for (const auto& [selecao, pedido] : linhas) {
        const double atual = numero(selecao);
        const std::optional<double> novo = step(atual);
        if (!novo) continue;
        if (!table.locate("SEQUENCIAL_PEDIDO", {pedido})) continue;
        table.edit();
        table.fieldByName("SELECIONA").setAsFloat(*novo);
        // Has to follow edit(), whose beforeEdit lowers the flag, and precede post(), whose
        // afterPost reads it. Raised any earlier, each tick would run MainTableAfterPost as if the
        // order had been changed.
        vSelecao = true;
        table.post();
    }
}

}  // namespace

// With value 1 and rows at 1, 0 and 1, only the second is posted. A null tick counts as 0, so
// clearing all skips it.
void TF_DigitacaoPedido::MarcaSelecaoPedidos(int value) {
    paraCadaLinha(*view_Pedido, *MainTable, vSelecao, [value](double atual) -> std::optional<double> {
        if (atual == value) return std::nullopt;
        return double(value);
    });
}

// Turns 1 into 0 and anything else, null included, into 1, so here no located row is skipped.
void TF_DigitacaoPedido::InverteSelecaoPedidos() {
    paraCadaLinha(*view_Pedido, *MainTable, vSelecao,
                  [](double atual) -> std::optional<double> { return atual == 1 ? 0.0 : 1.0; });
}

int TF_DigitacaoPedido::QuantidadePedidosSelecionados() const {
    int n = 0;
    for (int row = 0; row < view_Pedido->rowCount(); ++row)
        if (numero(view_Pedido->value(row, "SELECIONA")) == 1) ++n;
    return n;
}

void TF_DigitacaoPedido::b_SelecionarTodosClick(forms::Component*) { MarcaSelecaoPedidos(1); }
void TF_DigitacaoPedido::b_DesmarcarTodosClick(forms::Component*) { MarcaSelecaoPedidos(0); }
void TF_DigitacaoPedido::b_InverterSelecaoClick(forms::Component*) { InverteSelecaoPedidos(); }

void TF_DigitacaoPedido::b_ExpandirClick(forms::Component*) {
    itensExpandidos_ = true;
    view_Pedido->setAllRowsExpanded(true);
}

void TF_DigitacaoPedido::b_RetrairClick(forms::Component*) {
    itensExpandidos_ = false;
    view_Pedido->setAllRowsExpanded(false);
}

void TF_DigitacaoPedido::btnExportaExcelClick(forms::Component*) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    ExportaGridExcel(*view_Pedido);
}

// Saves under the class name, from which FormShow loads the ticks back. An answer other than Yes
// saves nothing.
void TF_DigitacaoPedido::cxButton1Click(forms::Component*) {
    if (forms::messageDlg("Deseja salvar as personalização de filtros da tela?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes)
        GravaPreferenciaUsuario(className(), *gbSituacoes);
}

// The form has this one as owner but is deleted by the guard right after the modal loop, even if
// showModal throws, so that repeated openings do not pile up forms until the list closes.
void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick(forms::Component*) {
    auto* f = forms::Form::create<TF_DigitacaoPedidoConsultaSaldo>(this);
    core::ScopeGuard release([f] { delete f; });
    f->showModal();
}

// Puts the orders to print under key 2 and hands the printing a condition on that key. Ticked
// orders go in; without any, the current order goes alone. This replaces the numbers that loading
// the list left under the same key, so the item query must not be reopened without
// CarregaItensPedidosListados.
void TF_DigitacaoPedido::B_PrintClick(forms::Component*) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    const int registro = MainTable->recNo();
    view_Pedido->beginUpdate();
    core::ScopeGuard resume([&] {
        if (MainTable->active() && !MainTable->isEmpty()) MainTable->setRecNo(registro);
        view_Pedido->endUpdate();
    });
    LimpaClausulaIn(2);
    // Collapses the items through the button's handler, which also resets itensExpandidos_; the
    // grid is not expanded again afterwards.
    b_RetrairClick(this);
    if (QuantidadePedidosSelecionados() > 0) {
        for (int row = 0; row < view_Pedido->rowCount(); ++row)
            if (numero(view_Pedido->value(row, "SELECIONA")) == 1)
                InsereClausulaIn(2, QVariant(numero(view_Pedido->value(row, "SEQUENCIAL_PEDIDO"))));
    } else {
        InsereClausulaIn(2, QVariant(MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat()));
    }
    // The printing is called only if a function was assigned; otherwise the key has been filled
    // but nothing opens.
    if (AbreImpressaoPedidos) AbreImpressaoPedidos(orders::kFiltroClausulaIn2);
}
