#pragma once
// The statements of the load assembly dialog: the candidate order lists, the
// load's own list, the delivery-sector list, the routing state, the criteria
// value lists and the holiday lists. Every list of orders computes the same
// per-order columns (value, gross weight, volumes, address, sector order,
// holidays at the delivery city, working situation). Parameters:
// :CODIGO_EMPRESA, :SEQUENCIAL_ROMANEIO, :DATA_SAIDA and, for the load list,
// :ORDEM_CARREGAMENTO_ROMANEIO.
#include <string>

namespace montagem {

// The quantity an item's value is taken on times its unit value, over the
// item I and its product PR (the rule the load lists and the items view share).
std::string valorItemSql();

// An order list: its rows end with the WHERE clause of the outermost select
// (alias V), so that conditions on V's columns can be appended; `ordem` is
// the ORDER BY to append after them.
struct ListaPedidos {
    std::string sql;
    std::string ordem;
    std::string completo() const { return sql + "\n" + ordem; }
};

// Orders with items, no load and working situation "A" (the list's first text).
ListaPedidos pedidoDisponivelInicial();
// Orders "A" free or held for early invoicing, and item-less orders under
// method D without a load.
ListaPedidos pedidoDisponivel();
// Orders "A" on another load with nothing shipped, and item-less orders on
// another load; column ROMANEIO holds that load.
ListaPedidos pedidoMontado();
// Invoiced orders with a return report that asks for a new delivery, one row per report.
ListaPedidos reentregas();
// The orders of the load itself. A transshipment load lists no
// re-deliveries and lists its orders by number.
ListaPedidos carga(bool transbordo = false);
// Orders without a load grouped by their customer's delivery sector and city.
std::string pedidoSetor();
// The load's routing state: POSSUI_ROTEIRIZACAO, ROTEIRIZADOR, DESCRICAO_ROTEIRIZACAO.
std::string verificaRoteirizacao();

// Wraps a list that ends with a WHERE clause so that another condition can
// be appended to the new outermost select.
std::string envolve(const std::string& sql);

// The value list of a criterion (its index in the combo); empty for none.
std::string valoresCriterio(int criterio);
// The condition a criterion adds on the list's columns, with the chosen key
// bound as `parametro`; empty for none.
std::string condicaoCriterio(int criterio, const std::string& parametro);

// The holidays at the cities of a list's rows (a complete SELECT without
// ORDER BY) within the load's delivery window, placed in the current year.
std::string feriados(const std::string& lista);

}  // namespace montagem
