// The load list's "Planejamento do Dia" tab: the delivery sectors with closed
// orders on no load, a load per chosen sector, the day's loads and the
// orders moved into and out of them, and the loading order of one order.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_PlanejamentoSql.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioGroup.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>
#include <exception>
#include <vector>

namespace {

// One data column of a planning grid, read by grade. A column with visivel false is still created,
// so code can find it by field name and show it later, as rgdFiltroIdentificarClientesClick does
// with RAZAO_SOCIAL_CLIENTE.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
    bool visivel = true;
};

// Builds a planning grid bound to origem: first a tick column over SELECIONADO, then the columns
// of the list in their order. Column names are the grid name plus the field name, which keeps them
// distinct although several grids show the same fields. The dataset behind origem must therefore
// deliver a SELECIONADO field.
grid::TableView* grade(forms::Component* dono, forms::Control* pai, const char* nome, db::DataSource* origem,
                       const std::vector<Coluna>& colunas) {
    auto* g = new grid::TableView(dono, pai, nome);
    g->setAlign(forms::Align::client);
    g->setDataSource(origem);
    // A tick must reach the dataset without the user leaving the row, because percorreMarcados
    // reads the field and not the cell.
    g->setImmediatePost(true);
    grid::GridColumn& marca = g->createColumn(std::string(nome) + "SELECIONADO", "SELECIONADO");
    marca.setCaption("");
    marca.setWidth(24);
    // These two values are the contract with MarcaRegistros, which writes 1 or 0, and with
    // percorreMarcados, which acts on rows holding 1.
    marca.setCheckBox("1", "0");
    for (const Coluna& c : colunas) {
        grid::GridColumn& col = g->createColumn(std::string(nome) + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
        col.setVisible(c.visivel);
        // Apart from the tick, the remarks are the one thing typed in these grids; they are also
        // the one column that the statement of Upd_RomaneioPlanejado writes. Making another column
        // editable needs that statement extended, or the typed value is never stored.
        if (std::string(c.campo) != "OBSERVACOES") col.setEditable(false);
    }
    return g;
}

// The default width of 110 goes with the positions 4, 118 and 232 used for the selection buttons:
// 4 + 110 + 4 = 118 and 118 + 110 + 4 = 232, a gap of 4 between neighbours. The height is fixed at
// 24.
forms::Button* botao(forms::Component* dono, forms::Control* pai, const char* nome, const char* titulo, int x, int y,
                     int largura = 110) {
    auto* b = new forms::Button(dono, pai, nome, titulo);
    b->setBounds(x, y, largura, 24);
    return b;
}

// Display formats: values, weights and capacities in kg, counts and cubic measures.
void formata(db::Dataset& d) {
    // Applies one mask to one field. A field that the dataset lacks is skipped, so the same lists
    // below serve the four planning queries although their columns differ.
    const auto f = [&d](const char* campo, const char* mascara) {
        db::Field* c = d.findField(campo);
        if (!c) return;
        c->setDisplayFormat(mascara);
        // The handler outlives this function, so it captures the mask pointer by value; that holds
        // because the masks are string literals. The text is replaced for display only, so editing
        // still sees the plain value, and a null keeps the text it already had.
        c->onGetText = [mascara](const db::Field& campo, std::string& texto, bool exibicao) {
            if (exibicao && !campo.isNull()) texto = grid::formatNumber(campo.asFloat(), mascara);
        };
    };
    for (const char* c : {"VALOR_TOTAL"}) f(c, "##,##0.00");
    for (const char* c :
         {"PESO_BRUTO", "PESO_LIQUIDO", "PESO_TOTAL_PEDIDO", "CAPACIDADE_CARGA", "CAPACIDADE_DISPONIVEL"})
        f(c, "##,##0.0");
    for (const char* c : {"QTDE_PEDIDO", "TOTAL_ENTREGAS", "QUANTIDADE_TOTAL", "QUANTIDADE_ENTREGAS", "CAPACIDADE_M3",
                          "VOLUME_M3", "CAPACIDADE_DISPONIVEL_M3"})
        f(c, "##,##0");
}

// Null becomes 0. For a sector this pairs with CriaRomaneioSetor, whose statement turns the 0 back
// into NULL.
double numero(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

void erro(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::error, {forms::MsgButton::ok}); }

// Runs `bloco` with `params` on the library connection.
void executa(const std::string& bloco, const std::vector<std::pair<const char*, db::Value>>& params) {
    db::Query q("Q_Planejamento");
    q.setDatabaseName("Data_Base");
    q.sql().setText(bloco);
    for (const auto& [nome, valor] : params) q.paramByName(nome).setValue(valor);
    q.execSQL();
}

// Walks the marked rows of `q` with the screen held, calling `acao` on each;
// the current row comes back afterwards when it still exists.
template <typename F>
void percorreMarcados(db::Query& q, const char* chave, F acao) {
    // The key is copied before the walk moves the cursor. It stays null when the dataset is closed
    // or empty, and the guard then skips the locate.
    const db::Value atual = q.active() && !q.isEmpty() ? q.fieldByName(chave).value() : db::Value{};
    q.disableControls();
    // A guard restores the screen even when acao throws part way through the rows. The q.active()
    // test covers an acao that leaves the dataset closed.
    core::ScopeGuard volta([&] {
        q.enableControls();
        if (!db::isNull(atual) && q.active()) q.locate(chave, {atual});
    });
    // acao runs with the cursor on the marked row and reads its fields from there. It must not
    // close, reopen or move q, which is why the callers put their reloading in a guard that fires
    // after this walk has ended.
    for (q.first(); !q.eof(); q.next()) {
        const db::Field& m = q.fieldByName("SELECIONADO");
        // A null tick counts as unmarked.
        if (!m.isNull() && m.asInteger() == 1) acao();
    }
}

}  // namespace

