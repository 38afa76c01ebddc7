/*
 * Runs the order item's dispatch tab: the grid of its dispatch criteria, and the sales order and
 * destination market kept on the item itself. The add and change buttons first call
 * GravaItemEmEdicao, then read the item's limit and open the criterion dialog over
 * Q_CriterioExpedicao, whose events fill the key and check the row. situacao_alteracao,
 * peso_anterior and quantidade_pedido carry values from those buttons to the post check, so they
 * must be set before the dialog runs. The radio buttons decide the kind of a new criterion and,
 * once rows exist, follow the stored one. The two code fields share one pattern: a search or a
 * typed code ends in the exit handler, which looks up the description or clears the code.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"

#include "dbutil/U_Global_Library.h"
#include "framework/C_DetailGrid5.h"
#include "framework/U_PesquisaGlobal5.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QAbstractButton>

namespace orders {

namespace {

const char* const kCriterios =
    "SELECT /*PRG# 271*/ ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, DATA_FINAL, QUANTIDADE,"
    " USUARIO_CRIACAO, AUTOMATICO, NUMERO_LOTE, CRITERIO FROM ORVEX_VEN.CRITERIO_EXPEDICAO"
    " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY ID_CRITERIO_EXPEDICAO";

// The stored item's quantity in units (0 for kilogram items), times the
// quantities of its product's composition when it has one.
const char* const kLimite =
    "SELECT /*PRG# 271*/ NVL((SELECT SUM(DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE, 0) * C.QUANTIDADE)"
    " FROM ORVEX_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO),"
    " DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE, 0)) QUANTIDADE_PEDIDO"
    " FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO";

// SUM over no rows is null, so NVL makes the total 0 for an item without criteria.
const char* const kSomaCriterios =
    "SELECT /*PRG# 271*/ NVL(SUM(QUANTIDADE), 0) FROM ORVEX_VEN.CRITERIO_EXPEDICAO"
    " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO";

// Left open on purpose: b_OrdemVendaClick appends the product's number and the closing parenthesis
// of EXISTS. Only sales orders that include the product are listed.
const char* const kOrdensVenda =
    "SELECT /*PRG# 271*/ OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\" FROM ORVEX_VEN.ORDEM_VENDA OV"
    " WHERE EXISTS (SELECT 1 FROM ORVEX_VEN.ORDEM_VENDA_ITEM OI WHERE OI.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA"
    " AND OI.SEQUENCIAL_PRODUTO = ";

// A null ATIVO counts as active, the same rule dbedtDestinoAbateExit applies to a typed code.
const char* const kDestinos =
    "SELECT /*PRG# 271*/ ID_DESTINO_ABATE \"Código\", DESCRICAO \"Descrição\", SIGLA \"Sigla\""
    " FROM ORVEX_PEC.DESTINO_ABATE WHERE NVL(ATIVO, 1) = 1";

// Adds up the criteria as stored in the table. A row still being posted is not seen with its new
// quantity, which is why the post check corrects this total itself.
double somaCriterios(double item) {
    db::Query q("Q_SomaCriterios");
    q.setDatabaseName("Data_Base");
    q.sql().setText(kSomaCriterios);
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(item);
    q.open();
    return q.fields()[0]->asFloat();
}

forms::SpeedButton* botao(forms::Component* dono, forms::Control* pai, const char* nome, const char* texto,
                          const char* dica, int x, int y) {
    auto* b = new forms::SpeedButton(dono, pai, nome, texto);
    b->setBounds(x, y, 80, 24);
    b->setHint(dica);
    return b;
}

}  // namespace

