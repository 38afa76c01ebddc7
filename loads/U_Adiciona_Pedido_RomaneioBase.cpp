/*
 * Drives a window with two grids: the orders that can join a load on the left, the orders of the
 * current load on the right. The constructor builds the controls, gives the queries their
 * statements and wires the events, with carregamento_ choosing between the plain window and its
 * twin. FormShow picks the region or team statement, binds parameters taken from the open order
 * list and opens it; later filters and reloads repeat the same order: text, parameters, open.
 * sequencial_romaneio, a text that is empty while there is no load, keys the statements about the
 * load, and query events keep the buttons in step with the rows.
 */
#include "loads/U_Adiciona_Pedido_RomaneioBase.h"

#include "dbutil/U_Global_Library.h"
#include "framework/ToolBarStrip.h"
#include "framework/U_PesquisaGlobal5.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "loads/U_Adiciona_Pedido_RomaneioSql.h"
#include "loads/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "loads/U_Romaneio_PlanejamentoSql.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Label.h"
#include "platform/forms/RadioGroup.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

const char* kSelecione = "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !";

// Fifteen significant digits keep whole numbers whole: 1234567 gives "1234567", where the default
// precision of six would give "1.23457e+06".
std::string numero(double v) { return QString::number(v, 'g', 15).toStdString(); }

// A statement on the shared connection.
struct Comando : db::Query {
    explicit Comando(const std::string& sql) : db::Query("Q_Comando") {
        setDatabaseName("Data_Base");
        // The qualifier is needed because the constructor's parameter hides the inherited sql()
        // method.
        this->sql().setText(sql);
    }
};

}  // namespace

