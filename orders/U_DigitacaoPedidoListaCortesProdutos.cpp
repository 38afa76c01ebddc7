/*
 * Shows the customer's order cuts in two grids, pending and discarded, and lets ticked pending
 * ones be discarded or put back into the order. Opening either query first runs a handler that
 * copies the customer, order and filter from the order form into its parameters, so a filter
 * change needs no more than reabre(). Ticks live in the FLAG column of the pending rows. Both
 * actions turn them into item numbers in the shared IN list 19, which must be cleared before it is
 * filled and filled before orders::cortes is called. Recovery must also pass the customer's credit
 * and order or day limits.
 */
#include "orders/U_DigitacaoPedidoListaCortesProdutos.h"

#include "dbutil/U_Global_Library.h"
#include "framework/ToolBarStrip.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedidoCortes.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioGroup.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridColumn.h"

#include <QVariant>

using orders::validacao::numero;

namespace {

// The cuts of the customer (every customer for 0) or of the order alone,
// with the product's stock of today.
std::string sqlCortes(bool pendentes) {
    using namespace orders::cortes;
    // Scalar subquery tied to the row's own P and PR, so stock is read per product and company. It
    // yields null, not 0, when the stock function has no row for the product; the pending list
    // relies on that difference.
    const std::string estoque =
        "(SELECT S.%s FROM TABLE(ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(P.CODIGO_EMPRESA, 0,"
        " PR.CODIGO_MATERIAL, TRUNC(SYSDATE))) S WHERE S.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)";
    // Works on a fresh copy at each call, so the %s is still there for the second stock column.
    auto coluna = [&](const char* c) {
        std::string s = estoque;
        s.replace(s.find("%s"), 2, c);
        return s;
    };
    // The inner select names the computed columns so that the outer one can use them by alias.
    // VALOR_TOTAL_ITEM multiplies the price by weight for a KG product and by quantity otherwise:
    // a cut of 10 pieces weighing 12.5 at a price of 3.20 gives 40.00 for KG and 32.00 for other
    // units.
    std::string s =
        std::string("SELECT ") + (pendentes ? "/*PRG #8959*/ " : "/*PRG #8959*/ ") +
        "V.*, ROUND(DECODE(V.UNIDADE_PRODUTO, 'KG', V.PESO_CORTE, V.QTDE_CORTE) * V.VALOR_UNITARIO, 2)"
        " VALOR_TOTAL_ITEM FROM (SELECT 0 FLAG, IT.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO,"
        " PR.DESCRICAO, P.NUMERO_PEDIDO, " +
        QtdeCorte() + " QTDE_CORTE, " + PesoCorte() +
        " PESO_CORTE, DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', 'KG', 'UN') CODIGO_UNIDADE_MEDIDO,"
        " NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_PRODUTO, IT.VALOR_UNITARIO,"
        " IT.DATA_CORTE, IT.USUARIO_CORTE, IT.JUSTIFICATIVA_CORTE, IT.DATA_DESCARTE, IT.USUARIO_DESCARTE, " +
        coluna("QTDE_DISPONIVEL_PRODUCAO") + " DISPONIVEL_CAIXA, " + coluna("PESO_DISPONIVEL_PRODUCAO") +
        " DISPONIVEL_PESO"
        " FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PEDIDO P, ORVEX_VEN.PRODUTO PR"
        " WHERE P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
        " AND NVL(IT.QUANTIDADE_CORTE, 0) > 0"
        " AND (:CODIGO_CLIENTE = 0 OR P.CODIGO_CLIENTE = :CODIGO_CLIENTE)"
        " AND (:LISTA_PEDIDOS = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";
    // Pending needs both discard columns null, discarded needs both filled, so a row with just one
    // of them is in neither list. The pending list also drops products without a stock row, while
    // a stock of 0 stays visible. TO_NUMBER sorts product 9 before 10, and Oracle raises an error
    // if a code is not numeric.
    if (pendentes)
        s += " AND IT.DATA_DESCARTE IS NULL AND IT.USUARIO_DESCARTE IS NULL AND " + QuantidadePendente() +
             " <> 0) V WHERE V.DISPONIVEL_CAIXA IS NOT NULL ORDER BY TO_NUMBER(V.CODIGO_PRODUTO), V.DATA_CORTE";
    else
        s += " AND IT.DATA_DESCARTE IS NOT NULL AND IT.USUARIO_DESCARTE IS NOT NULL) V"
             " ORDER BY TO_NUMBER(V.CODIGO_PRODUTO), V.DATA_DESCARTE DESC";
    return s;
}

// A field absent from the result is skipped, so a format can't break the opening of the query.
void formato(db::Dataset& q, const char* campo, const char* f) {
    if (db::Field* c = q.findField(campo)) c->setDisplayFormat(f);
}

// Filled by position from the brace lists in the constructor. Width and band are both int, so
// swapping them would still compile.
struct Coluna {
    const char* campo;
    const char* caption;
    int largura;
    int banda;  // 0 cut, 1 stock
};

}  // namespace

