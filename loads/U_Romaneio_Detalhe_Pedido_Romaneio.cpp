/*
 * Builds and drives the dialog in which orders are picked for one load, either an ordinary one or
 * a transshipment. The caller fills a CargaMontagem with the load's values and callbacks and puts
 * it in `carga` before the dialog shows, because FormShow binds the totals to it and the queries
 * take their parameters from it. The constructor creates the controls and wires the events;
 * FormShow then resets pages, filters and criteria and opens the lists. Opening a list formats its
 * fields and ends in AtualizaBotoes, which sets the buttons from the user's rights and from the
 * rows found. The text kept in sql_pedido_disponivel follows the chosen inner tab and is set
 * before the search runs.
 */
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "dbutil/U_Global_Library.h"
#include "framework/FormEvents.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "loads/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "loads/U_Romaneio_Detalhe_Pedido_RomaneioSql.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>
#include <utility>

// Does not own the dialog. Several instances may exist, so the destructor clears this pointer only
// when it still refers to the instance being destroyed.
TF_Romaneio_Detalhe_Pedido_Romaneio* F_Romaneio_Detalhe_Pedido_Romaneio = nullptr;

namespace {

// Describes one grid column to create. Neither pointer may be null: colunas reads the first
// character of the title and builds strings from the field name.
struct Coluna {
    const char* titulo;  // empty: hidden
    const char* campo;
};

// Creates the columns in list order, so the list also fixes their starting positions. Each column
// is named after the grid plus the field, for example View_CargaORDEM, which means a field should
// appear once per grid.
void colunas(grid::TableView& grade, std::initializer_list<Coluna> lista) {
    for (const Coluna& c : lista) {
        grid::GridColumn& coluna = grade.createColumn(grade.name() + c.campo, c.campo);
        // A column without a title takes its field name as caption, so it still has one if it is
        // shown later, as happens with ROMANEIO.
        coluna.setCaption(*c.titulo ? c.titulo : c.campo);
        const std::string campo = c.campo;
        coluna.setWidth(!*c.titulo                                             ? 40
                        : campo == "DATA_CHEGADA"                              ? 125
                        : campo == "RAZAO_SOCIAL" || campo == "ENDERECO"       ? 160
                        : campo == "NOME_FANTAZIA" || campo == "REPRESENTANTE" ? 120
                                                                               : 90);
        coluna.setVisible(*c.titulo != 0);
    }
}

// Finds a column by its visible caption and returns the first match, or null when there is none.
// posicionaColunaHorario depends on this, so changing a title in the column lists also changes
// where the receiving-time column goes.
grid::GridColumn* colunaPorTitulo(grid::TableView& grade, const std::string& titulo) {
    for (grid::GridColumn* c : grade.columns())
        if (c->caption() == titulo) return c;
    return nullptr;
}

// A field the dataset lacks is skipped, which lets one handler format several queries with
// different columns.
void formata(db::Dataset& d, const std::string& campo, const std::string& formato) {
    if (db::Field* f = d.findField(campo)) f->setDisplayFormat(formato);
}

double numero(const db::Value& v) { return db::toFloatOrZero(v); }

}  // namespace

// Takes the load from the current row of the load list. With the list closed or empty the load
// fields keep their defaults, but the chosen company is still read from the combo. The order's
// load starts out equal to the load itself; the other two factories may replace it.
CargaMontagem CargaMontagem::doRomaneio(TF_Romaneio& lista) {
    CargaMontagem c;
    db::Query& q = lista.Q_Romaneio;
    if (q.active() && !q.isEmpty()) {
        c.SEQUENCIAL_ROMANEIO = q.fieldByName("SEQUENCIAL_ROMANEIO").value();
        c.CODIGO_EMPRESA = q.fieldByName("CODIGO_EMPRESA").value();
        c.DATA = q.fieldByName("DATA").value();
        c.DATA_SAIDA = q.fieldByName("DATA_SAIDA").value();
        c.romaneioPedidoAtual = c.SEQUENCIAL_ROMANEIO;
    }
    c.empresaSelecionada = lista.combo_empresas->keyValue();
    return c;
}

// Extends doRomaneio with the state of the load form. The result holds a pointer to the form's
// DS_Peso and lambdas that capture the form by reference, so the form must outlive every use of
// the result.
CargaMontagem CargaMontagem::doRomaneioDetalhe(TF_Romaneio& lista, TF_Romaneio_Detalhe& detalhe) {
    CargaMontagem c = doRomaneio(lista);
    c.v_ordem_carregamento_romaneio = static_cast<int>(detalhe.v_ordem_carregamento_romaneio);
    c.v_obriga_inf_horario_recebimento = static_cast<int>(detalhe.v_obriga_inf_horario_recebimento);
    // When the load form has a current order, the load number of that order wins over the one from
    // the list. The title, the loading-order editor and defineNumeroRomaneio use this number,
    // while the list queries keep using SEQUENCIAL_ROMANEIO.
    if (detalhe.Q_Pedido.active() && !detalhe.Q_Pedido.isEmpty())
        c.romaneioPedidoAtual = detalhe.Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").value();
    c.DS_Peso = &detalhe.DS_Peso;
    // Closing and opening runs the totals query again, so the bound totals show the load as it now
    // stands.
    c.atualizaPeso = [&detalhe] {
        detalhe.Q_Peso.close();
        detalhe.Q_Peso.open();
    };
    c.defineNumeroRomaneio = [&detalhe](const db::Value& romaneio) { detalhe.numero_romaneio = numero(romaneio); };
    return c;
}

// Keeps the company and dates of the load selected in the list but replaces both load numbers with
// the transshipment's. defineNumeroRomaneio is not set here, which is why b_ordemClick tests it
// before calling.
CargaMontagem CargaMontagem::doTransbordo(TF_Romaneio& lista, const db::Value& transbordo, db::DataSource* DS_Peso,
                                          std::function<void()> atualizaPeso) {
    CargaMontagem c = doRomaneio(lista);
    c.SEQUENCIAL_ROMANEIO = transbordo;
    c.romaneioPedidoAtual = transbordo;
    c.DS_Peso = DS_Peso;
    // The callback is taken by value and moved in, so whatever it captures must stay alive as long
    // as this structure is used.
    c.atualizaPeso = std::move(atualizaPeso);
    c.transbordo = true;
    return c;
}

