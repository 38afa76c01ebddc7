// The item form's product: the code's checks against the item's price
// table, the agent's lines and the material's blocks, the product's data,
// price, commission and stock, the customer's own code, the per-item price
// table and the FIFO campaigns.
#include "commercial/LiberacaoPrecoRegras.h"
#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/DisplayFormat.h"

namespace {

// The products of a price table, restricted to the order's payment condition
// for a table of kind "CO" and to the materials of the return invoice of an
// order that has one. `p` is the product's alias.
std::string produtosDaTabela(const std::string& p, bool porCondicao, bool devolucao) {
    // The text carries the markers :TABELA and, only when the matching flag is set, :CONDICAO and
    // :NOTA_DEVOLUCAO. Codigo_ProdutoExit binds them as parameters and B_ProdutoClick replaces
    // them with numbers, so a new marker needs a change in both.
    std::string s = " AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP WHERE IP.SEQUENCIAL_PRODUTO = " + p +
                    ".SEQUENCIAL_PRODUTO AND IP.SEQUENCIAL_TABELA_PRECO = :TABELA";
    // Added before the parenthesis closes, so one and the same price row must match the product,
    // the table and the payment condition.
    if (porCondicao) s += " AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO";
    s += ")";
    if (devolucao)
        s += " AND " + p +
             ".CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM ORVEX_MAT.ITEM_ENTRADA IE"
             " WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO)";
    return s;
}

std::unique_ptr<db::Query> abre(const std::string& sql, const std::vector<std::pair<const char*, db::Value>>& ps) {
    return commercial::consulta(sql, ps);
}

}  // namespace

// Remembers the product on entry, so that Codigo_ProdutoExit can tell a changed product from a
// mere pass through the field.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter(forms::Component*) {
    Old_produto = item().fieldByName("CODIGO_PRODUTO").asString();
    DBEdit3->setEnabled(true);
}

