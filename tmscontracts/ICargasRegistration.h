#pragma once
// Registration of the load service's contract (port type ICargas) with the
// library's SOAP registries, from the installation's contract settings.
#include "platform/soap/Registry.h"

namespace tmscontracts {

// The namespace roots of the transport platform's contracts, from the
// settings file ("contracts/..."); each unset key keeps its default:
//   contracts/service_root        "http://tempuri.org" (the port's namespace, path "/")
//   contracts/data_contract_root  "http://schemas.datacontract.org" (path "/2004/07/...")
//   contracts/serialization_root  "http://schemas.microsoft.com" (path "/2003/10/Serialization/Arrays")
//   contracts/shipper_segment     "Embarcador", the last segment of the namespace of one
//                                 shipper's orders (…WebService.Rest.<segment>)
//   contracts/shipper_name        unset: the shipper's name in the two TipoIntegracao values
//                                 formed from it (<name>FourKites and <name>); while unset,
//                                 writing either is refused and no reply reads as either.
soap::NamespaceRoots contractRootsFromSettings();

// Registers the load service's unit in the library's registries, once per
// load; later calls do nothing. Nothing is unregistered. Never throws: a
// failure is written to the standard error and leaves the unit unregistered.
void RegistrarContratosCargas();

}  // namespace tmscontracts
