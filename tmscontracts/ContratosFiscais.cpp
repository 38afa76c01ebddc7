/*
 * Registers the contract units by walking one table of names and registration functions from top
 * to bottom. The overload with arguments lets the first exception out, so later units are not
 * tried. The one without reads the roots from the settings, then handles each unit's failure on
 * its own.
 */
#include "tmscontracts/ContratosFiscais.h"

#include "tmscontracts/InvoiceCareServices1.h"
#include "tmscontracts/RaizesTms.h"
#include "tmscontracts/WSCTe.h"
#include "tmscontracts/WSMDFe.h"
#include "tmscontracts/WSNFe.h"
#include "tmscontracts/WS_MDE.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace tmscontracts {

namespace {

struct Unidade {
    const char* nome;
    void (*registrar)(soap::Registries&, const soap::NamespaceRoots&);
};

// The order here is the order of registration in both overloads.
const Unidade unidades[] = {{"WSNFe", &WSNFe::RegisterWSNFe},
                            {"WSCTe", &WSCTe::RegisterWSCTe},
                            {"WSMDFe", &WSMDFe::RegisterWSMDFe},
                            {"InvoiceCareServices1", &InvoiceCareServices1::RegisterInvoiceCareServices1},
                            {"WS_MDE", &WS_MDE::RegisterWS_MDE}};

}  // namespace

void RegistrarContratosFiscais(soap::Registries& registries, const soap::NamespaceRoots& roots) {
    for (const Unidade& unidade : unidades) unidade.registrar(registries, roots);
}

void RegistrarContratosFiscais() {
    // This runs while the host loads the library: a failure must not take the
    // host down nor keep the other units out.
    static std::once_flag once;
    // The lambda returns normally even when the roots cannot be read, so the flag counts as done
    // and a later call does not try again.
    std::call_once(once, [] {
        soap::NamespaceRoots roots;
        try {
            roots = contractRootsFromSettings();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The fiscal-document contracts were not registered: %s\n", e.what());
            return;
        }
        for (const Unidade& unidade : unidades) {
            // The try is inside the loop so that one failing unit does not end it.
            try {
                unidade.registrar(soap::Registries::library(), roots);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "The contract unit %s was not registered: %s\n", unidade.nome, e.what());
            }
        }
    });
}

}  // namespace tmscontracts