// Prepares the queries first and the controls afterwards. Nothing is opened here, because the load
// is not known until FormShow.
TF_Romaneio_Detalhe_Pedido_Romaneio::TF_Romaneio_Detalhe_Pedido_Romaneio(forms::Component* owner, std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Pedidos");
    setBounds(0, 0, 1180, 760);
    for (db::Query* q :
         {&Q_Pedido_Disponivel, &Q_PedidoDisponivel, &Q_PedidoMontado, &Q_Reentregas, &Q_Carga, &Q_Pedido_Setor,
          &Q_VerificaRoteirizacao, &Q_Valor1, &Q_Valor2, &Q_Feriado, &Q_Feriado_Carga}) {
        q->setDatabaseName("Data_Base");
        q->setCachedUpdates(true);
    }
    // Q_Pedido_Disponivel is the query bound to the grids, while Q_PedidoDisponivel and
    // Q_PedidoMontado serve as holders of statement text that tab changes copy into
    // sql_pedido_disponivel. The two similar names are different objects.
    Q_Pedido_Disponivel.sql().setText(montagem::pedidoDisponivelInicial().completo());
    Q_PedidoDisponivel.sql().setText(montagem::pedidoDisponivel().completo());
    Q_PedidoMontado.sql().setText(montagem::pedidoMontado().completo());
    Q_Reentregas.sql().setText(montagem::reentregas().completo());
    Q_Carga.sql().setText(montagem::carga().completo());
    Q_Pedido_Setor.sql().setText(montagem::pedidoSetor());
    Q_VerificaRoteirizacao.sql().setText(montagem::verificaRoteirizacao());
    Q_Feriado.sql().setText("/* definido em tempo de execução */");
    Q_Feriado_Carga.sql().setText("/* definido em tempo de execução */");

    // The order matters: criaGrades places its grids in containers made by criaLayout, and
    // ligaEventos dereferences the buttons, check boxes and criteria controls, so it has to come
    // last.
    criaLayout();
    criaGrades();
    criaCriterios();
    ligaEventos();
}

// Unbinds the controls from their data sources first. The queries and data sources are members,
// destroyed right after this body and before the base class, so a control that lives longer must
// not keep pointing at them. The totals point at a source that belongs to another window.
TF_Romaneio_Detalhe_Pedido_Romaneio::~TF_Romaneio_Detalhe_Pedido_Romaneio() {
    for (grid::TableView* g :
         {View_Carga, View_Disponiveis, View_Reentregas, View_PedidosMontados, View_PedidosDisponiveis})
        g->setDataSource(nullptr);
    LookupValor1->setListSource(nullptr);
    LookupValor2->setListSource(nullptr);
    for (forms::DBEdit* e : {edtPesoBruto, edtCapacidade, edtDisponivel, edtValorTotal, edtEntregas, edtVolume,
                             edtCapacidadeM3, edtDisponivelM3})
        e->setDataSource(nullptr);
    if (F_Romaneio_Detalhe_Pedido_Romaneio == this) F_Romaneio_Detalhe_Pedido_Romaneio = nullptr;
}

// Creates the tool bar buttons, the totals and legend on the right, and the empty pages and group
// box that criaGrades fills.
void TF_Romaneio_Detalhe_Pedido_Romaneio::criaLayout() {
    B_Itens = new forms::SpeedButton(this, ToolBar1, "B_Itens", "&Itens Pedido");
    B_Itens->setBounds(0, 0, 110, 26);
    B_Itens->setAlign(forms::Align::left);
    // Stays disabled until AtualizaBotoes finds that the load has orders and may be changed.
    B_Itens->setEnabled(false);
    b_ordem = new forms::SpeedButton(this, ToolBar1, "b_ordem", "&Ordem Carregamento");
    b_ordem->setBounds(110, 0, 150, 26);
    b_ordem->setAlign(forms::Align::left);

    PanelBotoes = new forms::Panel(this, this, "PanelBotoes");
    PanelBotoes->setBounds(0, 0, 1180, 40);
    PanelBotoes->setAlign(forms::Align::bottom);
    b_adiciona = new forms::Button(this, PanelBotoes, "b_adiciona", "&Adiciona");
    b_adiciona->setBounds(8, 7, 100, 26);
    b_remove = new forms::Button(this, PanelBotoes, "b_remove", "&Remove");
    b_remove->setBounds(116, 7, 100, 26);

    // Totals and legend on the right.
    auto* direita = new forms::Panel(this, this, "PanelDireita");
    direita->setBounds(0, 0, 250, 600);
    direita->setAlign(forms::Align::right);
    GroupTotais = new forms::GroupBox(this, direita, "GroupTotais", "Totais");
    GroupTotais->setBounds(4, 4, 242, 330);
    // The first member is the address of the dialog's own edit pointer, so the loop below can
    // create each control and store it in the matching field.
    struct Total {
        forms::DBEdit** edit;
        const char* nome;
        const char* titulo;
        const char* campo;
        const char* unidade;
    };
    const Total totais[] = {
        {&edtPesoBruto, "edtPesoBruto", "Bruto", "PESO_BRUTO", "Kg"},
        {&edtCapacidade, "edtCapacidade", "Capacidade", "CAPACIDADE_CARGA", "Kg"},
        {&edtDisponivel, "edtDisponivel", "Disponível", "CAPACIDADE_DISPONIVEL", "Kg"},
        {&edtValorTotal, "edtValorTotal", "Valor Total", "VALOR_TOTAL", ""},
        {&edtEntregas, "edtEntregas", "Entregas", "QUANTIDADE_TOTAL", ""},
        {&edtVolume, "edtVolume", "Volume", "VOLUME_M3", "m³"},
        {&edtCapacidadeM3, "edtCapacidadeM3", "Capacidade", "CAPACIDADE_M3", "m³"},
        {&edtDisponivelM3, "edtDisponivelM3", "Disponível", "CAPACIDADE_DISPONIVEL_M3", "m³"},
    };
    // Rows are 38 pixels apart, so the eight edits start at 22, 60 and so on up to 288. The last
    // one ends at 312, inside the 330 pixels of the group; a ninth row would need a taller group
    // and a lower legend.
    int y = 22;
    for (const Total& t : totais) {
        auto* rotulo = new forms::Label(this, GroupTotais, std::string("lbl") + t.nome, t.titulo);
        rotulo->setBounds(8, y + 4, 80, 16);
        *t.edit = new forms::DBEdit(this, GroupTotais, t.nome);
        (*t.edit)->setBounds(90, y, 110, 24);
        (*t.edit)->setReadOnly(true);
        (*t.edit)->setDataField(t.campo);
        // As the load form shows them: in the totals' display formats.
        (*t.edit)->showDisplayText = true;
        // Values without a unit still get a label, with empty text, which keeps the table free of
        // special cases.
        auto* unidade = new forms::Label(this, GroupTotais, std::string("un") + t.nome, t.unidade);
        unidade->setBounds(206, y + 4, 30, 16);
        y += 38;
    }
    GroupLegenda = new forms::GroupBox(this, direita, "GroupLegenda", "Legenda");
    GroupLegenda->setBounds(4, 340, 242, 120);
    // The three colours must stay equal to those corPedido returns, or the legend would no longer
    // explain the grids.
    struct Legenda {
        const char* nome;
        const char* texto;
        QColor cor;
    };
    const Legenda legendas[] = {{"lblFeriado", "Feriado no local de entrega", QColor(255, 0, 0)},
                                {"lblPreferencia", "Pref. Fat. maior que data atual", QColor(0, 128, 0)},
                                {"lblAntecipado", "Faturamento Antecipado", QColor(0, 0, 255)}};
    y = 24;
    for (const Legenda& l : legendas) {
        auto* rotulo = new forms::Label(this, GroupLegenda, l.nome, l.texto);
        rotulo->setBounds(8, y, 196, 16);
        // QColor::rgb() includes the alpha byte, and the mask drops it: opaque red 0xFFFF0000
        // becomes 0xFF0000.
        rotulo->setFontColor(l.cor.rgb() & 0xFFFFFFu);
        y += 30;
    }
    b_Feriados = new forms::SpeedButton(this, GroupLegenda, "b_Feriados", "...");
    b_Feriados->setHint("Exibir Feriados");
    b_Feriados->setBounds(206, 20, 28, 24);
    // The transshipment load being filled (transshipment loads only).
    pnlRomaneio = new forms::GroupBox(this, direita, "pnlRomaneio", "Romaneio");
    pnlRomaneio->setBounds(4, 466, 242, 50);
    lblRomaneio = new forms::Label(this, pnlRomaneio, "lblRomaneio", "");
    lblRomaneio->setBounds(8, 22, 226, 18);
    // FormShow makes the panel visible for a transshipment load and fills in its number.
    pnlRomaneio->setVisible(false);

    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setBounds(0, 0, 930, 400);
    PageControl1->setAlign(forms::Align::top);
    tabAvulso = new forms::TabSheet(this, PageControl1, "tabAvulso", "Avulso");
    tabSetor = new forms::TabSheet(this, PageControl1, "tabSetor", "Setor Entrega");

    GroupCarga = new forms::GroupBox(this, this, "GroupCarga", "Carga");
    GroupCarga->setAlign(forms::Align::client);
}