// Sets up the four planning queries and builds the tab's controls in code. No query is opened
// here; that waits for the first visit to the tab, in PageControl1Change.
void TF_Romaneio::criaPlanejamento() {
    for (db::Query* q : {&Q_SetorEntrega, &Q_PedidoDisponivel, &Q_RomaneioPlanejado, &Q_PedidoRomaneioPlanejado}) {
        q->setDatabaseName("Data_Base");
        // With cached updates a posted row stays in memory until applied. That lets the tick,
        // which the load's orders select as a constant 0, be edited freely: ligaPlanejamento
        // applies updates for Q_RomaneioPlanejado alone, and the other three keep their ticks
        // until they are closed.
        q->setCachedUpdates(true);
    }
    Q_SetorEntrega.sql().setText(loads::SqlSetorEntrega());
    Q_PedidoDisponivel.sql().setText(loads::SqlPedidoDisponivel());
    Q_RomaneioPlanejado.sql().setText(loads::SqlRomaneioPlanejado());
    // The tick column is added around the shared statement, so every opening starts with nothing
    // marked. The outer ORDER BY is what puts the rows in loading order.
    Q_PedidoRomaneioPlanejado.sql().setText("SELECT 0 SELECIONADO, X.* FROM (" +
                                            loads::SqlPedidoRomaneioPlanejado("/*PRG # 4232*/") +
                                            ") X ORDER BY X.POSICAO");
    // The key is compared through its OLD_ parameter, the value the row had when it was read. The
    // statement touches the remarks alone, so totals and capacities shown in the same row are
    // never written back.
    Upd_RomaneioPlanejado.modifySql().setText(
        "UPDATE ORVEX_VEN.ROMANEIO SET OBSERVACOES = :OBSERVACOES WHERE SEQUENCIAL_ROMANEIO = "
        ":OLD_SEQUENCIAL_ROMANEIO");
    Q_RomaneioPlanejado.setUpdateObject(&Upd_RomaneioPlanejado);

    forms::Control* aba = tabPlanejamentoDia;
    auto* topo = new forms::Panel(this, aba, "pnlPlanejamentoTopo");
    topo->setAlign(forms::Align::top);
    topo->setBounds(0, 0, 1000, 64);
    auto* lblBase = new forms::Label(this, topo, "lblplanDataBase", "Data Base");
    lblBase->setBounds(8, 6, 100, 16);
    edtplanDataBase = new forms::DateEdit(this, topo, "edtplanDataBase");
    edtplanDataBase->setBounds(8, 24, 120, 24);
    ckbplanDataEntrega = new forms::CheckBox(this, topo, "ckbplanDataEntrega", "Data Entrega");
    ckbplanDataEntrega->setBounds(140, 4, 120, 20);
    edtplanDataEntregaInicial = new forms::DateEdit(this, topo, "edtplanDataEntregaInicial");
    edtplanDataEntregaInicial->setBounds(140, 24, 120, 24);
    edtplanDataEntregaFinal = new forms::DateEdit(this, topo, "edtplanDataEntregaFinal");
    edtplanDataEntregaFinal->setBounds(266, 24, 120, 24);
    // The range starts disabled to agree with the unticked check box; ckbplanDataEntregaClick
    // keeps the two in step from then on.
    edtplanDataEntregaInicial->setEnabled(false);
    edtplanDataEntregaFinal->setEnabled(false);
    rgdplanFiltroSetorEntrega = new forms::RadioGroup(this, topo, "rgdplanFiltroSetorEntrega");
    rgdplanFiltroSetorEntrega->setCaption("Setores");
    rgdplanFiltroSetorEntrega->setBounds(396, 2, 200, 56);
    rgdplanFiltroSetorEntrega->setItems({"Com Pedidos", "Todos"});
    rgdplanFiltroSetorEntrega->setColumns(2);
    rgdplanFiltroSetorEntrega->setItemIndex(0);
    rgdFiltroIdentificarClientes = new forms::RadioGroup(this, topo, "rgdFiltroIdentificarClientes");
    rgdFiltroIdentificarClientes->setCaption("Identificar clientes por");
    rgdFiltroIdentificarClientes->setBounds(604, 2, 250, 56);
    rgdFiltroIdentificarClientes->setItems({"Nome Fantasia", "Razão Social"});
    rgdFiltroIdentificarClientes->setColumns(2);
    // Index 0 must agree with the columns as first built: FANTASIA visible and
    // RAZAO_SOCIAL_CLIENTE hidden in both order grids.
    rgdFiltroIdentificarClientes->setItemIndex(0);

    // Left: the sectors above the available orders; middle: the action
    // buttons; right: the day's loads and the orders of one.
    auto* esquerda = new forms::Panel(this, aba, "pnlPlanejamentoEsquerda");
    esquerda->setAlign(forms::Align::left);
    esquerda->setBounds(0, 64, 560, 500);
    auto* setores = new forms::Panel(this, esquerda, "pnlSetores");
    setores->setAlign(forms::Align::top);
    setores->setBounds(0, 0, 560, 210);
    auto* botoesSetores = new forms::Panel(this, setores, "pnlBotoesSetores");
    botoesSetores->setAlign(forms::Align::bottom);
    botoesSetores->setBounds(0, 180, 560, 30);
    b_SelecionarTodosSetores = botao(this, botoesSetores, "b_SelecionarTodosSetores", "Selecionar Todos", 4, 3);
    b_DesmarcarTodosSetores = botao(this, botoesSetores, "b_DesmarcarTodosSetores", "Desmarcar Todos", 118, 3);
    b_InverterSelecaoSetores = botao(this, botoesSetores, "b_InverterSelecaoSetores", "Inverter Seleção", 232, 3);
    // ID_SETOR_ENTREGA is hidden because the user knows a sector by its code, while the code below
    // works with the id: it filters the available orders and is stored in a new load.
    cxGridPlanSetorEntregaDBTV = grade(this, setores, "cxGridPlanSetorEntregaDBTV", &DS_SetorEntrega,
                                       {{"ID_SETOR_ENTREGA", "ID_SETOR_ENTREGA", 40, false},
                                        {"CODIGO_SETOR_ENTREGA", "Setor", 60},
                                        {"DESCRICAO_SETOR", "Descrição", 190},
                                        {"QTDE_PEDIDO", "Pedidos", 65},
                                        {"TOTAL_ENTREGAS", "Entregas", 65},
                                        {"PESO_BRUTO", "Peso Bruto", 90}});
    auto* pedidos = new forms::GroupBox(this, esquerda, "gbPedidos");
    pedidos->setCaption("Pedidos");
    pedidos->setAlign(forms::Align::client);
    auto* botoesPedidos = new forms::Panel(this, pedidos, "pnlBotoesPedidos");
    botoesPedidos->setAlign(forms::Align::bottom);
    botoesPedidos->setBounds(0, 0, 560, 30);
    b_SelecionarTodosPedidos = botao(this, botoesPedidos, "b_SelecionarTodosPedidos", "Selecionar Todos", 4, 3);
    b_DesmarcarTodosPedidos = botao(this, botoesPedidos, "b_DesmarcarTodosPedidos", "Desmarcar Todos", 118, 3);
    b_InverterSelecaoPedidos = botao(this, botoesPedidos, "b_InverterSelecaoPedidos", "Inverter Seleção", 232, 3);
    cxGridPlanPedidosDBTV = grade(this, pedidos, "cxGridPlanPedidosDBTV", &DS_PedidoDisponivel,
                                  {{"NUMERO_PEDIDO", "Pedido", 60},
                                   {"DATA_EMISSAO", "Emissão", 80},
                                   {"DATA_ENTREGA", "Entrega", 80},
                                   {"VALOR_TOTAL", "Valor", 80},
                                   {"CODIGO_CLIENTE", "Código", 55},
                                   {"FANTASIA", "Nome Fantasia", 150},
                                   {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 150, false},
                                   {"LOCAL_ENTREGA", "Local de Entrega", 200},
                                   {"CODIGO_MODALIDADE_FRETE", "CODIGO_MODALIDADE_FRETE", 40, false},
                                   {"DESCRICAO_MODALIDADE_FRETE", "Frete", 120},
                                   {"CEP", "CEP", 80},
                                   {"CIDADE", "Cidade", 110},
                                   {"BAIRRO", "Bairro", 100},
                                   {"DESCRICAO_COMPOSICAO", "Tipo Comissão", 90},
                                   {"PESO_TOTAL_PEDIDO", "Peso Bruto", 80},
                                   {"DATA_EMBARQUE", "Previsão Embarque", 100},
                                   {"SETOR_ENTREGA", "Setor Entrega", 110},
                                   {"HORARIO_ENTREGA", "Horário de Entrega", 125},
                                   {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 140}});

    auto* meio = new forms::Panel(this, aba, "pnlAcoesPlanejamento");
    meio->setAlign(forms::Align::left);
    meio->setBounds(560, 64, 44, 500);
    btnAdicionarRomaneio = botao(this, meio, "btnAdicionarRomaneio", "+", 6, 80, 32);
    btnAdicionarPedidosRomaneio = botao(this, meio, "btnAdicionarPedidosRomaneio", ">", 6, 240, 32);
    btnRemoverPedidosRomaneio = botao(this, meio, "btnRemoverPedidosRomaneio", "<", 6, 272, 32);

    cxPageControl1 = new forms::PageControl(this, aba, "cxPageControl1");
    cxPageControl1->setAlign(forms::Align::client);
    tabRomaneioPlanejamento = new forms::TabSheet(this, cxPageControl1, "tabRomaneioPlanejamento", "Romaneios");
    tabPedidoRomaneioPlanejamento =
        new forms::TabSheet(this, cxPageControl1, "tabPedidoRomaneioPlanejamento", "Pedidos");
    cxGridPlanRomaneioDBTV = grade(this, tabRomaneioPlanejamento, "cxGridPlanRomaneioDBTV", &DS_RomaneioPlanejado,
                                   {{"SEQUENCIAL_ROMANEIO", "Romaneio", 65},
                                    {"DATA", "Data", 80},
                                    {"OBSERVACOES", "Observações", 160},
                                    {"CAPACIDADE_CARGA", "Capacidade (Kg)", 110},
                                    {"PESO_BRUTO", "Peso Bruto", 80},
                                    {"CAPACIDADE_DISPONIVEL", "Disponível", 80},
                                    {"QUANTIDADE_TOTAL", "Pedidos", 55},
                                    {"QUANTIDADE_ENTREGAS", "Entregas", 60},
                                    {"PESO_LIQUIDO", "PESO_LIQUIDO", 40, false},
                                    {"VALOR_TOTAL", "VALOR_TOTAL", 40, false},
                                    {"CAPACIDADE_M3", "CAPACIDADE_M3", 40, false},
                                    {"VOLUME_M3", "VOLUME_M3", 40, false},
                                    {"CAPACIDADE_DISPONIVEL_M3", "CAPACIDADE_DISPONIVEL_M3", 40, false}});
    auto* cabecalho = new forms::Panel(this, tabPedidoRomaneioPlanejamento, "pnlRomaneioPlanejado");
    cabecalho->setAlign(forms::Align::top);
    cabecalho->setBounds(0, 0, 400, 32);
    SpeedButton4 = new forms::SpeedButton(this, cabecalho, "SpeedButton4", "◀");
    SpeedButton4->setBounds(4, 4, 26, 24);
    SpeedButton3 = new forms::SpeedButton(this, cabecalho, "SpeedButton3", "▶");
    SpeedButton3->setBounds(32, 4, 26, 24);
    lblRomaneioPlanejado = new forms::Label(this, cabecalho, "lblRomaneioPlanejado", "");
    lblRomaneioPlanejado->setBounds(64, 8, 240, 16);
    btnAdiantaOrdemPedido = new forms::SpeedButton(this, cabecalho, "btnAdiantaOrdemPedido", "▲");
    btnAdiantaOrdemPedido->setBounds(310, 4, 26, 24);
    btnAdiantaOrdemPedido->setHint("Adianta Ordem de Carregamento do Pedido");
    btnAtrasaOrdemPedido = new forms::SpeedButton(this, cabecalho, "btnAtrasaOrdemPedido", "▼");
    btnAtrasaOrdemPedido->setBounds(338, 4, 26, 24);
    btnAtrasaOrdemPedido->setHint("Retarda Ordem de Carregamento do Pedido");
    auto* botoesCarga = new forms::Panel(this, tabPedidoRomaneioPlanejamento, "pnlBotoesPedidosRomaneio");
    botoesCarga->setAlign(forms::Align::bottom);
    botoesCarga->setBounds(0, 0, 400, 30);
    b_SelecionarTodosPedidosRomaneio =
        botao(this, botoesCarga, "b_SelecionarTodosPedidosRomaneio", "Selecionar Todos", 4, 3);
    b_DeselecionarTodosPedidosRomaneio =
        botao(this, botoesCarga, "b_DeselecionarTodosPedidosRomaneio", "Desmarcar Todos", 118, 3);
    b_InverterSelecaoPedidosRomaneio =
        botao(this, botoesCarga, "b_InverterSelecaoPedidosRomaneio", "Inverter Seleção", 232, 3);
    cxGridPlanPedidosRomaneioDBTV =
        grade(this, tabPedidoRomaneioPlanejamento, "cxGridPlanPedidosRomaneioDBTV", &DS_PedidoRomaneioPlanejado,
              {{"ORDEM_CARREGAMENTO", "Ord.", 40},
               {"NUMERO_PEDIDO", "Pedido", 60},
               {"DATA_EMISSAO", "Emissão", 80},
               {"VALOR_TOTAL", "Valor", 80},
               {"CODIGO_CLIENTE", "Código", 55},
               {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 150, false},
               {"FANTASIA", "Nome Fantasia", 150},
               {"CEP_CLIENTE", "CEP", 80},
               {"LOCAL_ENTREGA", "Local de Entrega", 200},
               {"CODIGO_MODALIDADE_FRETE", "Frete", 50},
               {"CIDADE", "Cidade", 110},
               {"BAIRRO", "Bairro", 100},
               {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
               {"HORARIO_ENTREGA", "Horário de Entrega", 125},
               {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 140}});
    // The first page is chosen before the events are connected, and connecting comes last because
    // ligaPlanejamento dereferences the controls created above. A control used there has to be
    // created before this point.
    cxPageControl1->setActivePage(tabRomaneioPlanejamento);
    ligaPlanejamento();
}

// Connects controls and datasets to their handlers. The dataset events carry much of the tab's
// flow: opening the sectors or the available orders also refreshes the buttons, and scrolling the
// sectors reloads the available orders.
void TF_Romaneio::ligaPlanejamento() {
    using H = void (TF_Romaneio::*)(forms::Component*);
    // Turns a member function into a click handler bound to this window. The radio groups are
    // connected through the same event, so choosing an item arrives as a click.
    const auto liga = [this](forms::Control* c, H h) {
        c->onClick = [this, h](forms::Component* s) { (this->*h)(s); };
    };
    edtplanDataBase->onExit = [this](forms::Component* s) { edtplanDataBaseExit(s); };
    edtplanDataEntregaFinal->onExit = [this](forms::Component* s) { edtplanDataEntregaFinalExit(s); };
    liga(ckbplanDataEntrega, &TF_Romaneio::ckbplanDataEntregaClick);
    liga(rgdplanFiltroSetorEntrega, &TF_Romaneio::rgdplanFiltroSetorEntregaPropertiesChange);
    liga(rgdFiltroIdentificarClientes, &TF_Romaneio::rgdFiltroIdentificarClientesClick);
    liga(btnAdicionarRomaneio, &TF_Romaneio::btnAdicionarRomaneioClick);
    liga(btnAdicionarPedidosRomaneio, &TF_Romaneio::btnAdicionarPedidosRomaneioClick);
    liga(btnRemoverPedidosRomaneio, &TF_Romaneio::btnRemoverPedidosRomaneioClick);
    liga(btnAdiantaOrdemPedido, &TF_Romaneio::btnAdiantaOrdemPedidoClick);
    liga(btnAtrasaOrdemPedido, &TF_Romaneio::btnAtrasaOrdemPedidoClick);
    liga(SpeedButton3, &TF_Romaneio::SpeedButton3Click);
    liga(SpeedButton4, &TF_Romaneio::SpeedButton4Click);
    cxPageControl1->onChange = [this](forms::Component* s) { cxPageControl1Change(s); };
    // The number is the mode of MarcaRegistros: 0 marks, 1 unmarks, 2 inverts. The loads grid has
    // no such buttons.
    const std::pair<forms::Button*, std::pair<db::Query*, int>> selecoes[] = {
        {b_SelecionarTodosSetores, {&Q_SetorEntrega, 0}},
        {b_DesmarcarTodosSetores, {&Q_SetorEntrega, 1}},
        {b_InverterSelecaoSetores, {&Q_SetorEntrega, 2}},
        {b_SelecionarTodosPedidos, {&Q_PedidoDisponivel, 0}},
        {b_DesmarcarTodosPedidos, {&Q_PedidoDisponivel, 1}},
        {b_InverterSelecaoPedidos, {&Q_PedidoDisponivel, 2}},
        {b_SelecionarTodosPedidosRomaneio, {&Q_PedidoRomaneioPlanejado, 0}},
        {b_DeselecionarTodosPedidosRomaneio, {&Q_PedidoRomaneioPlanejado, 1}},
        {b_InverterSelecaoPedidosRomaneio, {&Q_PedidoRomaneioPlanejado, 2}},
    };
    for (const auto& [b, alvo] : selecoes) {
        // Both values are copied into locals and captured by value, because the table is gone when
        // this method returns and the handlers run later.
        db::Query* q = alvo.first;
        const int modo = alvo.second;
        b->onClick = [this, q, modo](forms::Component*) { MarcaRegistros(*q, modo); };
    }

    // Between this event and the end of afterOpen the flag mutes afterScroll, so scrolling caused
    // by the opening does not query the orders. Code that opens the sectors must therefore call
    // AbrePedidosDisponiveis itself when the orders have to follow.
    Q_SetorEntrega.beforeOpen = [this](db::Dataset&) { Selecionando = true; };
    Q_SetorEntrega.afterOpen = [this](db::Dataset& d) {
        formata(d);
        for (forms::Button* b : {b_SelecionarTodosSetores, b_DesmarcarTodosSetores, b_InverterSelecaoSetores})
            b->setEnabled(!d.isEmpty());
        atualizaBotoesPlanejamento();
        Selecionando = false;
    };
    // Moving to another sector reloads the available orders for it. Without the flag,
    // MarcaRegistros would run that query for the rows it passes, with 30 sectors meaning some 30
    // queries.
    Q_SetorEntrega.afterScroll = [this](db::Dataset&) {
        if (!Selecionando) AbrePedidosDisponiveis();
    };
    // A click on the row that is already current does not scroll the dataset, so the click reloads
    // the orders on its own account.
    cxGridPlanSetorEntregaDBTV->onCellClick = [this](grid::TableView&, grid::GridColumn&, int) {
        AbrePedidosDisponiveis();
    };
    Q_PedidoDisponivel.afterOpen = [this](db::Dataset& d) {
        formata(d);
        atualizaBotoesPlanejamento();
        for (forms::Button* b : {b_SelecionarTodosPedidos, b_DesmarcarTodosPedidos, b_InverterSelecaoPedidos})
            b->setEnabled(!d.isEmpty());
    };
    Q_RomaneioPlanejado.afterOpen = [this](db::Dataset& d) {
        formata(d);
        // The orders page makes sense only for a load, so it is hidden on a day without loads.
        tabPedidoRomaneioPlanejamento->setTabVisible(!d.isEmpty());
    };
    // Stores an edited remark as soon as its row is posted. The update is applied first and the
    // cache cleared afterwards; the other way round the change would be dropped before it was
    // written.
    Q_RomaneioPlanejado.afterPost = [this](db::Dataset&) {
        Q_RomaneioPlanejado.applyUpdates();
        Q_RomaneioPlanejado.commitUpdates();
    };
    cxGridPlanRomaneioDBTV->onDblClick = [this](forms::Component*) {
        cxPageControl1->setActivePage(tabPedidoRomaneioPlanejamento);
        // Calling the change handler here opens the orders of the double-clicked load and sets the
        // buttons for the page just chosen.
        cxPageControl1Change(cxPageControl1);
    };
    Q_PedidoRomaneioPlanejado.afterOpen = [](db::Dataset& d) { formata(d); };
}

// Reopens the sectors with the company and filters now on the screen. The query is closed first so
// that the new parameter values take effect. The delivery dates are passed in any case, with the
// check box sent beside them as 1 or 0.
void TF_Romaneio::AbreSetoresEntrega() {
    Q_SetorEntrega.close();
    Q_SetorEntrega.paramByName("codigo_empresa").setValue(combo_empresas->keyValue());
    Q_SetorEntrega.paramByName("exibir_todos").setAsInteger(rgdplanFiltroSetorEntrega->itemIndex());
    Q_SetorEntrega.paramByName("data_entrega").setAsInteger(ckbplanDataEntrega->checked() ? 1 : 0);
    Q_SetorEntrega.paramByName("data_entrega_inicial").setAsDateTime(edtplanDataEntregaInicial->date());
    Q_SetorEntrega.paramByName("data_entrega_final").setAsDateTime(edtplanDataEntregaFinal->date());
    Q_SetorEntrega.open();
}

// Reopens the available orders for the current sector, so the sectors must be opened first;
// otherwise the orders belong to the sector that was current before.
void TF_Romaneio::AbrePedidosDisponiveis() {
    Q_PedidoDisponivel.close();
    Q_PedidoDisponivel.paramByName("CODIGO_EMPRESA").setValue(combo_empresas->keyValue());
    Q_PedidoDisponivel.paramByName("DATA_ENTREGA").setAsInteger(ckbplanDataEntrega->checked() ? 1 : 0);
    Q_PedidoDisponivel.paramByName("DATA_ENTREGA_INICIAL").setAsDateTime(edtplanDataEntregaInicial->date());
    Q_PedidoDisponivel.paramByName("DATA_ENTREGA_FINAL").setAsDateTime(edtplanDataEntregaFinal->date());
    // Two cases are kept apart: a current sector row without an id sends 0, while no sector row at
    // all sends -1.
    const bool haSetor = Q_SetorEntrega.active() && !Q_SetorEntrega.isEmpty();
    Q_PedidoDisponivel.paramByName("ID_SETOR_ENTREGA")
        .setAsFloat(haSetor ? numero(Q_SetorEntrega.fieldByName("ID_SETOR_ENTREGA")) : -1.0);
    Q_PedidoDisponivel.open();
}

void TF_Romaneio::AbreRomaneiosPlanejados() {
    // A remark still being typed is posted before closing, since closing would discard it. The
    // post fires afterPost, which writes it to the database.
    if (Q_RomaneioPlanejado.active() && Q_RomaneioPlanejado.editing()) Q_RomaneioPlanejado.post();
    Q_RomaneioPlanejado.close();
    Q_RomaneioPlanejado.paramByName("CODIGO_EMPRESA").setValue(combo_empresas->keyValue());
    Q_RomaneioPlanejado.paramByName("DATA_BASE").setAsDateTime(edtplanDataBase->date());
    Q_RomaneioPlanejado.open();
}

// Reopens the orders of the load that is current in the planned list and returns to the order that
// was current before. If that order has left the load, the locate finds nothing and the cursor
// stays where the opening put it.
void TF_Romaneio::AtualizaPedidosRomaneio() {
    const db::Value atual = Q_PedidoRomaneioPlanejado.active() && !Q_PedidoRomaneioPlanejado.isEmpty()
                                ? Q_PedidoRomaneioPlanejado.fieldByName("SEQUENCIAL_PEDIDO").value()
                                : db::Value{};
    Q_PedidoRomaneioPlanejado.close();
    Q_PedidoRomaneioPlanejado.paramByName("CODIGO_EMPRESA").setValue(combo_empresas->keyValue());
    Q_PedidoRomaneioPlanejado.paramByName("ROMANEIO")
        .setAsFloat(Q_RomaneioPlanejado.active() && !Q_RomaneioPlanejado.isEmpty()
                        ? numero(Q_RomaneioPlanejado.fieldByName("SEQUENCIAL_ROMANEIO"))
                        : 0.0);
    Q_PedidoRomaneioPlanejado.open();
    if (!db::isNull(atual)) Q_PedidoRomaneioPlanejado.locate("SEQUENCIAL_PEDIDO", {atual});
}

// Does nothing on a closed or empty dataset. The row is remembered by its number, not by a key,
// which works because marking neither adds nor removes rows and lets one method serve datasets
// with different keys.
void TF_Romaneio::MarcaRegistros(db::Query& q, int modo) {
    if (!q.active() || q.isEmpty()) return;
    const int linha = q.recNo();
    Selecionando = true;
    q.disableControls();
    // The order counts: the cursor returns to its row while Selecionando is still true, so that
    // move does not reload the orders. The flag is cleared last, and the guard does this even when
    // a post fails.
    core::ScopeGuard volta([&] {
        q.enableControls();
        if (linha >= 1 && linha <= q.recordCount()) q.setRecNo(linha);
        Selecionando = false;
    });
    for (q.first(); !q.eof(); q.next()) {
        db::Field& m = q.fieldByName("SELECIONADO");
        const bool marcado = !m.isNull() && m.asInteger() == 1;
        q.edit();
        // In mode 2 a row holding 1 becomes 0, and a row holding 0 or null becomes 1. Any mode
        // other than 0 and 1 inverts.
        m.setAsInteger(modo == 0 ? 1 : modo == 1 ? 0 : (marcado ? 0 : 1));
        q.post();
    }
}

// Acts only when the planning tab is the one shown. The lists are opened on the first visit; later
// visits keep their rows and go back to the inner loads page.
void TF_Romaneio::PageControl1Change(forms::Component*) {
    if (PageControl1->activePage() != tabPlanejamentoDia) return;
    // An empty date counts as zero or fewer days. The server's date and time is cut to the day,
    // for example 45000.75 to 45000, and must be set before the loads are opened, since they are
    // selected by it.
    if (edtplanDataBase->date().days <= 0) edtplanDataBase->setDate({std::floor(RetornaDataServidor().days)});
    if (!Q_SetorEntrega.active()) {
        AbreSetoresEntrega();
        AbrePedidosDisponiveis();
        AbreRomaneiosPlanejados();
    }
    cxPageControl1->setActivePage(tabRomaneioPlanejamento);
    cxPageControl1Change(cxPageControl1);
}

void TF_Romaneio::edtplanDataBaseExit(forms::Component*) {
    AbreSetoresEntrega();
    AbreRomaneiosPlanejados();
    AbrePedidosDisponiveis();
}

// Ticking starts both ends of the range at the base date, a range of one day that the user can
// widen; unticking empties them. The dates are changed before the two queries run, because these
// read them from the controls.
void TF_Romaneio::ckbplanDataEntregaClick(forms::Component*) {
    const bool marcado = ckbplanDataEntrega->checked();
    for (forms::DateEdit* d : {edtplanDataEntregaInicial, edtplanDataEntregaFinal}) {
        d->setEnabled(marcado);
        if (marcado) d->setDate(edtplanDataBase->date());
        else d->clear();
    }
    AbreSetoresEntrega();
    AbrePedidosDisponiveis();
}

void TF_Romaneio::edtplanDataEntregaFinalExit(forms::Component*) {
    AbreSetoresEntrega();
    AbrePedidosDisponiveis();
}

void TF_Romaneio::rgdplanFiltroSetorEntregaPropertiesChange(forms::Component*) { AbreSetoresEntrega(); }

// Shows the customer under one name at a time, in the available orders and in the orders of a load
// alike. Both grids must keep both columns, since the result of the look-up is used without a
// test.
void TF_Romaneio::rgdFiltroIdentificarClientesClick(forms::Component*) {
    const bool fantasia = rgdFiltroIdentificarClientes->itemIndex() == 0;
    for (grid::TableView* g : {cxGridPlanPedidosDBTV, cxGridPlanPedidosRomaneioDBTV}) {
        g->columnByFieldName("FANTASIA")->setVisible(fantasia);
        g->columnByFieldName("RAZAO_SOCIAL_CLIENTE")->setVisible(!fantasia);
    }
}

// Besides setting the buttons, this reloads the orders of the current load when the orders page is
// shown. As it also runs after the sectors or the available orders are opened, adding or removing
// orders refreshes that page without a call of its own.
void TF_Romaneio::atualizaBotoesPlanejamento() {
    if (cxPageControl1->activePage() == tabRomaneioPlanejamento) {
        // On the loads page a load can be created when there is a sector, and orders can be added
        // when some are available. Removing stays off because the load's orders are not in view
        // there.
        btnAdicionarRomaneio->setEnabled(Q_SetorEntrega.active() && !Q_SetorEntrega.isEmpty());
        btnRemoverPedidosRomaneio->setEnabled(false);
        btnAdicionarPedidosRomaneio->setEnabled(Q_PedidoDisponivel.active() && !Q_PedidoDisponivel.isEmpty());
        return;
    }
    if (!Q_RomaneioPlanejado.active()) return;
    // Must come before the last line of this method, which enables "<" by whether the newly opened
    // list has rows.
    AtualizaPedidosRomaneio();
    // The caption is the load number and its description joined by " - ", or blank on a day
    // without loads.
    lblRomaneioPlanejado->setCaption(Q_RomaneioPlanejado.isEmpty()
                                         ? ""
                                         : Q_RomaneioPlanejado.fieldByName("SEQUENCIAL_ROMANEIO").asString() + " - " +
                                               Q_RomaneioPlanejado.fieldByName("DESCRICAO").asString());
    btnAdicionarRomaneio->setEnabled(false);
    btnAdicionarPedidosRomaneio->setEnabled(false);
    btnRemoverPedidosRomaneio->setEnabled(!Q_PedidoRomaneioPlanejado.isEmpty());
}

void TF_Romaneio::cxPageControl1Change(forms::Component*) { atualizaBotoesPlanejamento(); }

void TF_Romaneio::SpeedButton3Click(forms::Component*) {
    // On the last load, next leaves the cursor on that row, so the same load is simply shown
    // again. The handler call that follows reloads its orders and caption; prior on the first load
    // behaves alike.
    Q_RomaneioPlanejado.next();
    cxPageControl1Change(cxPageControl1);
}

void TF_Romaneio::SpeedButton4Click(forms::Component*) {
    Q_RomaneioPlanejado.prior();
    cxPageControl1Change(cxPageControl1);
}

// Creates one load for the sector with texto as its remarks. The number comes from the database
// sequence; DATA takes the server's date and time, while DATA_SAIDA gets the day alone. A sector
// of 0 is stored as NULL through DECODE, and 12 is stored as 12.
void TF_Romaneio::CriaRomaneioSetor(const std::string& texto, double setor) {
    executa(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, USUARIO_VISTO, "
        "ID_SETOR_ENTREGA, LIBERADO, OBSERVACOES, CODIGO_MODALIDADE_FRETE) VALUES (ORVEX_VEN.SQ_ROMANEIO.NEXTVAL, "
        ":CODIGO_EMPRESA, SYSDATE, :DATA_SAIDA, :USUARIO_VISTO, DECODE(:ID_SETOR_ENTREGA, 0, NULL, :ID_SETOR_ENTREGA), "
        "1, :OBSERVACOES, 0)",
        {{"CODIGO_EMPRESA", combo_empresas->keyValue()},
         {"DATA_SAIDA", db::DateTime{std::floor(RetornaDataServidor().days)}},
         {"USUARIO_VISTO", RetornaUsuario()},
         {"ID_SETOR_ENTREGA", setor},
         {"OBSERVACOES", texto}});
}

// Puts one order on a load at the given loading position and records who did it and when, by the
// server's clock. The block commits, so each order stands alone: a failure on a later order does
// not undo the ones already linked.
void TF_Romaneio::VinculaPedidoRomaneio(double romaneio, double pedido, double posicao) {
    executa(
        "begin update orvex_ven.pedido set sequencial_romaneio = :sequencial_romaneio, usuario_inclusao_romaneio = "
        ":usuario_inclusao_romaneio, ordem_carregamento = :ordem_carregamento, data_inclusao_romaneio = "
        ":data_inclusao_romaneio where sequencial_pedido = :sequencial_pedido; commit; end; ",
        {{"sequencial_romaneio", romaneio},
         {"usuario_inclusao_romaneio", RetornaUsuario()},
         {"ordem_carregamento", posicao},
         {"data_inclusao_romaneio", RetornaDataServidor()},
         {"sequencial_pedido", pedido}});
}

// The reverse of VinculaPedidoRomaneio, also committed per order. Load, user and date go back to
// null, but the loading position goes to 0.
void TF_Romaneio::DesvinculaPedidoRomaneio(double pedido) {
    executa(
        "begin update orvex_ven.pedido set sequencial_romaneio = null, usuario_inclusao_romaneio = null, "
        "ordem_carregamento = 0, data_inclusao_romaneio = null where sequencial_pedido = :sequencial_pedido; commit; "
        "end; ",
        {{"sequencial_pedido", pedido}});
}

void TF_Romaneio::btnAdicionarRomaneioClick(forms::Component*) {
    if (!btnAdicionarRomaneio->enabled()) return;
    if (forms::messageDlg("Confirma a geração do(s) romaneio(s) para o(s) Setor(es) Selecionado(s)? ",
                          forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    // Created after the confirmation, so answering no reloads nothing. It runs once
    // percorreMarcados has finished and restored the row, and also when creating a load throws, so
    // loads created before the failure still appear.
    core::ScopeGuard reabre([this] { AbreRomaneiosPlanejados(); });
    percorreMarcados(Q_SetorEntrega, "ID_SETOR_ENTREGA", [this] {
        CriaRomaneioSetor(Q_SetorEntrega.fieldByName("CODIGO_SETOR_ENTREGA").asString() + " - " +
                              Q_SetorEntrega.fieldByName("DESCRICAO_SETOR").asString(),
                          numero(Q_SetorEntrega.fieldByName("ID_SETOR_ENTREGA")));
        // The mark is removed only after the load was created, so pressing "+" again does not
        // create a second load for the same sector. An error ends the walk here, leaving the
        // failed sector and those after it marked.
        Q_SetorEntrega.edit();
        Q_SetorEntrega.fieldByName("SELECIONADO").setAsInteger(0);
        Q_SetorEntrega.post();
    });
}

void TF_Romaneio::btnAdicionarPedidosRomaneioClick(forms::Component*) {
    if (!btnAdicionarPedidosRomaneio->enabled()) return;
    if (!Q_RomaneioPlanejado.active() || Q_RomaneioPlanejado.isEmpty()) {
        erro("Selecione um romaneio para antes de adicionar o pedido!");
        return;
    }
    // Load number and starting position are read once, before the walk, so that every marked order
    // goes to the same load. A null position starts from 0.
    const double romaneio = numero(Q_RomaneioPlanejado.fieldByName("SEQUENCIAL_ROMANEIO"));
    double posicao = numero(Q_RomaneioPlanejado.fieldByName("ORDEM_CARREGAMENTO"));
    {
        // The sectors are reopened first because the available orders depend on the current one;
        // the loads follow so that their totals include the orders just moved. The guard sits in a
        // block around the walk, so the reloading happens after it.
        core::ScopeGuard reabre([this] {
            AbreSetoresEntrega();
            AbrePedidosDisponiveis();
            AbreRomaneiosPlanejados();
        });
        percorreMarcados(Q_PedidoDisponivel, "SEQUENCIAL_PEDIDO", [&] {
            // With a starting position of 5 the marked orders get 6, 7 and 8 in the order of the
            // list. The number advances before the attempt, so when the order for 6 fails the next
            // one still gets 7 and a gap remains.
            posicao += 1;
            try {
                VinculaPedidoRomaneio(romaneio, numero(Q_PedidoDisponivel.fieldByName("SEQUENCIAL_PEDIDO")), posicao);
            } catch (const std::exception& e) {
                erro(e.what());
            }
        });
    }
}

void TF_Romaneio::btnRemoverPedidosRomaneioClick(forms::Component*) {
    if (!btnRemoverPedidosRomaneio->enabled()) return;
    // The removed orders become available again and change the sector counts and load totals, so
    // the three lists are reopened. With the orders page in view, the sectors' afterOpen also
    // reloads the list being walked, which is why this waits for the walk to end.
    core::ScopeGuard reabre([this] {
        AbreSetoresEntrega();
        AbrePedidosDisponiveis();
        AbreRomaneiosPlanejados();
    });
    percorreMarcados(Q_PedidoRomaneioPlanejado, "SEQUENCIAL_PEDIDO", [this] {
        try {
            DesvinculaPedidoRomaneio(numero(Q_PedidoRomaneioPlanejado.fieldByName("SEQUENCIAL_PEDIDO")));
        } catch (const std::exception& e) {
            erro(e.what());
        }
    });
}

// Moves the current order, not the marked ones, one call at a time. procedimento is joined into
// the statement because a procedure name cannot be a bound parameter, so it must be a constant
// from the code, as in the two handlers below; the load and the order are bound.
void TF_Romaneio::moveOrdemPlanejada(const char* procedimento) {
    if (!Q_PedidoRomaneioPlanejado.active() || Q_PedidoRomaneioPlanejado.isEmpty()) return;
    executa(std::string("BEGIN\nORVEX_VEN.PKG_PEDIDO.") + procedimento +
                "(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;",
            {{"SEQUENCIAL_ROMANEIO", Q_PedidoRomaneioPlanejado.fieldByName("SEQUENCIAL_ROMANEIO").value()},
             {"SEQUENCIAL_PEDIDO", Q_PedidoRomaneioPlanejado.fieldByName("SEQUENCIAL_PEDIDO").value()}});
    // The reload returns to the same order at its new place, so pressing the button repeatedly
    // keeps moving that order. If the procedure fails, the error leaves this method before the
    // reload.
    AtualizaPedidosRomaneio();
}

void TF_Romaneio::btnAdiantaOrdemPedidoClick(forms::Component*) { moveOrdemPlanejada("ADIANTA_ORDEM_CARREGAMENTO"); }
void TF_Romaneio::btnAtrasaOrdemPedidoClick(forms::Component*) { moveOrdemPlanejada("RETARDA_ORDEM_CARREGAMENTO"); }

// On any other tab it returns true at once, since the load list is then itself the place where the
// user picked the load. On the planning tab it reloads that list so that it contains the planned
// load, and moves to it.
bool TF_Romaneio::PosicionaRomaneioPlanejado() {
    if (PageControl1->activePage() != tabPlanejamentoDia) return true;
    if (!Q_RomaneioPlanejado.active() || Q_RomaneioPlanejado.isEmpty()) {
        erro("Selecione um romaneio para realizar esta operação!");
        return false;
    }
    // Number and day are read before the reload, so what follows does not depend on the planned
    // list staying on its row.
    const db::Value numeroRomaneio = Q_RomaneioPlanejado.fieldByName("SEQUENCIAL_ROMANEIO").value();
    const double dia = Q_RomaneioPlanejado.fieldByName("DATA").asDateTime().days;
    // The period is only widened, never narrowed. With 10 to 20 on the screen, a load of day 8
    // gives 8 to 20, one of day 25 gives 10 to 25, and one of day 15 changes nothing.
    if (AdrockDateTimeEdit1->date().days > dia) AdrockDateTimeEdit1->setDate({dia});
    if (AdrockDateTimeEdit2->date().days < dia) AdrockDateTimeEdit2->setDate({dia});
    B_LocalizaClick(B_Localiza);
    // Widening the period does not guarantee a match, since the list is also filtered by number
    // and status. The caller must then give up its operation, because the list's current row is
    // not the planned load.
    if (!Q_Romaneio.locate("SEQUENCIAL_ROMANEIO", {numeroRomaneio})) {
        erro("Romaneio não localizado! Por favor abra a aba Romaneios e altere o romaneio desejado por esta aba.");
        return false;
    }
    return true;
}
