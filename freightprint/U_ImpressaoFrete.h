#pragma once
// The two freight-bill layouts printed from the host's freight-bill list:
// every selected bill on one page of the pre-printed form, each value at its
// fixed line and column.
#include "freightprint/TF_Fretes_CTRC.h"

#include <string>

namespace freightprint {

// Print the bills selected in the window's grid, in the grid's order. Whatever
// happens, the job is closed (with the pages made so far) and the window's list
// refreshed; an error stops the run at its bill and then reaches the caller.
void ImprimeFreteCTRCTessoral(TF_Fretes_CTRC& Form);
void ImprimeFreteCTRCColvane(TF_Fretes_CTRC& Form);

// Reopens the window's freight-bill query with the window's current filter.
void AtualizaListaFretes(TF_Fretes_CTRC& Form);

// The text with every carriage return and line feed made one blank.
std::string SubstituiQuebrasLinha(const std::string& text);

}  // namespace freightprint