// Creates the grids, their popup menus and the remark memos. Columns with an empty title are
// hidden but still belong to the grid; FERIADO_CIDADE, for instance, is the value that decides the
// red text.
void TF_Romaneio_Detalhe_Pedido_Romaneio::criaGrades() {
    View_Carga = new grid::TableView(this, GroupCarga, "View_Carga");
    View_Carga->setAlign(forms::Align::client);
    View_Carga->setReadOnly(true);
    View_Carga->setMultiSelect(true);
    View_Carga->setDataSource(&DS_Carga);
    // The caption and width of the first column are provisional: for ordinary loads FormShow sets
    // them again according to v_ordem_carregamento_romaneio.
    colunas(*View_Carga, {{"Ordem", "ORDEM_CARREGAMENTO"},
                          {"Pedido", "NUMERO_PEDIDO"},
                          {"Reentrega", "DESCRICAO_REENTREGA"},
                          {"Setor Entrega", "SETOR_ENTREGA"},
                          {"Chegada", "DATA_CHEGADA"},
                          {"Pref. Fat.", "PREFERENCIA_FATURAMENTO"},
                          {"Fantasia", "NOME_FANTAZIA"},
                          {"Cliente", "RAZAO_SOCIAL"},
                          {"Total", "VALOR_TOTAL"},
                          {"Faturado", "VALOR_TOTAL_FATURAR"},
                          {"Agente", "CODIGO_REPRESENTANTE"},
                          {"P. Bruto", "PESO_BRUTO"},
                          {"Cód. Setor", "CODIGO_SETOR_ENTREGA"},
                          {"Cód. Ordem", "ORDEM"},
                          {"Cidade", "CIDADE"},
                          {"Bairro", "BAIRRO"},
                          {"Setor Venda", "SETOR_VENDA"},
                          {"Gerente/Supervisor", "REPRESENTANTE"},
                          {"Horário Recebimento", "HORARIO_RECEBIMENTO"},
                          {"", "FERIADO_CIDADE"},
                          {"", "SEQUENCIAL_PEDIDO"},
                          {"", "ID_BOLETIM_OCORRENCIA_DEV"}});
    PopupCarga = new forms::PopupMenu(this, "PopupCarga");
    Remove1 = new forms::MenuItem(this, PopupCarga, "Remove1", "&Remove");
    SelecionaTodos1 = new forms::MenuItem(this, PopupCarga, "SelecionaTodos1", "Seleciona Todos");
    View_Carga->setPopupMenu(PopupCarga);

    PageControl2 = new forms::PageControl(this, tabAvulso, "PageControl2");
    PageControl2->setAlign(forms::Align::client);
    tabDisponiveis = new forms::TabSheet(this, PageControl2, "tabDisponiveis", "Pedidos Disponíveis");
    tabReentregas = new forms::TabSheet(this, PageControl2, "tabReentregas", "Reentregas");
    tabMontados = new forms::TabSheet(this, PageControl2, "tabMontados", "Pedidos Montados");

    // One popup menu serves the three inner tabs, so its handlers have to look at the active page
    // to know which grid is meant.
    PopupPedidos = new forms::PopupMenu(this, "PopupPedidos");
    Adiciona1 = new forms::MenuItem(this, PopupPedidos, "Adiciona1", "&Adiciona");
    SelecionaTodos2 = new forms::MenuItem(this, PopupPedidos, "SelecionaTodos2", "Seleciona Todos");

    // Each inner tab: its grid over the memos of the order's remarks.
    auto aba = [&](forms::TabSheet* tab, const std::string& sufixo, db::DataSource* fonte) {
        // The suffix goes into the name of each control made here, because the same set is created
        // once per tab under one owner.
        auto* memos = new forms::Panel(this, tab, "PanelObs" + sufixo);
        memos->setBounds(0, 0, 900, 58);
        memos->setAlign(forms::Align::bottom);
        const std::pair<const char*, const char*> obs[] = {{"Observação Expedição", "OBSERVACAO_NOTA"},
                                                           {"Observação Faturamento", "OBSERVACAO"}};
        int x = 4;
        for (const auto& [titulo, campo] : obs) {
            auto* rotulo = new forms::Label(this, memos, std::string("lbl") + campo + sufixo, titulo);
            rotulo->setBounds(x, 2, 200, 16);
            auto* memo = new forms::DBMemo(this, memos, std::string("DBMemo") + campo + sufixo);
            memo->setBounds(x, 18, 440, 38);
            memo->setReadOnly(true);
            // The memos share the grid's data source, so they follow its current row without any
            // event code.
            memo->setDataSource(fonte);
            memo->setDataField(campo);
            x += 450;
        }
        auto* grade = new grid::TableView(this, tab, "View_" + sufixo);
        grade->setAlign(forms::Align::client);
        grade->setReadOnly(true);
        grade->setDataSource(fonte);
        grade->setPopupMenu(PopupPedidos);
        return grade;
    };
    // Shared by the available and re-delivery grids, so a change here affects both. The grid of
    // assembled orders has its own list.
    const std::initializer_list<Coluna> comuns = {{"Pedido", "NUMERO_PEDIDO"},
                                                  {"Setor Entrega", "DESCRICAO_SETOR_ENTREGA"},
                                                  {"Chegada", "DATA_CHEGADA"},
                                                  {"Pref. Fat.", "PREFERENCIA_FATURAMENTO"},
                                                  {"Cidade", "CIDADE"},
                                                  {"Fantasia", "NOME_FANTAZIA"},
                                                  {"Cliente", "RAZAO_SOCIAL"},
                                                  {"Total", "VALOR_TOTAL"},
                                                  {"Total Volumes", "TOTAL_VOLUME"},
                                                  {"Agente", "CODIGO_REPRESENTANTE"},
                                                  {"P. Bruto", "PESO_BRUTO"},
                                                  {"CNPJ", "CGC"},
                                                  {"Cod. Cliente", "CODIGO_CLIENTE"},
                                                  {"Bairro", "BAIRRO"},
                                                  {"Endereço", "ENDERECO"},
                                                  {"Cód. Setor", "CODIGO_SETOR_ENTREGA"},
                                                  {"Cód. Ordem", "ORDEM"},
                                                  {"Setor Venda", "SETOR_VENDA"},
                                                  {"Gerente/Supervisor", "REPRESENTANTE"},
                                                  {"Horário Recebimento", "HORARIO_RECEBIMENTO"},
                                                  {"", "FERIADO_CIDADE"},
                                                  {"", "FATURAMENTO_ANTECIPADO"},
                                                  {"", "SEQUENCIAL_PEDIDO"}};
    View_Disponiveis = aba(tabDisponiveis, "Disponiveis", &DS_Pedido_Disponivel);
    View_Disponiveis->setMultiSelect(true);
    colunas(*View_Disponiveis, comuns);
    View_Reentregas = aba(tabReentregas, "Reentregas", &DS_Reentregas);
    colunas(*View_Reentregas, comuns);
    // A second call appends to the columns already there, giving re-deliveries the occurrence
    // field that the other available orders do not have.
    colunas(*View_Reentregas, {{"", "ID_BOLETIM_OCORRENCIA_DEV"}});
    // Bound to the same data source as the available orders: both tabs show Q_Pedido_Disponivel,
    // and PageControl2Change decides which statement stands behind it.
    View_PedidosMontados = aba(tabMontados, "PedidosMontados", &DS_Pedido_Disponivel);
    View_PedidosMontados->setMultiSelect(true);
    colunas(*View_PedidosMontados, {{"", "ROMANEIO"},
                                    {"Pedido", "NUMERO_PEDIDO"},
                                    {"Reentrega", "DESCRICAO_REENTREGA"},
                                    {"Setor Entrega", "DESCRICAO_SETOR_ENTREGA"},
                                    {"Chegada", "DATA_CHEGADA"},
                                    {"Pref. Fat.", "PREFERENCIA_FATURAMENTO"},
                                    {"Cidade", "CIDADE"},
                                    {"Fantasia", "NOME_FANTAZIA"},
                                    {"Cliente", "RAZAO_SOCIAL"},
                                    {"Total", "VALOR_TOTAL"},
                                    {"Total Volumes", "TOTAL_VOLUME"},
                                    {"Agente", "CODIGO_REPRESENTANTE"},
                                    {"P. Bruto", "PESO_BRUTO"},
                                    {"CNPJ", "CGC"},
                                    {"Cod. Cliente", "CODIGO_CLIENTE"},
                                    {"Endereço", "ENDERECO"},
                                    {"Cód. Setor", "CODIGO_SETOR_ENTREGA"},
                                    {"Cód. Ordem", "ORDEM"},
                                    {"Setor Venda", "SETOR_VENDA"},
                                    {"Gerente/Supervisor", "REPRESENTANTE"},
                                    {"Horário Recebimento", "HORARIO_RECEBIMENTO"},
                                    {"", "FERIADO_CIDADE"},
                                    {"", "SEQUENCIAL_PEDIDO"}});
    // The column was created hidden with its field name as caption. It gets a readable caption
    // because it becomes the column by which the rows are grouped.
    View_PedidosMontados->columnByFieldName("ROMANEIO")->setCaption("Romaneio");
    View_PedidosMontados->setGroupColumn(View_PedidosMontados->columnByFieldName("ROMANEIO"));

    auto* grupoSetor = new forms::GroupBox(this, tabSetor, "GroupSetor", "Pedidos Disponíveis");
    grupoSetor->setAlign(forms::Align::client);
    View_PedidosDisponiveis = new grid::TableView(this, grupoSetor, "View_PedidosDisponiveis");
    View_PedidosDisponiveis->setAlign(forms::Align::client);
    View_PedidosDisponiveis->setReadOnly(true);
    View_PedidosDisponiveis->setMultiSelect(true);
    View_PedidosDisponiveis->setDataSource(&DS_Pedido_Setor);
    // Each row stands for a city within a delivery sector and not for a single order. The two
    // hidden identifiers tell which sector and city a selected row means.
    colunas(*View_PedidosDisponiveis, {{"Setor Entrega", "NOME_SETOR"},
                                       {"Ordem", "ORDEM"},
                                       {"Cidade", "CODIGO_CIDADE"},
                                       {"Nome", "NOME_CIDADE"},
                                       {"Entregas", "TOTAL_ENTREGAS"},
                                       {"Quantidade", "QUANTIDADE"},
                                       {"Valor Total", "VALOR_TOTAL"},
                                       {"Peso (Kg)", "PESO"},
                                       {"", "ID_SETOR_ENTREGA"},
                                       {"", "ID_CIDADE"}});
    PopupSetor = new forms::PopupMenu(this, "PopupSetor");
    MenuItem1 = new forms::MenuItem(this, PopupSetor, "MenuItem1", "&Adiciona");
    MenuItem2 = new forms::MenuItem(this, PopupSetor, "MenuItem2", "Seleciona Todos");
    View_PedidosDisponiveis->setPopupMenu(PopupSetor);
}

