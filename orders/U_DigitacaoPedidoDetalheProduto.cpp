/*
 * Runs the window in which one order item is typed, on the item dataset that belongs to the order
 * form. The constructor prepares the queries, the layout and the events; FormCreate adds the
 * detail tabs, which share that item. FormShow then sets up the whole window for the current item,
 * and it runs again after the new-item button has saved one and started the next. Saving goes
 * through the base window, leaving cancels the pending changes, and closing reloads the order's
 * items.
 */
#include "orders/U_DigitacaoPedidoDetalheProduto.h"

#include "dbutil/U_Global_Library.h"
#include "framework/EnterKey.h"
#include "orders/ItemPedidoDetalhes.h"
#include "orders/ItemPedidoSql.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoFaturamento.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/TableView.h"

// Set by FormShow to the window last shown and cleared by the destructor, so it can be null.
TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

// Swallows a key by setting it to zero. Codes below the space, such as Backspace and Enter, pass
// through, as do digits, comma, point and minus. It filters key by key and does not check the
// number as a whole; it also replaces a key-press handler the edit already had.
void somenteNumeros(forms::DBEdit& e) {
    e.onKeyPress = [](forms::Component*, char16_t& key) {
        const bool digito = key >= u'0' && key <= u'9';
        if (!digito && key >= u' ' && key != u',' && key != u'.' && key != u'-') key = 0;
    };
}

// Returns the query closed, with its statement set; the caller owns it. An empty statement means
// the text is filled in later, before the query is opened.
std::unique_ptr<db::Query> consulta(const char* nome, const std::string& sql) {
    auto q = std::make_unique<db::Query>(nome);
    q->setDatabaseName("Data_Base");
    q->sql().setText(sql);
    return q;
}

}  // namespace

// The order form is held by reference, so it has to outlive this window.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(forms::Component* owner,
                                                                   TF_DigitacaoPedidoDetalhe& pedido, std::string name)
    : TF_DetailGrid5(owner, std::move(name)),
      pedido_(pedido) {
    // The order matters: ligaEventos dereferences the controls, and the first tab field is copied
    // as a pointer, so the layout must be built before both. Key preview lets the form see Enter
    // before the focused control does.
    montaDados();
    montaLayout();
    ligaEventos();
    FirstTabField = Codigo_Produto;
    setKeyPreview(true);
}

