// The order's payment condition and payment kind: lookups and exits, the
// card-status panel, and the customer's order number written at once.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

using namespace orders::cabecalho;

namespace {

void aviso(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

// A condition fits the order's price table by the table's price type.
const char* kCondicaoDaTabela =
    " AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = %TABELA%"
    " AND (T.TIPO_PRECO = 'UN'"
    " OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_CONDICAO TC"
    " WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
    " AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO))"
    " OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP"
    " WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
    " AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO))))";

// The marker may become a number or a parameter name: the search passes the table number as text,
// while DBEdit6Exit passes ":NUMERO_TABELA" and binds it. The fragment refers to CP, so the query
// it is added to must give CONDICAO_PAGAMENTO that alias. A table of type 'UN' accepts any
// condition, 'CA' those listed for the table, and 'CO' those that have an item price in it.
std::string condicaoDaTabela(const std::string& tabela) {
    return SubstituiTexto(kCondicaoDaTabela, "%TABELA%", tabela);
}

}  // namespace

// The edit and its search button are switched together, so a locked field cannot be changed
// through the search either.
void TF_DigitacaoPedidoDetalhe::travaCampo(forms::DBEdit& edit, forms::SpeedButton& botao, bool travado) {
    Ativa_Desativa_Campo(edit, travado ? 0 : 1);
    edit.setEnabled(!travado);
    botao.setEnabled(!travado);
}

// Writes the payment kind and the three fields derived from it in one go, so they do not describe
// different kinds. The header must already be in edit or insert. Null values are accepted and
// leave a kind without description.
void TF_DigitacaoPedidoDetalhe::preencheEspecie(double especie, const db::Value& descricao, const db::Value& tipo,
                                                const db::Value& valida, const db::Value& valorMinimo) {
    db::Query& pedido = *MainTable;
    pedido.fieldByName("ID_ESPECIE_COBRANCA").setAsFloat(especie);
    pedido.fieldByName("DESCRICAO_ESPECIE_COBRANCA").setValue(descricao);
    pedido.fieldByName("TIPO_ESPECIE_COBRANCA").setValue(tipo);
    pedido.fieldByName("DESCR_VALOR_MIN_PARCELA").setAsString(descricaoValorMinimo(valida, valorMinimo));
}

// Offers only conditions that DBEdit6Exit would also accept: allowed for the customer's situation
// and the company, with instalments, and fitting the price table. A rule changed here has to
// change there too.
void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick(forms::Component* sender) {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    // The search window takes plain SQL text and no parameters, so the header's numbers are
    // written into it through inteiro.
    const std::string sql =
        "SELECT /*PRG#270*/ DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\""
        " FROM ORVEX_VEN.CONDICAO_PAGAMENTO CP, ORVEX_FIN.CONDICAO_SITUACAO S, ORVEX_FIN.CLIENTE C"
        " WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
        " AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = " +
        inteiro(campoNumero("CODIGO_CLIENTE")) +
        " AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = " + inteiro(campoNumero("CODIGO_EMPRESA")) +
        ") AND EXISTS (SELECT 1 FROM ORVEX_VEN.PARCELA_CONDICAO PC"
        " WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)" +
        condicaoDaTabela(inteiro(campoNumero("NUMERO_TABELA")));
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhida = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    // Null means that nothing was chosen, and the header is not even put in edit.
    if (db::isNull(escolhida)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(escolhida);
    // The chosen code goes through the same checks as a typed one.
    DBEdit6Exit(sender);
}

// Turns the typed code into its description and sequential, then runs three checks in turn:
// customer, instalments and price table. The first that fails shows its message and aborts, so the
// flag and the recalculations at the end are reached only by a condition that passed all three.
void TF_DigitacaoPedidoDetalhe::DBEdit6Exit(forms::Component*) {
    db::Query& pedido = *MainTable;
    if (db::trimmed(DBEdit6->text()).empty()) {
        // An emptied code also empties what was derived from it, but only when the header can be
        // written; no check is made and no message shown.
        if (pedido.editing()) {
            pedido.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").setAsString("");
            pedido.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsString("");
        }
        return;
    }
    const std::string codigo = campoTexto("CODIGO_CONDICAO_PAGAMENTO");
    auto dados = RetornaCampos("ORVEX_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO,DESCRICAO",
                               "CODIGO_CONDICAO_PAGAMENTO", "", codigo);
    // Stops quietly without a code, for a "0" that is not registered, or when RegistroAlterado
    // reports no change. Any other unknown code goes on, with a blank description and a null
    // sequential, to the checks below.
    if (db::trimmed(codigo).empty() || (!dados && db::trimmed(codigo) == "0") || !RegistroAlterado(MainTable)) return;
    pedido.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
        .setAsString(dados ? dados->paramByName("DESCRICAO").asString() : std::string());
    pedido.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
        .setValue(dados ? dados->paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value() : db::Value());
    // Read after the assignment above, so the checks use the sequential of the new code and not
    // the previous one.
    const double sequencial = campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO");
    {
        db::Query q;
        // The condition must be linked to the customer's situation, either for the order's company
        // or for all companies, which is a row with a null CODIGO_EMPRESA, and must have at least
        // one instalment.
        prepara(q,
                "SELECT /*PRG#270*/ 1 FROM ORVEX_FIN.CONDICAO_SITUACAO S, ORVEX_FIN.CLIENTE C"
                " WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL"
                " AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = :CLIENTE"
                " AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = :EMPRESA)"
                " AND EXISTS (SELECT 1 FROM ORVEX_VEN.PARCELA_CONDICAO PC"
                " WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO)");
        q.paramByName("SEQUENCIAL").setAsFloat(sequencial);
        q.paramByName("CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        q.paramByName("EMPRESA").setAsFloat(campoNumero("CODIGO_EMPRESA"));
        q.open();
        if (q.isEmpty()) {
            forms::messageDlg("Esta Condição de Pagamento não é autorizada para este Cliente!", forms::MsgKind::error,
                              {forms::MsgButton::ok});
            throw db::Abort();
        }
    }
    {
        db::Query q;
        prepara(q,
                "SELECT /*PRG#270*/ 1 FROM ORVEX_VEN.PARCELA_CONDICAO PC, ORVEX_VEN.CONDICAO_PAGAMENTO CP"
                " WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
                " AND CP.CODIGO_CONDICAO_PAGAMENTO = :CODIGO");
        q.paramByName("CODIGO").setAsString(codigo);
        q.open();
        if (q.isEmpty()) {
            aviso("Esta Condição de Pagamento não possui parcelas cadastradas !");
            throw db::Abort();
        }
    }
    {
        db::Query q;
        // The same price table rule as in the search, here with the table number bound as a
        // parameter.
        prepara(q,
                "SELECT /*PRG#270*/ 1 FROM ORVEX_VEN.CONDICAO_PAGAMENTO CP WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO ="
                " :SEQUENCIAL" +
                    condicaoDaTabela(":NUMERO_TABELA"));
        q.paramByName("SEQUENCIAL").setAsFloat(sequencial);
        q.paramByName("NUMERO_TABELA").setAsFloat(campoNumero("NUMERO_TABELA"));
        q.open();
        if (q.isEmpty()) {
            aviso("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
            throw db::Abort();
        }
    }
    // Set only after all three checks, and before CompletaCabecalho and the updates that follow
    // it.
    CondicaoPagamento_OK = true;
    CompletaCabecalho();
    Visualiza_Descontos();
    AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick(forms::Component* sender) {
    // When the parameter is on, the payment kind is not picked by hand and the button does
    // nothing; DBEdit11Exit skips its authorisation check by the same parameter.
    if (parametroVenda("BUSCA_ESPECIE_COBRANCA_VENDA", campoNumero("CODIGO_EMPRESA")) != 0) return;
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    // Decides whose list of allowed kinds applies, the customer's or the representative's; the SQL
    // and the warning both follow it.
    const bool doCliente = especie_pagamento_cliente != 0;
    // DISTINCT keeps a kind from appearing twice. DECODE turns the known type codes into words and
    // shows any other code as it is.
    const std::string sql =
        "SELECT /*PRG#270*/ DISTINCT EC.DESCRICAO \"Descrição\", EC.ID_ESPECIE_COBRANCA \"Código\","
        " DECODE(EC.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', 'CT',"
        " 'Cartão de Crédito', EC.TIPO) \"Tipo\" FROM ORVEX_FIN.ESPECIE_COBRANCA EC, " +
        std::string(doCliente ? "ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = " +
                                    inteiro(campoNumero("CODIGO_CLIENTE"))
                              : "ORVEX_FIN.ESPECIE_COBRANCA_REPRES X WHERE X.CODIGO_REPRESENTANTE = " +
                                    inteiro(campoNumero("CODIGO_REPRESENTANTE"))) +
        " AND EC.ID_ESPECIE_COBRANCA = X.ID_ESPECIE_COBRANCA"
        " AND ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA, " +
        inteiro(campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO")) + ") = 1";
    {
        // The query is run once before the search window opens, so that an empty list ends in a
        // message that says whose registration to look at instead of an empty window.
        db::Query q;
        prepara(q, sql);
        q.open();
        if (q.isEmpty()) {
            aviso(doCliente ? "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na Condição, "
                              "verifique!"
                            : "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na "
                              "Condição, verifique!");
            throw db::Abort();
        }
    }
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhida = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    if (db::isNull(escolhida)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("ID_ESPECIE_COBRANCA").setValue(escolhida);
    // Called directly so that the description, the authorisation and the card panel follow the
    // chosen kind just as they follow a typed one.
    DBEdit11Exit(sender);
}

// Looks up the kind, fills its derived fields, checks who may use it and only then raises the flag
// and adjusts the panels. Each refusal aborts, so the steps after it do not run.
void TF_DigitacaoPedidoDetalhe::DBEdit11Exit(forms::Component*) {
    db::Query& pedido = *MainTable;
    if (db::trimmed(DBEdit11->text()).empty()) {
        if (pedido.editing())
            for (const char* campo : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
                pedido.fieldByName(campo).setAsString("");
        return;
    }
    const double especie = campoNumero("ID_ESPECIE_COBRANCA");
    // A zero kind or an unchanged header needs no new lookup, and the derived fields stay as they
    // are.
    if (especie == 0 || !RegistroAlterado(MainTable)) return;
    const double condicao = campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO");
    db::Query q;
    // The permission for the condition is tested only when one is chosen: with :CONDICAO at 0 the
    // first half of the OR is true and the kind is found by its id alone.
    prepara(q,
            "SELECT /*PRG#270*/ DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA"
            " FROM ORVEX_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ESPECIE"
            " AND (:CONDICAO <= 0 OR ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA,"
            " :CONDICAO) = 1)");
    q.paramByName("ESPECIE").setAsFloat(especie);
    q.paramByName("CONDICAO").setAsFloat(condicao);
    q.open();
    // Without a condition the kind is still described, so that the card
    // panel never shows the previous kind's.
    if (q.isEmpty() && condicao > 0) {
        aviso("Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!");
        // The descriptions are removed but the typed id stays in the field, where the user can
        // correct it.
        pedido.fieldByName("DESCRICAO_ESPECIE_COBRANCA").clear();
        pedido.fieldByName("DESCR_VALOR_MIN_PARCELA").clear();
        throw db::Abort();
    }
    // After the test above, an empty result can only mean that no condition is chosen and the kind
    // is not registered; its description, type and minimum are then written as null.
    if (!q.isEmpty())
        preencheEspecie(especie, q.fieldByName("DESCRICAO").value(), q.fieldByName("TIPO").value(),
                        q.fieldByName("VALIDA_MINIMO_PARCELAS").value(), q.fieldByName("VALOR_MINIMO_PARCELA").value());
    else preencheEspecie(especie, db::Value(), db::Value(), db::Value(), db::Value());
    if (parametroVenda("BUSCA_ESPECIE_COBRANCA_VENDA", campoNumero("CODIGO_EMPRESA")) == 0) {
        const bool doCliente = especie_pagamento_cliente != 0;
        db::Query v;
        // Both statements name their second parameter :CHAVE, so one binding below serves the
        // customer's code or the representative's.
        prepara(v, doCliente ? "SELECT /*PRG#270*/ 1 FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE"
                               " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_CLIENTE = :CHAVE"
                             : "SELECT /*PRG#270*/ 1 FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES"
                               " WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND CODIGO_REPRESENTANTE = :CHAVE");
        v.paramByName("ESPECIE").setAsFloat(especie);
        v.paramByName("CHAVE").setAsFloat(campoNumero(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE"));
        v.open();
        if (v.isEmpty()) {
            aviso(doCliente ? "Essa Espécie Cobrança não é autorizada para este Cliente!"
                            : "Essa Espécie Cobrança não é deste Representante!");
            throw db::Abort();
        }
    }
    EspeciePagamento_OK = true;
    // Read after preencheEspecie has written the type, so the panel follows the new kind: it
    // appears for 'CT' and is hidden for the others.
    const bool cartao = campoTexto("TIPO_ESPECIE_COBRANCA") == "CT";
    pnlSituacaoPagamento->setVisible(cartao);
    // The first status is written only where there is none, so a card order that already has one
    // keeps it when the kind is confirmed again.
    if (cartao && pedido.editing() && campoNulo("DESCRICAO_CARTAO_SITUACAO"))
        pedido.fieldByName("DESCRICAO_CARTAO_SITUACAO").setAsString("Aguardando geração do link.");
    AjustaPainelSituacaoCliente();
    CompletaCabecalho();
    if (CheckBox1->canFocus()) CheckBox1->setFocus();
}

// Writes the customer's order number to the stored order at once, without waiting for the header
// to be saved. It does nothing when the change is not permitted or the field is null, so an
// emptied field does not erase the stored number here.
void TF_DigitacaoPedidoDetalhe::DBEdit12Exit(forms::Component*) {
    if (!PermiteAlterarPedidoCliente() || campoNulo("PEDIDO_CLIENTE")) return;
    // Kept as typed (text of up to 15 characters): "000123" and "S/N" stay so.
    const std::string numero = db::trimmed(campoTexto("PEDIDO_CLIENTE")).substr(0, 15);
    db::Query q;
    // Only this column is updated, so other header changes still being edited are neither saved
    // nor lost.
    prepara(q,
            "UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO SET PEDIDO_CLIENTE = :PEDIDO_CLIENTE"
            " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    // Bound as text, because a numeric parameter would drop the leading zeros of "000123" and
    // could not hold "S/N".
    q.paramByName("PEDIDO_CLIENTE").setAsString(numero);
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.execSQL();
}
