// The item form's layout: the tab "Geral" with product, quantity, stock,
// price and the optional panels, and the dispatch, invoicing, remark and
// export tabs, every data control bound to the order form's item source.
#include "orders/LayoutPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/db/DataSource.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

using namespace layout_pedido;

namespace {

// Callers place it 2 pixels after its edit: the product edit ends at 100 + 90 = 190 and its button
// starts at 192. No click handler is attached in this layout, so a new button also needs one wired
// elsewhere.
forms::SpeedButton* pesquisa(forms::Component* owner, forms::Control* pai, const char* nome, int x, int y) {
    auto* b = new forms::SpeedButton(owner, pai, nome, "...");
    b->setBounds(x, y, 24, 22);
    return b;
}

forms::TabSheet* aba(forms::Component* owner, forms::PageControl* pc, const char* nome, const char* caption) {
    return new forms::TabSheet(owner, pc, nome, caption);
}

}  // namespace

// The page control must exist before the two calls at the end, since both create their tabs on it.
// "Geral" is built first and the detail tabs after it.
void TF_DigitacaoPedidoDetalheProduto::montaLayout() {
    setCaption("Detalhe Itens");
    // The controls of "Geral" are placed for this width: the stock groups end at 470 + 330 = 800
    // and the wide strips at 8 + 790 = 798.
    setBounds(0, 0, 820, 600);
    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    montaAbaGeral();
    montaAbasCriterios();
}