void TF_DigitacaoPedidoDetalheProduto::montaDados() {
    // Commercial stock of the product in the default warehouse; the statement
    // is chosen by the configuration's stock version when it opens.
    Q_Estoque_venda = consulta("Q_Estoque_venda", "");
    DSQ_Estoque_venda = std::make_unique<db::DataSource>(Q_Estoque_venda.get());
    for (const char* c : {"DISPONIVEL_CAIXA", "DISPONIVEL_PESO"})
        orders::ExibeComFormato(Q_Estoque_venda->addField(c, db::DataType::Float), ",0.000");
    // The newest block record comes first, with the higher id deciding between equal dates, so the
    // first row tells the latest type of block on the product's material.
    Q_Verifica = consulta("Q_Verifica",
                          "SELECT /*PRG# 271*/ H.TIPO FROM ORVEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H"
                          " JOIN ORVEX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = H.CODIGO_MATERIAL"
                          " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO ORDER BY H.DATA DESC,"
                          " H.ID_HISTORICO_BLOQUEIO DESC");
    // Gives a row only when the product's line is among those of the representative; an empty
    // result means it is not.
    Q_Linha = consulta("Q_Linha",
                       "SELECT /*PRG# 271*/ LR.SEQUENCIAL_LINHA FROM ORVEX_VEN.LINHA_REPRESENTANTE LR"
                       " JOIN ORVEX_VEN.PRODUTO P ON P.SEQUENCIAL_LINHA = LR.SEQUENCIAL_LINHA"
                       " WHERE LR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"
                       " AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    // The first half starts from the stored order. The second needs no stored order: it takes the
    // representative and the company from the parameters, and its MAX without GROUP BY yields a
    // row even when no configuration record qualifies. The commission settings can therefore be
    // read for an order not yet saved.
    Q_Comissao = consulta("Q_Comissao",
                          "SELECT /*PRG# 271*/ NVL(CFG.UTILIZA_COMISSAO_PEDIDO, 0) UTILIZA_COMISSAO_PEDIDO,"
                          " R.ID_TIPO_COMISSAO, TC.COMPOSICAO, NVL(PAR.ALTERA_COMISSAO_ITEM_PEDIDO, 0)"
                          " ALTERA_COMISSAO_ITEM_PEDIDO FROM ORVEX_VEN.PEDIDO P"
                          " LEFT JOIN ORVEX_VEN.CATEGORIA_PEDIDO CP"
                          " ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
                          " LEFT JOIN ORVEX_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"
                          " LEFT JOIN ORVEX_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO"
                          " LEFT JOIN ORVEX_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                          " CROSS JOIN (SELECT MAX(UTILIZA_COMISSAO_PEDIDO) UTILIZA_COMISSAO_PEDIDO"
                          " FROM ORVEX.CONFIG_ORVEX) CFG WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
                          " UNION ALL SELECT NVL(MAX(CFG.UTILIZA_COMISSAO_PEDIDO), 0),"
                          " (SELECT R.ID_TIPO_COMISSAO FROM ORVEX_FIN.REPRESENTANTE R"
                          " WHERE R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE),"
                          " (SELECT TC.COMPOSICAO FROM ORVEX_FIN.REPRESENTANTE R JOIN ORVEX_FIN.TIPO_COMISSAO TC"
                          " ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO"
                          " WHERE R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE),"
                          " NVL((SELECT PAR.ALTERA_COMISSAO_ITEM_PEDIDO FROM ORVEX_VEN.PARAMETROS PAR"
                          " WHERE PAR.CODIGO_EMPRESA = :CODIGO_EMPRESA), 0) FROM ORVEX.CONFIG_ORVEX CFG"
                          " WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
    for (const char* p : {"CODIGO_REPRESENTANTE", "CODIGO_EMPRESA", "SEQUENCIAL_PEDIDO"})
        Q_Comissao->paramByName(p).setDataType(db::DataType::Float);
    // USER is the name of the database session, compared with the employee's name in capitals. A
    // user without an employee record gives no row, which FormShow treats as having no rights.
    Q_Parametro_Funcionario =
        consulta("Q_Parametro_Funcionario",
                 "SELECT /*PRG# 271*/ NVL(PERMITE_VISUALIZAR_COMISSAO, 0) PERMITE_VISUALIZAR_COMISSAO,"
                 " MODO_ALTERACAO_COMISSAO, NVL(PERMITE_DESATIVAR_VALIDACAO, 0) PERMITE_DESATIVAR_VALIDACAO,"
                 " NVL(VISUALIZA_CRITERIO_EXPEDICAO, 0) VISUALIZA_CRITERIO_EXPEDICAO"
                 " FROM ORVEX_RH.FUNCIONARIO WHERE UPPER(USERNAME) = USER");
    // The inner select calls the stock function once, and the outer one turns the result into
    // weight: 12 available at 2.5 net give 30. A product without a net weight shows a weight of
    // zero, and one without a weight unit shows its ordinary unit.
    Q_Disponibilidade =
        consulta("Q_Disponibilidade",
                 "SELECT /*PRG# 271*/ X.DISPONIVEL, X.DISPONIVEL * NVL(PR.PESO_LIQUIDO, 0) DISPONIVEL_PESO,"
                 " NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA"
                 " FROM (SELECT ORVEX_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:CODIGO_EMPRESA,"
                 " :SEQUENCIAL_PRODUTO, :SEQUENCIAL_REGIAO_VENDA, :SEQUENCIAL_SETOR_VENDA, :DATA, :ID_CAMPANHA_FIFO)"
                 " DISPONIVEL FROM DUAL) X JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    for (const char* p : {"CODIGO_EMPRESA", "SEQUENCIAL_PRODUTO", "SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA",
                          "ID_CAMPANHA_FIFO"})
        Q_Disponibilidade->paramByName(p).setDataType(db::DataType::Float);
    Q_Disponibilidade->paramByName("DATA").setDataType(db::DataType::DateTime);
    DSQ_Disponibilidade = std::make_unique<db::DataSource>(Q_Disponibilidade.get());
    for (const char* c : {"DISPONIVEL", "DISPONIVEL_PESO"})
        orders::ExibeComFormato(Q_Disponibilidade->addField(c, db::DataType::Float), ",0.000");
    // Looks for the customer's own code for this product in the other orders of the same company,
    // latest order and item first, so the first row is the most recent code used. The current
    // order is left out.
    Q_CodigoProdutoClienteAnterior =
        consulta("Q_CodigoProdutoClienteAnterior",
                 "SELECT /*PRG# 271*/ IT.CODIGO_PRODUTO_CLIENTE FROM ORVEX_VEN.ITEM_PEDIDO IT"
                 " JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"
                 " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
                 " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO AND P.CODIGO_CLIENTE = :CODIGO_CLIENTE"
                 " AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO"
                 " AND IT.CODIGO_PRODUTO_CLIENTE IS NOT NULL"
                 " ORDER BY P.SEQUENCIAL_PEDIDO DESC, IT.SEQUENCIAL_ITEM_PEDIDO DESC");
    // The statement depends on the order, so FormShow writes it each time before opening.
    Q_TabelaPreco = consulta("Q_TabelaPreco", "");
    DSQ_TabelaPreco = std::make_unique<db::DataSource>(Q_TabelaPreco.get());
}

void TF_DigitacaoPedidoDetalheProduto::ligaEventos() {
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    onKeyPress = [this](forms::Component* s, char16_t& k) { FormKeyPress(s, k); };
    B_Novo->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](forms::Component* s) { B_GravaClick(s); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
    // A menu entry does not follow the state of its button, so each one asks whether the button is
    // enabled before doing the same work.
    Novo1->onClick = [this](forms::Component* s) {
        if (B_Novo->enabled()) B_NovoClick(s);
    };
    Grava1->onClick = [this](forms::Component* s) {
        if (B_Grava->enabled()) B_GravaClick(s);
    };

    Codigo_Produto->onEnter = [this](forms::Component* s) { Codigo_ProdutoEnter(s); };
    Codigo_Produto->onExit = [this](forms::Component* s) { Codigo_ProdutoExit(s); };
    Codigo_Produto->onKeyDown = [this](forms::Component*, forms::Key& key, forms::ShiftState) {
        if (key == forms::keys::f3) {
            B_Produto->click();
        } else if (key == forms::keys::enter && Codigo_Produto->text().empty()) {
            // An empty code ends the run without a question.
            key = 0;
            // Without this the form would still receive the key press of the same Enter and move
            // the focus on while the window is closing.
            setKeyPreview(false);
            B_Sair->click();
        }
    };
    B_Produto->onClick = [this](forms::Component* s) { B_ProdutoClick(s); };
    cmbTabelaPreco->onCloseUp = [this](forms::Component* s) { cmbTabelaPrecoCloseUp(s); };
    cmbTabelaPreco->onExit = [this](forms::Component* s) { cmbTabelaPrecoExit(s); };
    B_Campanha->onClick = [this](forms::Component* s) { B_CampanhaClick(s); };
    edtI_CamanhaFIFO->onExit = [this](forms::Component* s) { edtI_CamanhaFIFOExit(s); };
    edtI_CamanhaFIFO->onKeyDown = [this](forms::Component*, forms::Key& key, forms::ShiftState) {
        if (key == forms::keys::f3) B_Campanha->click();
    };

    dbRgTipoUnidadeMedida->onClick = [this](forms::Component* s) { dbRgTipoUnidadeMedidaClick(s); };
    dbRgTipoUnidadeMedida->onExit = [this](forms::Component* s) { dbRgTipoUnidadeMedidaExit(s); };
    dbRgFormaExpedicao->onClick = [this](forms::Component* s) { dbRgFormaExpedicaoClick(s); };
    // The three edits share one pair of handlers; the sender tells them apart.
    for (forms::DBEdit* e : {DBEdit2, edtQtdeExpedido, DBEdit10}) {
        e->onEnter = [this](forms::Component* s) { DBEdit2Enter(s); };
        e->onExit = [this](forms::Component* s) { DBEdit2Exit(s); };
    }
    // The stock is read again for the code as typed, and text that is no number counts as zero.
    // Estoque_Vendas may leave the query closed, so it is opened here when its group is visible;
    // the check on the statement is needed because this query starts with an empty one.
    btnAtualizaEstoque->onClick = [this](forms::Component*) {
        Q_Estoque_venda->close();
        Estoque_Vendas(db::toFloatOrZero(db::Value(Codigo_Produto->text())));
        if (gbEstoqueVirtual->visible() && !Q_Estoque_venda->active() && !Q_Estoque_venda->sql().text().empty())
            Q_Estoque_venda->open();
    };
    // Closing and reopening runs the query again with the parameters it already has.
    SpeedButton1->onClick = [this](forms::Component*) {
        Q_Disponibilidade->close();
        Q_Disponibilidade->open();
    };
    DBEdit3->onExit = [this](forms::Component* s) { DBEdit3Exit(s); };
    // Quantities, prices and percentages take digits and separators only.
    for (forms::DBEdit* e : {DBEdit2, edtQtdeExpedido, DBEdit10, DBEdit3, DBEdit5, DBEdit1}) somenteNumeros(*e);
    DBEdit1->onExit = [this](forms::Component* s) { DBEdit1Exit(s); };
}

// ---- Access to the order

TF_DigitacaoPedido& TF_DigitacaoPedidoDetalheProduto::lista() const { return pedido_.lista(); }

// This is the order form's own dataset and not a copy, so what is written here is at once the
// order form's current item.
db::Query& TF_DigitacaoPedidoDetalheProduto::item() const { return *pedido_.Q_Item_Pedido; }

db::Dataset& TF_DigitacaoPedidoDetalheProduto::cabecalho() const { return *lista().MainTable; }

// A field that the header lacks gives an empty value instead of an error, so callers cannot tell a
// missing field from a null one.
db::Value TF_DigitacaoPedidoDetalheProduto::doCabecalho(const char* campo) const {
    db::Field* f = cabecalho().findField(campo);
    return f ? f->value() : db::Value{};
}

// Missing and null both become 0. That is why flags are compared with 1 and not tested for 0 as a
// stored value.
double TF_DigitacaoPedidoDetalheProduto::numeroCabecalho(const char* campo) const {
    return db::toFloatOrZero(doCabecalho(campo));
}

// The company query wins when it is open and has a code; otherwise the code comes from the order
// header.
double TF_DigitacaoPedidoDetalheProduto::codigoEmpresa() const {
    db::Query& empresa = *lista().Q_Empresa;
    if (empresa.active() && !empresa.isEmpty())
        if (db::Field* f = empresa.findField("CODIGO_EMPRESA"); f && !f->isNull()) return f->asFloat();
    return numeroCabecalho("CODIGO_EMPRESA");
}

// While the dataset is only browsing, this and editando are both false, so code that treats "not
// inserting" as "editing" also covers browsing.
bool TF_DigitacaoPedidoDetalheProduto::inserindo() const { return item().state() == db::DatasetState::Insert; }

bool TF_DigitacaoPedidoDetalheProduto::editando() const { return item().state() == db::DatasetState::Edit; }

// Can be called before each write: an item already in edit is left as it is.
void TF_DigitacaoPedidoDetalheProduto::editaItem() {
    if (!item().editing()) item().edit();
}

// Never returns normally. The message is shown before the focus moves, and the Abort then stops
// the caller; B_NovoClick swallows it because the user has already been told.
void TF_DigitacaoPedidoDetalheProduto::recusa(const std::string& texto, forms::Control* foco) {
    forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok});
    if (foco && foco->canFocus()) foco->setFocus();
    throw db::Abort();
}

