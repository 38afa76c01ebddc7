// The order form's layout: header, right-hand groups, tabs, item grid,
// observations and the item context menu, all bound to the order list's
// data sources.
#include "orders/LayoutPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <tuple>

using namespace layout_pedido;

namespace {

// Builds a bevel-less panel whose width of 100 is only a placeholder. For top and bottom alignment
// the height in altura is what counts. Callers that pass Align::right or Align::none follow up
// with their own setBounds, as Panel_Direita and pnlOrdem do, because the placeholder would
// otherwise stay as their width.
forms::Panel* painel(forms::Component* owner, forms::Control* pai, const char* nome, forms::Align align, int altura) {
    auto* p = new forms::Panel(owner, pai, nome);
    p->setBevel(forms::Bevel::none);
    p->setBounds(0, 0, 100, altura);
    p->setAlign(align);
    return p;
}

// The look-up button has a fixed size of 24 by 22, which linha relies on when it places the
// description text to its right. No click handler is attached here.
forms::SpeedButton* pesquisa(forms::Component* owner, forms::Control* pai, const char* nome, int x, int y) {
    auto* b = new forms::SpeedButton(owner, pai, nome, "...");
    b->setBounds(x, y, 24, 22);
    return b;
}

// Height is fixed at 26 and only the width varies, so a strip that holds these buttons at y 4
// needs at least 30 in height.
forms::Button* botao(forms::Component* owner, forms::Control* pai, const char* nome, const char* texto, int x, int y,
                     int largura) {
    auto* b = new forms::Button(owner, pai, nome, texto);
    b->setBounds(x, y, largura, 26);
    return b;
}

// One header line: caption, code edit, look-up button and description.
struct Linha {
    forms::DBEdit* edit;
    forms::SpeedButton* botao;
    forms::DBText* descricao;
};
// Lays out one row from fixed x positions: caption 8 to 146, edit 148 to 238, button 240 to 264,
// description 270 to 770. Only y varies; caption and description sit 3 lower than the edit so that
// the text lines up with it. The caption label is not returned, so a caller that must change it
// later has no pointer to it from here.
Linha linha(forms::Component* owner, forms::Control* pai, int y, const char* caption, const char* nomeEdit,
            const char* campo, const char* nomeBotao, const char* nomeTexto, const char* campoTexto,
            db::DataSource* fonte) {
    rotulo(owner, pai, std::string("lbl_") + nomeEdit, caption, 8, y + 3, 138);
    // Braced initialisers are evaluated left to right, so the controls are created in the order
    // edit, button, description. The code edit and the description read two different fields of
    // the same data source.
    Linha l{edit(owner, pai, nomeEdit, fonte, campo, 148, y, 90), pesquisa(owner, pai, nomeBotao, 240, y),
            texto(owner, pai, nomeTexto, fonte, campoTexto, 270, y + 3, 500)};
    return l;
}

}  // namespace