AbaCriterioExpedicao::AbaCriterioExpedicao(const ItemPedidoContexto& contexto, forms::Control* aba)
    : contexto_(contexto) {
    forms::Component* dono = &contexto_.itemForm;
    db::DataSource* item = contexto_.fonteItem();

    Q_CriterioExpedicao = std::make_unique<db::Query>("Q_CriterioExpedicao");
    Q_CriterioExpedicao->setDatabaseName("Data_Base");
    Q_CriterioExpedicao->sql().setText(kCriterios);
    Q_CriterioExpedicao->paramByName("SEQUENCIAL_ITEM_PEDIDO").setDataType(db::DataType::Float);
    // Posted rows stay in the dataset's cache until they are applied through the statements of
    // Upd_CriterioExpedicao.
    Q_CriterioExpedicao->setCachedUpdates(true);
    Upd_CriterioExpedicao = std::make_unique<db::UpdateSql>();
    Upd_CriterioExpedicao->insertSql().setText(
        "INSERT /*PRG# 271*/ INTO ORVEX_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO,"
        " DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO) VALUES"
        " (:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE,"
        " :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)");
    // The OLD_ parameter finds the row by the key it was read with. AUTOMATICO is selected but is
    // not written here or in the insert, so saving a criterion leaves that mark as it is.
    Upd_CriterioExpedicao->modifySql().setText(
        "UPDATE /*PRG# 271*/ ORVEX_VEN.CRITERIO_EXPEDICAO SET ID_CRITERIO_EXPEDICAO = :ID_CRITERIO_EXPEDICAO,"
        " SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL,"
        " QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = :NUMERO_LOTE,"
        " CRITERIO = :CRITERIO WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO");
    Upd_CriterioExpedicao->deleteSql().setText(
        "DELETE /*PRG# 271*/ FROM ORVEX_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO ="
        " :OLD_ID_CRITERIO_EXPEDICAO");
    Q_CriterioExpedicao->setUpdateObject(Upd_CriterioExpedicao.get());
    Q_CriterioExpedicao->afterInsert = [this](db::Dataset&) { Q_CriterioExpedicaoAfterInsert(); };
    Q_CriterioExpedicao->beforePost = [this](db::Dataset&) { Q_CriterioExpedicaoBeforePost(); };
    // The first row posted locks the radio buttons and the last one deleted frees them, so the
    // kind is worked out again after both events.
    Q_CriterioExpedicao->afterPost = [this](db::Dataset&) { AtualizaTipoCriterio(); };
    Q_CriterioExpedicao->afterDelete = [this](db::Dataset&) { AtualizaTipoCriterio(); };
    DS_CriterioExpedicao = std::make_unique<db::DataSource>(Q_CriterioExpedicao.get());

    Q_Peso = std::make_unique<db::Query>("Q_Peso");
    Q_Peso->setDatabaseName("Data_Base");
    Q_Peso->sql().setText(kLimite);
    Q_Peso->paramByName("SEQUENCIAL_ITEM_PEDIDO").setDataType(db::DataType::Float);

    DBCheckBox1 = new forms::DBCheckBox(dono, aba, "DBCheckBox1");
    DBCheckBox1->setCaption("Permite Carregar Produção Dia");
    DBCheckBox1->setDataSource(item);
    DBCheckBox1->setDataField("PERMITE_CARREGAR_PRODUCAO_DIA");
    DBCheckBox1->setBounds(12, 8, 260, 20);
    pnlDesativarValidacaoOrdemVenda = new forms::Panel(dono, aba, "pnlDesativarValidacaoOrdemVenda");
    pnlDesativarValidacaoOrdemVenda->setBounds(290, 4, 320, 26);
    pnlDesativarValidacaoOrdemVenda->setBevel(forms::Bevel::none);
    DBCheckBox2 = new forms::DBCheckBox(dono, pnlDesativarValidacaoOrdemVenda, "DBCheckBox2");
    DBCheckBox2->setCaption("Desativar Validação da Ordem de Venda");
    DBCheckBox2->setDataSource(item);
    DBCheckBox2->setDataField("DESATIVAR_CONTRATO");
    DBCheckBox2->setBounds(4, 4, 310, 20);

    rotulo(dono, aba, "lblOrdemVenda", "Ordem de Venda", 12, 38, 120);
    DBEdit9 = edicao(dono, aba, "DBEdit9", item, "ID_ORDEM_VENDA", 136, 34, 80);
    b_OrdemVenda = botaoPesquisa(dono, aba, "b_OrdemVenda", DBEdit9, 218, 34);
    DBTextOrdemVenda = textoCampo(dono, aba, "DBTextOrdemVenda", item, "DESC_ORDEM_VENDA", 248, 38, 360);
    lblDestinoAbate = rotulo(dono, aba, "lblDestinoAbate", "Mercado Destino", 12, 66, 120);
    dbedtDestinoAbate = edicao(dono, aba, "dbedtDestinoAbate", item, "ID_DESTINO_ABATE", 136, 62, 80);
    btnDestinoAbate = botaoPesquisa(dono, aba, "btnDestinoAbate", dbedtDestinoAbate, 218, 62);
    DBTextDestinoAbate = textoCampo(dono, aba, "DBTextDestinoAbate", item, "DESCRICAO_DESTINO_ABATE", 248, 66, 360);

    gbCriterio = new forms::GroupBox(dono, aba, "gbCriterio", " FIFO / FEFO ");
    gbCriterio->setBounds(8, 94, 600, 170);
    rotulo(dono, gbCriterio, "lblCriterio", "Critério", 10, 22, 60);
    rbDataProducao = new forms::RadioButton(dono, gbCriterio, "rbDataProducao", "Data de Produção");
    rbDataProducao->setBounds(74, 20, 140, 20);
    rbDataProducao->setChecked(true);
    rbDataValidade = new forms::RadioButton(dono, gbCriterio, "rbDataValidade", "Data de Validade");
    rbDataValidade->setBounds(220, 20, 140, 20);
    cxGridCriterio = new grid::TableView(dono, gbCriterio, "cxGridCriterio");
    cxGridCriterio->setBounds(10, 46, 490, 116);
    cxGridCriterio->setReadOnly(true);
    cxGridCriterio->setDataSource(DS_CriterioExpedicao.get());
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        const char* formato;
    } colunas[] = {{"DATA_INICIAL", "Data Inicial", 120, "dd/mm/yyyy"},
                   {"DATA_FINAL", "Data Final", 120, "dd/mm/yyyy"},
                   {"QUANTIDADE", "Quantidade", 120, ",0.000"}};
    for (const auto& c : colunas) {
        grid::GridColumn& col = cxGridCriterio->createColumn(std::string("cxGridCriterio") + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
        col.setDisplayFormat(c.formato);
    }
    b_adiciona = botao(dono, gbCriterio, "b_adiciona", "Incluir", "Inclui Itens Pedido", 508, 46);
    b_altera = botao(dono, gbCriterio, "b_altera", "Alterar", "Altera Itens Pedido", 508, 76);
    B_Exclui = botao(dono, gbCriterio, "B_Exclui", "Excluir", "Exclui Itens Pedido", 508, 106);
    // The columns must exist by now, since they are looked up by field name. With the production
    // date checked above, the grid starts with the two date columns and no quantity.
    AjustaColunasCriterio();

    // Goes through the button, so a double click meets the same refusals as "Alterar".
    cxGridCriterio->onDblClick = [this](forms::Component*) { b_altera->click(); };
    b_adiciona->onClick = [this](forms::Component* s) { b_adicionaClick(s); };
    b_altera->onClick = [this](forms::Component* s) { b_alteraClick(s); };
    B_Exclui->onClick = [this](forms::Component* s) { B_ExcluiClick(s); };
    rbDataProducao->onClick = [this](forms::Component*) { AjustaColunasCriterio(); };
    rbDataValidade->onClick = [this](forms::Component*) { AjustaColunasCriterio(); };
    DBCheckBox2->onClick = [this](forms::Component* s) { DBCheckBox2Click(s); };
    b_OrdemVenda->onClick = [this](forms::Component* s) { b_OrdemVendaClick(s); };
    DBEdit9->onExit = [this](forms::Component* s) { DBEdit9Exit(s); };
    btnDestinoAbate->onClick = [this](forms::Component* s) { btnDestinoAbateClick(s); };
    dbedtDestinoAbate->onExit = [this](forms::Component* s) { dbedtDestinoAbateExit(s); };
}