// The checks come first, then the product's line and sequence, and only then the price, because
// RetornaPrecoTabela reads those members. An empty code skips all of that but still goes through
// the commission step, hides the campaign panel and refreshes the shipping form.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(forms::Component*) {
    db::Query& it = item();
    // Closed before any check, so a refused product does not leave the previous product's
    // availability open.
    Q_Disponibilidade->close();
    const bool temCodigo = !Codigo_Produto->text().empty();
    if (temCodigo) {
        New_produto = it.fieldByName("CODIGO_PRODUTO").asString();
        const std::string codigo = Codigo_Produto->text();
        const bool porCondicao = tipoPrecoPedido() == "CO";
        const double notaDevolucao = numeroCabecalho("NOTA_DEVOLUCAO");
        std::vector<std::pair<const char*, db::Value>> ps{{"CODIGO_PRODUTO", db::Value(codigo)},
                                                          {"TABELA", db::Value(vSequencialTabelaPreco)}};
        // Bound only under the condition that put the marker into the statement; the two must stay
        // in step.
        if (porCondicao) ps.push_back({"CONDICAO", db::Value(numeroCabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"))});
        if (notaDevolucao > 0) ps.push_back({"NOTA_DEVOLUCAO", db::Value(notaDevolucao)});
        auto naTabela = abre(
            "SELECT /*PRG# 271*/ PR.SEQUENCIAL_PRODUTO FROM ORVEX_VEN.PRODUTO PR"
            " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO" +
                produtosDaTabela("PR", porCondicao, notaDevolucao > 0),
            ps);
        // The code and name are cleared before the refusal, so that the item does not keep a
        // product from outside its table.
        if (naTabela->isEmpty()) {
            editaItem();
            it.fieldByName("CODIGO_PRODUTO").clear();
            it.fieldByName("NOME").clear();
            recusa("Este produto não pertence à tabela de preço selecionada ! ", Codigo_Produto);
        }

        // The left joins keep a product that has no unit or material row. UNIDADE prefers the
        // weight unit: a product with weight unit KG and measure unit CX gives KG, while
        // DESC_UNIDADE_PRODUTO still describes CX.
        auto produto = abre(
            "SELECT /*PRG# 271*/ PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_LINHA, PR.CODIGO_MATERIAL,"
            " PR.TIPO_UNIDADE_EXPEDICAO, PR.FORMA_EXPEDICAO_PADRAO, PR.PERMITE_CARREGAR_PRODUCAO_DIA,"
            " PR.TIPO_CLASSIFICACAO, NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE,"
            " U.DESCRICAO DESC_UNIDADE_PRODUTO, M.TIPO_MATERIAL FROM ORVEX_VEN.PRODUTO PR"
            " LEFT JOIN ORVEX_MAT.UNIDADE_MEDIDA U ON U.UNIDADE_MEDIDA = PR.CODIGO_UNIDADE_MEDIDA"
            " LEFT JOIN ORVEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
            " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
            {{"CODIGO_PRODUTO", db::Value(codigo)}});
        auto campo = [&](const char* nome) { return produto->fieldByName(nome).value(); };

        // The product's shipping data, for a new item whose product changed.
        if (inserindo() && New_produto != Old_produto && notaDevolucao <= 0) {
            const bool exportacaoIndireta = TabSheetExport->tabVisible() && exportacao->GroupBoxExp->visible();
            std::string modo;
            // The first case that applies decides. A material of type "S" or the simplified
            // process forces "B" and locks the choice; indirect export forces "B" but does not
            // lock it here; otherwise the product's default counts, and anything but "L" becomes
            // "B".
            if (db::toText(campo("TIPO_MATERIAL")) == "S" || lista().ProcessoSimplificadoExpedicaoManual != 0) {
                dbRgFormaExpedicao->setEnabled(false);
                modo = "B";
            } else if (exportacaoIndireta) {
                modo = "B";
            } else {
                modo = db::toText(campo("FORMA_EXPEDICAO_PADRAO")) == "L" ? "L" : "B";
            }
            it.fieldByName("MODO_EMBARQUE").setAsString(modo);
            it.fieldByName("DESC_UNIDADE_PRODUTO").setValue(campo("DESC_UNIDADE_PRODUTO"));
            defineTipoUnidade(campo("TIPO_UNIDADE_EXPEDICAO"));
            // Must be set before the price is asked for, since RetornaPrecoTabela reads the item's
            // unit to choose between the average weight and 1.
            it.fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(campo("UNIDADE"));
        }

        // The agent's product lines.
        Q_Linha->close();
        Q_Linha->paramByName("CODIGO_REPRESENTANTE").setAsFloat(numeroCabecalho("CODIGO_REPRESENTANTE"));
        Q_Linha->paramByName("CODIGO_PRODUTO").setAsString(codigo);
        Q_Linha->open();
        // Ends with a return rather than an exception, so a caller such as cmbTabelaPrecoCloseUp
        // carries on, while the price, commission, stock and campaign steps here are skipped.
        if (Q_Linha->isEmpty()) {
            forms::messageDlg(
                "Este produto pertence a uma linha que não está liberada para o agente.\n"
                "Verifique as preferências do cadastro do agente.",
                forms::MsgKind::warning, {forms::MsgButton::ok});
            editaItem();
            it.fieldByName("CODIGO_PRODUTO").clear();
            Codigo_Produto->setText("");
            if (Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
            return;
        }

        // Unlike the shipping data above, this applies to existing items and return orders too.
        if (New_produto != Old_produto) {
            it.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(campo("PERMITE_CARREGAR_PRODUCAO_DIA"));
            const bool cco = db::toText(campo("TIPO_CLASSIFICACAO")) == "CCO";
            MostraDestinoAbate(cco);
            // A product of another classification must not keep the destination chosen for the
            // previous one.
            if (!cco) {
                it.fieldByName("ID_DESTINO_ABATE").clear();
                it.fieldByName("DESCRICAO_DESTINO_ABATE").clear();
            }
        }
        it.fieldByName("NOME").setValue(campo("DESCRICAO"));

        // Blocked material: only the latest row of its history counts.
        Q_Verifica->close();
        Q_Verifica->paramByName("CODIGO_PRODUTO").setAsString(codigo);
        Q_Verifica->open();
        if (!Q_Verifica->isEmpty() && Q_Verifica->fieldByName("TIPO").asString() == "B") {
            forms::application().messageBox("Não é possível realizar esta operação com um material bloqueado",
                                            "Material bloqueado", forms::mb::ok | forms::mb::iconWarning);
            if (Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
            // Leaves the handler before the line, sequence and price change. It also ends the
            // callers that run this handler themselves, so cmbTabelaPrecoCloseUp does not reach
            // its table validation.
            throw db::Abort();
        }
        // Kept on the order form, where RetornaPrecoTabela picks it up as a parameter of the price
        // query; it has to be set before the price is read.
        pedido_.sequencial_linha = db::toFloatOrZero(campo("SEQUENCIAL_LINHA"));

        const std::string unidade = db::toText(campo("UNIDADE"));
        sequencial_produto = db::toFloatOrZero(campo("SEQUENCIAL_PRODUTO"));
        // Compared first, so that leaving the field with the same product does not write to the
        // item.
        if (db::toFloatOrZero(it.fieldByName("SEQUENCIAL_PRODUTO").value()) != sequencial_produto)
            it.fieldByName("SEQUENCIAL_PRODUTO").setAsFloat(sequencial_produto);
        AbreDisponibilidade();

        // The unit price.
        db::Field& preco = it.fieldByName("VALOR_UNITARIO");
        // Decides whether the price is proposed again. With quantities negotiated per item it
        // always is. A new item gets it unless the price is free. An existing item gets it when
        // its product changed, or when it has no price and the price is not free. So an item
        // stored with product 100 at 9.50 keeps 9.50 when the user only passes through, and gets a
        // new price when the code becomes 200.
        if (lista().vQtdeNegociadaPorItem) {
            preco.setAsFloat(RetornaPrecoTabela(codigo));
        } else if (inserindo()) {
            // Sets the unit even when the product did not change, and before the price that
            // depends on it.
            if (pedido_.vExigeInfQtdeAuxiliar == 1) it.fieldByName("CODIGO_UNIDADE_MEDIDA").setAsString(unidade);
            if (!precoLivre()) preco.setAsFloat(RetornaPrecoTabela(codigo));
        } else if (it.fieldByName("CODIGO_PRODUTO").asString() !=
                       db::toText(it.fieldByName("CODIGO_PRODUTO").oldValue()) ||
                   (preco.isNull() && !precoLivre())) {
            preco.setAsFloat(RetornaPrecoTabela(codigo));
        }
    }

    // Comes after the product checks, because the commission is calculated from the code in the
    // field and the item's price table.
    PropoeComissao();
    if (temCodigo) Estoque_Vendas(db::toFloatOrZero(db::Value(Codigo_Produto->text())));

    // The customer's own code of the product, from its latest order.
    if (pedido_.vExigeInfPedidoCompraXML == 1 && temCodigo && edtCodigoProdutoCliente->text().empty()) {
        // Runs only while the customer's code is blank, so a code already typed is not replaced by
        // the one from an earlier order.
        Q_CodigoProdutoClienteAnterior->close();
        Q_CodigoProdutoClienteAnterior->paramByName("CODIGO_PRODUTO").setAsString(Codigo_Produto->text());
        Q_CodigoProdutoClienteAnterior->paramByName("CODIGO_CLIENTE").setAsFloat(numeroCabecalho("CODIGO_CLIENTE"));
        Q_CodigoProdutoClienteAnterior->paramByName("CODIGO_EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
        Q_CodigoProdutoClienteAnterior->paramByName("SEQUENCIAL_PEDIDO")
            .setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
        Q_CodigoProdutoClienteAnterior->open();
        if (!Q_CodigoProdutoClienteAnterior->isEmpty()) {
            editaItem();
            item()
                .fieldByName("CODIGO_PRODUTO_CLIENTE")
                .setValue(Q_CodigoProdutoClienteAnterior->fieldByName("CODIGO_PRODUTO_CLIENTE").value());
        }
    }

    // FIFO campaigns holding the product.
    if (!temCodigo) {
        PnlItemPedidoCampanhaFIFO->setVisible(false);
    } else {
        // A campaign counts when it belongs to the company, holds the product, covers the issue
        // date with both end dates included, and lists both the agent and the table number of the
        // order. One that meets all but the agent's listing does not open the panel.
        auto campanha = abre(
            "SELECT /*PRG# 271*/ C.ID_CAMPANHA_FIFO FROM ORVEX_VEN.CAMPANHA_FIFO C"
            " JOIN ORVEX_VEN.CAMPANHA_FIFO_ITEM CI ON CI.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO"
            " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO"
            " WHERE C.CODIGO_EMPRESA = :EMPRESA AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"
            " AND :DATA BETWEEN C.DATA_VIGENCIA_INICIAL AND C.DATA_VIGENCIA_FINAL"
            " AND EXISTS (SELECT 1 FROM ORVEX_VEN.CAMPANHA_FIFO_REPRESENTANTE CR"
            " WHERE CR.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE)"
            " AND EXISTS (SELECT 1 FROM ORVEX_VEN.CAMPANHA_FIFO_TABELA_PRECO CT"
            " JOIN ORVEX_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO"
            " WHERE CT.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND TP.NUMERO_TABELA = :NUMERO_TABELA)",
            {{"EMPRESA", doCabecalho("CODIGO_EMPRESA")},
             {"CODIGO_PRODUTO", db::Value(Codigo_Produto->text())},
             {"DATA", doCabecalho("DATA_EMISSAO")},
             {"REPRESENTANTE", doCabecalho("CODIGO_REPRESENTANTE")},
             {"NUMERO_TABELA", doCabecalho("NUMERO_TABELA")}});
        if (!campanha->isEmpty()) {
            PnlItemPedidoCampanhaFIFO->setVisible(true);
            if (edtI_CamanhaFIFO->canFocus()) edtI_CamanhaFIFO->setFocus();
        } else {
            PnlItemPedidoCampanhaFIFO->setVisible(false);
            // Clears the campaign only if the item is already being edited, so that looking at a
            // stored item does not start a change.
            if (item().editing()) item().fieldByName("ID_CAMPANHA_FIFO").clear();
        }
    }
    // Left to the end, after the steps above have settled the shipping mode and the campaign
    // panel.
    HabilitaFormaExpedicao();
    forms::application().processMessages();
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick(forms::Component*) {
    if (!B_Produto->enabled()) return;
    if (Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    const bool porCondicao = tipoPrecoPedido() == "CO";
    const double notaDevolucao = numeroCabecalho("NOTA_DEVOLUCAO");
    // The same restriction that Codigo_ProdutoExit checks, so the list does not offer a product
    // from outside the table. The agent's lines are added in the statement below.
    std::string filtro = produtosDaTabela("P", porCondicao, notaDevolucao > 0);
    auto troca = [&filtro](const std::string& parametro, const std::string& valor) {
        filtro = SubstituiTexto(filtro, parametro, valor);
    };
    // The lookup receives plain statement text without parameters, so the numbers are written into
    // it. The last two replacements find nothing to change when produtosDaTabela left their
    // markers out.
    troca(":TABELA", commercial::numeroSql(vSequencialTabelaPreco));
    troca(":CONDICAO", commercial::numeroSql(numeroCabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")));
    troca(":NOTA_DEVOLUCAO", commercial::numeroSql(notaDevolucao));
    const std::string sql =
        "SELECT /*PRG# 271*/ SUBSTR(P.DESCRICAO, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\""
        " FROM ORVEX_VEN.PRODUTO P WHERE P.SEQUENCIAL_LINHA IN (SELECT LR.SEQUENCIAL_LINHA"
        " FROM ORVEX_VEN.LINHA_REPRESENTANTE LR WHERE LR.CODIGO_REPRESENTANTE = " +
        commercial::numeroSql(numeroCabecalho("CODIGO_REPRESENTANTE")) + ")" + filtro +
        " GROUP BY SUBSTR(P.DESCRICAO, 1, 70), P.CODIGO_PRODUTO ORDER BY 1";
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    // Nothing was chosen, so the item stays as it was and is not put into edit.
    if (db::isNull(escolhido)) return;
    editaItem();
    item().fieldByName("CODIGO_PRODUTO").setValue(escolhido);
    // The chosen code is written straight to the dataset, so the checks, price and stock of a
    // typed code are run from here by hand.
    Codigo_ProdutoExit(Codigo_Produto);
}

std::string TF_DigitacaoPedidoDetalheProduto::SqlTabelaPreco() const {
    // The order form's statement of the tables the order may use, narrowed to
    // the order's kind of table. A table whose variation flag was never set
    // is a plain table.
    std::string tabelas;
    pedido_.alimentaSqlTabelaPreco("P", tabelas);
    // The marker for the variation flag is always present, so whoever opens this statement must
    // always supply it.
    std::string s = "SELECT TMP.* FROM (" + tabelas +
                    ") TMP WHERE NVL(TMP.VARIACAO_UNIDADE_VENDIDA, 0) = :VARIACAO_UNIDADE_VENDIDA";
    // This second marker exists only for orders whose flag is 1, so its parameter may be set only
    // under the same condition.
    if (numeroCabecalho("VARIACAO_UNIDADE_VENDIDA") == 1) s += " AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA";
    return s;
}

// Choosing from the list changes the table at once. Because vSequencialTabelaPreco then already
// holds the choice, cmbTabelaPrecoExit finds no difference later and does not repeat the work.
void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp(forms::Component* sender) {
    const double escolhida = db::toFloatOrZero(cmbTabelaPreco->keyValue());
    if (escolhida == 0 || escolhida == vSequencialTabelaPreco) return;
    // Set before the product step below, which checks and prices against this member rather than
    // against the item's column.
    vSequencialTabelaPreco = escolhida;
    editaItem();
    item().fieldByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(escolhida);
    // The product was accepted for the previous table and may not exist in the new one, so it has
    // to be entered again.
    item().fieldByName("CODIGO_PRODUTO").clear();
    item().fieldByName("NOME").clear();
    Codigo_ProdutoExit(sender);
    validaTabelaPrecoItem(sender);
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit(forms::Component* sender) {
    const double escolhida = db::toFloatOrZero(cmbTabelaPreco->keyValue());
    // An empty choice or the table already in use changes nothing, so the product survives a
    // simple pass through the field.
    if (escolhida == 0 || escolhida == vSequencialTabelaPreco) return;
    vSequencialTabelaPreco = escolhida;
    editaItem();
    item().fieldByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(escolhida);
    item().fieldByName("CODIGO_PRODUTO").clear();
    item().fieldByName("NOME").clear();
    validaTabelaPrecoItem(sender);
}

// Returns true or leaves through db::Abort; it does not return false. The checks run in the order
// payment condition, blocked table, owner of the table, and the first failure ends them with its
// own message.
bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem(forms::Component*) {
    // Moves to the row of the chosen table, as the number read below comes from the current row.
    if (Q_TabelaPreco->active() && !Q_TabelaPreco->isEmpty() && cmbTabelaPreco->keyValue() != db::Value{})
        Q_TabelaPreco->locate("SEQUENCIAL_TABELA_PRECO", {cmbTabelaPreco->keyValue()});
    // Without a list of tables the number on the order's header is checked instead.
    const db::Value numero = Q_TabelaPreco->active() && !Q_TabelaPreco->isEmpty()
                                 ? Q_TabelaPreco->fieldByName("NUMERO_TABELA").value()
                                 : doCabecalho("NUMERO_TABELA");
    const db::Value condicao = doCabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO");
    auto falha = [this](const char* texto) {
        forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok});
        throw db::Abort();
    };

    // The kind of table decides what counts. "CA" needs the condition registered for the table,
    // "CO" needs at least one item price with that condition, and "UN" accepts any condition. The
    // statement returns its single row when one of the three holds.
    auto condicaoOk = abre(
        "SELECT /*PRG# 271*/ 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_CONDICAO TC"
        " JOIN ORVEX_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TC.SEQUENCIAL_TABELA_PRECO"
        " WHERE T.NUMERO_TABELA = :NUMERO AND T.TIPO_PRECO = 'CA' AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)"
        " OR EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP JOIN ORVEX_VEN.TABELA_PRECO T"
        " ON T.SEQUENCIAL_TABELA_PRECO = IP.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :NUMERO"
        " AND T.TIPO_PRECO = 'CO' AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)"
        " OR EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO AND T.TIPO_PRECO = 'UN')",
        {{"NUMERO", numero}, {"CONDICAO", condicao}});
    if (condicaoOk->isEmpty())
        falha(
            "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada neste "
            "Item !");

    auto ocorrencia = abre(
        "SELECT /*PRG# 271*/ O.SITUACAO FROM ORVEX_VEN.OCORRENCIA_TABELA_PRECO O JOIN ORVEX_VEN.TABELA_PRECO T"
        " ON T.SEQUENCIAL_TABELA_PRECO = O.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :NUMERO"
        " ORDER BY O.DATA DESC",
        {{"NUMERO", numero}});
    // Only the newest entry is read. A table blocked once and given another state later passes,
    // and so does one with no entries at all.
    if (!ocorrencia->isEmpty() && ocorrencia->fieldByName("SITUACAO").asString() == "B")
        falha("Não é possível realizar esta operação com uma Tabela Bloqueada!");

    const bool descentralizada =
        db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PARAMETROS", "TABELA_PRECO_DESCENTRALIZADA", "CODIGO_EMPRESA", "",
                                       doCabecalho("CODIGO_EMPRESA"))) == 1;
    // With decentralised tables, the table must also belong to the order's company. The text is
    // used in both halves of the statement below, and the parameter list adds EMPRESA under the
    // same condition.
    const std::string daEmpresa = descentralizada ? " AND T.CODIGO_EMPRESA = :EMPRESA" : "";
    // A customer's own tables replace the agent's. If the agent has tables 10 and 20 and the
    // customer has only 20, then 10 is refused; a customer without tables of its own may use both.
    auto pertence = abre(
        "SELECT /*PRG# 271*/ 1 FROM DUAL WHERE (EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_REPRESENTANTE TR"
        " JOIN ORVEX_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO"
        " WHERE T.NUMERO_TABELA = :NUMERO AND TR.CODIGO_REPRESENTANTE = :REPRESENTANTE" +
            daEmpresa +
            ") AND NOT EXISTS (SELECT 1 FROM ORVEX_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.CODIGO_CLIENTE = :CLIENTE))"
            " OR EXISTS (SELECT 1 FROM ORVEX_FIN.CLIENTE_TABELA_PRECO CT JOIN ORVEX_VEN.TABELA_PRECO T"
            " ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :NUMERO"
            " AND CT.CODIGO_CLIENTE = :CLIENTE" +
            daEmpresa + ")",
        descentralizada
            ? std::vector<std::pair<const char*, db::Value>>{{"NUMERO", numero},
                                                             {"REPRESENTANTE", doCabecalho("CODIGO_REPRESENTANTE")},
                                                             {"CLIENTE", doCabecalho("CODIGO_CLIENTE")},
                                                             {"EMPRESA", doCabecalho("CODIGO_EMPRESA")}}
            : std::vector<std::pair<const char*, db::Value>>{{"NUMERO", numero},
                                                             {"REPRESENTANTE", doCabecalho("CODIGO_REPRESENTANTE")},
                                                             {"CLIENTE", doCabecalho("CODIGO_CLIENTE")}});
    if (pertence->isEmpty()) falha("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick(forms::Component*) {
    if (edtI_CamanhaFIFO->canFocus()) edtI_CamanhaFIFO->setFocus();
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    // The list is limited to campaigns of the company that hold the product in sequencial_produto,
    // the member that Codigo_ProdutoExit fills once a code has passed its checks.
    const std::string sql =
        "SELECT /*PRG# 271*/ C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\", C.DATA_VIGENCIA_INICIAL"
        " \"Vigência Inicial\", C.DATA_VIGENCIA_FINAL \"Vigência Final\" FROM ORVEX_VEN.CAMPANHA_FIFO C"
        " WHERE C.CODIGO_EMPRESA = " +
        commercial::numeroSql(numeroCabecalho("CODIGO_EMPRESA")) +
        " AND EXISTS (SELECT 1 FROM ORVEX_VEN.CAMPANHA_FIFO_ITEM CI WHERE CI.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO"
        " AND CI.SEQUENCIAL_PRODUTO = " +
        commercial::numeroSql(sequencial_produto) + ") AND " + commercial::numeroSql(numeroCabecalho("DATA_EMISSAO")) +
        " BETWEEN C.DATA_VIGENCIA_INICIAL AND C.DATA_VIGENCIA_FINAL ORDER BY C.DATA_VIGENCIA_INICIAL DESC";
    F_PesquisaGlobal5->setCaption("Pesquisa Campanha FIFO");
    db::Value escolhida;
    // The lookup form is shared, so its caption is put back both after a normal return and when
    // opening fails; the error is then passed on.
    try {
        escolhida = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    } catch (...) {
        F_PesquisaGlobal5->setCaption("Pesquisa");
        throw;
    }
    F_PesquisaGlobal5->setCaption("Pesquisa");
    if (db::isNull(escolhida)) return;
    editaItem();
    item().fieldByName("ID_CAMPANHA_FIFO").setValue(escolhida);
    // The campaign was written to the dataset rather than typed, so the field's own check,
    // description and new price are run from here.
    edtI_CamanhaFIFOExit(edtI_CamanhaFIFO);
}

// Reads the campaign from the item, so it must already be stored there. The answer is false if the
// company, the product or the validity period does not match, without telling which.
bool TF_DigitacaoPedidoDetalheProduto::CampanhaValidaProduto(const std::string& codigoProduto) {
    auto valida = abre(
        "SELECT /*PRG# 271*/ 1 FROM ORVEX_VEN.CAMPANHA_FIFO C JOIN ORVEX_VEN.CAMPANHA_FIFO_ITEM CI"
        " ON CI.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO JOIN ORVEX_VEN.PRODUTO PR"
        " ON PR.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO WHERE C.ID_CAMPANHA_FIFO = :CAMPANHA"
        " AND C.CODIGO_EMPRESA = :EMPRESA AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"
        " AND :DATA BETWEEN C.DATA_VIGENCIA_INICIAL AND C.DATA_VIGENCIA_FINAL",
        {{"CAMPANHA", item().fieldByName("ID_CAMPANHA_FIFO").value()},
         {"EMPRESA", doCabecalho("CODIGO_EMPRESA")},
         {"CODIGO_PRODUTO", db::Value(codigoProduto)},
         {"DATA", doCabecalho("DATA_EMISSAO")}});
    return !valida->isEmpty();
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit(forms::Component*) {
    db::Query& it = item();
    const double campanha = db::toFloatOrZero(it.fieldByName("ID_CAMPANHA_FIFO").value());
    if (campanha != 0) {
        // The description serves two purposes: a null one means the campaign was not found, and a
        // found one is shown in the item further down.
        const db::Value descricao =
            RetornaCampo("ORVEX_VEN.CAMPANHA_FIFO", "DESCRICAO", "ID_CAMPANHA_FIFO", "", db::Value(campanha));
        if (db::isNull(descricao)) {
            // An unknown campaign is never kept, whichever control has the focus.
            editaItem();
            it.fieldByName("ID_CAMPANHA_FIFO").clear();
            it.fieldByName("DESCRICAO_CAMPANHA").clear();
            recusa("Não foi localizado Campanha. Por favor verifique.", edtI_CamanhaFIFO);
        }
        if (!CampanhaValidaProduto(Codigo_Produto->text()))
            recusa("Data de vigência da campanha " + grid::formatNumber(campanha, "") +
                       " está fora da data de emissão deste pedido!",
                   edtI_CamanhaFIFO);
        editaItem();
        it.fieldByName("DESCRICAO_CAMPANHA").setValue(descricao);
        // The price query takes the item's campaign as a parameter, so a change of campaign can
        // change the price. The result replaces whatever unit price the item had, including one
        // typed by hand.
        it.fieldByName("VALOR_UNITARIO").setAsFloat(RetornaPrecoTabela(Codigo_Produto->text()));
    } else if (it.editing()) {
        // With no campaign only the description is emptied, and only in an item already being
        // edited.
        it.fieldByName("DESCRICAO_CAMPANHA").setAsString("");
    }
    // Reopened whether a campaign was entered or removed, provided that a product has been
    // identified.
    if (!Codigo_Produto->text().empty() && sequencial_produto > 0) AbreDisponibilidade();
}
