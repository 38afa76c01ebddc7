#pragma once
// Statement parts of the day's planning that other load windows share: the
// value of an order, the minimum-order rule and the orders of a load.
#include <string>

namespace loads {

// The order's value (alias PEDIDO), rounded to 2 decimals: a unit item of a
// product weighed in "KG" is priced by its gross weight, another unit item
// by its shipped quantity (its quantity when that is null or 0), any other
// item by its quantity.
std::string ValorTotalPedido();

// The condition that the order (alias PEDIDO, value expression `valor`)
// reaches its representative's minimum order for its charge kind, unless the
// customer has exactly one charge kind of its own.
std::string CondicaoPedidoMinimo(const std::string& valor);

// Orders of a load as "representative is the customer itself with composition
// 'R'" counts them (alias of the order given).
std::string CondicaoMarchant(const std::string& pedido);

// The orders of a load (parameters CODIGO_EMPRESA, ROMANEIO): the order's
// columns, the customer's names, VALOR_TOTAL, PESO_TOTAL_PEDIDO, FRETE,
// LOCAL_ENTREGA, CEP, CIDADE, UF, BAIRRO, ITEM_EXPEDIDO, QDTE_EXPEDIDO,
// QUANTIDADE_REGISTROS, MARCHANT and POSICAO, in loading order (0 last).
// `marcador` is the program-number comment.
std::string SqlPedidoRomaneioPlanejado(const std::string& marcador);

// The delivery sectors with closed orders on no load (parameters
// codigo_empresa, data_entrega, data_entrega_inicial, data_entrega_final,
// exibir_todos): per sector its orders, customers and gross weight; the
// pseudo-sector 0 "Sem Setor Definido"; with exibir_todos 1 every active
// sector with zeros.
std::string SqlSetorEntrega();

// The closed orders on no load of one delivery sector (0: customers without
// sector); parameters ID_SETOR_ENTREGA, CODIGO_EMPRESA, DATA_ENTREGA,
// DATA_ENTREGA_INICIAL, DATA_ENTREGA_FINAL.
std::string SqlPedidoDisponivel();

// The company's live loads of one day without an invoiced order
// (parameters CODIGO_EMPRESA, DATA_BASE), with counts, value, highest
// loading position, capacity, weights and what is left of the capacity.
std::string SqlRomaneioPlanejado();

}  // namespace loads