void TF_DigitacaoPedidoDetalheProduto::escreveQuantidadeFormatada() {
    if (db::Field* f = item().findField("QUANTIDADE")) orders::ExibeComFormato(*f, "###,###,##0.000");
}

// Looks up the price table of the order header, not the one chosen for the item, and gives an
// empty text when there is none.
std::string TF_DigitacaoPedidoDetalheProduto::tipoPrecoPedido() const {
    const db::Value tipo = RetornaCampo("ORVEX_VEN.TABELA_PRECO", "TIPO_PRECO", "SEQUENCIAL_TABELA_PRECO", "",
                                        db::Value(numeroCabecalho("SEQUENCIAL_TABELA_PRECO")));
    return db::isNull(tipo) ? std::string() : db::toText(tipo);
}

bool TF_DigitacaoPedidoDetalheProduto::pedidoAlteravel() const { return pedido_.alterarPedido(); }

// Two conditions must hold: the right to change prices, which FormShow works out for the current
// price table, and an order whose condition flag is not 1.
bool TF_DigitacaoPedidoDetalheProduto::precoLivre() const {
    return AlteraPreco && numeroCabecalho("CONDICAO_DESCONTO_ACRESCER") != 1;
}

// Reads the rights afresh on each call, so a change made to the employee record meanwhile takes
// effect.
void TF_DigitacaoPedidoDetalheProduto::leParametrosFuncionario() {
    Q_Parametro_Funcionario->close();
    Q_Parametro_Funcionario->open();
}

