#pragma once
// The three namespace roots of the transport platform's contracts (scheme and
// host of its data contracts, of its services and of the serializer's own
// types). They are installation settings, "tms/data_contract_root",
// "tms/service_root" and "tms/serialization_root", each falling back to the
// value the platform's published descriptions use.
#include "platform/soap/Registry.h"

namespace tmscontracts {

soap::NamespaceRoots raizesTms();

}  // namespace tmscontracts