// Must run once all controls exist. Buttons and menu items for the same action share one handler,
// so both routes behave alike.
void TF_Romaneio_Detalhe_Pedido_Romaneio::ligaEventos() {
    connectFormEvents(*this);
    // The close action is not passed on, so FormClose cannot alter how the window closes.
    onClose = [this](forms::Component* sender, forms::CloseAction&) { FormClose(sender); };
    // The control type is generic because buttons, menu items, check boxes and radio buttons are
    // all wired through this helper; it needs only an onClick that accepts the lambda.
    auto liga = [this](auto* controle, void (TF_Romaneio_Detalhe_Pedido_Romaneio::*handler)(forms::Component*)) {
        controle->onClick = [this, handler](forms::Component* sender) { (this->*handler)(sender); };
    };
    liga(B_Itens, &TF_Romaneio_Detalhe_Pedido_Romaneio::B_ItensClick);
    liga(b_ordem, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_ordemClick);
    liga(b_adiciona, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick);
    liga(Adiciona1, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick);
    liga(MenuItem1, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick);
    liga(b_remove, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_removeClick);
    liga(Remove1, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_removeClick);
    liga(SelecionaTodos1, &TF_Romaneio_Detalhe_Pedido_Romaneio::SelecionaTodos1Click);
    liga(SelecionaTodos2, &TF_Romaneio_Detalhe_Pedido_Romaneio::SelecionaTodos2Click);
    liga(MenuItem2, &TF_Romaneio_Detalhe_Pedido_Romaneio::MenuItem2Click);
    liga(b_executa, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_executaClick);
    liga(b_Feriados, &TF_Romaneio_Detalhe_Pedido_Romaneio::b_FeriadosClick);
    liga(CheckBox1, &TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox1Click);
    liga(CheckBox2, &TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox2Click);
    liga(RadioButton1, &TF_Romaneio_Detalhe_Pedido_Romaneio::RadioButton1Click);
    liga(RadioButton2, &TF_Romaneio_Detalhe_Pedido_Romaneio::RadioButton2Click);
    Criterio1->onCloseUp = [this](forms::Component* s) { Criterio1Click(s); };
    Criterio2->onCloseUp = [this](forms::Component* s) { Criterio2Click(s); };
    LookupValor1->onCloseUp = [this](forms::Component* s) { LookupValor1CloseUp(s); };
    // Leaving the control runs the same handler as closing its list, so a value reached without
    // opening the list is handled too. The handler can therefore run twice for one choice.
    LookupValor1->onExit = [this](forms::Component* s) { LookupValor1CloseUp(s); };
    LookupValor2->onCloseUp = [this](forms::Component* s) { LookupValor2CloseUp(s); };
    LookupValor2->onExit = [this](forms::Component* s) { LookupValor2CloseUp(s); };
    PageControl1->onChange = [this](forms::Component* s) { PageControl1Change(s); };
    PageControl2->onChange = [this](forms::Component* s) { PageControl2Change(s); };

    // Shared by three queries whose fields differ; formata passes over the missing ones. Updating
    // the buttons here means that any opening of these lists, from wherever it comes, refreshes
    // them.
    auto depoisDeAbrir = [this](db::Dataset& d) {
        for (const char* c : {"PESO_BRUTO", "VALOR_TOTAL", "VALOR_TOTAL_FATURAR"}) formata(d, c, ",0.00");
        formata(d, "TOTAL_VOLUME", ",0.000");
        AtualizaBotoes();
    };
    Q_Pedido_Disponivel.afterOpen = depoisDeAbrir;
    Q_Reentregas.afterOpen = depoisDeAbrir;
    Q_Carga.afterOpen = depoisDeAbrir;
    Q_Pedido_Setor.afterOpen = [this](db::Dataset& d) {
        formata(d, "TOTAL_ENTREGAS", "###,###,###");
        formata(d, "QUANTIDADE", "###,###,###");
        formata(d, "PESO", ",0.00");
        formata(d, "VALOR_TOTAL", ",0.00");
        AtualizaBotoes();
    };
    // Sets the parameters even when the query is opened directly and not through reabre.
    // Q_Pedido_Setor has no such handler and gets its parameters from reabre.
    Q_Carga.beforeOpen = [this](db::Dataset&) { parametrosCarga(Q_Carga); };
    Q_Reentregas.beforeOpen = [this](db::Dataset&) { parametrosCarga(Q_Reentregas); };

    // False because this grid has no FATURAMENTO_ANTECIPADO column; the same holds for the load's
    // grid.
    View_PedidosMontados->onCellStyle = [this](const grid::CellContext& c, grid::CellStyle& s) {
        grdCustomDrawCell(c, s, false);
    };
    // The shared colouring runs first, then the green it may have set is turned back to black for
    // a transshipment. The comparison needs exactly the green of corPedido, and selected cells are
    // left out so that they keep their white text.
    View_Carga->onCellStyle = [this](const grid::CellContext& c, grid::CellStyle& s) {
        grdCustomDrawCell(c, s, false);
        // A transshipment load's list marks holidays only.
        if (carga.transbordo && !c.selected && s.textColor == QColor(0, 128, 0)) s.textColor = QColor(0, 0, 0);
    };
    View_Disponiveis->onCellStyle = [this](const grid::CellContext& c, grid::CellStyle& s) {
        grdCustomDrawCell(c, s, true);
    };
    View_Reentregas->onCellStyle = View_Disponiveis->onCellStyle;
    // Double-clicks open the order's items while "&Itens Pedido" is enabled.
    for (grid::TableView* g : {View_Carga, View_Disponiveis, View_Reentregas}) {
        // The grid pointer is captured by value, so each handler keeps its own grid after the loop
        // has moved on.
        g->onDblClick = [this, g](forms::Component*) {
            if (!B_Itens->enabled() || !g->dataset() || !g->dataset()->active() || g->dataset()->isEmpty()) return;
            abreItensPedido(g->dataset()->fieldByName("SEQUENCIAL_PEDIDO").value());
        };
    }
}

