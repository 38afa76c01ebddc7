#pragma once
// The namespace roots of every transport-platform contract unit (the load
// service and the fiscal documents), read from the settings file
// ("contracts/..."); each unset key keeps its default:
//   contracts/service_root        "http://tempuri.org" (the port's namespace, path "/")
//   contracts/data_contract_root  "http://schemas.datacontract.org" (path "/2004/07/...")
//   contracts/serialization_root  "http://schemas.microsoft.com" (path "/2003/10/Serialization/Arrays")
//   contracts/shipper_segment     "Embarcador", the last segment of the namespace of one
//                                 shipper's orders (…WebService.Rest.<segment>)
//   contracts/shipper_name        unset: the shipper's name in the two TipoIntegracao values
//                                 formed from it (<name>FourKites and <name>); while unset,
//                                 writing either is refused and no reply reads as either.
// The three roots are taken without trailing slashes.
#include "platform/soap/Registry.h"

namespace tmscontracts {

soap::NamespaceRoots contractRootsFromSettings();

}  // namespace tmscontracts
