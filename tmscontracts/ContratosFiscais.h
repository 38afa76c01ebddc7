#pragma once
// Registration of the fiscal-document contracts when the library loads: the
// invoice (WSNFe), freight-bill (WSCTe), cargo-manifest (WSMDFe), invoice-data
// (InvoiceCareServices1) and invoice-distribution (WS_MDE) units, in this
// order, each once; later calls do nothing.
#include "platform/soap/Registry.h"

namespace tmscontracts {

void RegistrarContratosFiscais();

// The same registrations into other registries (tests and benchmarks).
void RegistrarContratosFiscais(soap::Registries& registries, const soap::NamespaceRoots& roots);

}  // namespace tmscontracts