// The base class runs first. The search text starts as the statement the constructor put into
// Q_Pedido_Disponivel, which is why it is saved before any tab change can replace it.
void TF_Romaneio_Detalhe_Pedido_Romaneio::FormCreate(forms::Component* sender) {
    TF_Single_Form::FormCreate(sender);
    permitiAdicionarPedido = true;
    sql_pedido_disponivel = Q_Pedido_Disponivel.sql().text();
    // Owned by the dialog: a second dialog (the transshipment's) may outlive
    // the windows the application frees first at unload.
    feriados_ = forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>(this);
    // The global refers to the holiday window of the dialog created last; feriados_ remembers this
    // dialog's own, which FormDestroy needs to tell them apart.
    F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = feriados_;
}

// Clears the global only if it still means this dialog's holiday window, since another dialog may
// have taken it over. Nothing is deleted here: the window is owned by the dialog.
void TF_Romaneio_Detalhe_Pedido_Romaneio::FormDestroy(forms::Component* sender) {
    TF_Single_Form::FormDestroy(sender);
    if (F_Romaneio_Detalhe_Pedido_Romaneio_Feriado == feriados_) F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;
    feriados_ = nullptr;
}

// Brings the dialog to a known state at each showing. The date, totals source and load statement
// are set before the lists open, and the filters before the search runs.
void TF_Romaneio_Detalhe_Pedido_Romaneio::FormShow(forms::Component* sender) {
    TF_Single_Form::FormShow(sender);
    // The server's date, not the workstation's, decides which orders count as preferring a later
    // invoice date.
    hoje_ = RetornaDataServidor().days;
    for (forms::DBEdit* e : {edtPesoBruto, edtCapacidade, edtDisponivel, edtValorTotal, edtEntregas, edtVolume,
                             edtCapacidadeM3, edtDisponivelM3})
        e->setDataSource(carga.DS_Peso);
    PageControl1->setActivePage(tabAvulso);
    PageControl2->setActivePage(tabDisponiveis);
    // A transshipment load takes no re-deliveries.
    Q_Carga.close();
    Q_Carga.sql().setText(montagem::carga(carga.transbordo).completo());
    tabReentregas->setTabVisible(!carga.transbordo);
    // Testing visible() as well means this loop can only hide columns: one created hidden stays
    // hidden for ordinary loads. Fields a grid does not have are skipped.
    for (grid::TableView* g : {View_Disponiveis, View_PedidosMontados, View_Carga})
        for (const char* campo : {"HORARIO_RECEBIMENTO", "BAIRRO", "DESCRICAO_REENTREGA", "REENTREGA"})
            if (grid::GridColumn* c = g->columnByFieldName(campo)) c->setVisible(!carga.transbordo && c->visible());
    // The transshipment dialog keeps no statement between showings: every
    // showing starts on "Pedidos Disponíveis" with the orders without a load.
    if (carga.transbordo) sql_pedido_disponivel = montagem::pedidoDisponivelInicial().completo();
    CheckBox1->setChecked(true);
    // The handler is called directly, so the filter takes effect even if the box was already
    // checked and its state did not change.
    CheckBox1Click(CheckBox1);
    if (numero(RetornaConfiguracao("FILTRO_PREFERENCIA_FAT_CARGA")) == 1) {
        CheckBox2->setChecked(true);
        CheckBox2Click(CheckBox2);
        RadioButton1->setChecked(true);
    } else {
        CheckBox2->setChecked(false);
        CheckBox2Click(CheckBox2);
    }
    // Runs only after the check boxes are set, so the first search already uses the chosen
    // filters.
    b_executaClick(b_executa);
    abreCarga();
    PageControl2->setActivePage(tabDisponiveis);

    filtroDigitacao = db::toText(
        RetornaCampo("ORVEX_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", RetornaEmpresaAtual()));
    for (forms::ComboBox* c : {Criterio1, Criterio2}) {
        // The two variable entries are removed before being added again, so repeated showings do
        // not duplicate them. With entries A, B and "< Nenhum >" and filter "R", the list becomes
        // A, B, "Setor de Venda", "< Nenhum >", and index 3 is selected. "< Nenhum >" must stay
        // last, because the selection is computed as the size minus one.
        std::vector<std::string> itens = c->items();
        std::erase_if(itens, [](const std::string& i) { return i == "< Nenhum >" || i == "Setor de Venda"; });
        if (filtroDigitacao == "R") itens.push_back("Setor de Venda");
        itens.push_back("< Nenhum >");
        c->setItems(itens);
        c->setItemIndex(static_cast<int>(itens.size()) - 1);
    }

    pnlRomaneio->setVisible(carga.transbordo);
    lblRomaneio->setCaption(db::isNull(carga.SEQUENCIAL_ROMANEIO) ? "" : db::toText(carga.SEQUENCIAL_ROMANEIO));
    // The column arrangement below applies to ordinary loads only.
    if (carga.transbordo) {
        setCaption("Pedidos");
        return;
    }
    for (grid::TableView* g : {View_Carga, View_Disponiveis, View_Reentregas, View_PedidosMontados})
        posicionaColunaHorario(*g);
    grid::GridColumn* ordem = View_Carga->columnByFieldName("ORDEM_CARREGAMENTO");
    // The same field is shown under two names: as loading order when the flag is 1, otherwise as
    // boarding order. The longer caption gets the wider column.
    const bool carregamento = carga.v_ordem_carregamento_romaneio == 1;
    ordem->setCaption(carregamento ? "Ordem Carregamento" : "Ordem Embarque");
    ordem->setWidth(carregamento ? 100 : 70);
}