// ToolBar1 must already exist, because the close button is parented to it at once. This method
// also creates Panel_Direita, which montaLateral uses as a parent, so it has to run before
// montaLateral. The controls are bound to the list's own data source rather than to one of this
// form, so lista_ has to outlive them.
void TF_DigitacaoPedidoDetalhe::montaCabecalho() {
    db::DataSource* pedido = lista_.DS_MainTable.get();
    B_FecharPedido = new forms::SpeedButton(this, ToolBar1, "B_FecharPedido", "&Fechar");
    B_FecharPedido->setHint("Fechar Pedido");
    B_FecharPedido->setBounds(0, 0, 70, 26);
    B_FecharPedido->setAlign(forms::Align::left);

    // The 300 of height takes Panel7 (48) and Panel_Abaixo_DbEdits (250), 298 together. Changing
    // the height of one of them means recalculating this figure.
    Panel_Cabecalho = painel(this, this, "Panel_Cabecalho", forms::Align::top, 300);
    Panel_Direita = painel(this, Panel_Cabecalho, "Panel_Direita", forms::Align::right, 300);
    // Replaces the placeholder width from painel with 330, the width that the coordinates of the
    // groups in montaLateral are worked out for.
    Panel_Direita->setBounds(0, 0, 330, 300);

    // Captions sit at y 4 and their values at y 22, so a new field needs the same x in both calls.
    // The order's situation has no caption of its own and stands beside the order number.
    Panel7 = painel(this, Panel_Cabecalho, "Panel7", forms::Align::top, 48);
    rotulo(this, Panel7, "lblPedido", "Pedido", 8, 4, 80);
    DBText13 = texto(this, Panel7, "DBText13", pedido, "NUMERO_PEDIDO", 8, 22, 80);
    txtSituacaoPedido = texto(this, Panel7, "txtSituacaoPedido", pedido, "SITUACAO_PED", 92, 22, 110);
    rotulo(this, Panel7, "lblEmpresa", "Empresa", 200, 4, 80);
    // The company name comes from the list's company data source, while the other values in this
    // strip come from the order.
    DBText14 = texto(this, Panel7, "DBText14", lista_.DS_Empresa.get(), "RAZAO_SOCIAL", 200, 22, 300);
    rotulo(this, Panel7, "lblData", "Data", 506, 4, 80);
    DBText15 = texto(this, Panel7, "DBText15", pedido, "DATA_EMISSAO", 506, 22, 90);
    rotulo(this, Panel7, "lblRegiao", "Região de Venda", 602, 4, 110);
    DBText17 = texto(this, Panel7, "DBText17", pedido, "REGIAO_VENDA", 602, 22, 110);
    rotulo(this, Panel7, "lblCriacao", "Criação", 718, 4, 80);
    dbCriacao = texto(this, Panel7, "dbCriacao", pedido, "CRIACAO", 718, 22, 170);

    // The row panels below are all created at position 0, 0 and aligned to the top, so their
    // vertical places come from the alignment and not from coordinates. Inside its own panel each
    // row starts at y 3.
    Panel_Abaixo_DbEdits = painel(this, Panel_Cabecalho, "Panel_Abaixo_DbEdits", forms::Align::top, 250);
    Panel_Agente_Cliente = painel(this, Panel_Abaixo_DbEdits, "Panel_Agente_Cliente", forms::Align::top, 28);
    Linha cliente = linha(this, Panel_Agente_Cliente, 3, "Cliente", "DBEdit4", "CODIGO_ENTIDADE_CLIENTE", "B_Cliente",
                          "DBText2", "NOME_CLIENTE", pedido);
    DBEdit4 = cliente.edit;
    B_Cliente = cliente.botao;
    DBText2 = cliente.descricao;
    // Easy to confuse with Panel_Agente_Cliente: the one with two underscores holds the customer
    // row, while this one holds the agent row. Hiding or moving the wrong one affects the other
    // party's fields.
    Panel_AgenteCliente = painel(this, Panel_Abaixo_DbEdits, "Panel_AgenteCliente", forms::Align::top, 28);
    Linha agente = linha(this, Panel_AgenteCliente, 3, "Agente", "DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE",
                         "b_representante", "DBText16", "NOME_FANTASIA_REPRESENTANTE", pedido);
    DBEdit1 = agente.edit;
    b_representante = agente.botao;
    DBText16 = agente.descricao;
    Panel_EquipeVenda = painel(this, Panel_Abaixo_DbEdits, "Panel_EquipeVenda", forms::Align::top, 28);
    Linha equipe = linha(this, Panel_EquipeVenda, 3, "Equipe de Venda", "dbEquipeVenda", "CODIGO_EQUIPE_VENDA",
                         "b_EquipeVenda", "DBText31", "DESCRICAO_EQUIPE_VENDA", pedido);
    dbEquipeVenda = equipe.edit;
    b_EquipeVenda = equipe.botao;
    DBText31 = equipe.descricao;
    Panel_Secao = painel(this, Panel_Abaixo_DbEdits, "Panel_Secao", forms::Align::top, 28);
    Linha secao = linha(this, Panel_Secao, 3, "Seção", "DBEdit9", "ID_SECAO_COMERCIAL", "b_secao", "DBText30",
                        "DESCRICAO_SECAO_COMERCIAL", pedido);
    DBEdit9 = secao.edit;
    b_secao = secao.botao;
    DBText30 = secao.descricao;

    // The 170 of height covers Panel4 (112) plus the return note and delivery date rows (28 each),
    // 168 in all.
    Panel_Categoria_Tabela_Condi_Esp =
        painel(this, Panel_Abaixo_DbEdits, "Panel_Categoria_Tabela_Condi_Esp", forms::Align::top, 170);
    // Four rows share this panel at a step of 28: y 3, 31, 59 and 87. The last row's button ends
    // at 87 + 22 = 109, inside the height of 112. A fifth row would need 28 more here and in the
    // enclosing panel. Because they share one panel, these rows cannot be hidden by hiding a panel
    // each, as the other header rows can.
    Panel4 = painel(this, Panel_Categoria_Tabela_Condi_Esp, "Panel4", forms::Align::top, 112);
    Linha categoria = linha(this, Panel4, 3, "Categoria", "DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO", "B_Categoria",
                            "DBText1", "DESCRICAO_CATEGORIA", pedido);
    DBEdit3 = categoria.edit;
    B_Categoria = categoria.botao;
    DBText1 = categoria.descricao;
    Linha tabela = linha(this, Panel4, 31, "Tabela Preço", "DBEdit5", "NUMERO_TABELA", "B_TabelaPreco", "DBText3",
                         "DESCRICAO_TABELA_PRECO", pedido);
    DBEdit5 = tabela.edit;
    B_TabelaPreco = tabela.botao;
    DBText3 = tabela.descricao;
    Linha condicao = linha(this, Panel4, 59, "Condição Pagamento", "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO",
                           "B_CondicaoPagamento", "DBText4", "DESCRICAO_CONDICAO_PAGAMENTO", pedido);
    DBEdit6 = condicao.edit;
    B_CondicaoPagamento = condicao.botao;
    DBText4 = condicao.descricao;
    Linha especie = linha(this, Panel4, 87, "Espécie Cobrança", "DBEdit11", "ID_ESPECIE_COBRANCA", "B_EspeciePagamento",
                          "DBText5", "DESCRICAO_ESPECIE_COBRANCA", pedido);
    DBEdit11 = especie.edit;
    B_EspeciePagamento = especie.botao;
    DBText5 = especie.descricao;

    pnlNotaDevolucao = painel(this, Panel_Categoria_Tabela_Condi_Esp, "pnlNotaDevolucao", forms::Align::top, 28);
    Linha nota = linha(this, pnlNotaDevolucao, 3, "Chave Nota Devolução", "DBNotaDevolucao", "NOTA_DEVOLUCAO",
                       "b_nota_dev", "DBtDev", "DESC_ENTRADA_DEV", pedido);
    DBNotaDevolucao = nota.edit;
    b_nota_dev = nota.botao;
    DBtDev = nota.descricao;
    // Hiding the panel takes the caption, edit, button and description with it, so showing the row
    // again needs just this one call with true.
    pnlNotaDevolucao->setVisible(false);

    pnlDataEntrega = painel(this, Panel_Categoria_Tabela_Condi_Esp, "pnlDataEntrega", forms::Align::top, 28);
    // A plain check box with no data source, so loading an order does not set it. Its state has to
    // be kept in step with DATA_ENTREGA by code.
    CheckBox1 = new forms::CheckBox(this, pnlDataEntrega, "CheckBox1", "Data Entrega");
    CheckBox1->setBounds(8, 4, 136, 20);
    AdrockDBDateTimeEdit1 = new forms::DBDateEdit(this, pnlDataEntrega, "AdrockDBDateTimeEdit1");
    AdrockDBDateTimeEdit1->setDataSource(pedido);
    AdrockDBDateTimeEdit1->setDataField("DATA_ENTREGA");
    AdrockDBDateTimeEdit1->setBounds(148, 3, 120, 22);
    // The date starts disabled while the check box beside it starts without a bound value;
    // enabling it is left to code that runs after the layout is built.
    AdrockDBDateTimeEdit1->setEnabled(false);
    // A changed delivery date may be saved at once: only a whole date counts.
    AdrockDBDateTimeEdit1->setKeyboardTracking(false);
}