// The handlers capture this object, so they are detached before the members are destroyed and no
// late dataset event can call back into it.
AbaCriterioExpedicao::~AbaCriterioExpedicao() {
    Q_CriterioExpedicao->afterInsert = nullptr;
    Q_CriterioExpedicao->beforePost = nullptr;
    Q_CriterioExpedicao->afterPost = nullptr;
    Q_CriterioExpedicao->afterDelete = nullptr;
}

// False means a batch criterion, the state in which neither radio button is checked.
bool AbaCriterioExpedicao::criterioData() const { return rbDataProducao->checked() || rbDataValidade->checked(); }

// Sets both radio buttons to the given state, including neither. Qt does not let the checked
// button of an auto-exclusive group be unchecked, so exclusivity is switched off meanwhile;
// without that, a batch criterion could not clear both. The casts need both widgets to be
// QAbstractButton.
void AbaCriterioExpedicao::marcaTipo(bool producao, bool validade) {
    auto* p = static_cast<QAbstractButton*>(rbDataProducao->widget());
    auto* v = static_cast<QAbstractButton*>(rbDataValidade->widget());
    p->setAutoExclusive(false);
    v->setAutoExclusive(false);
    rbDataProducao->setChecked(producao);
    rbDataValidade->setChecked(validade);
    p->setAutoExclusive(true);
    v->setAutoExclusive(true);
}