// Makes a later showing of an ordinary load start from the available orders, whichever tab was
// open at closing. A transshipment is skipped because FormShow sets its statement anew.
void TF_Romaneio_Detalhe_Pedido_Romaneio::FormClose(forms::Component*) {
    if (carga.transbordo) return;
    sql_pedido_disponivel = Q_PedidoDisponivel.sql().text();
}

// Puts the receiving-time column directly after the delivery sector when that time is mandatory,
// otherwise after the manager column. Nothing moves if either column is missing.
void TF_Romaneio_Detalhe_Pedido_Romaneio::posicionaColunaHorario(grid::TableView& grade) {
    grid::GridColumn* horario = grade.columnByFieldName("HORARIO_RECEBIMENTO");
    grid::GridColumn* alvo =
        colunaPorTitulo(grade, carga.v_obriga_inf_horario_recebimento == 1 ? "Setor Entrega" : "Gerente/Supervisor");
    if (!horario || !alvo || horario == alvo) return;
    // Moving a column from the left of the target shifts the target one place left, so the
    // target's old index is already the place after it. In the load grid the time starts at 18 and
    // the sector is at 3, giving 4. If a later showing moves it back from 4, the manager column is
    // by then at 18, so the result is 18.
    const int destino = alvo->index() + (horario->index() < alvo->index() ? 0 : 1);
    horario->setIndex(destino);
}