TF_AdicionaPedidoRomaneioBase::TF_AdicionaPedidoRomaneioBase(forms::Component* owner, std::string name,
                                                             bool carregamento)
    : TF_Single_Form5(owner, std::move(name)),
      carregamento_(carregamento) {
    setCaption(carregamento ? "-" : "Adiciona Pedido ao Romaneio");
    setBounds(0, 0, 1280, 720);

    b_enviar = toolBarButton(*this, ToolBar1, carregamento ? "b_Enviar" : "b_enviar", "&Enviar Expedição", 110,
                             ToolBar1->height());
    b_Romaneio = toolBarButton(*this, ToolBar1, "b_Romaneio", "Romaneio", 80, ToolBar1->height());

    PanelInferior = new forms::Panel(this, this, "PanelInferior");
    PanelInferior->setAlign(forms::Align::bottom);
    PanelInferior->setBounds(0, 0, 1280, 64);
    Label3 = new forms::Label(this, PanelInferior, "Label3", "Quantidade Pedidos");
    Label3->setBounds(8, 8, 120, 16);
    Label4 = new forms::Label(this, PanelInferior, "Label4", "0");
    Label4->setBounds(144, 8, 50, 16);
    Label6 = new forms::Label(this, PanelInferior, "Label6", "Peso");
    Label6->setBounds(200, 8, 40, 16);
    Label5 = new forms::Label(this, PanelInferior, "Label5", "0.000");
    Label5->setBounds(240, 8, 140, 16);
    chkMeusPedidos = new forms::CheckBox(this, PanelInferior, "chkMeusPedidos", "Visualizar Somente  meus Pedidos");
    chkMeusPedidos->setBounds(8, 34, 240, 20);
    // The twin does not offer this filter; the beforeOpen handler and FormShow skip it under the
    // same flag.
    chkMeusPedidos->setVisible(!carregamento);
    CHK_FiltroData = new forms::CheckBox(this, PanelInferior, "CHK_FiltroData", "Data Entrega");
    CHK_FiltroData->setBounds(260, 34, 110, 20);
    EDT_DataInicial = new forms::DateEdit(this, PanelInferior, "EDT_DataInicial");
    EDT_DataInicial->setBounds(372, 32, 110, 22);
    EDT_DataFinal = new forms::DateEdit(this, PanelInferior, "EDT_DataFinal");
    EDT_DataFinal->setBounds(488, 32, 110, 22);
    B_Filtrar = new forms::Button(this, PanelInferior, "B_Filtrar", "Filtrar");
    B_Filtrar->setBounds(604, 30, 70, 26);
    rdgNomeSocialRazaoSocial =
        new forms::RadioGroup(this, PanelInferior, "rdgNomeSocialRazaoSocial", "Identificar clientes por");
    rdgNomeSocialRazaoSocial->setItems({"Nome Fantasia", "Razão Social"});
    rdgNomeSocialRazaoSocial->setColumns(2);
    rdgNomeSocialRazaoSocial->setBounds(690, 2, 260, 58);
    // Set before the click handler is attached further down, since that handler reaches into both
    // grids, which do not exist yet at this point.
    rdgNomeSocialRazaoSocial->setItemIndex(0);
    Label1 = new forms::Label(this, PanelInferior, "Label1", "Observações");
    Label1->setBounds(960, 8, 80, 16);
    Edit1 = new forms::Edit(this, PanelInferior, "Edit1");
    Edit1->setBounds(960, 28, 310, 22);

    GroupBox1 = new forms::GroupBox(this, this, "GroupBox1");
    GroupBox1->setCaption("Pedidos");
    PanelMeio = new forms::Panel(this, this, "PanelMeio");
    PanelMeio->setBevel(forms::Bevel::none);
    GroupBox2 = new forms::GroupBox(this, this, "GroupBox2");
    GroupBox2->setCaption("Romaneio");
    PanelDireita = new forms::Panel(this, this, "PanelDireita");
    PanelDireita->setBevel(forms::Bevel::none);
    auto botao = [this](forms::Panel* p, const char* nome, const char* caption, int y) {
        auto* b = new forms::Button(this, p, nome, caption);
        b->setBounds(4, y, 40, 30);
        return b;
    };
    b_Adiciona_Todos = botao(PanelMeio, "b_Adiciona_Todos", ">>", 120);
    b_Adiciona = botao(PanelMeio, "b_Adiciona", ">", 160);
    b_Remove_Todos = botao(PanelMeio, "b_Remove_Todos", "<<", 220);
    b_Remove = botao(PanelMeio, "b_Remove", "<", 260);
    b_Sobe = botao(PanelDireita, "b_Sobe", "▲", 160);
    b_Desce = botao(PanelDireita, "b_Desce", "▼", 200);
    b_Sobe->setHint("Adiantar o pedido na ordem de carregamento");
    b_Desce->setHint("Atrasar o pedido na ordem de carregamento");

    DBGrid1 = new grid::TableView(this, GroupBox1, "DBGrid1");
    DBGrid1->setDataSource(&DS_Pedidos);
    DBGrid1->setMultiSelect(true);
    DBGrid1->setReadOnly(true);
    DBGrid1->setHint(kSelecione);
    DBGrid2 = new grid::TableView(this, GroupBox2, "DBGrid2");
    DBGrid2->setDataSource(&DS_Pedido_Romaneio);
    DBGrid2->setMultiSelect(true);
    DBGrid2->setReadOnly(true);
    struct Coluna {
        const char* caption;
        const char* campo;
        int largura;
    };
    // The two variants bring the freight under different field names, so both grids take the name
    // from here.
    const char* frete = carregamento ? "FRETE" : "CODIGO_MODALIDADE_FRETE";
    std::vector<Coluna> disponiveis = {{"Pedido", "NUMERO_PEDIDO", 60},
                                       {"Emissão", "DATA_EMISSAO", 86},
                                       {"Entrega", "DATA_ENTREGA", 86},
                                       {"Valor", "VALOR_TOTAL", 80},
                                       {"Código", "CODIGO_CLIENTE", 56},
                                       {"Nome Fantasia Cliente", "FANTASIA", 180},
                                       {"Local de Entrega", "LOCAL_ENTREGA", 220},
                                       {"Frete", frete, 40},
                                       {"CEP", "CEP", 70},
                                       {"Cidade", "CIDADE", 110},
                                       {"UF", "UF", 30},
                                       {"Bairro", "BAIRRO", 100},
                                       {"Tipo Comissão", "DESCRICAO_COMPOSICAO", 90},
                                       {"Previsão Embarque", "DATA_ENTREGA", 90},
                                       {"Peso Pedido", "PESO_TOTAL_PEDIDO", 80}};
    // Positions are counted from 0 in the list above, so a column inserted there shifts these
    // indexes. The erase comes after position 5, and the swap stays before it, so the client name
    // remains at 5, where rdgNomeSocialRazaoSocialPropertiesChange expects it.
    if (carregamento) {
        disponiveis.erase(disponiveis.begin() + 12);  // no "Tipo Comissão"
        std::swap(disponiveis[1], disponiveis[2]);  // "Entrega" before "Emissão"
    }
    // Column names come from a running index, c1_0, c1_1 and so on, and not from the field,
    // because DATA_ENTREGA feeds two columns of this grid.
    int i = 0;
    for (const Coluna& c : disponiveis) {
        auto& col = DBGrid1->createColumn("c1_" + std::to_string(i++), c.campo);
        col.setCaption(c.caption);
        col.setWidth(c.largura);
    }
    const std::vector<Coluna> doRomaneio = {{"Ord.", "ORDEM_CARREGAMENTO", 36},
                                            {"Pedido", "NUMERO_PEDIDO", 60},
                                            {"Emissão", "DATA_EMISSAO", 86},
                                            {"Valor", "VALOR_TOTAL", 80},
                                            {"Código", "CODIGO_CLIENTE", 56},
                                            {"Nome Fantasia Cliente", "FANTASIA", 180},
                                            {"Local de Entrega", "LOCAL_ENTREGA", 220},
                                            {"Frete", frete, 40},
                                            {"Previsão Embarque", "DATA_ENTREGA", 90},
                                            {"Cidade", "CIDADE", 110},
                                            {"UF", "UF", 30},
                                            {"Bairro", "BAIRRO", 100},
                                            {"Peso Pedido", "PESO_TOTAL_PEDIDO", 80}};
    i = 0;
    for (const Coluna& c : doRomaneio) {
        auto& col = DBGrid2->createColumn("c2_" + std::to_string(i++), c.campo);
        col.setCaption(c.caption);
        col.setWidth(c.largura);
    }
    for (grid::TableView* g : {DBGrid1, DBGrid2}) {
        for (const char* campo : {"VALOR_TOTAL"})
            if (auto* c = g->columnByFieldName(campo)) c->setDisplayFormat(",0.00");
        if (auto* c = g->columnByFieldName("PESO_TOTAL_PEDIDO")) c->setDisplayFormat("###,###0.000");
        // The dates are matched by walking the columns, since a lookup by field name yields one
        // column and DATA_ENTREGA is shown twice in the first grid.
        for (auto* c : g->columns())
            if (c->fieldName() == "DATA_EMISSAO" || c->fieldName() == "DATA_ENTREGA") c->setDisplayFormat("dd/mm/yyyy");
    }

    for (db::Query* q :
         {&Q_Pedidos, &Q_PedidosRegiao, &Q_PedidosEquipe, &Q_PedidoRegiaoFiltroData, &Q_PedidoEquipeFiltroData,
          &Q_Pedido_Romaneio, &Q_OrdemCarregamento, &Q_Marchant, &Q_VerificaRoteirizacao, &Q_Inverte_Ordem})
        q->setDatabaseName("Data_Base");
    // These four queries serve as holders of text: FormShow, chkMeusPedidosClick and
    // B_FiltrarClick copy one of them into Q_Pedidos, which is the query that gets opened. The two
    // flags after carregamento select region against team, and with against without the delivery
    // date range.
    Q_PedidosRegiao.sql().setText(loads::SqlPedidosDisponiveis(carregamento, true, false));
    Q_PedidosEquipe.sql().setText(loads::SqlPedidosDisponiveis(carregamento, false, false));
    Q_PedidoRegiaoFiltroData.sql().setText(loads::SqlPedidosDisponiveis(carregamento, true, true));
    Q_PedidoEquipeFiltroData.sql().setText(loads::SqlPedidosDisponiveis(carregamento, false, true));
    Q_Pedido_Romaneio.sql().setText(loads::SqlPedidoRomaneio(carregamento));
    const std::string m = carregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/";
    Q_OrdemCarregamento.sql().setText("select " + m +
                                      " max(ordem_carregamento) ordem_carregamento from orvex_ven.pedido"
                                      " where sequencial_romaneio = :sequencial_romaneio");
    Q_Marchant.sql().setText("SELECT " + m +
                             " COUNT(*) QUANTIDADE FROM ORVEX_VEN.PEDIDO PEDIDO"
                             " WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND " +
                             loads::CondicaoMarchant("PEDIDO"));
    Q_VerificaRoteirizacao.sql().setText(loads::SqlVerificaRoteirizacao(m));
    Q_Inverte_Ordem.sql().setText(loads::SqlInverteOrdem());

    Q_Pedidos.afterOpen = [this](db::Dataset&) {
        b_Adiciona->setEnabled(!Q_Pedidos.isEmpty());
        b_Adiciona_Todos->setEnabled(!Q_Pedidos.isEmpty());
    };
    // Runs before each open of Q_Pedidos, so every path that reloads the list gets the current
    // state of the box without binding it itself. The user's permissions are fetched first if the
    // order list has not loaded them yet. The twin leaves at once.
    Q_Pedidos.beforeOpen = [this](db::Dataset&) {
        if (carregamento_) return;
        db::Query& permissao = *lista().Q_VerificaPermissao;
        if (!permissao.active()) lista().BuscaPermissaoUsuario();
        Q_Pedidos.paramByName("VISUALIZA_PEDIDOS_USUARIO").setAsFloat(chkMeusPedidos->checked() ? 1 : 0);
    };
    Q_Pedido_Romaneio.afterOpen = [this](db::Dataset&) {
        b_Remove->setEnabled(!Q_Pedido_Romaneio.isEmpty());
        b_Remove_Todos->setEnabled(!Q_Pedido_Romaneio.isEmpty());
    };
    // Runs as the current row of the load changes and decides what may be done with that order. An
    // empty load returns early, which leaves the remove buttons as afterOpen set them, disabled.
    Q_Pedido_Romaneio.afterScroll = [this](db::Dataset&) {
        if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return;
        // The twin blocks only orders with batches; the plain window any order of a load with one.
        const double lotes = Q_Pedido_Romaneio.fieldByName(carregamento_ ? "ITEM_EXPEDIDO" : "QDTE_EXPEDIDO").asFloat();
        b_Remove->setEnabled(lotes <= 0);
        b_Remove_Todos->setEnabled(lotes <= 0);
        const double posicao = Q_Pedido_Romaneio.fieldByName("ORDEM_CARREGAMENTO").asFloat();
        // The first order cannot move up nor the last one down. In a load numbered 1 to 4, row 1
        // allows only down, row 4 only up, and rows 2 and 3 both; a load of one order allows
        // neither. MaiorOrdem queries the database, so each row change costs one statement.
        b_Sobe->setEnabled(posicao != 1);
        b_Desce->setEnabled(posicao != MaiorOrdem());
    };

    DBGrid1->onDblClick = [this](forms::Component* s) { b_AdicionaClick(s); };
    DBGrid1->onTitleClick = [this](grid::TableView&, grid::GridColumn& c) { CliqueTitulo(Q_Pedidos, c.fieldName()); };
    // Only the twin lets a title click sort the load; in the plain window the right grid keeps the
    // order its statement gives.
    if (carregamento)
        DBGrid2->onTitleClick = [this](grid::TableView&, grid::GridColumn& c) {
            CliqueTitulo(Q_Pedido_Romaneio, c.fieldName());
        };
    b_Adiciona->onClick = [this](forms::Component* s) { b_AdicionaClick(s); };
    b_Adiciona_Todos->onClick = [this](forms::Component* s) { b_Adiciona_TodosClick(s); };
    b_Remove->onClick = [this](forms::Component* s) { b_RemoveClick(s); };
    b_Remove_Todos->onClick = [this](forms::Component* s) { b_Remove_TodosClick(s); };
    b_Sobe->onClick = [this](forms::Component* s) { b_SobeClick(s); };
    b_Desce->onClick = [this](forms::Component* s) { b_DesceClick(s); };
    b_Romaneio->onClick = [this](forms::Component* s) { b_RomaneioClick(s); };
    b_enviar->onClick = [this](forms::Component* s) { b_EnviarClick(s); };
    chkMeusPedidos->onClick = [this](forms::Component* s) { chkMeusPedidosClick(s); };
    CHK_FiltroData->onClick = [this](forms::Component* s) { CHK_FiltroDataClick(s); };
    B_Filtrar->onClick = [this](forms::Component* s) { B_FiltrarClick(s); };
    rdgNomeSocialRazaoSocial->onClick = [this](forms::Component* s) { rdgNomeSocialRazaoSocialPropertiesChange(s); };
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    AjustaLayout();
}

