#pragma once
// The statements of the sales order list and the rules by which its search
// strip narrows them: the period of a period choice, the situation condition
// of the situation boxes and the condition of a search field and operator.
#include "platform/db/Value.h"

#include <array>
#include <optional>
#include <string>

namespace orders {

// The value of one order item (aliases IT item, PR product), as the list sums
// it. `arredonda` rounds each item to 2 decimals; `pesoMedio` weighs unit
// items of "KG" products with the product's average stock weight (else its
// net weight) instead of the net weight alone.
std::string ValorItemPedido(bool arredonda, bool pesoMedio);

// The display situation of an order ("Pendente" ... "Reprovado"), first
// matching rule wins, as a CASE over alias D with the columns FECHADO_PEDIDO,
// SITUACAO, QUANTIA_ITENS, COUNT_EXPEDIDO, QUANTIDADE_EXPEDIDO,
// QUANTIDADE_PESO, VALOR_TOTAL, PEDIDO_MINIMO, PEDIDO_MIX,
// CORTE_AUTOMATICO_PEDIDO, SITUACAO_SINTEGRA (and ESPCOB_CLIENTE for the
// list). The list and the order form word two rules of their own: the list
// takes an order whose items are all dispatched as "Expedido" before
// looking at the weighed quantities and spares a customer with exactly one
// payment kind the minimum; the order form asks the minimum value of
// both dispatch situations.
enum class RegraSituacao { lista, formulario };
std::string SituacaoPedido(RegraSituacao regra);

// The per-order values SituacaoPedido reads besides the order's own SITUACAO
// and SITUACAO_SINTEGRA, as select-list lines (each ending ",\n") over alias
// PEDIDO joined to its price table TP and the sales parameters PAR:
// VALOR_TOTAL (the sum of `valorItem` over the items), PEDIDO_MINIMO,
// QUANTIA_ITENS, COUNT_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO,
// ESPCOB_CLIENTE, PEDIDO_MIX, FECHADO_PEDIDO, CORTE_AUTOMATICO_PEDIDO.
std::string ColunasSituacaoPedido(const std::string& valorItem);

// The item value as the list's branch of the order sums it: the region
// branch's for an order without a sales team, the team branch's otherwise.
std::string ValorItemPedidoRamo();

// The order list query (program "/*PRG# 0263*/") with the markers
// "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/" in both
// branches and "/*FILTRO*/", "/*FILTRO_SITUACAO*/" at the end, one per line.
std::string SqlListaPedidos();
// The period condition put at "/*FILTRO_DATA*/": `coluna` (PEDIDO.DATA_EMISSAO
// or PEDIDO.DATA_FATURAMENTO) from the day of :DATA to the end of the day of
// :DATA_FINAL, written as a range on the column so that its index serves.
std::string FiltroDataPedidos(const std::string& coluna);

// The item level of the list (parameters codigo_empresa, SEQUENCIAL_PEDIDO
// unused by the text but declared by the list; marker "/*FILTRO*/").
std::string SqlItemPedido();

// The condition narrowing the item level to the orders under key 2 of ORVEX.CLAUSULA_IN.
std::string FiltroItensListados();

// The condition narrowing a query on alias PEDIDO to the orders under key 2.
inline constexpr const char* kFiltroClausulaIn2 =
    " AND EXISTS (SELECT 1 FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// ---- Period: "Hoje" (0) to "Periodo Personalizado" (6)

struct Periodo {
    db::DateTime data;
    db::DateTime dataFinal;
};
// The first and last day of the period chosen at `indice`, weeks starting on
// Monday, S being `hoje` (a day); `data` and `dataFinal` are the custom
// period's edits (their days are taken).
Periodo PeriodoPesquisa(int indice, db::DateTime hoje, db::DateTime data, db::DateTime dataFinal);

// ---- Situations, in the order of the boxes' contribution:
// "Incompleto", "Pendente", "Expedido", "Em Expedição", "Aprovado",
// "Cancelado", "Faturado", "Reprovado".
inline constexpr std::array<const char*, 8> kSituacoes = {"Incompleto", "Pendente",  "Expedido", "Em Expedição",
                                                          "Aprovado",   "Cancelado", "Faturado", "Reprovado"};
// " AND SITUACAO_PED IN (...)" for 1 to 7 checked boxes; empty for none or all.
std::string FiltroSituacao(const std::array<bool, 8>& marcadas);

// ---- Search field and operator

inline constexpr std::array<const char*, 9> kOperadores = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                           "<=",       ">",        ">=",         "<>"};
struct CondicaoPesquisa {
    std::string marcador;  // the marker the condition replaces
    std::string condicao;  // " AND <column> <op> :PESQUISA "
    db::Value valor;  // the bound value of :PESQUISA
};
// The condition of search field `campo` (0 to 6) with the operator at
// `operador` (index into kOperadores) and the search text; nullopt when the
// trimmed text is empty. For field 5 only the text's digits count. A text
// that is not a number for a numeric field raises std::invalid_argument
// with a message naming the field; an index out of range raises too.
std::optional<CondicaoPesquisa> MontaCondicaoPesquisa(int campo, int operador, const std::string& texto);

// The caption of search field `campo` ("Número Pedido" ...).
const char* NomeCampoPesquisa(int campo);

// Whether a search by field `campo` with this text ignores the period and the
// situations (order number or load number with a non-blank text).
bool IgnoraPeriodoESituacao(int campo, const std::string& texto);

}  // namespace orders
