// The order's category and price table: the four category sources, both
// lookups and exits, and the completion step every header exit ends with.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Menu.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

using namespace orders::cabecalho;

namespace {

void aviso(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

// The company of the row the order list stands on; a closed or empty query, a missing field or a
// null gives the fallback, which the caller sets to the order's own company.
double empresaLista(TF_DigitacaoPedido& lista, double padrao) {
    db::Query& e = *lista.Q_Empresa;
    db::Field* f = e.active() && !e.isEmpty() ? e.findField("CODIGO_EMPRESA") : nullptr;
    return f && !f->isNull() ? f->asFloat() : padrao;
}

}  // namespace

// The categories of the order by the company's source: the lookup's (active
// and allowed for the company, values written into the text), the exit's
// check (active, the order's category as :PEDIDO) or the customer exit's
// proposal (no filter); :REPRESENTANTE and :CLIENTE bound by the caller.
std::string TF_DigitacaoPedidoDetalhe::sqlCategorias(bool lookup, bool verificacao) {
    // The lookup window is handed finished SQL without parameters, so the code goes in as digits,
    // as in CPR.CODIGO_REPRESENTANTE = 15; the other two uses get :REPRESENTANTE or :CLIENTE to
    // bind.
    auto valor = [&](const char* parametro, const char* campo) {
        return lookup ? inteiro(campoNumero(campo)) : std::string(":") + parametro;
    };
    std::string filtro;
    if (lookup)
        filtro =
            " AND CP.ATIVA = 1 AND ((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM"
            " ORVEX_VEN.CATEGORIA_PEDIDO_EMPRESA CE WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO ="
            " CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = " +
            inteiro(campoNumero("CODIGO_EMPRESA")) + ")) OR NVL(CP.PERMISSAO_EMPRESA, 0) = 0)";
    // Assigned, not appended: it would replace the lookup's filter if both arguments were true,
    // which the callers here do not ask for. With both false the filter stays empty.
    if (verificacao) filtro = " AND cp.ativa = 1 AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO";
    // 1 takes the customer's categories, 2 and 3 take both sources, and other values take the
    // representative's.
    const bool ambas = vFiltroCategoriaVenda == 2 || vFiltroCategoriaVenda == 3;
    auto parte = [&](const char* tabela, const char* alias, const char* coluna, const char* parametro,
                     const char* campo, const char* tipo) {
        std::string s =
            std::string("SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", NVL(") + alias +
            ".\"DEFAULT\", 0) \"Padrão\"";
        // The column names matter to the ORDER BY further down: the joined form sorts by
        // "Principal" and TIPO, the single one by CATEGORIA_DEFAULT, so a rename has to be made in
        // both places.
        if (ambas) s += std::string(", NVL(CP.CATEGORIA_DEFAULT, 0) \"Principal\", '") + tipo + "' TIPO";
        else s += ", NVL(CP.CATEGORIA_DEFAULT, 0) CATEGORIA_DEFAULT";
        // Read by DBEdit3Exit to decide whether the return note is needed; the other two uses
        // leave it out.
        if (verificacao) s += ", CP.FATURAMENTO_PRODUTO_FALTA";
        s += std::string(" FROM ") + tabela + " " + alias +
             " JOIN ORVEX_VEN.CATEGORIA_PEDIDO CP"
             " ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = " +
             alias + ".SEQUENCIAL_CATEGORIA_PEDIDO WHERE " + alias + "." + coluna + " = " + valor(parametro, campo) +
             filtro;
        return s;
    };
    const std::string representante = parte("ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", "CPR", "CODIGO_REPRESENTANTE",
                                            "REPRESENTANTE", "CODIGO_REPRESENTANTE", "R");
    const std::string cliente =
        parte("ORVEX_VEN.CATEGORIA_PEDIDO_CLIENTE", "CPC", "CODIGO_CLIENTE", "CLIENTE", "CODIGO_CLIENTE", "C");
    std::string sql;
    if (!ambas) {
        sql = "SELECT /*PRG#270*/ X.* FROM (" + (vFiltroCategoriaVenda == 1 ? cliente : representante) +
              ") X ORDER BY X.\"Padrão\" DESC, X.CATEGORIA_DEFAULT DESC";
    } else {
        // Setting 2 sorts TIPO downwards, so the representative's R rows come before the
        // customer's C rows; 3 turns that round. DISTINCT does not merge a category held by both
        // sources, because TIPO differs: category 7 then comes back twice, and a caller that
        // counts categories has to count codes, not rows.
        sql = "SELECT /*PRG#270*/ DISTINCT X.* FROM (" + representante + " UNION ALL " + cliente +
              ") X ORDER BY X.TIPO " + (vFiltroCategoriaVenda == 2 ? "DESC" : "ASC") +
              ", X.\"Padrão\" DESC, X.\"Principal\" DESC";
    }
    return sql;
}

void TF_DigitacaoPedidoDetalhe::CompletaCabecalho() {
    // Opens the item entry of a new order once the header's checks have passed. DBEdit4Exit raises
    // adiaInclusaoItem_ while it runs other exits for its proposed values; without that test one
    // of them could add an item before the customer exit is done.
    if (!adiaInclusaoItem_ && MainTable->state() == db::DatasetState::Insert && Agente_OK && Cliente_OK &&
        Categoria_OK && DataEntrega_OK && TabelaPreco_OK && CondicaoPagamento_OK && EspeciePagamento_OK &&
        NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->click();
    if (lista_.origem == "BO") {
        gbAdicionaItensBO->setVisible(true);
        // Taken by position: a menu entry inserted before these two shifts which ones are shown.
        PopupMenu5->items()[7]->setVisible(true);
        PopupMenu5->items()[8]->setVisible(true);
        HabilitaControles(*gbAdicionaItensBO, campoTexto("SITUACAO_PED") != "Faturado");
    }
}

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick(forms::Component* sender) {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhida = F_PesquisaGlobal5->Open(sqlCategorias(true, false), 1, 2, 3, pgWordSearch);
    if (db::isNull(escolhida)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(escolhida);
    // Called directly, so a picked category goes through the same checks as a typed one.
    DBEdit3Exit(sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit(forms::Component*) {
    db::Query& pedido = *MainTable;
    if (db::trimmed(DBEdit3->text()).empty()) {
        if (pedido.editing()) pedido.fieldByName("DESCRICAO_CATEGORIA").setAsString("");
        return;
    }
    const double categoria = campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO");
    // A code of 0 or an unchanged order skips the check and the reloading, but the steps after
    // this block still run.
    if (categoria != 0 && RegistroAlterado(MainTable)) {
        ConfiguraAbasCategoria();
        pedido.fieldByName("DESCRICAO_CATEGORIA")
            .setAsString(texto(RetornaCampo("ORVEX_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO",
                                            "ativa = 1", categoria)));
        db::Query q;
        prepara(q, sqlCategorias(false, true));
        q.paramByName("PEDIDO").setAsFloat(categoria);
        // The source setting decides which of the two parameters the SQL holds, and with both
        // sources it holds both, so each is bound if present.
        if (q.params().findParam("REPRESENTANTE"))
            q.paramByName("REPRESENTANTE").setAsFloat(campoNumero("CODIGO_REPRESENTANTE"));
        if (q.params().findParam("CLIENTE")) q.paramByName("CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        q.open();
        Categoria_OK = !q.isEmpty();
        AtualizaCreditoCliente();
        // With a value of 1 the panel opens and NotaDevolucao_Ok falls to false, which keeps
        // CompletaCabecalho from adding an item; otherwise, also for a category not found, the old
        // note is cleared and the flag raised.
        const bool falta = !q.isEmpty() && db::toFloatOrZero(q.fieldByName("FATURAMENTO_PRODUTO_FALTA").value()) == 1;
        if (!falta) {
            pedido.fieldByName("NOTA_DEVOLUCAO").clear();
            pnlNotaDevolucao->setVisible(false);
            NotaDevolucao_Ok = true;
        } else {
            pnlNotaDevolucao->setVisible(true);
            NotaDevolucao_Ok = false;
        }
        if (q.isEmpty()) {
            aviso(
                "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se "
                "está ativa!");
            // Focus goes back before the throw, since nothing after it runs here; the exception
            // also ends a customer exit that called this one.
            if (DBEdit3->canFocus()) DBEdit3->setFocus();
            throw db::Abort();
        }
        Q_Categoria->close();
        Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(categoria);
        Q_Categoria->open();
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(categoria));
        CompletaCabecalho();
    }
    VerificaNumeroNotaReservado();
    AjustaAlturaCabecalho();
    const double empresa = campoNumero("CODIGO_EMPRESA");
    // With the parameter at 1 the payment kind is looked up, not typed. The customer and category
    // come from the edits' text, where blank counts as 0, and the result overwrites a kind already
    // on the order.
    if (parametroVenda("BUSCA_ESPECIE_COBRANCA_VENDA", empresa) == 1 && RegistroAlterado(MainTable)) {
        const double especie = buscaEspecieCobrancaPadrao(empresa, db::toFloatOrZero(db::Value(DBEdit4->text())),
                                                          db::toFloatOrZero(db::Value(DBEdit3->text())),
                                                          campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        pedido.fieldByName("ID_ESPECIE_COBRANCA").setAsFloat(especie);
        pedido.fieldByName("DESCRICAO_ESPECIE_COBRANCA")
            .setAsString(
                texto(RetornaCampo("ORVEX_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie)));
        // Disabling the button as well stops F3 in this edit, as its key handler tests the button.
        DBEdit11->setReadOnly(true);
        B_EspeciePagamento->setEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick(forms::Component* sender) {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    std::string sql;
    alimentaSqlTabelaPreco("L", sql);
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhida = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    if (db::isNull(escolhida)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("NUMERO_TABELA").setValue(escolhida);
    DBEdit5Exit(sender);
}

void TF_DigitacaoPedidoDetalhe::aplicaTabelaPreco(const std::string& tipoQtde, double variacao) {
    // "P" with 1 sets the first flag and "I" with 1 the second, so both are never true together. A
    // variation of 2 shows the two columns but leaves both flags false, and "" with 0 switches
    // everything off.
    lista_.vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao == 1;
    lista_.vQtdeNegociadaPorItem = tipoQtde == "I" && variacao == 1;
    if (cxGridItensDBTVUNIDADES_VENDIDAS) cxGridItensDBTVUNIDADES_VENDIDAS->setVisible(variacao > 0);
    if (cxGridItensDBTVPRECO_MINIMO) cxGridItensDBTVPRECO_MINIMO->setVisible(variacao > 0);
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit(forms::Component*) {
    db::Query& pedido = *MainTable;
    if (db::trimmed(DBEdit5->text()).empty()) {
        if (pedido.editing()) pedido.fieldByName("DESCRICAO_TABELA_PRECO").setAsString("");
        return;
    }
    const double numero = campoNumero("NUMERO_TABELA");
    if (numero == 0 || !RegistroAlterado(MainTable)) return;
    const double empresa = campoNumero("CODIGO_EMPRESA");
    // With the parameter at 1 the same table number may exist in several companies, so the queries
    // of steps 1 and 2 then also filter by the order's company.
    const bool descentralizada = parametroVenda("TABELA_PRECO_DESCENTRALIZADA", empresa) == 1;
    // 1. The latest occurrence of the table must not block it; with tables
    // per company, the order's company's table.
    {
        db::Query q;
        prepara(q, std::string("SELECT /*PRG#270*/ O.SITUACAO FROM ORVEX_VEN.OCORRENCIA_TABELA_PRECO O,"
                               " ORVEX_VEN.TABELA_PRECO T WHERE O.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                               " AND T.NUMERO_TABELA = :NUMERO_TABELA") +
                       (descentralizada ? " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA" : "") + " ORDER BY O.DATA DESC");
        q.paramByName("NUMERO_TABELA").setAsFloat(numero);
        if (descentralizada) q.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
        q.open();
        // The newest occurrence sorts first and just that row is read: an older B followed by
        // another situation passes, and a table without occurrences passes too.
        if (!q.isEmpty() && q.fieldByName("SITUACAO").asString() == "B") {
            aviso("Não é possível realizar esta operação com uma Tabela Bloqueada!");
            if (DBEdit5->canFocus()) DBEdit5->setFocus();
            throw db::Abort();
        }
    }
    // 2. The table must be the customer's or, while it has none, the representative's.
    const std::string empresaTabela = descentralizada ? " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA" : "";
    db::Query q;
    // The NOT EXISTS looks for a table of the customer at all, whatever its number or company: a
    // customer holding table 10 is refused table 20 even when the representative has it. The
    // company filter goes into both halves, since each is a query of its own.
    prepara(
        q,
        "SELECT /*PRG#270*/ T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,"
        " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA"
        " FROM ORVEX_VEN.TABELA_PRECO T, ORVEX_VEN.TABELA_PRECO_REPRESENTANTE TR"
        " WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :NUMERO_TABELA"
        " AND TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"
        " AND NOT EXISTS (SELECT 1 FROM ORVEX_FIN.CLIENTE_TABELA_PRECO X WHERE X.CODIGO_CLIENTE = :CODIGO_CLIENTE)" +
            empresaTabela +
            " UNION ALL"
            " SELECT T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,"
            " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA"
            " FROM ORVEX_VEN.TABELA_PRECO T, ORVEX_FIN.CLIENTE_TABELA_PRECO CT"
            " WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :NUMERO_TABELA"
            " AND CT.CODIGO_CLIENTE = :CODIGO_CLIENTE" +
            empresaTabela);
    q.paramByName("NUMERO_TABELA").setAsFloat(numero);
    q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(campoNumero("CODIGO_REPRESENTANTE"));
    q.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    if (descentralizada) q.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    q.open();
    if (q.isEmpty()) {
        aviso("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
        if (DBEdit5->canFocus()) DBEdit5->setFocus();
        throw db::Abort();
    }
    // 4.
    auto aplica = [&](db::Query& r) {
        // Writes the row to the order and to the list's flags together, so the grid columns match
        // the stored values. The SQL turns nulls into 'I' and 0, so both reads have a value.
        const std::string tipo = r.fieldByName("TIPO_QTDE_NEGOCIADA").asString();
        const double variacao = r.fieldByName("VARIACAO_UNIDADE_VENDIDA").asFloat();
        pedido.fieldByName("VARIACAO_UNIDADE_VENDIDA").setAsFloat(variacao);
        pedido.fieldByName("TIPO_QTDE_NEGOCIADA").setAsString(tipo);
        aplicaTabelaPreco(tipo, variacao);
    };
    if (db::Field* f = pedido.findField("TIPO_PRECO")) f->setValue(q.fieldByName("TIPO_PRECO").value());
    aplica(q);
    // 5. The description, with the currency index for country 5860.
    const double empresaAtual = empresaLista(lista_, empresa);
    const std::string pais = texto(RetornaConfiguracao("codigo_pais_empresa"));
    // Built from the list's company, which can differ from the order's company used in the checks
    // above.
    const std::string daEmpresa = "CODIGO_EMPRESA = " + inteiro(empresaAtual);
    if (pais == "5860") {
        const std::string descricao =
            texto(RetornaCampo("ORVEX_VEN.TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA", daEmpresa, numero));
        pedido.fieldByName("DESCRICAO_TABELA_PRECO").setAsString(descricao);
        db::Query indice;
        prepara(indice,
                "SELECT /*PRG#270*/ I.DESCRICAO, I.CODIGO_INDICE, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,"
                " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA FROM ORVEX_VEN.TABELA_PRECO T,"
                " ORVEX_FIN.INDICE I WHERE I.CODIGO_INDICE = T.CODIGO_INDICE"
                " AND T.NUMERO_TABELA = :NUMERO_TABELA AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
        indice.paramByName("NUMERO_TABELA").setAsFloat(numero);
        indice.paramByName("CODIGO_EMPRESA").setAsFloat(empresaAtual);
        indice.open();
        // No index undoes what the call of aplica above has just set: the flags go off, the
        // columns hide and both fields return to null.
        if (indice.isEmpty()) {
            digitacao_pedido::vIndiceDolar = 0;
            aplicaTabelaPreco("", 0);
            pedido.fieldByName("VARIACAO_UNIDADE_VENDIDA").clear();
            pedido.fieldByName("TIPO_QTDE_NEGOCIADA").clear();
        } else {
            digitacao_pedido::vIndiceDolar = db::toFloatOrZero(indice.fieldByName("CODIGO_INDICE").value());
            pedido.fieldByName("DESCRICAO_TABELA_PRECO")
                .setAsString(descricao + " - " + indice.fieldByName("DESCRICAO").asString());
            // Applied a second time because this row is the table of the list's company, while the
            // first may come from another company's table of the same number.
            aplica(indice);
        }
    } else {
        pedido.fieldByName("DESCRICAO_TABELA_PRECO")
            .setAsString(texto(RetornaCampo("ORVEX_VEN.TABELA_PRECO", "DESCRICAO", "NUMERO_TABELA",
                                            descentralizada ? daEmpresa : "", numero)));
    }
    // Raised before CompletaCabecalho, which tests it; the refusals above leave by exception and
    // do not get here.
    TabelaPreco_OK = true;
    ConfiguraQuantidadeNegociada();
    CompletaCabecalho();
}
