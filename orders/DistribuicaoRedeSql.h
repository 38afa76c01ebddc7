#pragma once
// Statements of an order's retail-chain distribution: one row per item with
// up to 50 store columns (store code and quantity each).
#include <string>

namespace orders {

// Number of store columns of a distribution row.
constexpr int kColunasRede = 50;

// The order's items with their distribution rows (items without a row too),
// the stores' names, the distributed total, the item's weight, quantity in
// its own unit and unit kind. Parameter SEQUENCIAL_PEDIDO.
std::string SqlItemDistribuicaoRede();
// Creates the missing distribution row of each of the order's items.
// Parameter SEQUENCIAL_PEDIDO.
std::string SqlCriaLinhasRede();
// Writes the 50 quantities of one row, by its old key.
std::string SqlGravaQuantidadesRede();
// For each store column holding a store on the order's rows: the first
// store code and the column's number (CODIGO_CLIENTE, COLUNA). Parameter
// SEQUENCIAL_PEDIDO.
std::string SqlColunasRede();
// The name of store column `coluna` (1 to 50); any other number is refused
// with std::out_of_range before a name is built.
std::string ColunaClienteRede(int coluna);

}  // namespace orders