// montaPainelCredito has to come first: the payment panel is parented to gbSituacaoCliente, which
// this method uses without creating it. Panel_Direita must exist too, from montaCabecalho.
void TF_DigitacaoPedidoDetalhe::montaLateral() {
    db::DataSource* pedido = lista_.DS_MainTable.get();
    montaPainelCredito();
    pnlSituacaoPagamento = painel(this, gbSituacaoCliente, "pnlSituacaoPagamento", forms::Align::none, 44);
    // Align::none keeps these explicit bounds. The panel covers y 132 to 176 of the customer
    // group, so controls added to that group must stay clear of this band.
    pnlSituacaoPagamento->setBounds(2, 132, 318, 44);
    rotulo(this, pnlSituacaoPagamento, "lblSituacaoPagamento", "Situação Pagamento", 4, 2, 132);
    DBTextSituacaoPagamento =
        texto(this, pnlSituacaoPagamento, "DBTextSituacaoPagamento", pedido, "DESCRICAO_CARTAO_SITUACAO", 4, 22, 280);
    // The button ends at 290 + 28 = 318, exactly the panel's width, and the text before it ends at
    // 284. Widening either one means widening the panel as well.
    btnSituacaoPagamento = botao(this, pnlSituacaoPagamento, "btnSituacaoPagamento", "...", 290, 10, 28);
    btnSituacaoPagamento->setHint("Consultar Histórico das Transações de Pagamento");
    gbConsultaSefaz = new forms::GroupBox(this, Panel_Direita, "gbConsultaSefaz", "Situação Cliente Sefaz");
    // Within the 330 by 300 of Panel_Direita this box ends at x 326 and y 292, which leaves 4 on
    // the right and 8 at the bottom.
    gbConsultaSefaz->setBounds(4, 230, 322, 62);
    // An ordinary label rather than a bound text: the caption given here stays until code replaces
    // it, and moving to another order does not reset it.
    txtSituacaoConsultaSefaz =
        rotulo(this, gbConsultaSefaz, "txtSituacaoConsultaSefaz", "CONSULTAR SINTEGRA", 8, 26, 180);
    txtSituacaoConsultaSefaz->setBold(true);
    btnHabilitaPedido = botao(this, gbConsultaSefaz, "btnHabilitaPedido", "&Habilitar Pedido", 196, 20, 118);
}

