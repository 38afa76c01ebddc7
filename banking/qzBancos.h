#pragma once
// Factories of the bank classes, one per bank unit (qzCobNNN.cpp) of banking/Bancos.def.
#include "banking/qzBancoBase.h"

#include <memory>

namespace banking {

#define QZ_BANCO(codigo) std::unique_ptr<TqzBancoBase> CriarTqzBanco##codigo();
#include "banking/Bancos.def"
#undef QZ_BANCO

}  // namespace banking
