/*
 * Runs the export tab of the order item: it shows the quantity to be exported and keeps the links
 * between the item and the entry invoices it is exported from. ConfiguraAbaExportacao decides from
 * the configuration and the order's category whether the tab and its links box appear, and loads
 * the links. The buttons hand the link dataset to the dialog, whose inserts and posts come back
 * through the dataset events here for defaults and checks; the list is then read again. The
 * visibility of the tab and of the box is also the switch for validaQuantidadeExpIndireta, which
 * compares the stored links with the item's quantity and aborts when they differ.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"

#include "dbutil/U_Global_Library.h"
#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "platform/db/Convert.h"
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
#include "platform/forms/PageControl.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/FooterSummary.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>

namespace orders {

namespace {

// The left joins keep a link in the list even when its invoice or supplier is not found.
// QUANTIDADE adds up every line of the material in the invoice: lines of 100 and 50 show as 150.
// Only the columns of E are written back; the others are there for display.
const char* const kLinks =
    "SELECT /*PRG# 271*/ E.ID_ITEM_PEDIDO_EXPORTACAO, E.SEQUENCIAL_ITEM_PEDIDO, E.SEQUENCIAL_NOTA_ENTRADA,"
    " E.CODIGO_MATERIAL, E.QUANTIDADE_EXPORTADA, E.NUMERO_RE, NE.NOTA_ENTRADA NOTA_ENTRADA, NE.ESPECIE, NE.SERIE,"
    " NE.DATA_ENTRADA, F.CODIGO_FORNECEDOR || '-' || F.NOME FORNECEDOR,"
    " (SELECT SUM(IE.QUANTIDADE) FROM orvex_mat.item_entrada IE WHERE IE.SEQUENCIAL_NOTA_ENTRADA ="
    " E.SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = E.CODIGO_MATERIAL) QUANTIDADE"
    " FROM orvex_ven.item_pedido_exportacao E"
    " LEFT JOIN ORVEX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA"
    " LEFT JOIN ORVEX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"
    " WHERE E.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY E.ID_ITEM_PEDIDO_EXPORTACAO";

// The stored item's average weight: its stock average, else the product's net weight.
const char* const kPesoMedio =
    "SELECT /*PRG# 271*/ NVL(DECODE(NVL(IT.PESO_MEDIO_ESTOQUE, 0), 0, PR.PESO_LIQUIDO, IT.PESO_MEDIO_ESTOQUE), 0)"
    " PESO_MEDIO FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO ="
    " IT.SEQUENCIAL_PRODUTO WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO";

// Adds up the rows stored in the table, so a link still held in the cached updates is not counted.
// An item without links gives 0.
const char* const kExportado =
    "SELECT /*PRG# 271*/ NVL(SUM(QUANTIDADE_EXPORTADA), 0) FROM orvex_ven.item_pedido_exportacao"
    " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO";

// Runs a statement whose only parameter is SEQUENCIAL_ITEM_PEDIDO and returns its first column. No
// row gives 0, which callers can't tell from a stored zero.
double leNumero(const char* sql, double item) {
    db::Query q("Q_Exportacao");
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(item);
    q.open();
    return q.isEmpty() ? 0 : q.fields()[0]->asFloat();
}

// Rounds to the three decimals shown on screen, halves away from zero, so that two quantities can
// be compared with ==. For example 3 * 0.1 is slightly above 0.3 as a double; times 1000 it rounds
// to 300 and comes back as 0.3.
double tresCasas(double v) { return std::round(v * 1000) / 1000; }

// A tab sheet is hidden through its tab, any other control directly. abaVisivel makes the same
// distinction, so the two must change together.
void mostra(forms::Control* aba, bool visivel) {
    if (auto* tab = dynamic_cast<forms::TabSheet*>(aba)) tab->setTabVisible(visivel);
    else aba->setVisible(visivel);
}

// Never returns: the exception stops the post that called it. The message comes first so that the
// focus lands on the field once the box is closed; a null edit only skips the focus.
[[noreturn]] void recusaLink(forms::Control* edit, const std::string& mensagem) {
    forms::messageDlg(mensagem, forms::MsgKind::error, {forms::MsgButton::ok});
    if (edit && edit->canFocus()) edit->setFocus();
    throw db::Abort();
}