// The handlers capture this and touch buttons, so they are dropped before the queries and controls
// are torn down; a late event would otherwise reach a half-destroyed form. The grids let go of
// their data sources for the same reason.
TF_AdicionaPedidoRomaneioBase::~TF_AdicionaPedidoRomaneioBase() {
    Q_Pedidos.afterOpen = nullptr;
    Q_Pedidos.beforeOpen = nullptr;
    Q_Pedido_Romaneio.afterOpen = nullptr;
    Q_Pedido_Romaneio.afterScroll = nullptr;
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
}

// Single way to the order list, from which company, dates, region, team and permissions are read.
// It throws when the list is not open, so callers use the reference without a null check, and this
// window cannot work on its own.
TF_DigitacaoPedido& TF_AdicionaPedidoRomaneioBase::lista() const {
    if (!F_DigitacaoPedido) throw std::logic_error("a lista de pedidos não está aberta");
    return *F_DigitacaoPedido;
}

// Gives 0 when the text is empty or not a number, so after EstadoSemRomaneio the load's statements
// are bound to 0.
double TF_AdicionaPedidoRomaneioBase::numeroRomaneio() const {
    return QString::fromStdString(sequencial_romaneio).toDouble();
}

// Splits the width between the two grids, with a 50 pixel strip for the move buttons between them
// and another at the right. For a width of 1280, largura is (1280 - 100) / 2 = 590: the left group
// spans 0 to 590, the strip 590 to 640, the right group 640 to 1220 and the last strip 1220 to
// 1270.
void TF_AdicionaPedidoRomaneioBase::AjustaLayout() {
    const int meio = 50;
    const int largura = (width() - 2 * meio) / 2;
    const int topo = Panel_ToolBar->top() + Panel_ToolBar->height();
    const int altura = height() - topo - PanelInferior->height();
    GroupBox1->setBounds(0, topo, largura, altura);
    PanelMeio->setBounds(largura, topo, meio, altura);
    GroupBox2->setBounds(largura + meio, topo, largura - 10, altura);
    PanelDireita->setBounds(2 * largura + meio - 10, topo, meio, altura);
    DBGrid1->setBounds(6, 20, largura - 12, altura - 26);
    DBGrid2->setBounds(6, 20, largura - 22, altura - 26);
}