// Needs PageControl1, which montaAbas creates just before calling this. The tab is built from a
// top strip, three bottom strips and the item grid, which is aligned to the client area and so
// takes whatever height the strips leave. Hiding a strip therefore gives its space to the grid.
void TF_DigitacaoPedidoDetalhe::montaAbaProdutos() {
    db::DataSource* pedido = lista_.DS_MainTable.get();
    Tab_Produto = new forms::TabSheet(this, PageControl1, "Tab_Produto", "&Produtos");
    auto* topo = painel(this, Tab_Produto, "pnlProdutoTopo", forms::Align::top, 56);
    rotulo(this, topo, "lblEmbarque", "Previsão de Embarque", 8, 8, 140);
    DBDataEmbarque = new forms::DBDateEdit(this, topo, "DBDataEmbarque");
    DBDataEmbarque->setDataSource(pedido);
    DBDataEmbarque->setDataField("DATA_EMBARQUE");
    DBDataEmbarque->setBounds(8, 26, 120, 22);
    gbQtdeNegociadaMixProduto = new forms::GroupBox(this, topo, "gbQtdeNegociadaMixProduto",
                                                    "Quantidade Negociada Por Pedido (Mix de Produtos)");
    gbQtdeNegociadaMixProduto->setBounds(160, 2, 410, 52);
    edtQuantidadePrevista =
        edit(this, gbQtdeNegociadaMixProduto, "edtQuantidadePrevista", pedido, "QUANTIDADE_PREVISTA", 8, 22, 100);
    rotulo(this, gbQtdeNegociadaMixProduto, "lblRestante", "Restante", 116, 25, 60);
    DBText9 = texto(this, gbQtdeNegociadaMixProduto, "DBText9", pedido, "RESTANTE_MIX_PRODUTO", 178, 25, 100);
    btnCalcular = botao(this, gbQtdeNegociadaMixProduto, "btnCalcular", "&Calcular", 300, 18, 100);
    btnCalcular->setHint("Calcula Preço Mínimo para os itens do pedido");
    // The whole negotiated quantity group starts hidden, including the calculate button. The
    // network distribution check box is parented to the top strip instead, so it stays visible and
    // keeps its place at x 580, just past the group's right edge at 570.
    gbQtdeNegociadaMixProduto->setVisible(false);
    ckbDistribuicaoRede = new forms::CheckBox(this, topo, "ckbDistribuicaoRede", "Distribuição Rede");
    ckbDistribuicaoRede->setBounds(580, 26, 150, 20);

    // Buttons are spaced 4 apart, so each x is the previous x plus its width plus 4: 4 + 130 + 4 =
    // 138, then 138 + 130 + 4 = 272. Changing one width shifts the x of those that follow.
    pnlBotoesItens = painel(this, Tab_Produto, "pnlBotoesItens", forms::Align::bottom, 34);
    B_Adiciona = botao(this, pnlBotoesItens, "B_Adiciona", "Inclui Itens Pedido", 4, 4, 130);
    B_Altera = botao(this, pnlBotoesItens, "B_Altera", "Altera Itens Pedido", 138, 4, 130);
    B_Exclui = botao(this, pnlBotoesItens, "B_Exclui", "Exclui Itens Pedido", 272, 4, 130);
    btnListaCortesProdutos =
        botao(this, pnlBotoesItens, "btnListaCortesProdutos", "Lista de Cortes de Produtos", 406, 4, 180);
    btnCortarProdutoPedido =
        botao(this, pnlBotoesItens, "btnCortarProdutoPedido", "Cortar Produto do Pedido", 590, 4, 170);
    btnLiberarPrecoVenda = botao(this, pnlBotoesItens, "btnLiberarPrecoVenda", "Liberar Preço de Venda", 764, 4, 160);
    // A plain panel in spite of its prefix, which elsewhere in this form marks group boxes, so it
    // has no caption or frame.
    gbAdicionaItensBO = painel(this, Tab_Produto, "gbAdicionaItensBO", forms::Align::bottom, 34);
    b_Composicao = botao(this, gbAdicionaItensBO, "b_Composicao", "Inclui Produto Composição", 4, 4, 190);
    // Starts disabled, unlike its neighbour, so the composition button does nothing until code
    // enables it.
    b_Composicao->setEnabled(false);
    B_AdicionaItens =
        botao(this, gbAdicionaItensBO, "B_AdicionaItens", "Inclui Produto do Boletim de Ocorrência", 198, 4, 270);
    pnlMensagemGrid = painel(this, Tab_Produto, "pnlMensagemGrid", forms::Align::bottom, 20);
    rotulo(this, pnlMensagemGrid, "lblMensagemGrid", "* Preço unitário venda menor que o preço mínimo permitido", 8, 1,
           400);
    // The price warning is a fixed text. Nothing in this layout compares prices, so whoever finds
    // an item below the minimum has to show the panel.
    pnlMensagemGrid->setVisible(false);

    // With client alignment the 200 is merely a starting height. The member is the host panel; the
    // grid view inside it is cxGridItensDBTV.
    cxGridItens = painel(this, Tab_Produto, "cxGridItens", forms::Align::client, 200);
    cxGridItensDBTV = new grid::TableView(this, cxGridItens, "cxGridItensDBTV");
    cxGridItensDBTV->setAlign(forms::Align::client);
    // The pointer is taken once, at this moment, so DSQ_Item_Pedido has to be created before this
    // method runs. Replacing it later would leave the grid bound to the old object.
    cxGridItensDBTV->setDataSource(DSQ_Item_Pedido.get());
    cxGridItensDBTV->setReadOnly(true);
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* caption;
        int largura;
        // An empty string means that no format is applied. It must not be null, since the loop
        // below reads its first character.
        const char* formato;
        bool visivel;
    };
    // Columns are created in the order of these rows, ten visible and eleven hidden.
    // QUANTIDADE_ITEM_FATOR appears twice, once under a column name ending in UNIDADES_VENDIDAS
    // and once under its own, so the field name alone does not identify a column. The initialisers
    // follow the member order of Coluna: name, field, caption, width, format, visibility.
    const Coluna colunas[] = {
        {"cxGridItensDBTVCODIGO_PRODUTO", "CODIGO_PRODUTO", "Produto", 70, "", true},
        {"cxGridItensDBTVNOME", "NOME", "Descrição", 260, "", true},
        {"cxGridItensDBTVDATA_VALIDADE", "DATA_VALIDADE", "Validade", 80, "", true},
        {"cxGridItensDBTVUNIDADES_VENDIDAS", "QUANTIDADE_ITEM_FATOR", "Nº Itens", 70, ",0.000", false},
        {"cxGridItensDBTVQUANTIDADE_ITEM", "QUANTIDADE_ITEM", "Quantidade", 80, ",0.000", true},
        {"cxGridItensDBTVPESO_ITEM", "PESO_ITEM", "Peso", 80, ",0.000", true},
        {"cxGridItensDBTVTIPO_UNIDADE_MEDIDA", "TIPO_UNIDADE_MEDIDA", "Und", 40, "", true},
        {"cxGridItensDBTVVALOR_UNITARIO", "VALOR_UNITARIO", "Unitário", 80, ",0.0000", true},
        {"cxGridItensDBTVPRECO_MINIMO", "PRECO_MINIMO", "Preço Mínimo", 92, "", false},
        {"cxGridItensDBTVVALOR_TOTAL", "VALOR_TOTAL", "Total", 90, ",0.00", true},
        {"cxGridItensDBTVQUANTIDADE_ORIGINAL", "QUANTIDADE_ORIGINAL", "Qtde Original", 80, ",0.000", true},
        {"cxGridItensDBTVQUANTIDADE_EXPEDIDO", "QUANTIDADE_EXPEDIDO", "Unidade", 70, ",0.000", true},
        {"cxGridItensDBTVSEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", 60, "", false},
        {"cxGridItensDBTVSEQUENCIAL_PRODUTO", "SEQUENCIAL_PRODUTO", "SEQUENCIAL_PRODUTO", 60, "", false},
        {"cxGridItensDBTVTOTAL_QUANTIDADE_ITEM", "TOTAL_QUANTIDADE_ITEM", "TOTAL_QUANTIDADE_ITEM", 60, "", false},
        {"cxGridItensDBTVSEQUENCIAL_LINHA", "SEQUENCIAL_LINHA", "SEQUENCIAL_LINHA", 60, "", false},
        {"cxGridItensDBTVQUANTIDADE_ITEM_FATOR", "QUANTIDADE_ITEM_FATOR", "QUANTIDADE_ITEM_FATOR", 60, "", false},
        {"cxGridItensDBTVID_CAMPANHA_FIFO", "ID_CAMPANHA_FIFO", "ID_CAMPANHA_FIFO", 60, "", false},
        {"cxGridItensDBTVSEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO", 60, "", false},
        {"cxGridItensDBTVNUMERO_TABELA", "NUMERO_TABELA", "Código", 60, "", false},
        {"cxGridItensDBTVDESCRICAO_TABELA", "DESCRICAO_TABELA", "Tabela de Preço", 160, "", false},
    };
    for (const Coluna& c : colunas) {
        // Taken by reference so that the caption, width and visibility set below reach the grid's
        // own column; a copy would lose them.
        grid::GridColumn& col = cxGridItensDBTV->createColumn(c.nome, c.campo);
        col.setCaption(c.caption);
        col.setWidth(c.largura);
        // Leaves the column's default format in place for texts, dates and keys, whose rows have
        // an empty format.
        if (*c.formato) col.setDisplayFormat(c.formato);
        col.setVisible(c.visivel);
    }

    PopupMenu5 = new forms::PopupMenu(this, "PopupMenu5");
    // The menu items attach themselves through the constructor's owner and menu arguments, so
    // their pointers are not kept. The last argument is the shortcut and is left out where there
    // is none. A caption of a single dash makes a separator line.
    new forms::MenuItem(this, PopupMenu5, "Adiciona2", "&Adiciona", "Insert");
    new forms::MenuItem(this, PopupMenu5, "Modifica2", "&Modifica", "Ctrl+Enter");
    new forms::MenuItem(this, PopupMenu5, "Exclui2", "Exclui", "Ctrl+Delete");
    new forms::MenuItem(this, PopupMenu5, "N2", "-");
    new forms::MenuItem(this, PopupMenu5, "ListaCortes1", "Lista de Cortes de Produtos");
    new forms::MenuItem(this, PopupMenu5, "CortarProduto1", "Cortar Produto");
    new forms::MenuItem(this, PopupMenu5, "N3", "-");
    new forms::MenuItem(this, PopupMenu5, "IncluirBoletim1", "Incluir Produto do Boletim Ocorrência");
    new forms::MenuItem(this, PopupMenu5, "IncluirComposicao1", "Incluir Produto Composição");
    cxGridItensDBTV->setPopupMenu(PopupMenu5);
}