// Position and size are fixed apart from y; callers step it by 30, which leaves 6 between buttons
// 24 high.
forms::SpeedButton* botao(forms::Component* dono, forms::Control* pai, const char* nome, const char* texto,
                          const char* dica, int y) {
    auto* b = new forms::SpeedButton(dono, pai, nome, texto);
    b->setBounds(4, y, 80, 24);
    b->setHint(dica);
    return b;
}

}  // namespace

// Builds the dataset and the controls but reads no links: the query stays closed until
// AtualizaExportacao gives it an item. The controls are owned by the item form and placed on the
// tab.
AbaExportacao::AbaExportacao(const ItemPedidoContexto& contexto, forms::Control* aba) : contexto_(contexto), aba_(aba) {
    forms::Component* dono = &contexto_.itemForm;
    db::DataSource* item = contexto_.fonteItem();

    Q_ItemPedidoExportacao = std::make_unique<db::Query>("Q_ItemPedidoExportacao");
    Q_ItemPedidoExportacao->setDatabaseName("Data_Base");
    Q_ItemPedidoExportacao->sql().setText(kLinks);
    Q_ItemPedidoExportacao->paramByName("SEQUENCIAL_ITEM_PEDIDO").setDataType(db::DataType::Float);
    // The list is a join with a subquery, so its rows are written through the three statements
    // below, which touch item_pedido_exportacao alone.
    Q_ItemPedidoExportacao->setCachedUpdates(true);
    Upd_ItemPedidoExportacao = std::make_unique<db::UpdateSql>();
    Upd_ItemPedidoExportacao->insertSql().setText(
        "INSERT /*PRG# 271*/ INTO orvex_ven.item_pedido_exportacao (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO,"
        " SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES"
        " (:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL,"
        " :QUANTIDADE_EXPORTADA, :NUMERO_RE)");
    // The OLD_ parameter finds the row by the key it was read with. SEQUENCIAL_ITEM_PEDIDO is not
    // in the SET list, so altering a link can't move it to another item.
    Upd_ItemPedidoExportacao->modifySql().setText(
        "UPDATE /*PRG# 271*/ orvex_ven.item_pedido_exportacao SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,"
        " CODIGO_MATERIAL = :CODIGO_MATERIAL, QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA, NUMERO_RE = :NUMERO_RE"
        " WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
    Upd_ItemPedidoExportacao->deleteSql().setText(
        "DELETE /*PRG# 271*/ FROM orvex_ven.item_pedido_exportacao WHERE ID_ITEM_PEDIDO_EXPORTACAO ="
        " :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
    Q_ItemPedidoExportacao->setUpdateObject(Upd_ItemPedidoExportacao.get());
    Q_ItemPedidoExportacao->afterInsert = [this](db::Dataset&) { Q_ItemPedidoExportacaoAfterInsert(); };
    Q_ItemPedidoExportacao->afterOpen = [this](db::Dataset&) { Q_ItemPedidoExportacaoAfterOpen(); };
    Q_ItemPedidoExportacao->beforePost = [this](db::Dataset&) { Q_ItemPedidoExportacaoBeforePost(); };
    DS_ItemPedidoExportacao = std::make_unique<db::DataSource>(Q_ItemPedidoExportacao.get());

    rotulo(dono, aba, "lblTituloProduto", "Produto", 12, 12, 90);
    lblProduto = textoCampo(dono, aba, "lblProduto", item, "NOME", 106, 12, 420);
    lblTituloQuantidade = rotulo(dono, aba, "lblTituloQuantidade", "Quilos", 12, 36, 90);
    // Not bound to a field, unlike the product name: PageControl1Change works out its text.
    lblQuantidade = rotulo(dono, aba, "lblQuantidade", "", 106, 36, 160);
    rotulo(dono, aba, "lblDrawnback", "Drawnback", 12, 64, 90);
    DBEditdrAWN = edicao(dono, aba, "DBEditdrAWN", item, "NUMERO_DRAWNBACK", 106, 60, 200);

    GroupBoxExp = new forms::GroupBox(dono, aba, "GroupBoxExp", "Nota Entrada Referenciada (Exportação Indireta)");
    GroupBoxExp->setBounds(8, 92, 792, 200);
    cxGridExportacao = new grid::TableView(dono, GroupBoxExp, "cxGridExportacao");
    cxGridExportacao->setBounds(8, 20, 680, 172);
    // Links are changed through the dialog, where a refused field can take the focus.
    cxGridExportacao->setReadOnly(true);
    cxGridExportacao->setDataSource(DS_ItemPedidoExportacao.get());
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"ESPECIE", "Espécie", 50},
                   {"SERIE", "Série", 40},
                   {"NOTA_ENTRADA", "Documento", 70},
                   {"FORNECEDOR", "Fornecedor", 140},
                   {"DATA_ENTRADA", "Emissão", 80},
                   {"QUANTIDADE", "Qtd. Compra", 80},
                   {"QUANTIDADE_EXPORTADA", "Qtd. Exportada", 95},
                   {"NUMERO_RE", "Nro. RE", 105}};
    for (const auto& c : colunas) {
        grid::GridColumn& col = cxGridExportacao->createColumn(std::string("cxGridExportacao") + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
    }
    grid::FooterItem soma;
    soma.column = cxGridExportacao->columnByFieldName("QUANTIDADE_EXPORTADA");
    soma.format = " ,0.000;- ,0.000";
    cxGridExportacao->addFooterItem(soma);
    cxGridExportacao->setFooterVisible(true);
    pnlBotoesExportacao = new forms::Panel(dono, GroupBoxExp, "pnlBotoesExportacao");
    pnlBotoesExportacao->setBounds(694, 20, 90, 100);
    pnlBotoesExportacao->setBevel(forms::Bevel::none);
    btnIncluiExp = botao(dono, pnlBotoesExportacao, "btnIncluiExp", "Incluir", "Inclui Nota Referenciada", 4);
    btnAlteraExp =
        botao(dono, pnlBotoesExportacao, "btnAlteraExp", "Alterar", "Altera Nota Relacionada de exportação", 34);
    btnExcluiExp =
        botao(dono, pnlBotoesExportacao, "btnExcluiExp", "Excluir", "Exclui Nota Relacionada de Exportação", 64);
    // Hidden until ConfiguraAbaExportacao finds an indirect export sale; while hidden, the
    // quantity check does nothing.
    GroupBoxExp->setVisible(false);

    btnIncluiExp->onClick = [this](forms::Component* s) { btnIncluiExpClick(s); };
    btnAlteraExp->onClick = [this](forms::Component* s) { btnAlteraExpClick(s); };
    btnExcluiExp->onClick = [this](forms::Component* s) { btnExcluiExpClick(s); };

    // Created last because it receives this tab, whose dataset and controls must exist by then.
    // The item form owns it, so the pointer held here may outlive the dialog.
    dialogo = forms::Form::create<TF_DigitacaoPedidoDetalheProdutoExportacao>(dono, *this);
}

AbaExportacao::~AbaExportacao() {
    // The item form may have freed it already (its global is then cleared).
    if (dialogo && F_DigitacaoPedidoDetalheProdutoExportacao == dialogo) forms::Component::destroy(dialogo);
    // The handlers capture this object; clearing them keeps an event from reaching it while its
    // members are being destroyed.
    Q_ItemPedidoExportacao->afterInsert = nullptr;
    Q_ItemPedidoExportacao->afterOpen = nullptr;
    Q_ItemPedidoExportacao->beforePost = nullptr;
}

bool AbaExportacao::abaVisivel() const {
    if (auto* tab = dynamic_cast<forms::TabSheet*>(aba_)) return tab->tabVisible();
    return aba_->visible();
}

// Looks up the material code by the item's product code. A blank product, or a result that is not
// a number, gives 0.
double AbaExportacao::materialProduto() const {
    const std::string codigo = db::trimmed(contexto_.item().fieldByName("CODIGO_PRODUTO").asString());
    if (codigo.empty()) return 0;
    return db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PRODUTO", "CODIGO_MATERIAL", "CODIGO_PRODUTO", "", codigo));
}

// The weight on the item wins. When it is zero the stored row decides: with PESO_MEDIO_ESTOQUE
// also 0 and PESO_LIQUIDO 12.5, the result is 12.5. An item with no stored row gives 0.
double AbaExportacao::pesoMedioItem() const {
    const double peso = contexto_.item().fieldByName("PESO_MEDIO").asFloat();
    return peso != 0 ? peso : leNumero(kPesoMedio, contexto_.sequencialItem());
}

// Closes first so that the query runs again with the key of the current item.
void AbaExportacao::AtualizaExportacao() {
    Q_ItemPedidoExportacao->close();
    Q_ItemPedidoExportacao->paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
    Q_ItemPedidoExportacao->open();
}

void AbaExportacao::ConfiguraAbaExportacao() {
    // Hidden before any test, so each early return leaves the box, and with it the quantity check,
    // switched off.
    GroupBoxExp->setVisible(false);
    if (db::toFloatOrZero(RetornaConfiguracao("UTILIZA_EXPORTACAO")) != 0) {
        mostra(aba_, false);
        return;
    }
    const auto categoria = RetornaCampos(
        "ORVEX_VEN.CATEGORIA_PEDIDO", "SUB_OPERACAO,VENDA_EXPORTACAO_INDIRETA", "SEQUENCIAL_CATEGORIA_PEDIDO", "",
        db::Value(contexto_.cabecalho().fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat()));
    // A category that is not found is treated like one that is not for export.
    if (!categoria || categoria->paramByName("SUB_OPERACAO").asString() != "EXP") {
        mostra(aba_, false);
        return;
    }
    mostra(aba_, true);
    // Other export categories keep the tab, with the product, quantity and drawback fields, but
    // without the invoice links.
    if (db::toFloatOrZero(categoria->paramByName("VENDA_EXPORTACAO_INDIRETA").value()) != 1) return;
    GroupBoxExp->setVisible(true);
    AtualizaExportacao();
    db::Query& item = contexto_.item();
    // Written only when it differs, so an item that already has "B" is not put into edit just by
    // showing the form.
    if (item.fieldByName("MODO_EMBARQUE").asString() != "B") {
        if (!item.editing()) item.edit();
        item.fieldByName("MODO_EMBARQUE").setAsString("B");
    }
    if (formaExpedicao) formaExpedicao->setEnabled(false);
}

// Refreshes the quantity label from the item. An item in kilograms shows QUANTIDADE as it is; one
// in units shows units times average weight, so 10 units of 12.5 show 125.
void AbaExportacao::PageControl1Change(forms::Component*) {
    db::Query& item = contexto_.item();
    if (!contexto_.itemUnidade()) {
        lblTituloQuantidade->setCaption("Quilos");
        lblQuantidade->setCaption(grid::formatNumber(item.fieldByName("QUANTIDADE").asFloat(), ",0.000"));
        return;
    }
    lblTituloQuantidade->setCaption("Unidade");
    double peso = item.fieldByName("PESO_MEDIO").asFloat();
    if (peso == 0) {
        // The fallback weight is read from the stored row, so the item is saved before the query;
        // a new item would otherwise give 0. Changing pages can therefore save the item. The unit
        // kind is then written again, which needs the dataset in edit.
        GravaItemEmEdicao(contexto_);
        if (!item.editing()) item.edit();
        item.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
        peso = leNumero(kPesoMedio, contexto_.sequencialItem());
    }
    lblQuantidade->setCaption(grid::formatNumber(item.fieldByName("QUANTIDADE_ITEM").asFloat() * peso, ",0.000"));
}

// Aborts by exception unless the links add up to the item's quantity at three decimals. With 10
// units of 12.5 the item weighs 125; links of 100 and 20 give 120 and are refused as "menor". No
// links count as 0, so an item with a quantity is refused too. Items being discarded, closed
// orders and items without the links box are not checked.
void AbaExportacao::validaQuantidadeExpIndireta() {
    if (descartandoItem || !abaVisivel() || !GroupBoxExp->visible()) return;
    if (contexto_.cabecalho().fieldByName("FECHADO").asFloat() != 0) return;
    db::Query& item = contexto_.item();
    const double peso = pesoMedioItem();
    const double pedido = tresCasas(contexto_.itemUnidade() ? item.fieldByName("QUANTIDADE_ITEM").asFloat() * peso
                                                            : item.fieldByName("QUANTIDADE").asFloat());
    const double exportado = tresCasas(leNumero(kExportado, contexto_.sequencialItem()));
    if (exportado == pedido) return;
    forms::messageDlg(
        std::string("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
            (exportado > pedido ? "maior" : "menor") +
            " que a quantidade do item do Pedido! Quantidade exportada:" + grid::formatNumber(exportado, "") +
            ", Quantidade do pedido:" + grid::formatNumber(pedido, "") + ".  Por Favor verifique!",
        forms::MsgKind::error, {forms::MsgButton::ok});
    // Must run before the throw, which leaves the method; the callback is optional.
    if (focaEditAposMensagem) focaEditAposMensagem();
    throw db::Abort();
}

void AbaExportacao::btnIncluiExpClick(forms::Component*) {
    // The item is saved first because the new link carries its key, which the after-insert event
    // reads from the context.
    GravaItemEmEdicao(contexto_);
    if (!Q_ItemPedidoExportacao->active()) AtualizaExportacao();
    dialogo->NovoRegistro(*Q_ItemPedidoExportacao);
    // Reads the list again to fill the invoice, supplier and purchased quantity columns, which
    // come from the joins and not from the dialog's insert.
    AtualizaExportacao();
}

void AbaExportacao::btnAlteraExpClick(forms::Component*) {
    // Tested before the save, so a click on an empty list leaves the item as it is.
    if (!Q_ItemPedidoExportacao->active() || Q_ItemPedidoExportacao->isEmpty()) return;
    GravaItemEmEdicao(contexto_);
    dialogo->AlteraRegistro(*Q_ItemPedidoExportacao);
    AtualizaExportacao();
}

void AbaExportacao::btnExcluiExpClick(forms::Component*) {
    if (!Q_ItemPedidoExportacao->active() || Q_ItemPedidoExportacao->isEmpty()) return;
    GravaItemEmEdicao(contexto_);
    dialogo->ExcluiRegistro(*Q_ItemPedidoExportacao, true, 0);
    AtualizaExportacao();
}

// Fills in what the user doesn't type: the link's key from the sequence, the item it belongs to
// and the product's material.
void AbaExportacao::Q_ItemPedidoExportacaoAfterInsert() {
    db::Query& link = *Q_ItemPedidoExportacao;
    link.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO")
        .setAsFloat(RetornaProximoValorSequencia("orvex_Ven.sq_item_pedido_exportacao"));
    link.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
    link.fieldByName("CODIGO_MATERIAL").setAsFloat(materialProduto());
}

// Runs after each open, when the result's fields are there to be formatted; only the display
// changes, not the values.
void AbaExportacao::Q_ItemPedidoExportacaoAfterOpen() {
    Q_ItemPedidoExportacao->fieldByName("QUANTIDADE_EXPORTADA").setDisplayFormat("###,###0.000");
    Q_ItemPedidoExportacao->fieldByName("QUANTIDADE").setDisplayFormat("###,###0.000");
}

// Last check before a link is posted; the first failure throws, so one message appears at a time.
// A number made only of blanks counts as missing.
void AbaExportacao::Q_ItemPedidoExportacaoBeforePost() {
    db::Query& link = *Q_ItemPedidoExportacao;
    if (db::trimmed(link.fieldByName("NUMERO_RE").asString()).empty())
        recusaLink(dialogo ? dialogo->edtNumeroRE : nullptr,
                   "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!");
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // quantities.
    if (!(link.fieldByName("QUANTIDADE_EXPORTADA").asFloat() > 0))
        recusaLink(dialogo ? dialogo->edtQuantidadeExportada : nullptr,
                   "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!");
}

}  // namespace orders