// Sets just the parameters that the statement contains, so statements with different parameters
// can share it.
void TF_Romaneio_Detalhe_Pedido_Romaneio::parametrosCarga(db::Query& query) const {
    const std::pair<const char*, db::Value> valores[] = {
        {"SEQUENCIAL_ROMANEIO", carga.SEQUENCIAL_ROMANEIO},
        {"CODIGO_EMPRESA", carga.CODIGO_EMPRESA},
        {"DATA_SAIDA", carga.DATA_SAIDA},
        {"DATA", carga.DATA},
        {"ORDEM_CARREGAMENTO_ROMANEIO", db::Value(std::int64_t(carga.v_ordem_carregamento_romaneio))},
    };
    for (const auto& [nome, valor] : valores)
        if (db::Param* p = query.params().findParam(nome)) p->setValue(valor);
}

// Runs the query again with the current load values. Given an order, it tries to return to that
// row; with a null order, or a result without SEQUENCIAL_PEDIDO, the cursor stays where opening
// left it.
void TF_Romaneio_Detalhe_Pedido_Romaneio::reabre(db::Query& query, const db::Value& pedido) {
    query.close();
    parametrosCarga(query);
    query.open();
    if (!db::isNull(pedido) && query.findField("SEQUENCIAL_PEDIDO")) query.locate("SEQUENCIAL_PEDIDO", {pedido});
}