// Works from the item as stored, not as shown on the form. An item of 10 units whose composition
// has quantities 2 and 3 gives 10 * 2 + 10 * 3 = 50; without a composition the limit is 10. An
// item not found gives 0.
double AbaCriterioExpedicao::LimiteCriterios() {
    Q_Peso->close();
    Q_Peso->paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
    Q_Peso->open();
    return Q_Peso->isEmpty() ? 0 : Q_Peso->fieldByName("QUANTIDADE_PEDIDO").asFloat();
}

// Closing and reopening makes the query run with the current item's number and drops changes not
// yet applied. The radio buttons are not touched here; AtualizaTipoCriterio does that.
void AbaCriterioExpedicao::AtualizaCriteriosExpedicao() {
    Q_CriterioExpedicao->close();
    Q_CriterioExpedicao->paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
    Q_CriterioExpedicao->open();
}

// Takes the kind from the current row and locks the choice while there are rows, so that new
// criteria get the same kind as those already there. "P" checks production, "V" checks validity,
// and a value such as "L" leaves both unchecked. With no rows the buttons are enabled but keep
// their last state.
void AbaCriterioExpedicao::AtualizaTipoCriterio() {
    if (Q_CriterioExpedicao->active() && !Q_CriterioExpedicao->isEmpty()) {
        rbDataProducao->setEnabled(false);
        rbDataValidade->setEnabled(false);
        const std::string criterio = Q_CriterioExpedicao->fieldByName("CRITERIO").asString();
        marcaTipo(criterio == "P", criterio == "V");
    } else {
        rbDataProducao->setEnabled(true);
        rbDataValidade->setEnabled(true);
    }
    AjustaColunasCriterio();
}

// Date criteria show the two dates and batch criteria show the quantity, never both.
void AbaCriterioExpedicao::AjustaColunasCriterio() {
    const bool datas = criterioData();
    cxGridCriterio->columnByFieldName("DATA_INICIAL")->setVisible(datas);
    cxGridCriterio->columnByFieldName("DATA_FINAL")->setVisible(datas);
    cxGridCriterio->columnByFieldName("QUANTIDADE")->setVisible(!datas);
}

void AbaCriterioExpedicao::b_adicionaClick(forms::Component*) {
    // Items of a FIFO campaign get no criteria by hand; the abort comes before the dialog is
    // created.
    if (contexto_.item().fieldByName("ID_CAMPANHA_FIFO").asFloat() > 0) {
        forms::messageDlg("Para a campanha FIFO o critério de Expedição será incluido automaticamente!",
                          forms::MsgKind::warning, {forms::MsgButton::yes});
        throw db::Abort();
    }
    auto* dialogo = forms::Form::create<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(&contexto_.itemForm, *this);
    // Destroys the dialog on every way out, including an exception from saving the item or from
    // the dialog itself.
    auto libera = core::onScopeExit([dialogo] { forms::Component::destroy(dialogo); });
    // Must come before LimiteCriterios, which reads the item's quantity from the database.
    GravaItemEmEdicao(contexto_);
    // Marks an inclusion, so the post check does not subtract a peso_anterior left from an earlier
    // change.
    situacao_alteracao = 0;
    quantidade_pedido = LimiteCriterios();
    // A row can only be inserted into an open dataset, and the criteria may not have been loaded
    // yet.
    if (!Q_CriterioExpedicao->active()) AtualizaCriteriosExpedicao();
    dialogo->NovoRegistro(*Q_CriterioExpedicao);
    // Reads the rows again, which puts the new one in its place by key.
    AtualizaCriteriosExpedicao();
}

