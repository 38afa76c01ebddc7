#pragma once
// Registration of the fiscal-document contracts when the library loads: the
// invoice (WSNFe), freight-bill (WSCTe), cargo-manifest (WSMDFe), invoice-data
// (InvoiceCareServices1) and invoice-distribution (WS_MDE) units, in this
// order, each once, under the roots of contractRootsFromSettings (RaizesTms.h).
#include "platform/soap/Registry.h"

namespace tmscontracts {

// Into the library's registries; later calls do nothing. Never throws: a unit
// that fails is written to the standard error and left unregistered, and the
// units after it are still registered.
void RegistrarContratosFiscais();

// The same registrations into other registries (tests and benchmarks); the
// first failure is thrown.
void RegistrarContratosFiscais(soap::Registries& registries, const soap::NamespaceRoots& roots);

}  // namespace tmscontracts