// The flag is up only while the value is being written, so handlers set off by the write can tell
// it from a click. The guard puts the old flag back even if the write throws.
void TF_DigitacaoPedidoDetalheProduto::defineTipoUnidade(const db::Value& tipo) {
    core::ValueRollback<bool> guarda(tipoPorCodigo_, true);
    item().fieldByName("TIPO_UNIDADE_MEDIDA").setValue(tipo);
}

// ---- Window

void TF_DigitacaoPedidoDetalheProduto::FormCreate(forms::Component* sender) {
    TF_DetailGrid5::FormCreate(sender);
    // Stays hidden until FormShow finds an item with a campaign.
    PnlItemPedidoCampanhaFIFO->setVisible(false);

    // The detail tabs, on the order form's item.
    const orders::ItemPedidoContexto contexto{*this, pedido_};
    // The dispatch criteria and the reservations share TabSheet2; the other tabs have pages of
    // their own.
    criterios = std::make_unique<orders::AbaCriterioExpedicao>(contexto, TabSheet2);
    reservas = std::make_unique<orders::AbaReservas>(contexto, TabSheet2);
    faturamento = std::make_unique<orders::AbaCriterioFaturamento>(contexto, TabSheet3, tabObs);
    exportacao = std::make_unique<orders::AbaExportacao>(contexto, TabSheetExport);
    // Lent, not handed over: the radio group stays a control of this window. The callback below
    // captures the window too, which holds because the window owns the tab object.
    exportacao->formaExpedicao = dbRgFormaExpedicao;
    exportacao->focaEditAposMensagem = [this] { FocaEditAposMensagem(); };
    // These two edits exist only once the invoicing tab has been built, so they cannot join the
    // list in ligaEventos, which runs in the constructor.
    for (forms::DBEdit* e : {faturamento->DBEdit7, faturamento->DBEdit8}) somenteNumeros(*e);
    PageControl1->onChange = [this](forms::Component* s) { exportacao->PageControl1Change(s); };
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto() {
    // Cleared only when it still points here, since another window shown later may have taken it
    // over.
    if (F_DigitacaoPedidoDetalheProduto == this) F_DigitacaoPedidoDetalheProduto = nullptr;
    // The tabs go before the window frees the controls they built.
    exportacao.reset();
    faturamento.reset();
    reservas.reset();
    criterios.reset();
}

void TF_DigitacaoPedidoDetalheProduto::MostraDestinoAbate(bool visivel) {
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{criterios->lblDestinoAbate, criterios->dbedtDestinoAbate,
                                                criterios->btnDestinoAbate, criterios->DBTextDestinoAbate})
        c->setVisible(visivel);
}