void TF_AdicionaPedidoRomaneioBase::FormCreate(forms::Component* sender) {
    TF_Single_Form5::FormCreate(sender);
    if (carregamento_) vFiltro_digitacao_pedido = "R";
}

// ---- Available orders

void TF_AdicionaPedidoRomaneioBase::AtribuiParametrosPedidos() {
    // Call this after the text of Q_Pedidos is set and before it is opened. FIsRegiao must agree
    // with that text, because it decides whether the region or the team parameter is bound. A list
    // with no company chosen is bound as company 0.
    TF_DigitacaoPedido& l = lista();
    Q_Pedidos.paramByName("CODIGO_EMPRESA")
        .setAsFloat(db::isNull(l.ComboEmpresa->keyValue()) ? 0
                                                           : db::toFloat(l.ComboEmpresa->keyValue(), "CODIGO_EMPRESA"));
    // The list's date boxes are the fallback. The plain window prefers the dates held in the
    // list's table when that has a row; the twin stays with the boxes.
    db::DateTime data = l.Data->date(), dataFinal = l.DataFinal->date();
    if (!carregamento_ && l.MainTable->active() && !l.MainTable->isEmpty()) {
        data = l.MainTable->fieldByName("DATA").asDateTime();
        dataFinal = l.MainTable->fieldByName("DATA_FINAL").asDateTime();
    }
    // FILTRAR_DATA, decided at show, holds for every statement that has it.
    if (Q_Pedidos.sql().text().find(":FILTRAR_DATA") != std::string::npos)
        Q_Pedidos.paramByName("FILTRAR_DATA").setAsFloat(filtrarData_);
    Q_Pedidos.paramByName("DATA").setAsDateTime(data);
    Q_Pedidos.paramByName("DATA_FINAL").setAsDateTime(dataFinal);
    if (FIsRegiao) {
        bool ok = false;
        // A region text that is not a whole number, an empty one included, is bound as 0 instead
        // of failing.
        const int regiao = QString::fromStdString(l.RegVenda()).toInt(&ok);
        Q_Pedidos.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(ok ? regiao : 0);
    } else {
        Q_Pedidos.paramByName("CODIGO_EQUIPE_VENDA").setAsString(db::trimmed(l.EqpVenda()));
    }
}

