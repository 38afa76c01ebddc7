// The statement of the price tables an order may use, and the rule that says
// whether an order may still be altered.
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"

using namespace orders::cabecalho;

namespace {

// Converts the letters a to z and nothing else, without regard to locale, so the bytes of accented
// letters pass through unchanged.
std::string maiusculasAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// Builds the price table statement into result. Tables tied to the customer come first: if there
// are some, that query's own text is returned and pTipo plays no part. Otherwise the agent's
// tables are used, with two columns for "L" and five for another type. For agent 15 the text ends
// in "= 15 AND T.Cancelado <> 1", plus the company condition where it applies.
void TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const std::string& pTipo, std::string& result) {
    const bool temCliente = !campoNulo("CODIGO_CLIENTE");
    Q_VerificaTabelaPrecoCliente->close();
    Q_VerificaTabelaPrecoCliente->paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    Q_VerificaTabelaPrecoCliente->open();
    if (temCliente && !Q_VerificaTabelaPrecoCliente->isEmpty()) {
        // Upper case comes before the substitution, so that the parameter is found however the
        // query's text spells it.
        result = SubstituiTexto(maiusculasAZ(Q_VerificaTabelaPrecoCliente->sql().text()), ":CODIGO_CLIENTE",
                                inteiro(campoNumero("CODIGO_CLIENTE")));
        return;
    }
    result = pTipo == "L" ? "SELECT /*PRG#270*/ T.descricao \"Descrição\", T.Numero_Tabela \"Número\" FROM "
                            "ORVEX_VEN.Tabela_Preco T, ORVEX_VEN.Tabela_Preco_Representante TR WHERE "
                            "TR.Sequencial_Tabela_preco = T.Sequencial_Tabela_preco   AND TR.Codigo_Representante = "
                          : "SELECT  T.descricao , T.numero_tabela, T.sequencial_tabela_preco, "
                            "T.variacao_unidade_vendida, T.tipo_qtde_negociada  FROM ORVEX_VEN.Tabela_Preco T, "
                            "ORVEX_VEN.Tabela_Preco_Representante TR WHERE TR.Sequencial_Tabela_preco = "
                            "T.Sequencial_Tabela_preco   AND TR.Codigo_Representante = ";
    // Without agent or customer the statement lists no table.
    result += temCliente && !campoNulo("CODIGO_REPRESENTANTE") ? inteiro(campoNumero("CODIGO_REPRESENTANTE")) : "NULL";
    result += " AND T.Cancelado <> 1";
    const double empresa = campoNumero("CODIGO_EMPRESA");
    if (parametroVenda("TABELA_PRECO_DESCENTRALIZADA", empresa) == 1) {
        db::Query& e = *lista_.Q_Empresa;
        // The company selected in Q_Empresa goes before the order's own, which serves when that
        // query is closed, empty or has a null code.
        db::Field* f = e.active() && !e.isEmpty() ? e.findField("CODIGO_EMPRESA") : nullptr;
        result += " AND T.Codigo_Empresa = " + inteiro(f && !f->isNull() ? f->asFloat() : empresa);
    }
}

// Unlike ConfiguraEdicaoPedido, this also rejects an order with a seal number and accepts a
// cancelled one whose distributed orders exist. PossuiPedidosDistribuidos queries the database,
// and the short circuit reaches it just for cancelled orders.
bool TF_DigitacaoPedidoDetalhe::alterarPedido() {
    const std::string origem = lista_.origem;
    const std::string condicao = campoTexto("CONDICAO_PEDIDO");
    return campoNulo("SEQUENCIAL_PEDIDO_ORIGEM") && campoNumero("FECHADO") != 1 &&
           campoTexto("SITUACAO_PED") != "Faturado" && (campoNumero("PEDIDO_REFATURADO") != 1 || origem == "BO") &&
           condicao != "FATURADO" && (condicao != "CANCELADO" || PossuiPedidosDistribuidos()) &&
           (origem == "CA" || origem == "BO") && campoNulo("NUMERO_LACRE");
}

// An order that itself came from another, or is not a network order, is answered without a query.
bool TF_DigitacaoPedidoDetalhe::PossuiPedidosDistribuidos() {
    if (!campoNulo("SEQUENCIAL_PEDIDO_ORIGEM") || campoNumero("DISTRIBUICAO_REDE") != 1) return false;
    db::Query q;
    prepara(q, "SELECT 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :SEQUENCIAL_PEDIDO");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.open();
    return !q.isEmpty();
}