// Runs for each item, also from B_NovoClick without the window having closed, so whatever the
// previous item changed has to be set again here. The order of the steps counts: later ones
// overrule the enabling done by earlier ones.
void TF_DigitacaoPedidoDetalheProduto::FormShow(forms::Component* sender) {
    F_DigitacaoPedidoDetalheProduto = this;
    db::Query& it = item();
    TF_DetailGrid5::FormShow(sender);

    // Per-item price tables.
    vMultiTabelaAppPedido = db::toFloatOrZero(RetornaConfiguracao("MULTI_TABELA_APP_PEDIDO")) == 1;
    pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
    if (vMultiTabelaAppPedido) {
        Q_TabelaPreco->close();
        Q_TabelaPreco->sql().setText(SqlTabelaPreco());
        Q_TabelaPreco->paramByName("VARIACAO_UNIDADE_VENDIDA").setAsFloat(numeroCabecalho("VARIACAO_UNIDADE_VENDIDA"));
        if (numeroCabecalho("VARIACAO_UNIDADE_VENDIDA") == 1)
            Q_TabelaPreco->paramByName("TIPO_QTDE_NEGOCIADA")
                .setAsString(db::toText(doCabecalho("TIPO_QTDE_NEGOCIADA")));
        Q_TabelaPreco->open();
        // A new item starts with the price table of the order. If that table is not in the list,
        // the row on which the cursor rests is taken instead; an empty list leaves the item's
        // field alone.
        if (inserindo()) {
            cmbTabelaPreco->setEnabled(true);
            Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {db::Value(numeroCabecalho("SEQUENCIAL_TABELA_PRECO"))});
            if (!Q_TabelaPreco->isEmpty())
                it.fieldByName("SEQUENCIAL_TABELA_PRECO")
                    .setValue(Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").value());
        } else {
            // The price table of a stored item is fixed: the list is only moved to it for display.
            cmbTabelaPreco->setEnabled(false);
            Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {it.fieldByName("SEQUENCIAL_TABELA_PRECO").value()});
        }
    }
    // The list decides only when item price tables are in use and a row with a key is current.
    // Otherwise the header's table applies, also for the price right checked further down.
    const bool tabelaDaLista = vMultiTabelaAppPedido && Q_TabelaPreco->active() && !Q_TabelaPreco->isEmpty() &&
                               !Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").isNull();
    vSequencialTabelaPreco = tabelaDaLista ? Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat()
                                           : numeroCabecalho("SEQUENCIAL_TABELA_PRECO");

    // The company's default warehouse.
    {
        // The EXISTS lets the default count only if the warehouse view knows it. With no row or a
        // null value the warehouse becomes 0.
        db::Query q("Q_Almoxarifado");
        q.setDatabaseName("Data_Base");
        q.sql().setText(
            "SELECT /*PRG# 271*/ P.ALMOXARIFADO_PADRAO FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA"
            " AND EXISTS (SELECT 1 FROM ORVEX_MAT.V_ALMOXARIFADO A WHERE A.ID_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO)");
        q.paramByName("EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
        q.open();
        Codigo_Almoxarifado = q.isEmpty() ? 0 : db::toFloatOrZero(q.fieldByName("ALMOXARIFADO_PADRAO").value());
    }

    Old_produto = it.fieldByName("CODIGO_PRODUTO").asString();
    // A new item has no product yet, so there is no availability to ask for.
    if (!inserindo()) AbreDisponibilidade();
    pedido_.old_sequencial_produto = db::toFloatOrZero(it.fieldByName("SEQUENCIAL_PRODUTO").value());
    sequencial_produto = pedido_.old_sequencial_produto;
    PageControl1->setActivePage(TabSheet1);

    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    if (Codigo_Produto->enabled() && Codigo_Produto->canFocus()) Codigo_Produto->setFocus();

    // The stored unit kind, which the dataset shows decoded.
    if (editando()) {
        // Writes the stored code back over the decoded text, so "KG" becomes "P" and "UN" becomes
        // "U". This must come before aplicaEstadoPedido and before vUnidadeMedida is set, since
        // both compare the field with the one-letter code.
        const std::string tipo = it.fieldByName("TIPO_UNIDADE_MEDIDA").asString();
        if (tipo == "UN") defineTipoUnidade(db::Value(std::string("U")));
        else if (tipo == "KG") defineTipoUnidade(db::Value(std::string("P")));
    }
    CalculaPesoMedio();
    aplicaEstadoPedido();
    // Keeps the quantity the item had when it was opened.
    if (editando()) Quantidade = db::toFloatOrZero(it.fieldByName("QUANTIDADE").value());

    // Commission and the user's rights.
    for (forms::Control* c : std::initializer_list<forms::Control*>{DBEdit1, lbComissao, lbComissaoPercentual})
        c->setVisible(false);
    leParametrosFuncionario();
    const bool temDireitos = !Q_Parametro_Funcionario->isEmpty();
    // A missing employee record and a null field both give 0, so a right exists only where the
    // record says 1.
    auto direito = [&](const char* campo) {
        return temDireitos ? db::toFloatOrZero(Q_Parametro_Funcionario->fieldByName(campo).value()) : 0.0;
    };
    // The commission fields were hidden just above and come back only for an item in edit, when
    // the company lets the commission of items be changed and the user may see it.
    if (editando()) {
        Q_Comissao->close();
        Q_Comissao->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
        Q_Comissao->paramByName("CODIGO_REPRESENTANTE").setAsFloat(numeroCabecalho("CODIGO_REPRESENTANTE"));
        Q_Comissao->paramByName("CODIGO_EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
        Q_Comissao->open();
        const bool altera = !Q_Comissao->isEmpty() &&
                            db::toFloatOrZero(Q_Comissao->fieldByName("ALTERA_COMISSAO_ITEM_PEDIDO").value()) == 1;
        if (altera && direito("PERMITE_VISUALIZAR_COMISSAO") == 1)
            for (forms::Control* c : std::initializer_list<forms::Control*>{DBEdit1, lbComissao, lbComissaoPercentual})
                c->setVisible(true);
    }
    criterios->pnlDesativarValidacaoOrdemVenda->setVisible(direito("PERMITE_DESATIVAR_VALIDACAO") == 1);
    TabSheet2->setTabVisible(direito("VISUALIZA_CRITERIO_EXPEDICAO") == 1);
    TabSheet1->setTabVisible(true);

    criterios->AtualizaCriteriosExpedicao();
    reservas->AtualizaDadosReserva();
    // Reset after both refreshes, so that nothing they did to it remains as a change of the new
    // item.
    criterios->situacao_alteracao = 0;

    vVisualizaCriterioFat = int(db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PARAMETROS", "HABILITA_CRITERIO_FATURAMENTO",
                                                               "CODIGO_EMPRESA", "", doCabecalho("CODIGO_EMPRESA"))));
    TabSheet3->setTabVisible(vVisualizaCriterioFat == 1);

    lb_descricao_preco->setCaption("");
    // The condition as a whole selects the result: a new item or code "U" gives "UN", and
    // everything else, an empty code included, gives "KG".
    vUnidadeMedida = inserindo() || it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U" ? "UN" : "KG";

    // Stock groups.
    if (!inserindo() && it.fieldByName("MODO_EMBARQUE").asString() != "L") {
        // A stored item with a loading mode other than "L" shows neither stock group.
        gbEstoqueVirtual->setVisible(false);
        gbEstoqueDisponibilidade->setVisible(false);
    } else {
        // Otherwise exactly one of the two shows: the quota figures when the order checks the
        // commercial quota, the virtual stock when it does not.
        gbEstoqueDisponibilidade->setVisible(pedido_.vValidarCotaEstoqueComercial);
        gbEstoqueVirtual->setVisible(!pedido_.vValidarCotaEstoqueComercial);
    }
    if (inserindo()) {
        // Drops the figures of the previous item, as the new one has no product yet.
        Q_Estoque_venda->close();
    } else {
        Estoque_Vendas(db::toFloatOrZero(it.fieldByName("CODIGO_PRODUTO").value()));
        escreveQuantidadeFormatada();
    }

    MostraDestinoAbate(it.fieldByName("TIPO_CLASSIFICACAO").asString() == "CCO");

    const bool simplificado = lista().ProcessoSimplificadoExpedicaoManual != 0;
    // Product and unit can be chosen only while the item is new. This overrules
    // aplicaEstadoPedido, which may just have enabled these controls.
    for (forms::Control* c : std::initializer_list<forms::Control*>{dbRgTipoUnidadeMedida, Codigo_Produto, B_Produto})
        c->setEnabled(inserindo());
    dbRgFormaExpedicao->setEnabled(inserindo() && !simplificado);

    // A shipped item (box readings) keeps its dispatch data.
    const bool lido = db::toFloatOrZero(it.fieldByName("EXPEDIDO").value()) > 0;
    // The list has a name because it is used twice: here for both states, and again after the
    // permissions have been applied.
    const std::initializer_list<forms::Control*> dadosExpedicao{
        criterios->DBCheckBox1,     criterios->DBEdit9,    criterios->b_OrdemVenda, criterios->dbedtDestinoAbate,
        criterios->btnDestinoAbate, criterios->b_adiciona, criterios->b_altera,     criterios->B_Exclui};
    for (forms::Control* c : dadosExpedicao) c->setEnabled(!lido);

    // Opens the way for the next save, since B_GravaClick returns at once while this is true.
    Gravou = false;
    pnlProdutoCliente->setVisible(pedido_.vExigeInfPedidoCompraXML == 1);
    pnlItemPedidoQtdeAuxiliar->setVisible(pedido_.vExigeInfQtdeAuxiliar == 1 &&
                                          it.fieldByName("MODO_EMBARQUE").asString() == "B");

    AplicaPermissoesPedido();
    // The rights enable the tabs as a whole: they do not unlock a shipped item.
    if (lido)
        for (forms::Control* c : dadosExpedicao) c->setEnabled(false);
    criterios->AtualizaTipoCriterio();
    exportacao->ConfiguraAbaExportacao();
    // Takes back what B_SairClick set, so the export balance is checked again for this item.
    exportacao->descartandoItem = false;

    // An item bound to a campaign keeps that campaign and its DBEdit3 value; in a closed order
    // DBEdit2 is locked as well.
    if (db::toFloatOrZero(it.fieldByName("ID_CAMPANHA_FIFO").value()) > 0) {
        edtI_CamanhaFIFO->setEnabled(false);
        B_Campanha->setEnabled(false);
        DBEdit3->setEnabled(false);
        if (numeroCabecalho("FECHADO") == 1) DBEdit2->setEnabled(false);
        PnlItemPedidoCampanhaFIFO->setVisible(true);
    }

    HabilitaFormaExpedicao();
    // Repeated because HabilitaFormaExpedicao has just decided the state of this group anew, while
    // the simplified process keeps it off in all cases.
    if (simplificado) dbRgFormaExpedicao->setEnabled(false);
    // Comes last, because only now is it settled whether the field is enabled.
    if (editando() && DBEdit2->enabled() && DBEdit2->canFocus()) DBEdit2->setFocus();
}