// Each showing starts afresh: flags reset, statement chosen, parameters bound, list opened, and
// the load side emptied last. The order matters, since AtribuiParametrosPedidos reads both
// FIsRegiao and filtrarData_, and the open reads the box of the user's own orders.
void TF_AdicionaPedidoRomaneioBase::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    AjustaLayout();
    existe_romaneio = false;
    FIsRegiao = FIsEquipe = false;
    criouRomaneio_ = false;
    double filtrar = 1;
    if (!carregamento_) {
        // An aggregate with no GROUP BY returns one row even when nothing matches, so the test is
        // for null and not for an empty result. One or more rows with key 2 give 1 and turn the
        // date filter off (0); no such row gives null and leaves it on (1).
        Comando q("select max(1) filtrar_por_pedido from orvex.clausula_in where chave = 2 ");
        q.open();
        if (!q.fieldByName("FILTRAR_POR_PEDIDO").isNull() && q.fieldByName("FILTRAR_POR_PEDIDO").asFloat() == 1)
            filtrar = 0;
    }
    Q_Pedidos.close();
    if (vFiltro_digitacao_pedido == "R") {
        Q_Pedidos.sql().setText(Q_PedidosRegiao.sql().text());
        FIsRegiao = true;
    } else {
        Q_Pedidos.sql().setText(Q_PedidosEquipe.sql().text());
        FIsEquipe = true;
    }
    // Kept as the text to go back to when the delivery date filter is unchecked. It already holds
    // the condition that was put into the statement before the window was shown.
    FSQLRomaneio = Q_Pedidos.sql().text();
    filtrarData_ = filtrar;
    AtribuiParametrosPedidos();
    // Whether the user sees only their own orders decides the box before the open.
    if (!carregamento_) {
        if (!lista().Q_VerificaPermissao->active()) lista().BuscaPermissaoUsuario();
        db::Query& p = *lista().Q_VerificaPermissao;
        const bool proprios = !p.isEmpty() && p.fieldByName("VISUALIZA_PEDIDOS_USUARIO").asFloat() == 1;
        // Users limited to their own orders get the box checked and locked; others start unchecked
        // and may change it. Q_Pedidos is closed here, so should the change fire the click
        // handler, that handler returns without opening anything.
        chkMeusPedidos->setChecked(proprios);
        chkMeusPedidos->setEnabled(!proprios);
    }
    Q_Pedidos.open();
    AtualizaBotaoRomaneio();
    EDT_DataInicial->setEnabled(CHK_FiltroData->checked());
    EDT_DataFinal->setEnabled(CHK_FiltroData->checked());
    B_Filtrar->setEnabled(CHK_FiltroData->checked());
    // Puts the field and title of the client column in line with the option still selected in the
    // radio group. The twin keeps the constructor's title until the user picks an option.
    if (!carregamento_) rdgNomeSocialRazaoSocialPropertiesChange(sender);
    EstadoSemRomaneio();
}