// These wrappers name the list to refresh. The order passed in is the one to stand on afterwards;
// the sector list takes none, as its rows are totals per city.
void TF_Romaneio_Detalhe_Pedido_Romaneio::abreCarga(const db::Value& pedido) { reabre(Q_Carga, pedido); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::abreReentregas(const db::Value& pedido) { reabre(Q_Reentregas, pedido); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::abrePedidoSetor() { reabre(Q_Pedido_Setor); }

void TF_Romaneio_Detalhe_Pedido_Romaneio::atualizaPeso() {
    // The callback is optional, and calling an empty std::function would throw.
    if (carga.atualizaPeso) carga.atualizaPeso();
}

// A transshipment may always be changed, and no query runs for it. An ordinary load is open to
// everyone unless it has been routed; then the user needs a personal right. It also rewrites the
// window title, so calling it is more than a test, and it leaves Q_VerificaRoteirizacao open on
// this load.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::PermiteAlterarCarga() {
    if (carga.transbordo) return true;
    Q_VerificaRoteirizacao.close();
    Q_VerificaRoteirizacao.paramByName("SEQUENCIAL_ROMANEIO").setValue(carga.SEQUENCIAL_ROMANEIO);
    Q_VerificaRoteirizacao.open();
    bool permite = true;
    if (Q_VerificaRoteirizacao.fieldByName("POSSUI_ROTEIRIZACAO").asInteger() == 1) {
        // Looked up only for a routed load. A database user without an employee row is refused,
        // and a null right counts as 0 through NVL.
        db::Query direito("Q_PermiteAlterarRomIntegrado");
        direito.setDatabaseName("Data_Base");
        direito.sql().setText(
            "SELECT /*PRG #4712*/ NVL(PERMITE_ALTERAR_ROM_INTEGRADO, 0) PERMITE FROM ORVEX_RH.FUNCIONARIO"
            " WHERE USERNAME = USER");
        direito.open();
        permite = !direito.isEmpty() && direito.fieldByName("PERMITE").asInteger() == 1;
    }
    const std::string descricao = db::trimmed(Q_VerificaRoteirizacao.fieldByName("DESCRICAO_ROTEIRIZACAO").asString());
    // The description is added only when there is one: load 512 with the description ABC gives
    // "Montagem do Romaneio 512- ABC".
    std::string titulo = "Montagem do Romaneio " + db::toText(carga.romaneioPedidoAtual);
    if (!descricao.empty()) titulo += "- " + descricao;
    setCaption(titulo);
    return permite;
}

// Called after each opening of the main lists, so it also repeats the routing check each time. It
// must not open any of those lists itself, or it would call itself again through afterOpen.
void TF_Romaneio_Detalhe_Pedido_Romaneio::AtualizaBotoes() {
    if (!PermiteAlterarCarga()) {
        for (forms::Control* c : {static_cast<forms::Control*>(b_adiciona), static_cast<forms::Control*>(b_remove),
                                  static_cast<forms::Control*>(B_Itens)})
            c->setEnabled(false);
    } else {
        db::Query& lista = PageControl1->activePage() == tabSetor ? Q_Pedido_Setor : Q_Pedido_Disponivel;
        // Adding needs at least one row in the list behind the current page.
        // permitiAdicionarPedido can block it for an ordinary load but has no effect on a
        // transshipment.
        b_adiciona->setEnabled(lista.active() && !lista.isEmpty() && (permitiAdicionarPedido || carga.transbordo));
        const bool temCarga = Q_Carga.active() && !Q_Carga.isEmpty();
        b_remove->setEnabled(temCarga);
        B_Itens->setEnabled(temCarga);
    }
    // The menu items copy the buttons' state because they lead to the same handlers; otherwise a
    // blocked action would still be open through the menu.
    Adiciona1->setEnabled(b_adiciona->enabled());
    MenuItem1->setEnabled(b_adiciona->enabled());
    Remove1->setEnabled(b_remove->enabled());
}

// The outer page is tested first, since the inner page keeps its last value even while the sector
// page is in front. The available orders are the fallback.
grid::TableView* TF_Romaneio_Detalhe_Pedido_Romaneio::gradeAtiva() const {
    if (PageControl1->activePage() == tabSetor) return View_PedidosDisponiveis;
    if (PageControl2->activePage() == tabReentregas) return View_Reentregas;
    if (PageControl2->activePage() == tabMontados) return View_PedidosMontados;
    return View_Disponiveis;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl1Change(forms::Component*) {
    // The sector totals are read again at each visit, so they reflect orders moved in the
    // meantime.
    if (PageControl1->activePage() == tabSetor) abrePedidoSetor();
}

// The statement has to be chosen before the search runs. The re-delivery tab leaves it untouched,
// and returning to either of the other tabs sets it again.
void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl2Change(forms::Component*) {
    if (PageControl2->activePage() == tabDisponiveis) sql_pedido_disponivel = Q_PedidoDisponivel.sql().text();
    else if (PageControl2->activePage() == tabMontados) sql_pedido_disponivel = Q_PedidoMontado.sql().text();
    b_executaClick(b_executa);
}

// The tests run in order of priority: a holiday beats a later invoice preference, which beats
// early invoicing; everything else is black. Grids without the early-invoicing field pass false
// for `antecipado`.
QColor TF_Romaneio_Detalhe_Pedido_Romaneio::corPedido(const db::Value& feriadoCidade, const db::Value& preferencia,
                                                      const db::Value& faturamentoAntecipado, bool antecipado,
                                                      double hoje) {
    if (numero(feriadoCidade) > 0) return QColor(255, 0, 0);
    // Whole days are compared, so the time of day plays no part: with today at 45000.6, a
    // preference of 45000.9 is not later, while 45001.0 is and turns green. A preference that
    // holds no date counts as today and so never turns green.
    double dia = std::floor(hoje);
    if (const auto* d = std::get_if<db::DateTime>(&preferencia)) dia = std::floor(d->days);
    if (std::floor(hoje) < dia) return QColor(0, 128, 0);
    if (antecipado && db::trimmed(db::toText(faturamentoAntecipado)) == "1") return QColor(0, 0, 255);
    return QColor(0, 0, 0);
}

// Selected cells get fixed colours and return early, because the warning colours would be hard to
// read on the dark background.
void TF_Romaneio_Detalhe_Pedido_Romaneio::grdCustomDrawCell(const grid::CellContext& cell, grid::CellStyle& style,
                                                            bool antecipado) {
    if (cell.selected) {
        style.textColor = Qt::white;
        style.background = QColor(10, 36, 106);
        return;
    }
    const db::Value antecipadoValor = antecipado ? cell.value("FATURAMENTO_ANTECIPADO") : db::Value{};
    style.textColor = corPedido(cell.value("FERIADO_CIDADE"), cell.value("PREFERENCIA_FATURAMENTO"), antecipadoValor,
                                antecipado, hoje_);
}

// Works on the current row of the load, whichever grid has the focus; the double-click handler
// uses the row of the grid that was clicked.
void TF_Romaneio_Detalhe_Pedido_Romaneio::B_ItensClick(forms::Component*) {
    if (!Q_Carga.active() || Q_Carga.isEmpty()) return;
    abreItensPedido(Q_Carga.fieldByName("SEQUENCIAL_PEDIDO").value());
}

// The guard destroys the dialog when the function ends, also by an exception. std::exchange clears
// the global first, so it never points at a dialog being destroyed. Abre receives the order before
// the modal loop starts.
void TF_Romaneio_Detalhe_Pedido_Romaneio::abreItensPedido(const db::Value& sequencialPedido) {
    F_Romaneio_Detalhe_Itens_Pedido = forms::Form::create<TF_Romaneio_Detalhe_Itens_Pedido>(this);
    const auto libera =
        core::onScopeExit([] { forms::Component::destroy(std::exchange(F_Romaneio_Detalhe_Itens_Pedido, nullptr)); });
    F_Romaneio_Detalhe_Itens_Pedido->Abre(sequencialPedido);
    F_Romaneio_Detalhe_Itens_Pedido->showModal();
}

// Tells the load form which load is meant, where a callback for that exists, then opens the
// loading-order editor. All its values are set before showModal, since the editor expects them by
// the time it shows.
void TF_Romaneio_Detalhe_Pedido_Romaneio::b_ordemClick(forms::Component*) {
    if (carga.defineNumeroRomaneio) carga.defineNumeroRomaneio(carga.romaneioPedidoAtual);
    F_Romaneio_Detalhe_Ordem_Carregamento = forms::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>(this);
    const auto libera = core::onScopeExit(
        [] { forms::Component::destroy(std::exchange(F_Romaneio_Detalhe_Ordem_Carregamento, nullptr)); });
    F_Romaneio_Detalhe_Ordem_Carregamento->numero_romaneio = carga.romaneioPedidoAtual;
    F_Romaneio_Detalhe_Ordem_Carregamento->v_ordem_carregamento_romaneio = carga.v_ordem_carregamento_romaneio;
    F_Romaneio_Detalhe_Ordem_Carregamento->v_obriga_inf_horario_recebimento = carga.v_obriga_inf_horario_recebimento;
    F_Romaneio_Detalhe_Ordem_Carregamento->empresa = carga.empresaSelecionada;
    // The editor borrows this dialog's query and does not own it. That works because the editor is
    // modal and is destroyed before this function returns.
    F_Romaneio_Detalhe_Ordem_Carregamento->Q_VerificaRoteirizacao = &Q_VerificaRoteirizacao;
    F_Romaneio_Detalhe_Ordem_Carregamento->showModal();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::SelecionaTodos1Click(forms::Component*) { View_Carga->selectAll(); }

// Does nothing on the re-delivery tab, whose grid is not set up for multiple selection.
void TF_Romaneio_Detalhe_Pedido_Romaneio::SelecionaTodos2Click(forms::Component*) {
    if (PageControl2->activePage() == tabDisponiveis) View_Disponiveis->selectAll();
    else if (PageControl2->activePage() == tabMontados) View_PedidosMontados->selectAll();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::MenuItem2Click(forms::Component*) { View_PedidosDisponiveis->selectAll(); }