void TF_DigitacaoPedidoDetalheProduto::montaAbaGeral() {
    // The source belongs to the order form, so edits made here go straight into the order's item
    // dataset; this window keeps no copy of the row. The order form's source and this form's stock
    // and price table sources must exist before this runs, because the controls take the raw
    // pointers held at this moment.
    db::DataSource* fonte = pedido_.DSQ_Item_Pedido.get();
    TabSheet1 = aba(this, PageControl1, "TabSheet1", "Geral");

    rotulo(this, TabSheet1, "lblProduto", "Produto", 8, 11, 90);
    Codigo_Produto = edit(this, TabSheet1, "Codigo_Produto", fonte, "CODIGO_PRODUTO", 100, 8, 90);
    B_Produto = pesquisa(this, TabSheet1, "B_Produto", 192, 8);
    B_Produto->setHint("Pesquisa Produtos");
    DBTextNome = texto(this, TabSheet1, "DBTextNome", fonte, "NOME", 222, 11, 570);

    rotulo(this, TabSheet1, "lblQuantidade", "Quantidade", 8, 41, 90);
    DBEdit2 = edit(this, TabSheet1, "DBEdit2", fonte, "QUANTIDADE", 100, 38, 110);
    DBTextUnidade = texto(this, TabSheet1, "DBTextUnidade", fonte, "DESC_UNIDADE", 216, 41, 90);

    dbRgFormaExpedicao = new forms::DBRadioGroup(this, TabSheet1, "dbRgFormaExpedicao");
    dbRgFormaExpedicao->setCaption("Forma de Expedição");
    dbRgFormaExpedicao->setItems({"Leitor", "Manual"});
    // Paired by position with the captions above: "Leitor" stores L and "Manual" stores B.
    // Reordering one list without the other would store the wrong mode.
    dbRgFormaExpedicao->values = {"L", "B"};
    dbRgFormaExpedicao->setColumns(2);
    dbRgFormaExpedicao->setDataSource(fonte);
    dbRgFormaExpedicao->setDataField("MODO_EMBARQUE");
    dbRgFormaExpedicao->setBounds(8, 68, 220, 60);
    dbRgTipoUnidadeMedida = new forms::DBRadioGroup(this, TabSheet1, "dbRgTipoUnidadeMedida");
    dbRgTipoUnidadeMedida->setCaption("Tipo de Medida");
    dbRgTipoUnidadeMedida->setItems({"Unidade", "Quilos"});
    // "Quilos" is stored as P, not Q; code that tests this field has to compare with U and P.
    dbRgTipoUnidadeMedida->values = {"U", "P"};
    dbRgTipoUnidadeMedida->setColumns(2);
    dbRgTipoUnidadeMedida->setDataSource(fonte);
    dbRgTipoUnidadeMedida->setDataField("TIPO_UNIDADE_MEDIDA");
    dbRgTipoUnidadeMedida->setBounds(236, 68, 220, 60);

    // The two stock groups share one place: only one of them is shown.
    auto grupoEstoque = [this](const char* nome, const char* caption, db::DataSource* dados, const char* volumes,
                               const char* quantidade, forms::DBText*& tVolumes, forms::DBText*& tQuantidade,
                               forms::DBText*& tUnidade, const char* botao, forms::SpeedButton*& b) {
        // The group's name prefixes the names of its labels and texts, so the two groups do not
        // clash on the form: the volumes text of the first becomes gbEstoqueVirtualTextoVolumes.
        // The texts and the button are handed back through the reference parameters, which are the
        // form's own members.
        auto* g = new forms::GroupBox(this, TabSheet1, nome, caption);
        g->setBounds(470, 38, 330, 78);
        const std::string n = nome;
        rotulo(this, g, n + "Volumes", "Volumes", 10, 22, 90);
        tVolumes = texto(this, g, (n + "TextoVolumes").c_str(), dados, volumes, 10, 42, 100);
        rotulo(this, g, n + "Quantidade", "Quantidade", 120, 22, 100);
        tQuantidade = texto(this, g, (n + "TextoQuantidade").c_str(), dados, quantidade, 120, 42, 110);
        // The unit field name is fixed here, while the other two are passed in, so a dataset used
        // with this helper must have a UNIDADE_MEDIDA field.
        tUnidade = texto(this, g, (n + "TextoUnidade").c_str(), dados, "UNIDADE_MEDIDA", 236, 42, 50);
        b = pesquisa(this, g, botao, 296, 38);
        // Replaces the "..." caption that pesquisa gives, since this button refreshes instead of
        // searching.
        b->setCaption("↻");
        b->setHint("Atualizar Situação do Cliente");
        return g;
    };
    // The two groups read different datasets and name the volumes differently: DISPONIVEL_CAIXA
    // here, DISPONIVEL in the quota group. Both are created at the same bounds and neither is
    // hidden here, so the choice between them has to be made before the window is used.
    gbEstoqueVirtual =
        grupoEstoque("gbEstoqueVirtual", "Estoque Comercial", DSQ_Estoque_venda.get(), "DISPONIVEL_CAIXA",
                     "DISPONIVEL_PESO", DBTextVolumesComercial, DBTextQuantidadeComercial, DBTextUnidadeComercial,
                     "btnAtualizaEstoque", btnAtualizaEstoque);
    gbEstoqueDisponibilidade = grupoEstoque(
        "gbEstoqueDisponibilidade", "Estoque Vendas (Cota)", DSQ_Disponibilidade.get(), "DISPONIVEL", "DISPONIVEL_PESO",
        DBTextVolumesCota, DBTextQuantidadeCota, DBTextUnidadeCota, "SpeedButton1", SpeedButton1);

    // Controls inside a panel are placed relative to it: the edit at 92 lands at 8 + 92 = 100, in
    // line with the edits placed directly on the tab. Hiding the panel hides its label and edit
    // together.
    pnlRefaturamento = painel(this, TabSheet1, "pnlRefaturamento", 8, 130, 450, 28);
    rotulo(this, pnlRefaturamento, "lblQtdeExpedido", "Unidade", 0, 5, 90);
    edtQtdeExpedido = edit(this, pnlRefaturamento, "edtQtdeExpedido", fonte, "QUANTIDADE_EXPEDIDO", 92, 2, 110);
    pnlRefaturamento->setVisible(false);

    rotulo(this, TabSheet1, "lblUnitario", "Unitário", 8, 161, 90);
    DBEdit3 = edit(this, TabSheet1, "DBEdit3", fonte, "VALOR_UNITARIO", 100, 158, 110);
    lbDesconto = rotulo(this, TabSheet1, "lbDesconto", "Desconto", 230, 161, 70);
    DBEdit5 = edit(this, TabSheet1, "DBEdit5", fonte, "DESCONTO", 300, 158, 70);
    lbDescontoPercentual = rotulo(this, TabSheet1, "lbDescontoPercentual", "%", 374, 161, 16);
    lbComissao = rotulo(this, TabSheet1, "lbComissao", "Comissão", 230, 189, 70);
    DBEdit1 = edit(this, TabSheet1, "DBEdit1", fonte, "COMISSAO", 300, 186, 70);
    lbComissaoPercentual = rotulo(this, TabSheet1, "lbComissaoPercentual", "%", 374, 189, 16);
    // These six sit directly on the tab with no panel around them, so each must be hidden, and
    // later shown, on its own. The list's type is written out because labels and edits are
    // different pointer types and a bare braced list could not deduce a common one.
    for (forms::Control* c : std::initializer_list<forms::Control*>{lbDesconto, DBEdit5, lbDescontoPercentual,
                                                                    lbComissao, DBEdit1, lbComissaoPercentual})
        c->setVisible(false);
    // A plain label, not bound to the dataset: it keeps the dash until code sets a text, and
    // moving to another item does not change it.
    lb_descricao_preco = rotulo(this, TabSheet1, "lb_descricao_preco", "-", 8, 214, 450);
    lb_descricao_preco->setFontColor(0x0000C0);

    rotulo(this, TabSheet1, "lblTotalItem", "Total do Item", 470, 128, 110);
    DBTextTotalItem = texto(this, TabSheet1, "DBTextTotalItem", fonte, "VALOR_TOTAL", 590, 128, 150);
    rotulo(this, TabSheet1, "lblTotalPedido", "Total do Pedido", 470, 152, 110);
    // The order's total is read from the item source too, so it is a field of the item's row and
    // no second data source is needed.
    DBTextTotalPedido = texto(this, TabSheet1, "DBTextTotalPedido", fonte, "VALOR_TOTAL_GERAL_PEDIDO", 590, 152, 150);
    lbDescMedia = rotulo(this, TabSheet1, "lbDescMedia", "Peso Médio :", 470, 176, 110);
    // Also unbound, so the average has to be written by code. The starting text uses the decimal
    // comma, as the computed value should.
    lbMedia = rotulo(this, TabSheet1, "lbMedia", "0,000", 590, 176, 150);
    lbMedia->setBold(true);

    // The first of four strips, each 28 high and 32 apart: 240, 272, 304 and 336. Positions are
    // fixed, so a hidden strip leaves a gap and the ones below do not move up; a fifth strip would
    // start at 368.
    pnlItemPedidoQtdeAuxiliar = painel(this, TabSheet1, "pnlItemPedidoQtdeAuxiliar", 8, 240, 450, 28);
    rotulo(this, pnlItemPedidoQtdeAuxiliar, "lblQtdeAuxiliar", "Quantidade Auxiliar", 0, 5, 130);
    DBEdit10 = edit(this, pnlItemPedidoQtdeAuxiliar, "DBEdit10", fonte, "QUANTIDADE_AUXILIAR", 132, 2, 110);
    texto(this, pnlItemPedidoQtdeAuxiliar, "DBTextUnidadeProduto", fonte, "DESC_UNIDADE_PRODUTO", 250, 5, 190);
    pnlItemPedidoQtdeAuxiliar->setVisible(false);

    // Unlike the strips for the auxiliary quantity and the price table, this one and the customer
    // product strip stay visible after the build.
    PnlItemPedidoCampanhaFIFO = painel(this, TabSheet1, "PnlItemPedidoCampanhaFIFO", 8, 272, 790, 28);
    rotulo(this, PnlItemPedidoCampanhaFIFO, "lblCampanha", "Campanha", 0, 5, 90);
    edtI_CamanhaFIFO = edit(this, PnlItemPedidoCampanhaFIFO, "edtI_CamanhaFIFO", fonte, "ID_CAMPANHA_FIFO", 92, 2, 90);
    B_Campanha = pesquisa(this, PnlItemPedidoCampanhaFIFO, "B_Campanha", 184, 2);
    B_Campanha->setHint("Pesquisa Campanha FIFO");
    texto(this, PnlItemPedidoCampanhaFIFO, "DBTextCampanha", fonte, "DESCRICAO_CAMPANHA", 214, 5, 560);

    pnlProdutoCliente = painel(this, TabSheet1, "pnlProdutoCliente", 8, 304, 790, 28);
    rotulo(this, pnlProdutoCliente, "lblItemPedidoCliente", "Item Pedido Cliente", 0, 5, 130);
    edtItemPedidoCliente =
        edit(this, pnlProdutoCliente, "edtItemPedidoCliente", fonte, "CODIGO_ITEM_PEDIDO_CLIENTE", 132, 2, 120);
    rotulo(this, pnlProdutoCliente, "lblCodigoProdutoCliente", "Código Produto Cliente", 270, 5, 150);
    edtCodigoProdutoCliente =
        edit(this, pnlProdutoCliente, "edtCodigoProdutoCliente", fonte, "CODIGO_PRODUTO_CLIENTE", 424, 2, 150);

    pnlTabelaPreco = painel(this, TabSheet1, "pnlTabelaPreco", 8, 336, 790, 28);
    rotulo(this, pnlTabelaPreco, "lblTabelaPreco", "Tabela Preço", 0, 5, 90);
    cmbTabelaPreco = new forms::DBLookupComboBox(this, pnlTabelaPreco, "cmbTabelaPreco");
    // Two sources meet here: the chosen key is written to the item's SEQUENCIAL_TABELA_PRECO,
    // while the list comes from the price table dataset, which shows DESCRICAO and is matched on
    // its own field of the same name.
    cmbTabelaPreco->setDataSource(fonte);
    cmbTabelaPreco->setDataField("SEQUENCIAL_TABELA_PRECO");
    cmbTabelaPreco->setListSource(DSQ_TabelaPreco.get());
    cmbTabelaPreco->setKeyField("SEQUENCIAL_TABELA_PRECO");
    cmbTabelaPreco->setListField("DESCRICAO");
    cmbTabelaPreco->setBounds(92, 2, 360, 22);
    // The combo stays bound while hidden, so showing the strip is enough to use it.
    pnlTabelaPreco->setVisible(false);
}

void TF_DigitacaoPedidoDetalheProduto::montaAbasCriterios() {
    // The detail tabs' controls are built by their own classes when the
    // window is created (FormCreate).
    TabSheet2 = aba(this, PageControl1, "TabSheet2", "Critério Expedição");
    TabSheet3 = aba(this, PageControl1, "TabSheet3", "Critério Faturamento");
    tabObs = aba(this, PageControl1, "tabObs", "Observação");
    TabSheetExport = aba(this, PageControl1, "TabSheetExport", "Exportação");
    // The tab starts hidden and has to be turned on for the items that use it; its page exists
    // either way, so controls can be built on it while it is hidden.
    TabSheetExport->setTabVisible(false);
}
