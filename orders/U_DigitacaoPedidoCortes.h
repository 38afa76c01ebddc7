#pragma once
// Item cuts of the order form: the statements both cut dialogs share. A cut
// is kept on the item in the item's unit (kilos for 'P', units for 'U');
// what was recovered of it is kept in the same unit, and only the rest is
// pending.
#include <string>

namespace orders::cortes {

// SQL expressions over ORVEX_VEN.ITEM_PEDIDO IT: the pending rest of the cut
// in the item's unit, as kilos and as whole boxes (rounded up).
std::string QuantidadePendente();
std::string PesoCorte();
std::string QtdeCorte();

// Cuts the item by `quantidade` in one block (quantity lowered, the cut
// recorded under the replication mode) and commits.
void CortaItem(double sequencialItem, double quantidade, const std::string& justificativa);
// Marks the cuts of key 19 of ORVEX.CLAUSULA_IN discarded and commits.
void DescartaCortes();
// Recovers the cuts of key 19 into order `pedido` as far as today's stock of
// company `empresa` allows, and commits.
void RecuperaCortes(double pedido, double empresa);

}  // namespace orders::cortes