// Picks the first of three cases that fits: a closed order or one made from another, an order tied
// to a return or coming from "BO", and an ordinary one. FormShow runs it after the unit code has
// been restored and before its own rules for new items.
void TF_DigitacaoPedidoDetalheProduto::aplicaEstadoPedido() {
    db::Query& it = item();
    const bool fechado = numeroCabecalho("FECHADO") == 1 || !db::isNull(doCabecalho("SEQUENCIAL_PEDIDO_ORIGEM"));
    if (fechado) {
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 Codigo_Produto, dbRgTipoUnidadeMedida, dbRgFormaExpedicao, B_Produto, DBEdit2, DBEdit3})
            c->setEnabled(false);
        pnlRefaturamento->setVisible(false);
        exportacao->pnlBotoesExportacao->setEnabled(false);
        return;
    }
    db::Query q("Q_Refaturamento");
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "SELECT /*PRG# 271*/ D.ID_DEVOLUCAO_PEDIDO FROM ORVEX_VEN.DEVOLUCAO_PEDIDO D"
        " JOIN ORVEX_VEN.DEVOLUCAO_PEDIDO_REFATURADO R ON R.ID_DEVOLUCAO_PEDIDO = D.ID_DEVOLUCAO_PEDIDO"
        " WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
    q.open();
    // Here the product, the unit and the dispatch form stay fixed, and at most the quantities can
    // change.
    if (!q.isEmpty() || lista().origem == "BO") {
        for (forms::Control* c : std::initializer_list<forms::Control*>{Codigo_Produto, B_Produto,
                                                                        dbRgTipoUnidadeMedida, dbRgFormaExpedicao})
            c->setEnabled(false);
        // The second quantity is offered only for items sold by weight, code "P". The item's lock
        // flag then closes both quantities together.
        pnlRefaturamento->setVisible(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P");
        const bool trava = db::toFloatOrZero(it.fieldByName("TRAVA_QTDE_ITEM_REFATURADO").value()) == 1;
        DBEdit2->setEnabled(!trava);
        if (pnlRefaturamento->visible()) edtQtdeExpedido->setEnabled(!trava);
        return;
    }
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{Codigo_Produto, dbRgTipoUnidadeMedida, B_Produto, DBEdit2})
        c->setEnabled(true);
    dbRgFormaExpedicao->setEnabled(lista().ProcessoSimplificadoExpedicaoManual == 0);
    pnlRefaturamento->setVisible(false);
    exportacao->pnlBotoesExportacao->setEnabled(true);
}

