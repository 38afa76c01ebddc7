#pragma once
// Start-up registration of the outside contracts of the integrations: the
// route-monitoring service (its SOAP port and the two plain-HTTP port types),
// the cargo-tracking service (port LeitorCarnesWS), and the freight-payment,
// route-planning and cargo-insurance contracts that nothing calls yet. Each
// unit registers once; nothing is unregistered.
//
// Settings (installation file):
//   "monitoramento/host"  scheme and host of the route-monitoring provider;
//                         the service namespace is it + "/sivirafull/Service.asmx"
//   "pamcard/namespace"   the freight-payment provider's package namespace
//   "rotas/namespace"     the route-planning service's namespace
//   "safetrace/namespace" the cargo-tracking service's namespace (as
//                         DLLSafeTrace.so reads it too)
#include "platform/soap/Registry.h"

#include <QString>

namespace integracoes {

// The path of the route-monitoring service below its provider's host.
inline constexpr const char* caminhoServicoMonitoramento = "/sivirafull/Service.asmx";

// The roots with the keys the contracts' namespaces name ("sivirafull",
// "pamcard", "rotas", "safetrace"), read from the settings with their defaults.
soap::NamespaceRoots raizesContratos();

// The route-monitoring service's namespace: the configured host + the path.
QString namespaceMonitoramento();

// Registers the seven contract units in the library's registries; a unit that
// fails is reported on stderr and left unregistered (this runs while the host
// loads the library and must not take it down). Later calls do nothing.
void RegistrarContratosIntegracao();

}  // namespace integracoes
