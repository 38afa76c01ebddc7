#pragma once
// Registration of the load service's contract (port type ICargas) with the
// library's SOAP registries, from the installation's contract settings
// (contractRootsFromSettings, RaizesTms.h).
#include "platform/soap/Registry.h"
#include "tmscontracts/RaizesTms.h"

namespace tmscontracts {

// Registers the load service's unit in the library's registries, once per
// load; later calls do nothing. Nothing is unregistered. Never throws: a
// failure is written to the standard error and leaves the unit unregistered.
void RegistrarContratosCargas();

}  // namespace tmscontracts