void TF_AdicionaPedidoRomaneioBase::chkMeusPedidosClick(forms::Component*) {
    if (!Q_Pedidos.active()) return;
    Q_Pedidos.close();
    // Goes back to the holder's text, so a sort written into Q_Pedidos by a title click is
    // dropped. The new state of the box reaches the statement through beforeOpen.
    Q_Pedidos.sql().setText(FIsRegiao ? Q_PedidosRegiao.sql().text() : Q_PedidosEquipe.sql().text());
    AtribuiParametrosPedidos();
    Q_Pedidos.open();
    AtualizaBotaoRomaneio();
}

void TF_AdicionaPedidoRomaneioBase::CHK_FiltroDataClick(forms::Component* sender) {
    const bool marcado = CHK_FiltroData->checked();
    EDT_DataInicial->setEnabled(marcado);
    EDT_DataFinal->setEnabled(marcado);
    B_Filtrar->setEnabled(marcado);
    if (marcado) {
        // The server's clock is used, not the workstation's, and floor cuts off the time of day:
        // 45000.75 becomes 45000, midnight of the same day. Checking the box only prepares the
        // dates; the list changes when B_Filtrar is clicked.
        const db::DateTime hoje{std::floor(RetornaDataServidor().days)};
        EDT_DataInicial->setDate(hoje);
        EDT_DataFinal->setDate(hoje);
        return;
    }
    EDT_DataInicial->clear();
    EDT_DataFinal->clear();
    // Unchecked, the list shows the unfiltered orders again.
    if (!Q_Pedidos.active()) return;
    Q_Pedidos.close();
    Q_Pedidos.sql().setText(FSQLRomaneio);
    AtribuiParametrosPedidos();
    Q_Pedidos.open();
    (void)sender;
}

void TF_AdicionaPedidoRomaneioBase::B_FiltrarClick(forms::Component*) {
    if (!CHK_FiltroData->checked()) return;
    Q_Pedidos.disableControls();
    // The grid stays frozen while the query is closed and reopened, and the guard releases it even
    // when the open throws.
    core::ScopeGuard volta([this] { Q_Pedidos.enableControls(); });
    Q_Pedidos.close();
    Q_Pedidos.sql().setText(FIsRegiao ? Q_PedidoRegiaoFiltroData.sql().text() : Q_PedidoEquipeFiltroData.sql().text());
    AtribuiParametrosPedidos();
    // These two belong to the date range statements alone, so they are bound here and not in
    // AtribuiParametrosPedidos.
    Q_Pedidos.paramByName("DATA_INICIAL_FILTRO").setAsDateTime(EDT_DataInicial->date());
    Q_Pedidos.paramByName("DATA_FINAL_FILTRO").setAsDateTime(EDT_DataFinal->date());
    Q_Pedidos.open();
}

