#pragma once
// The weight, volume, value and capacity expressions of a load's totals,
// shared by the load form and the day's planning. Items are read as I (of
// ORVEX_VEN.ITEM_PEDIDO) with their product PR.
#include <string>

namespace loads {

struct ExpressoesPeso {
    std::string bruto;  // gross weight of an item of a product sold by the unit
    std::string liquido;  // net weight of such an item
    std::string volume;  // its volume in m3
    std::string valor;  // the item's value
};

ExpressoesPeso expressoesPeso();

// The vehicle's capacity column `coluna` (CARGA, M3) for an own vehicle
// ('PR') that is registered, else the carrier's; the three arguments are
// the transport kind, the vehicle and the carrier as SQL.
std::string CapacidadeRomaneio(const std::string& coluna, const std::string& tipo, const std::string& veiculo,
                               const std::string& transportadora);

// PB, PL and VOL of the box products among the items read by `itens` (the
// text after FROM, ending in a WHERE clause): whole boxes at the weight of
// the unit product of their material, the remainder at its weight per unit.
std::string PesoCaixas(const std::string& itens);

// One row of totals (order count, value, gross and net weight, volume, the
// capacities and what is left of them) over the orders not cancelled of the
// loads whose number satisfies `romaneios` (the SQL that follows
// "P.SEQUENCIAL_ROMANEIO "); its parameters are :TIPO_TRANSPORTE,
// :CODIGO_VEICULO and :SEQUENCIAL_TRANSPORTADORA, plus those of `romaneios`.
std::string TotaisRomaneio(const std::string& romaneios);

}  // namespace loads