// For a "BO" order that is not yet "Faturado" only the two buttons are set and the tabs keep their
// state. In the other cases the tabs and the toolbar follow the order's permission as a whole,
// which can enable controls switched off earlier; FormShow therefore locks a shipped item again
// afterwards.
void TF_DigitacaoPedidoDetalheProduto::AplicaPermissoesPedido() {
    if (lista().origem == "BO" && db::toText(doCabecalho("SITUACAO_PED")) != "Faturado") {
        B_Novo->setEnabled(false);
        B_Grava->setEnabled(true);
    } else {
        const bool altera = pedidoAlteravel();
        for (forms::Control* c : std::initializer_list<forms::Control*>{TabSheet2, TabSheet3, tabObs, ToolBar1})
            HabilitaControles(*c, altera);
    }
    // Set after the toolbar, so the window can be left even when the order may not be changed.
    B_Sair->setEnabled(true);
    if (pedido_.pnlNotaDevolucao && pedido_.pnlNotaDevolucao->visible()) dbRgFormaExpedicao->setEnabled(false);
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(forms::Component* sender, forms::CloseAction& action) {
    exportacao->validaQuantidadeExpIndireta();
    TF_DetailGrid5::FormClose(sender, action);
    // The base window can refuse to close; the order form must then be left untouched.
    if (action == forms::CloseAction::none) return;
    escreveQuantidadeFormatada();
    pedido_.inseriu = true;
    // The focus goes to the first of these that can take it. Null entries are skipped, and the
    // loop stops at the first success.
    for (forms::Control* c : std::initializer_list<forms::Control*>{pedido_.DBEdit1, pedido_.dbEquipeVenda,
                                                                    pedido_.Panel_AgenteCliente, pedido_.PageControl1})
        if (c && c->canFocus()) {
            c->setFocus();
            break;
        }
    db::Query& it = item();
    // Reads the order's items again so that the list shows what is stored. With an edit still open
    // this is skipped, because closing the dataset would lose it.
    if (!it.editing()) {
        it.close();
        it.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
        it.open();
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyPress(forms::Component*, char16_t& key) {
    // Enter moves on as Tab does; a radio group is one stop, left whole.
    moveOnEnter(*this, key, true);
    // Lets the focus change and other waiting messages run now, so their handlers may execute
    // before this method returns.
    forms::application().processMessages();
}

// ---- Buttons

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
    // A new item goes back to the product code and a stored one to DBEdit2, whose product can no
    // longer change. The export tab uses this too, through its callback.
    if (inserindo() && Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
    else if (editando() && DBEdit2->canFocus()) DBEdit2->setFocus();
}

// Goes on only from a new item with a code typed in an enabled field; otherwise the call does
// nothing, whatever the argument.
void TF_DigitacaoPedidoDetalheProduto::AvancaProximoItem(bool avanca) {
    if (avanca && !Codigo_Produto->text().empty() && Codigo_Produto->enabled() && inserindo()) B_Novo->click();
}

// Saves the typed item and starts the next one in the same window. The checks and the total come
// before Grava, so a refusal leaves the item unsaved and on the screen.
void TF_DigitacaoPedidoDetalheProduto::B_NovoClick(forms::Component*) {
    // The edit's text is tested as well as the field, because a code just typed may not have
    // reached the dataset yet.
    if (item().fieldByName("CODIGO_PRODUTO").asString().empty() && Codigo_Produto->text().empty()) {
        if (Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
        return;
    }
    try {
        ExecutaOnExit();
        exportacao->validaQuantidadeExpIndireta();
        Codigo_Produto->setEnabled(true);
        Valor_Total();
        if (db::toFloatOrZero(item().fieldByName("ID_CAMPANHA_FIFO").value()) == 0)
            PnlItemPedidoCampanhaFIFO->setVisible(false);
        Grava();
        Novo();
        // Holds only for a moment: the FormShow that follows clears it for the new item, and since
        // Novo has already run, it is that new item which is set up.
        Gravou = true;
        FormShow(this);
    } catch (...) {
        // The typed item stays. A check's refusal was its own message; any
        // other failure goes on to the error window.
        if (!Codigo_Produto->text().empty()) Estoque_Vendas(db::toFloatOrZero(db::Value(Codigo_Produto->text())));
        Gravou = false;
        try {
            // Throwing again inside the handler sorts the failure by type: an Abort ends here, and
            // other exceptions pass on to the caller.
            throw;
        } catch (const db::Abort&) {}
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick(forms::Component*) {
    // Moving the focus makes the field being typed in run its exit handler, so its text is in the
    // dataset before the checks start.
    if (Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
    // A second click after a successful save does nothing.
    if (Gravou) return;
    if (item().fieldByName("CODIGO_PRODUTO").asString().empty() && Codigo_Produto->text().empty()) {
        forms::messageDlg("Informe os dados antes de gravar !", forms::MsgKind::warning, {forms::MsgButton::ok});
        FocaEditAposMensagem();
        // Aborts instead of returning, so that a caller about to continue stops as well.
        throw db::Abort();
    }
    try {
        exportacao->validaQuantidadeExpIndireta();
        Valor_Total();
        // Set before the base saves, so a repeated call during the save returns at once. The
        // handler below clears it if the save fails, which makes another try possible.
        Gravou = true;
        TF_DetailGrid5::B_GravaClick(this);
    } catch (...) {
        if (!Codigo_Produto->text().empty()) Estoque_Vendas(db::toFloatOrZero(db::Value(Codigo_Produto->text())));
        Gravou = false;
        // Unlike B_NovoClick, this passes an Abort on too, so the caller learns that nothing was
        // saved.
        throw;
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_SairClick(forms::Component* sender) {
    // Leaving discards the item: the export balance is not asked for.
    exportacao->descartandoItem = true;
    // The open edit is cancelled first and then the changes cached but not yet applied. Both must
    // be gone before the base closes the window, as FormClose reloads the items only when none is
    // in edit.
    if (item().editing()) item().cancel();
    item().cancelUpdates();
    TF_DetailGrid5::B_SairClick(sender);
}