// Works for both grids because the client name sits at position 5 in each. Only the column's field
// changes and nothing is reopened, so both statements have to return RAZAO_SOCIAL_CLIENTE as well
// as FANTASIA. A later title click sorts by whichever field is shown.
void TF_AdicionaPedidoRomaneioBase::rdgNomeSocialRazaoSocialPropertiesChange(forms::Component*) {
    const bool razao = rdgNomeSocialRazaoSocial->itemIndex() == 1;
    for (grid::TableView* g : {DBGrid1, DBGrid2}) {
        grid::GridColumn* c = g->columns().at(5);
        c->setFieldName(razao ? "RAZAO_SOCIAL_CLIENTE" : "FANTASIA");
        c->setCaption(razao ? "Razão Social" : "Nome Fantasia");
    }
}

// Sorts by rewriting the end of the statement and reopening it. The marker line shows where the
// previous sort began, so a second click replaces the first instead of adding to it. The sort
// lives only in this dataset's text and is lost when another text is set.
void TF_AdicionaPedidoRomaneioBase::CliqueTitulo(db::Query& dataset, const std::string& campo) {
    forms::HourGlass espera;
    std::vector<std::string> linhas;
    const std::string texto = dataset.sql().text();
    std::size_t inicio = 0;
    // Splits the text at line breaks. The bound includes size() so that a final break yields a
    // last empty line: "a", break, "b", break gives "a", "b" and "".
    while (inicio <= texto.size()) {
        const std::size_t fim = texto.find('\n', inicio);
        linhas.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    std::size_t achada = std::string::npos;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].find("/* Clausula ORDER BY */") != std::string::npos) achada = i;
    if (achada != std::string::npos && achada > 0) linhas.resize(achada);
    else linhas.push_back("/* Clausula WHERE */");
    linhas.push_back("/* Clausula ORDER BY */");
    linhas.push_back("ORDER BY \"" + campo + "\"");
    std::string novo;
    for (const std::string& l : linhas) novo += (novo.empty() ? "" : "\n") + l;
    dataset.close();
    dataset.sql().setText(novo);
    dataset.open();
}

// ---- The load shown

void TF_AdicionaPedidoRomaneioBase::AtualizaBotaoRomaneio() {
    // Asks whether the connected database user has a load not yet dispatched; the constant 1 is
    // selected because only the presence of a row matters. The button is hidden when there is
    // none.
    Comando q(std::string("SELECT ") + (carregamento_ ? "/*PRG# 6544*/" : "/*PRG# 0231*/") +
              " 1 FROM orvex_ven.romaneio WHERE usuario_visto = USER AND expedido = 0");
    q.open();
    b_Romaneio->setVisible(!q.isEmpty());
    b_Romaneio->setEnabled(!q.isEmpty());
}

// Returns the window to having no load. The remove buttons are disabled by hand because afterOpen
// sets them only when the query opens, not when it closes.
void TF_AdicionaPedidoRomaneioBase::EstadoSemRomaneio() {
    Q_Pedido_Romaneio.close();
    GroupBox2->setCaption("Romaneio");
    Label4->setCaption("0");
    Label5->setCaption("0.000");
    B_Sair->setEnabled(true);
    b_enviar->setEnabled(false);
    b_Remove->setEnabled(false);
    b_Remove_Todos->setEnabled(false);
    sequencial_romaneio.clear();
    criouRomaneio_ = false;
}

// Reloads the load's orders and puts the cursor back on the order it was on, so that the user
// keeps their place after a change. The identifier is read before the close, as the row is gone
// afterwards; 0 stands for no row.
void TF_AdicionaPedidoRomaneioBase::AbrePedidosRomaneio() {
    const double focado = Q_Pedido_Romaneio.active() && !Q_Pedido_Romaneio.isEmpty()
                              ? Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat()
                              : 0;
    Q_Pedido_Romaneio.close();
    Q_Pedido_Romaneio.paramByName("CODIGO_EMPRESA")
        .setAsFloat(db::toFloat(lista().ComboEmpresa->keyValue(), "CODIGO_EMPRESA"));
    Q_Pedido_Romaneio.paramByName("ROMANEIO").setAsFloat(numeroRomaneio());
    Q_Pedido_Romaneio.open();
    if (focado != 0) Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {db::Value(focado)});
    GroupBox2->setCaption(" Romaneio Número - " + sequencial_romaneio);
    // The count comes as a field repeated in the rows, so an empty load has none to read and shows
    // "0".
    Label4->setCaption(
        Q_Pedido_Romaneio.isEmpty() ? "0" : numero(Q_Pedido_Romaneio.fieldByName("QUANTIDADE_REGISTROS").asFloat()));
}

