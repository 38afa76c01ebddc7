#include "tmscontracts/ContratosFiscais.h"

#include "tmscontracts/InvoiceCareServices1.h"
#include "tmscontracts/RaizesTms.h"
#include "tmscontracts/WSCTe.h"
#include "tmscontracts/WSMDFe.h"
#include "tmscontracts/WSNFe.h"
#include "tmscontracts/WS_MDE.h"

#include <mutex>

namespace tmscontracts {

void RegistrarContratosFiscais(soap::Registries& registries, const soap::NamespaceRoots& roots) {
    WSNFe::RegisterWSNFe(registries, roots);
    WSCTe::RegisterWSCTe(registries, roots);
    WSMDFe::RegisterWSMDFe(registries, roots);
    InvoiceCareServices1::RegisterInvoiceCareServices1(registries, roots);
    WS_MDE::RegisterWS_MDE(registries, roots);
}

void RegistrarContratosFiscais() {
    static std::once_flag once;
    std::call_once(once, [] { RegistrarContratosFiscais(soap::Registries::library(), raizesTms()); });
}

}  // namespace tmscontracts