// Builds the controls first, then the queries and grids, and attaches the query and control
// handlers last, so nothing set up here can start a query early.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(forms::Component* owner,
                                                                             TF_DigitacaoPedidoDetalhe& pedido,
                                                                             std::string name)
    : TF_Single_Form5(owner, std::move(name)),
      pedido_(pedido) {
    setCaption("Lista de Cortes de Produtos");
    setBounds(0, 0, 1260, 540);
    btnRecuperar = toolBarButton(*this, ToolBar1, "btnRecuperar", "&Recuperar", 80, ToolBar1->height());
    btnDescartar = toolBarButton(*this, ToolBar1, "btnDescartar", "&Descartar", 80, ToolBar1->height());
    (new forms::MenuItem(this, PopupMenu3, "Recuperar1", "&Recuperar"))->onClick = [this](forms::Component* s) {
        btnRecuperarClick(s);
    };
    (new forms::MenuItem(this, PopupMenu3, "Descartar1", "&Descartar"))->onClick = [this](forms::Component* s) {
        btnDescartarClick(s);
    };

    auto* topo = new forms::Panel(this, this, "pnlFiltro");
    topo->setAlign(forms::Align::top);
    topo->setBounds(0, 0, 1260, 62);
    // The item order matters: the index goes unchanged into LISTA_PEDIDOS, where 0 turns the order
    // condition off and 1 keeps the current order alone.
    rdgTipoFiltro = new forms::RadioGroup(this, topo, "rdgTipoFiltro", "Filtro");
    rdgTipoFiltro->setItems({"Todos", "Meu Pedido"});
    rdgTipoFiltro->setColumns(2);
    rdgTipoFiltro->setBounds(8, 2, 280, 56);
    rdgTipoFiltro->setItemIndex(0);

    pgcCortes = new forms::PageControl(this, this, "pgcCortes");
    pgcCortes->setAlign(forms::Align::client);
    tabPendentes = new forms::TabSheet(this, pgcCortes, "tabPendentes", "Pendentes");
    tabDescartados = new forms::TabSheet(this, pgcCortes, "tabDescartados", "Descartados");

    pnlBotoes = new forms::Panel(this, tabPendentes, "pnlBotoes");
    pnlBotoes->setAlign(forms::Align::bottom);
    pnlBotoes->setBounds(0, 0, 1260, 34);
    btnSelecionarTodos = new forms::Button(this, pnlBotoes, "btnSelecionarTodos", "Selecionar Todos");
    btnSelecionarTodos->setBounds(4, 4, 130, 26);
    btnDesmarcarTodos = new forms::Button(this, pnlBotoes, "btnDesmarcarTodos", "Desmarcar Todos");
    btnDesmarcarTodos->setBounds(138, 4, 130, 26);
    btnInverterSelecao = new forms::Button(this, pnlBotoes, "btnInverterSelecao", "Inverter Seleção");
    btnInverterSelecao->setBounds(272, 4, 130, 26);

    // Builds one read-only grid. The stock band exists only when estoque is true; without it a
    // column marked for band 1 falls back to the cut band. Column names join grid, field and an _E
    // suffix for stock, as in cxGridPendentesDBBTVDISPONIVEL_PESO_E.
    auto grade = [this](forms::TabSheet* aba, const char* nome, db::DataSource* fonte, const std::vector<Coluna>& cols,
                        bool estoque) {
        auto* v = new grid::BandedTableView(this, aba, nome);
        v->setAlign(forms::Align::client);
        v->setDataSource(fonte);
        grid::GridBand& corte = v->createBand(std::string(nome) + "Corte", "Corte");
        grid::GridBand* disponivel =
            estoque ? &v->createBand(std::string(nome) + "Estoque", "Estoque Diponível") : nullptr;
        for (const Coluna& c : cols) {
            grid::GridColumn& col = v->createColumn(std::string(nome) + c.campo + (c.banda ? "_E" : ""), c.campo,
                                                    c.banda && disponivel ? *disponivel : corte);
            col.setCaption(c.caption);
            col.setWidth(c.largura);
            col.setEditable(false);
        }
        return v;
    };
    Q_Pendentes.setDatabaseName("Data_Base");
    Q_Pendentes.sql().setText(sqlCortes(true));
    // FLAG is a literal 0 in the select with no table column behind it, so posted ticks have to
    // stay in the local cache.
    Q_Pendentes.setCachedUpdates(true);
    Q_Descartados.setDatabaseName("Data_Base");
    Q_Descartados.sql().setText(sqlCortes(false));
    cxGridPendentesDBBTV = grade(tabPendentes, "cxGridPendentesDBBTV", &DS_Pendentes,
                                 {{"FLAG", "", 30, 0},
                                  {"CODIGO_PRODUTO", "Código", 60, 0},
                                  {"DESCRICAO", "Descrição", 200, 0},
                                  {"NUMERO_PEDIDO", "Pedido", 70, 0},
                                  {"QTDE_CORTE", "Qtde", 60, 0},
                                  {"PESO_CORTE", "KG", 70, 0},
                                  {"CODIGO_UNIDADE_MEDIDO", "Unid.", 40, 0},
                                  {"VALOR_UNITARIO", "Vlr. Unit.", 80, 0},
                                  {"VALOR_TOTAL_ITEM", "Vlr. Total Item", 90, 0},
                                  {"DISPONIVEL_CAIXA", "Qtde", 60, 1},
                                  {"DISPONIVEL_PESO", "KG", 70, 1},
                                  {"DATA_CORTE", "Data Corte", 80, 0},
                                  {"USUARIO_CORTE", "Usuário Corte", 90, 0},
                                  {"JUSTIFICATIVA_CORTE", "Justificativa Corte", 180, 0},
                                  {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", 60, 0}},
                                 true);
    // Reopens just the tick column for editing after grade() locked them all. The item number is
    // hidden from the user, but the click handlers read it from the query.
    for (grid::GridColumn* c : cxGridPendentesDBBTV->columns()) {
        if (c->fieldName() == "FLAG") {
            c->setCheckBox("1", "0");
            c->setEditable(true);
        }
        if (c->fieldName() == "SEQUENCIAL_ITEM_PEDIDO") c->setVisible(false);
    }
    cxGridPendentesDBBTV->setReadOnly(false);
    cxGridDescartadosDBBTV = grade(tabDescartados, "cxGridDescartadosDBBTV", &DS_Descartados,
                                   {{"CODIGO_PRODUTO", "Código", 60, 0},
                                    {"DESCRICAO", "Descrição", 240, 0},
                                    {"NUMERO_PEDIDO", "Pedido", 70, 0},
                                    {"QTDE_CORTE", "Qtde", 60, 0},
                                    {"PESO_CORTE", "KG", 70, 0},
                                    {"CODIGO_UNIDADE_MEDIDO", "Unid.", 40, 0},
                                    {"VALOR_UNITARIO", "Vlr. Unit.", 80, 0},
                                    {"DATA_DESCARTE", "Data Descarte", 90, 0},
                                    {"USUARIO_DESCARTE", "Usuário Descarte", 110, 0}},
                                   false);
    cxGridDescartadosDBBTV->setReadOnly(true);

    Q_Pendentes.beforeOpen = [this](db::Dataset&) { Q_PendentesBeforeOpen(); };
    Q_Pendentes.afterOpen = [this](db::Dataset&) { Q_PendentesAfterOpen(); };
    Q_Descartados.beforeOpen = [this](db::Dataset&) { Q_DescartadosBeforeOpen(); };
    Q_Descartados.afterOpen = [this](db::Dataset&) { Q_DescartadosAfterOpen(); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    rdgTipoFiltro->onClick = [this](forms::Component* s) { rdgTipoFiltroClick(s); };
    btnSelecionarTodos->onClick = [this](forms::Component* s) { btnSelecionarTodosClick(s); };
    btnDesmarcarTodos->onClick = [this](forms::Component* s) { btnDesmarcarTodosClick(s); };
    btnInverterSelecao->onClick = [this](forms::Component* s) { btnInverterSelecaoClick(s); };
    btnRecuperar->onClick = [this](forms::Component* s) { btnRecuperarClick(s); };
    btnDescartar->onClick = [this](forms::Component* s) { btnDescartarClick(s); };
}

// The queries are members and are destroyed before the base class part of the form, while the
// grids have the form as owner. Detaching both sides here keeps a grid from reaching a dead data
// source, and keeps a query from calling a handler on a form being torn down.
TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos() {
    for (db::Query* q : {&Q_Pendentes, &Q_Descartados}) {
        q->beforeOpen = nullptr;
        q->afterOpen = nullptr;
    }
    cxGridPendentesDBBTV->setDataSource(nullptr);
    cxGridDescartadosDBBTV->setDataSource(nullptr);
}

// onShow is set to this method, so it calls the base FormShow itself. Both lists are read again at
// each showing, with the order form's values of that moment.
void TF_DigitacaoPedidoListaCortesProdutos::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    pgcCortes->setActivePage(tabPendentes);
    reabre();
}

// Closing first makes each query run again with new parameters. Ticks not yet acted on are lost,
// because FLAG comes back as 0 in every row.
void TF_DigitacaoPedidoListaCortesProdutos::reabre() {
    Q_Pendentes.close();
    Q_Pendentes.open();
    Q_Descartados.close();
    Q_Descartados.open();
}

void TF_DigitacaoPedidoListaCortesProdutos::parametros(db::Query& q) {
    db::Query& pedido = *pedido_.MainTable;
    for (const char* p : {"CODIGO_CLIENTE", "SEQUENCIAL_PEDIDO", "LISTA_PEDIDOS"})
        q.paramByName(p).setDataType(db::DataType::Float);
    q.paramByName("CODIGO_CLIENTE").setAsFloat(numero(pedido, "CODIGO_CLIENTE"));
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numero(pedido, "SEQUENCIAL_PEDIDO"));
    q.paramByName("LISTA_PEDIDOS").setAsFloat(rdgTipoFiltro->itemIndex());
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesBeforeOpen() { parametros(Q_Pendentes); }
void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosBeforeOpen() { parametros(Q_Descartados); }

// With no pending rows the toolbar buttons and the selection panel are disabled. The popup menu
// items are not, so both click handlers test the button's enabled state themselves.
void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen() {
    const bool linhas = !Q_Pendentes.isEmpty();
    btnRecuperar->setEnabled(linhas);
    btnDescartar->setEnabled(linhas);
    HabilitaControles(*pnlBotoes, linhas);
    formato(Q_Pendentes, "VALOR_UNITARIO", "###,##0.0000");
    formato(Q_Pendentes, "VALOR_TOTAL_ITEM", "###,##0.00");
    formato(Q_Pendentes, "PESO_CORTE", "###,##0.000");
    formato(Q_Pendentes, "DISPONIVEL_PESO", "###,##0.000");
    formato(Q_Pendentes, "DATA_CORTE", "dd/mm/yyyy");
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosAfterOpen() {
    formato(Q_Descartados, "VALOR_UNITARIO", "###,##0.0000");
    formato(Q_Descartados, "PESO_CORTE", "###,##0.000");
    formato(Q_Descartados, "DATA_DESCARTE", "dd/mm/yyyy");
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick(forms::Component*) { reabre(); }

// Walks all pending rows and writes FLAG: modo 0 or 1 is stored as it is, and modo 2 flips it, so
// flags 1, 0, 1 become 0, 1, 0. The bookmark brings the user back to the row they were on.
void TF_DigitacaoPedidoListaCortesProdutos::marca(int modo) {
    if (!Q_Pendentes.active()) return;
    const db::Bookmark atual = Q_Pendentes.bookmark();
    Q_Pendentes.first();
    while (!Q_Pendentes.eof()) {
        const double flag = numero(Q_Pendentes, "FLAG");
        Q_Pendentes.edit();
        Q_Pendentes.fieldByName("FLAG").setAsFloat(modo == 2 ? (flag == 1 ? 0 : 1) : modo);
        Q_Pendentes.post();
        Q_Pendentes.next();
    }
    if (Q_Pendentes.bookmarkValid(atual)) Q_Pendentes.gotoBookmark(atual);
}

void TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick(forms::Component*) { marca(1); }
void TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick(forms::Component*) { marca(0); }
void TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick(forms::Component*) { marca(2); }

// Collects the ticked items into list 19, asks for confirmation and discards them. Stock plays no
// part here, unlike in recovery.
void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick(forms::Component*) {
    if (!btnDescartar->enabled()) return;
    // The list is shared with btnRecuperarClick and stays filled when the user answers no, so
    // leftovers must go before new items are added.
    LimpaClausulaIn(19);
    int selecionados = 0;
    {
        const db::Bookmark atual = Q_Pendentes.bookmark();
        Q_Pendentes.first();
        while (!Q_Pendentes.eof()) {
            if (numero(Q_Pendentes, "FLAG") == 1) {
                InsereClausulaIn(19, QVariant(numero(Q_Pendentes, "SEQUENCIAL_ITEM_PEDIDO")));
                ++selecionados;
            }
            Q_Pendentes.next();
        }
        if (Q_Pendentes.bookmarkValid(atual)) Q_Pendentes.gotoBookmark(atual);
    }
    if (selecionados == 0) {
        forms::messageDlg("Não há itens selecionados para realizar o descarte!", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        return;
    }
    if (forms::messageDlg("Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado."
                          " Confirma Operação?",
                          forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    // Takes no arguments: the selection is what list 19 now holds. Both lists are then reread,
    // since a discarded cut moves from one to the other.
    orders::cortes::DescartaCortes();
    reabre();
}

// Gathers the ticked cuts that have stock, checks their total against the customer's limits, and
// only then recovers them into the order and closes the form.
void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick(forms::Component*) {
    if (!btnRecuperar->enabled()) return;
    LimpaClausulaIn(19);
    int selecionados = 0;
    double valorPendente = 0;
    Q_Pendentes.first();
    while (!Q_Pendentes.eof()) {
        if (numero(Q_Pendentes, "FLAG") == 1) {
            ++selecionados;
            // Both weight and boxes must be above 0. A ticked cut without them still counts in
            // selecionados but is neither listed nor valued: with cuts of 40.00 and 25.00 ticked
            // and no boxes for the second, valorPendente is 40.00.
            if (numero(Q_Pendentes, "DISPONIVEL_PESO") > 0 && numero(Q_Pendentes, "DISPONIVEL_CAIXA") > 0) {
                InsereClausulaIn(19, QVariant(numero(Q_Pendentes, "SEQUENCIAL_ITEM_PEDIDO")));
                valorPendente += numero(Q_Pendentes, "VALOR_TOTAL_ITEM");
            }
        }
        Q_Pendentes.next();
    }
    db::Query& pedido = *pedido_.MainTable;
    // Reopened for this order's customer and company, because TIPO_LIMITE_PEDIDO is read from it
    // below.
    pedido_.Q_Cliente->close();
    pedido_.Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(numero(pedido, "CODIGO_ENTIDADE_CLIENTE"));
    pedido_.Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(numero(pedido, "CODIGO_EMPRESA"));
    pedido_.Q_Cliente->open();
    // The exception leaves the whole click handler, so after a warning nothing is recovered and
    // the form stays open.
    auto advertencia = [](const char* texto) {
        forms::dialogService().messageBox(texto, ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
        throw db::Abort();
    };
    // No item of the order's grid takes the available credit here.
    if (pedido_.UltrapassouLimiteCredito(valorPendente, false))
        advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    // One of the two limits applies, not both: "D" selects the limit per day, and any other text,
    // even an empty one, the limit per order.
    if (orders::validacao::texto(*pedido_.Q_Cliente, "TIPO_LIMITE_PEDIDO") != "D") {
        if (pedido_.UltrapassouLimitePedido(valorPendente))
            advertencia("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    } else if (pedido_.UltrapassouLimiteDia(valorPendente)) {
        advertencia("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
    }
    if (selecionados == 0) {
        forms::messageDlg("Não há itens selecionados para recuperar!", forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    // Receives the target order and its company; the items are those in list 19.
    orders::cortes::RecuperaCortes(numero(pedido, "SEQUENCIAL_PEDIDO"), numero(pedido, "CODIGO_EMPRESA"));
    Q_Pendentes.close();
    Q_Pendentes.open();
    close();
}