void AbaCriterioExpedicao::b_alteraClick(forms::Component*) {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    // Rows with AUTOMATICO = 1 can be neither changed nor deleted by hand; B_ExcluiClick applies
    // the same rule.
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asFloat() == 1) {
        forms::messageDlg("Critério de Expedição incluido automaticamente, não será possível Alterar !",
                          forms::MsgKind::warning, {forms::MsgButton::yes});
        throw db::Abort();
    }
    auto* dialogo = forms::Form::create<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(&contexto_.itemForm, *this);
    auto libera = core::onScopeExit([dialogo] { forms::Component::destroy(dialogo); });
    GravaItemEmEdicao(contexto_);
    peso_anterior = static_cast<int>(Q_CriterioExpedicao->fieldByName("QUANTIDADE").asFloat());
    // Tells the post check that the stored total already counts this row, so its former quantity
    // has to come off.
    situacao_alteracao = 1;
    quantidade_pedido = LimiteCriterios();
    dialogo->AlteraRegistro(*Q_CriterioExpedicao);
    situacao_alteracao = 0;
}

void AbaCriterioExpedicao::B_ExcluiClick(forms::Component*) {
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()) return;
    if (Q_CriterioExpedicao->fieldByName("AUTOMATICO").asFloat() == 1) {
        forms::messageDlg("Critério de Expedição incluido automaticamente, não será possível Excluir !",
                          forms::MsgKind::warning, {forms::MsgButton::yes});
        throw db::Abort();
    }
    auto* dialogo = forms::Form::create<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(&contexto_.itemForm, *this);
    auto libera = core::onScopeExit([dialogo] { forms::Component::destroy(dialogo); });
    // After a failed delete the criteria are read again, so the grid shows what is really stored,
    // and then the failure goes on to the caller.
    try {
        dialogo->ExcluiRegistro(*Q_CriterioExpedicao, true, 0);
    } catch (...) {
        try {
            AtualizaCriteriosExpedicao();
        } catch (...) {
            // the delete's own failure is the one reported
        }
        throw;
    }
    AtualizaCriteriosExpedicao();
}

// Gives the new row its key from the database sequence and ties it to the current item, so the
// dialog has neither to ask for.
void AbaCriterioExpedicao::Q_CriterioExpedicaoAfterInsert() {
    Q_CriterioExpedicao->fieldByName("ID_CRITERIO_EXPEDICAO")
        .setAsFloat(RetornaProximoValorSequencia("Orvex_Ven.SQ_Criterio_Expedicao"));
    Q_CriterioExpedicao->fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
}