// Like the products tab, this needs PageControl1 to exist. It nests a second page control below a
// top strip, so the delivery address and the redelivery history are pages of PgC_LocalEntrega and
// not of the form's main tabs.
void TF_DigitacaoPedidoDetalhe::montaAbaEntrega() {
    db::DataSource* pedido = lista_.DS_MainTable.get();
    Tab_LocalEntrega = new forms::TabSheet(this, PageControl1, "Tab_LocalEntrega", "&Entrega");
    auto* topo = painel(this, Tab_LocalEntrega, "pnlEntregaTopo", forms::Align::top, 52);
    // Placed by hand at x 0 to 90 and kept as a separate panel, so the loading order can be hidden
    // with its caption. The next field has a fixed x of 96, so hiding the panel leaves a gap
    // rather than moving the others.
    pnlOrdem = painel(this, topo, "pnlOrdem", forms::Align::none, 50);
    pnlOrdem->setBounds(0, 0, 90, 50);
    rotulo(this, pnlOrdem, "lblOrdem", "Ordem", 8, 4, 60);
    edit(this, pnlOrdem, "DBEditOrdem", pedido, "ORDEM_CARREGAMENTO", 8, 22, 70);
    rotulo(this, topo, "lblPedidoCliente", "Pedido Cliente", 96, 4, 100);
    DBEdit12 = edit(this, topo, "DBEdit12", pedido, "PEDIDO_CLIENTE", 96, 22, 130);
    // The limit is repeated as a number in the hint text below, so the two must be changed
    // together.
    DBEdit12->setMaxLength(15);
    DBEdit12->setHint("O número do pedido do cliente aceita no máximo 15 posições");
    rotulo(this, topo, "lblFilialCliente", "Filial Cliente", 232, 4, 100);
    // The branch caption stands over the field OBS_CONT, so the value typed here is stored under
    // that name.
    edit(this, topo, "DBEditObsCont", pedido, "OBS_CONT", 232, 22, 160);
    pnlNumeroReservado = painel(this, topo, "pnlNumeroReservado", forms::Align::none, 50);
    pnlNumeroReservado->setBounds(400, 0, 260, 50);
    rotulo(this, pnlNumeroReservado, "lblNumeroReservado", "Número Nota  Fiscal", 4, 4, 130);
    edit(this, pnlNumeroReservado, "DBEditNumeroReservado", pedido, "NUMERO_RESERVADO_NOTA", 4, 22, 120);
    rotulo(this, pnlNumeroReservado, "lblSerieReservado", "Série", 134, 4, 60);
    edit(this, pnlNumeroReservado, "DBEditSerieReservado", pedido, "SERIE_RESERVADO_NOTA", 134, 22, 60);
    // Number and series share one panel, so they appear and disappear together.
    pnlNumeroReservado->setVisible(false);

    PgC_LocalEntrega = new forms::PageControl(this, Tab_LocalEntrega, "PgC_LocalEntrega");
    PgC_LocalEntrega->setAlign(forms::Align::client);
    TbS_Local = new forms::TabSheet(this, PgC_LocalEntrega, "TbS_Local", "Local");
    // Two independent check boxes without data binding, not radio buttons: ticking one does not
    // clear the other unless a handler does it.
    check_enderecoprincipal = new forms::CheckBox(this, TbS_Local, "check_enderecoprincipal", "Endereço Principal");
    check_enderecoprincipal->setBounds(8, 6, 150, 20);
    check_outro = new forms::CheckBox(this, TbS_Local, "check_outro", "Outro");
    check_outro->setBounds(164, 6, 80, 20);
    // Two data sources meet here. The list rows and the address text come from DS_LocalEntrega,
    // while the chosen key is written to the order. The key field has the same name on both sides,
    // but each name is looked up in its own data source.
    DBLookupComboBox2 = new forms::DBLookupComboBox(this, TbS_Local, "DBLookupComboBox2");
    DBLookupComboBox2->setDataSource(pedido);
    DBLookupComboBox2->setDataField("SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->setListSource(DS_LocalEntrega.get());
    DBLookupComboBox2->setKeyField("SEQUENCIAL_LOCAL_ENTREGA");
    DBLookupComboBox2->setListField("ENDERECO_LOCAL_ENTREGA");
    DBLookupComboBox2->setBounds(250, 4, 380, 22);
    B_Local_Entrega = botao(this, TbS_Local, "B_Local_Entrega", "...", 634, 2, 28);
    // These five address labels start empty and are not bound to data, so code has to fill them
    // when the delivery place changes, and clear them when there is none. They form two columns,
    // at x 8 and x 316.
    lb_endereco_local_entrega = rotulo(this, TbS_Local, "lb_endereco_local_entrega", "", 8, 32, 600);
    lb_bairro_local_entrega = rotulo(this, TbS_Local, "lb_bairro_local_entrega", "", 8, 52, 300);
    lb_cidade_local_entrega = rotulo(this, TbS_Local, "lb_cidade_local_entrega", "", 8, 72, 300);
    lb_cep_local_entrega = rotulo(this, TbS_Local, "lb_cep_local_entrega", "", 316, 52, 200);
    lb_uf_local_entrega = rotulo(this, TbS_Local, "lb_uf_local_entrega", "", 316, 72, 200);
    TbS_HistoricoReentrega =
        new forms::TabSheet(this, PgC_LocalEntrega, "TbS_HistoricoReentrega", "Histórico Reentrega");
    cxGridHistoricoReentrega = new grid::TableView(this, TbS_HistoricoReentrega, "cxGridHistoricoReentrega");
    cxGridHistoricoReentrega->setAlign(forms::Align::client);
    cxGridHistoricoReentrega->setDataSource(DS_HistoricoReentrega.get());
    cxGridHistoricoReentrega->setReadOnly(true);
    const std::pair<const char*, const char*> reentrega[] = {{"SEQUENCIAL_ROMANEIO", "Romaneio"},
                                                             {"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência"},
                                                             {"MOTIVO", "Motivo"},
                                                             {"OBSERVACAO", "Observação"},
                                                             {"USUARIO", "Usuário"},
                                                             {"DATA", "Data"}};
    // The column name is the prefix plus the field, such as cxReentregaMOTIVO. Widths are not set,
    // so they stay at the grid's default.
    for (const auto& [campo, caption] : reentrega)
        cxGridHistoricoReentrega->createColumn(std::string("cxReentrega") + campo, campo).setCaption(caption);
}

// The tabs appear in the order they are created: products, discounts, delivery, freight, export,
// remittance, network distribution, commission. The calls to montaAbaProdutos and montaAbaEntrega
// stand where they do for that reason, and moving one moves its tab. PageControl1 must be created
// before the first of them.
void TF_DigitacaoPedidoDetalhe::montaAbas() {
    db::DataSource* pedido = lista_.DS_MainTable.get();
    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    montaAbaProdutos();

    TabSheet1 = new forms::TabSheet(this, PageControl1, "TabSheet1", "&Descontos");
    const std::pair<const char*, const char*> descontos[] = {{"DESCONTO_PROMOCIONAL", "Desconto Promocional"},
                                                             {"DESCONTO_ESPECIAL", "Desconto Especial"},
                                                             {"DESCONTO_DUPLICATA", "Desconto Financeiro"}};
    int x = 8;
    // Each discount takes a block 170 wide, so the blocks start at 8, 178 and 348. The edit covers
    // x to x + 90 and the percent sign follows at x + 94, which for the second block is 272.
    for (const auto& [campo, caption] : descontos) {
        rotulo(this, TabSheet1, std::string("lbl") + campo, caption, x, 8, 150);
        // c_str() points into a temporary string that is destroyed at the end of this statement,
        // so the name pointer is valid for this call and no longer.
        edit(this, TabSheet1, (std::string("DBEdit") + campo).c_str(), pedido, campo, x, 26, 90);
        rotulo(this, TabSheet1, std::string("lblPerc") + campo, "%", x + 94, 29, 20);
        x += 170;
    }
    lblSuframa = rotulo(this, TabSheet1, "lblSuframa", "* Desconto referênte ao Suframa", 8, 56, 260);
    lblSuframa->setVisible(false);

    montaAbaEntrega();

    TabFretes = new forms::TabSheet(this, PageControl1, "TabFretes", "&Fretes");
    lblValorFrete = rotulo(this, TabFretes, "lblValorFrete", "Valor do Frete ", 8, 8, 120);
    edtValorFrete = edit(this, TabFretes, "edtValorFrete", pedido, "VALOR_FRETE", 8, 26, 110);
    rotulo(this, TabFretes, "lblModalidade", "Modalidade do Frete", 130, 8, 150);
    dblkModalidadeFrete = new forms::DBLookupComboBox(this, TabFretes, "dblkModalidadeFrete");
    // As with the delivery place, the order receives the key and DS_ModalidadePadrao supplies the
    // choices and their descriptions.
    dblkModalidadeFrete->setDataSource(pedido);
    dblkModalidadeFrete->setDataField("CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->setListSource(DS_ModalidadePadrao.get());
    dblkModalidadeFrete->setKeyField("CODIGO_MODALIDADE_FRETE");
    dblkModalidadeFrete->setListField("DESC_MODALIDADE");
    dblkModalidadeFrete->setBounds(130, 26, 330, 22);
    // Unlike the plain check boxes on the other tabs, this one is bound, so it reads and writes
    // COBRAR_FRETE_VENDA on the order without extra code.
    chkCobrarFrete = new forms::DBCheckBox(this, TabFretes, "chkCobrarFrete");
    chkCobrarFrete->setCaption("Cobrar Frete do Cliente");
    chkCobrarFrete->setDataSource(pedido);
    chkCobrarFrete->setDataField("COBRAR_FRETE_VENDA");
    chkCobrarFrete->setBounds(470, 28, 200, 20);

    Tab_Exp = new forms::TabSheet(this, PageControl1, "Tab_Exp", "E&xportação");
    rotulo(this, Tab_Exp, "lblPorto", "Porto Origem", 8, 8, 120);
    DBEdit14 = edit(this, Tab_Exp, "DBEdit14", pedido, "SEQUENCIAL_PORTO", 8, 26, 90);
    texto(this, Tab_Exp, "DBTextPorto", pedido, "DESCRICAO_PORTO", 104, 29, 300);

    tabRemessaContaOrdem = new forms::TabSheet(this, PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    rotulo(this, tabRemessaContaOrdem, "lblClienteRemessa", "Cliente Nota Remessa", 8, 8, 160);
    edit(this, tabRemessaContaOrdem, "DBEditClienteRemessa", pedido, "CODIGO_CLIENTE_REMESSA", 8, 26, 90);
    texto(this, tabRemessaContaOrdem, "DBTextClienteRemessa", pedido, "RAZAO_CLIENTE_REMESSA", 104, 29, 300);
    rotulo(this, tabRemessaContaOrdem, "lblObsRemessa", "Observação Dados Adic. Nota Remessa", 8, 54, 260);
    DBMemoRemessa = new forms::DBMemo(this, tabRemessaContaOrdem, "DBMemoRemessa");
    // The memo belongs to the observations data source, while the customer fields above it belong
    // to the order. Saving this tab's contents therefore involves both data sets.
    DBMemoRemessa->setDataSource(lista_.DS_Observacoes.get());
    DBMemoRemessa->setDataField("OBSERVACAO_NOTA_REMESSA");
    DBMemoRemessa->setBounds(8, 72, 500, 60);

    tabDistribuicaoRede = new forms::TabSheet(this, PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
    auto* topoRede = painel(this, tabDistribuicaoRede, "pnlDistribuicaoTopo", forms::Align::top, 34);
    btnDestinos = botao(this, topoRede, "btnDestinos", "Destinos", 4, 4, 100);
    // The view is not set to read-only as the other grids are. Instead the product columns are
    // locked one by one in the first loop, and the quantity columns are left unlocked.
    cxGridDistribuicaoRede = new grid::BandedTableView(this, tabDistribuicaoRede, "cxGridDistribuicaoRede");
    cxGridDistribuicaoRede->setAlign(forms::Align::client);
    cxGridDistribuicaoRede->setDataSource(DS_ItemDistribuicaoRede.get());
    grid::GridBand& fixa = cxGridDistribuicaoRede->createBand("bandProduto");
    const std::tuple<const char*, const char*, int> fixas[] = {
        {"CODIGO_PRODUTO", "Produto", 70},   {"DESCRICAO", "Descrição", 170},
        {"QUANTIDADE_ITEM", "Qtde", 60},     {"PESO_ITEM", "Peso", 70},
        {"TIPO_UNIDADE_MEDIDA", "Und.", 41}, {"TOTAL_DISTRIBUIDO", "Total   Distribuido", 120}};
    for (const auto& [campo, caption, largura] : fixas) {
        grid::GridColumn& c = cxGridDistribuicaoRede->createColumn(std::string("cxRede") + campo, campo, fixa);
        c.setCaption(caption);
        c.setWidth(largura);
        c.setEditable(false);
    }
    grid::GridBand& banda = cxGridDistribuicaoRede->createBand("bandDistribuicao", "Distribuição");
    // Creates fixed slots for up to 50 destinations, all hidden; code has to show and caption
    // those in use. Numbering starts at 1 without leading zeros, so i = 7 gives the field
    // QUANTIDADE_7 and the column cxGridDistribuicaoRedeDBBTVQUANTIDADE_7. Raising the limit needs
    // matching fields in the data set behind DS_ItemDistribuicaoRede.
    for (int i = 1; i <= 50; ++i) {
        const std::string campo = "QUANTIDADE_" + std::to_string(i);
        grid::GridColumn& c = cxGridDistribuicaoRede->createColumn("cxGridDistribuicaoRedeDBBTV" + campo, campo, banda);
        c.setVisible(false);
        c.setWidth(100);
        c.setAlignment(grid::ColumnAlignment::center);
        c.setDisplayFormat("0.000");
    }

    tabComissao = new forms::TabSheet(this, PageControl1, "tabComissao", "Comissão");
    cxGridComissao = new grid::TableView(this, tabComissao, "cxGridComissao");
    cxGridComissao->setAlign(forms::Align::client);
    // DS_ItemComissao must already exist, since its pointer is read here just once.
    cxGridComissao->setDataSource(DS_ItemComissao.get());
    cxGridComissao->setReadOnly(true);
    const std::pair<const char*, const char*> comissao[] = {{"DATA_CRIACAO", "Data Criação"},
                                                            {"DATA_LIBERACAO", "Data Liberação"},
                                                            {"ESPECIE", "Espécie"},
                                                            {"OPERACAO", "Operação"},
                                                            {"DOCUMENTO", "Documento"},
                                                            {"TITULO_LIBERACAO", "Título Liberação"},
                                                            {"VALOR_BASE", "Valor Base"},
                                                            {"ALIQUOTA_COMISSAO", "Aliquota (%)"},
                                                            {"VALOR_COMISSAO", "Valor Comissão"}};
    for (const auto& [campo, caption] : comissao)
        cxGridComissao->createColumn(std::string("cxComissao") + campo, campo).setCaption(caption);
}

// Four boxes of 250 side by side take up 1000 of width in a strip 100 high. All four memos share
// the list's observations data source and differ only in their field.
void TF_DigitacaoPedidoDetalhe::montaObservacoes() {
    db::DataSource* obs = lista_.DS_Observacoes.get();
    Panel_Observacoes = painel(this, this, "Panel_Observacoes", forms::Align::bottom, 100);
    // The memo parameter is a reference to a pointer, so the assignment inside sets the form's
    // member directly; passed by value, the member would remain unset. Capturing by reference is
    // fine because the lambda is called only within this method, while obs is still in scope.
    auto grupo = [&](const char* nome, const char* caption, const char* memoNome, const char* campo,
                     forms::DBMemo*& memo) {
        auto* g = new forms::GroupBox(this, Panel_Observacoes, nome, caption);
        g->setAlign(forms::Align::left);
        // All boxes are given x 0; the left alignment is what places them next to each other.
        g->setBounds(0, 0, 250, 100);
        memo = new forms::DBMemo(this, g, memoNome);
        memo->setDataSource(obs);
        memo->setDataField(campo);
        memo->setAlign(forms::Align::client);
        return g;
    };
    gbObsPedido = grupo("gbObsPedido", "Observações do Pedido", "DBMemo5", "OBSERVACAO_PEDIDO", DBMemo5);
    gbObsCorpoNota = grupo("gbObsCorpoNota", "Observações do Corpo da Nota", "DBMemoCorpoNota", "OBSERVACAO_CORPO_NOTA",
                           DBMemoCorpoNota);
    // The field names are close to one another: OBSERVACAO alone holds the dispatch notes, and
    // OBSERVACAO_NOTA in the next call holds the billing notes. Swapping them would still compile
    // but would store text under the wrong heading.
    gbObsExpedicao =
        grupo("gbObsExpedicao", "Observações de Expedição", "DBMemoExpedicao", "OBSERVACAO", DBMemoExpedicao);
    gbObsFaturamento =
        grupo("gbObsFaturamento", "Observações Faturamento", "DBMemoFaturamento", "OBSERVACAO_NOTA", DBMemoFaturamento);
}
