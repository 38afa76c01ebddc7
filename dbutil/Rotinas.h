#pragma once
// General routines over texts, numbers and dates.
#include "platform/db/Value.h"

#include <cstdint>
#include <string>

// The decimal digits of the text, in their order.
std::string SomenteNumeros(const std::string& texto);

// The value rounded to that many decimal places, halves to the even neighbour
// (the power of ten is taken in single precision).
double ArredondaCasas(double valor, std::uint8_t casas);

// The first day of the date's month, at midnight.
db::DateTime PrimeiroDiaMes(db::DateTime data);