// Last step before a row is accepted, for both new and changed criteria. It records the user,
// removes the values of the other kind and stores the kind's letter. For unit items it then
// compares the item's total with quantidade_pedido, which the button that opened the dialog has
// already set.
void AbaCriterioExpedicao::Q_CriterioExpedicaoBeforePost() {
    db::Query& c = *Q_CriterioExpedicao;
    c.fieldByName("USUARIO_CRIACAO").setAsString(RetornaUsuario());
    // A row keeps either the dates or the batch number. Values typed before the kind was settled
    // are dropped; the quantity stays in both cases.
    if (criterioData()) {
        c.fieldByName("NUMERO_LOTE").clear();
    } else {
        c.fieldByName("DATA_INICIAL").clear();
        c.fieldByName("DATA_FINAL").clear();
    }
    c.fieldByName("CRITERIO").setAsString(rbDataProducao->checked() ? "P" : rbDataValidade->checked() ? "V" : "L");
    // LimiteCriterios counts only items measured in units and gives 0 for the others, so without
    // this return any positive quantity on those would be refused.
    if (!contexto_.itemUnidade()) return;
    // With 30 stored and a row changed from 10 to 15, the total is 30 - 10 + 15 = 35. A new row of
    // 15 gives 30 + 15 = 45.
    double q = somaCriterios(contexto_.sequencialItem());
    if (situacao_alteracao == 1) q -= peso_anterior;
    q += c.fieldByName("QUANTIDADE").asFloat();
    // A total equal to the limit is accepted; above it, the abort stops the post and the row stays
    // unposted.
    if (q > quantidade_pedido) {
        forms::messageDlg("Quantidade do critério(" + grid::formatNumber(q, "") +
                              ") deve ser menor ou igual a quantidade do Pedido(" +
                              grid::formatNumber(quantidade_pedido, "") +
                              ")!!\n\nObs: Aqui é considerado a quantidade da composição do produto.",
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        throw db::Abort();
    }
}

// Turns the sales order controls off while the validation is disabled. An item whose EXPEDIDO is
// not 0 is left untouched, controls included. The code and its description are cleared together,
// and only while the item is being edited, since fields cannot be changed otherwise.
void AbaCriterioExpedicao::DBCheckBox2Click(forms::Component*) {
    db::Query& item = contexto_.item();
    if (item.fieldByName("EXPEDIDO").asFloat() != 0) return;
    const bool desativa = DBCheckBox2->checked();
    DBEdit9->setEnabled(!desativa);
    DBTextOrdemVenda->setEnabled(!desativa);
    b_OrdemVenda->setEnabled(!desativa);
    DBEdit9->setColor(desativa ? kCorMenu : kCorJanela);
    if (desativa && item.editing()) {
        item.fieldByName("ID_ORDEM_VENDA").clear();
        defineCampo(item, "DESC_ORDEM_VENDA", db::Value());
    }
}

void AbaCriterioExpedicao::b_OrdemVendaClick(forms::Component* sender) {
    if (DBEdit9->canFocus()) DBEdit9->setFocus();
    const std::string sql = std::string(kOrdensVenda) + grid::formatNumber(contexto_.sequencialProduto(), "0") + ")";
    const db::Value codigo = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // Null means no sales order was chosen, and the item stays as it was.
    if (db::isNull(codigo)) return;
    db::Query& item = contexto_.item();
    // Needed before the field is set, and also because DBEdit9Exit does nothing on an item that is
    // not being edited.
    if (!item.editing()) item.edit();
    item.fieldByName("ID_ORDEM_VENDA").setValue(codigo);
    // Setting the code does not bring its description, so the exit handler is called to look it up
    // as if the code had been typed.
    DBEdit9Exit(sender);
}

// Keeps the description in step with the code: an empty code empties it, a known code fills it,
// and an unknown one clears both before the warning, so the refused code does not stay on the
// item.
void AbaCriterioExpedicao::DBEdit9Exit(forms::Component*) {
    db::Query& item = contexto_.item();
    if (!item.editing()) return;
    db::Field& ordem = item.fieldByName("ID_ORDEM_VENDA");
    if (ordem.isNull()) {
        defineCampo(item, "DESC_ORDEM_VENDA", db::Value());
        return;
    }
    const db::Value descricao =
        RetornaCampo("ORVEX_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", "", db::Value(ordem.asFloat()));
    if (db::isNull(descricao)) {
        ordem.clear();
        defineCampo(item, "DESC_ORDEM_VENDA", db::Value());
        recusaComAviso("Ordem de Venda não cadastrada!");
    }
    defineCampo(item, "DESC_ORDEM_VENDA", descricao);
}

void AbaCriterioExpedicao::btnDestinoAbateClick(forms::Component* sender) {
    if (dbedtDestinoAbate->canFocus()) dbedtDestinoAbate->setFocus();
    const db::Value codigo = F_PesquisaGlobal5->Open(kDestinos, 1, 2, 3, pgWordSearch);
    if (db::isNull(codigo)) return;
    // Same path as the sales order: open the edit, set the code, and let the exit handler validate
    // it and fill in the description.
    db::Query& item = contexto_.item();
    if (!item.editing()) item.edit();
    item.fieldByName("ID_DESTINO_ABATE").setValue(codigo);
    dbedtDestinoAbateExit(sender);
}

// Unlike DBEdit9Exit, this does not stop when the item is not being edited: a filled code is
// looked up and the item is put into edit to receive the result. Only an empty code leaves such an
// item alone.
void AbaCriterioExpedicao::dbedtDestinoAbateExit(forms::Component*) {
    db::Query& item = contexto_.item();
    db::Field& destino = item.fieldByName("ID_DESTINO_ABATE");
    if (destino.isNull()) {
        if (item.editing()) defineCampo(item, "DESCRICAO_DESTINO_ABATE", db::Value());
        return;
    }
    // The filter makes an inactive destination look the same as one that does not exist, so both
    // end in the refusal below.
    const db::Value descricao = RetornaCampo("ORVEX_PEC.DESTINO_ABATE", "DESCRICAO", "ID_DESTINO_ABATE",
                                             "NVL(ATIVO, 1) = 1", db::Value(destino.asFloat()));
    if (!item.editing()) item.edit();
    if (db::isNull(descricao)) {
        // Code and description are cleared before the warning, so the item does not keep a refused
        // destination.
        destino.clear();
        defineCampo(item, "DESCRICAO_DESTINO_ABATE", db::Value());
        recusaComAviso("Destino Abate não cadastrado ou inativo!");
    }
    defineCampo(item, "DESCRICAO_DESTINO_ABATE", descricao);
}

}  // namespace orders