// Takes the total from the database, not from the grid's rows. The plain window adds up a database
// function per order; the twin adds up items, where type 'P' counts its quantity as the weight and
// others count gross weight times quantity. An item 'P' of 12.5 and 10 units of 2.5 give 12.5 + 25
// = 37.5.
void TF_AdicionaPedidoRomaneioBase::AtualizaPeso() {
    Comando q(carregamento_
                  ? "SELECT /*PRG# 6544*/ SUM(NVL(DECODE(ITEM_PEDIDO.TIPO_UNIDADE_MEDIDA, 'P',"
                    "       ITEM_PEDIDO.QUANTIDADE, PRODUTO.PESO_BRUTO * ITEM_PEDIDO.QUANTIDADE),0)) PESO_BRUTO"
                    "  FROM ORVEX_VEN.ITEM_PEDIDO ITEM_PEDIDO, ORVEX_VEN.PRODUTO PRODUTO, ORVEX_VEN.PEDIDO PEDIDO"
                    " WHERE PRODUTO.SEQUENCIAL_PRODUTO = ITEM_PEDIDO.SEQUENCIAL_PRODUTO"
                    "   AND PEDIDO.SEQUENCIAL_PEDIDO = ITEM_PEDIDO.SEQUENCIAL_PEDIDO"
                    "   AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO"
                  : "SELECT SUM(ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO)) PESO_TOTAL_PEDIDO "
                    "  FROM ORVEX_VEN.PEDIDO PEDIDO WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO");
    q.paramByName("ROMANEIO").setAsFloat(numeroRomaneio());
    q.open();
    // Read by position because the two statements name their column differently. A sum over no
    // rows is null and is shown as zero.
    const double peso = q.fields().empty() || q.fields()[0]->isNull() ? 0 : q.fields()[0]->asFloat();
    Label5->setCaption(grid::formatNumber(peso, "###,###,##0.000") + " KG");
}

// Queries again on every call, so it reflects positions just written. The maximum over a load
// without orders is null and becomes 0.
int TF_AdicionaPedidoRomaneioBase::MaiorOrdem() {
    Q_OrdemCarregamento.close();
    Q_OrdemCarregamento.paramByName("sequencial_romaneio").setAsFloat(numeroRomaneio());
    Q_OrdemCarregamento.open();
    const db::Field& f = Q_OrdemCarregamento.fieldByName("ORDEM_CARREGAMENTO");
    return f.isNull() ? 0 : static_cast<int>(f.asFloat());
}

// Judges the row the query stands on, so the caller has to position it first; both conditions must
// hold.
bool TF_AdicionaPedidoRomaneioBase::Marchant(db::Query& q) const {
    return q.fieldByName("COMPOSICAO").asString() == "R" && q.fieldByName("QTDE_MARCHANT").asFloat() > 0;
}

// Reads the identifiers from the grid's rows, without moving the query's cursor. The result is a
// copy, so it stays usable after the query is closed or reloaded; with nothing selected it is
// empty.
std::vector<double> TF_AdicionaPedidoRomaneioBase::Selecionados(grid::TableView& grade, db::Query& q) {
    std::vector<double> ids;
    for (int row : grade.selectedRows()) ids.push_back(db::toFloat(grade.value(row, "SEQUENCIAL_PEDIDO"), "PEDIDO"));
    (void)q;
    return ids;
}

std::string TF_AdicionaPedidoRomaneioBase::ObjetoCustoPedido(double pedido) {
    Comando q(
        "SELECT /*PRG# 0231*/ CODIGO_OBJETO_CUSTO FROM ORVEX_VEN.CATEGORIA_PEDIDO C, ORVEX_VEN.PEDIDO P"
        " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND P.SEQUENCIAL_PEDIDO = :PEDIDO");
    q.paramByName("PEDIDO").setAsFloat(pedido);
    q.open();
    // An empty text covers both an order without a matching category and a category without a
    // code; the row test comes first so that no field is read from an empty result.
    return q.isEmpty() || q.fieldByName("CODIGO_OBJETO_CUSTO").isNull()
               ? std::string()
               : q.fieldByName("CODIGO_OBJETO_CUSTO").asString();
}

// Writes the position of one order and leaves the others alone, so exchanging two orders takes two
// calls. It neither checks for a position already in use nor opens or commits a transaction.
void TF_AdicionaPedidoRomaneioBase::AtualizaOrdemCarregamento(double pedido, int posicao) {
    Comando q(
        "update /*PRG# 0231*/ orvex_ven.pedido set ordem_carregamento = :ordem_carregamento\n"
        "where sequencial_pedido = :sequencial_pedido ");
    q.paramByName("ordem_carregamento").setAsFloat(posicao);
    q.paramByName("sequencial_pedido").setAsFloat(pedido);
    q.execSQL();
}
