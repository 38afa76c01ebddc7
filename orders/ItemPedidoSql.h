#pragma once
// The order item record as the order form's item dataset reads and writes
// it: the select with its derived columns (unit kind decoded as "UN"/"KG",
// totals, weights and unit counts, the order's sums over items not
// cancelled) and the insert, update and delete statements.
#include <string>

namespace db {
class Dataset;
class Field;
}  // namespace db

namespace orders {

// Items of :SEQUENCIAL_PEDIDO; :V_INDICE_DOLAR is the order's currency index.
std::string SqlItemPedidoDetalhe();
std::string SqlInsereItemPedido();
// The standard update; with `comissao` the one of companies that let the
// item's commission change, which also writes COMISSAO and resets
// QUANTIDADE_ORIGINAL to the quantity.
std::string SqlModificaItemPedido(bool comissao);
std::string SqlExcluiItemPedido();
// Declares the types of the select's computed columns, so that a new item
// left empty in one of them is still written (as null) by the statements.
void DeclaraCamposItemPedido(db::Dataset& itens);
// Gives the field a display format that captions bound to it show too.
void ExibeComFormato(db::Field& campo, const std::string& formato);

}  // namespace orders
