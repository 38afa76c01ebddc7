// The five C exports of libromaneio.so. Everything else in the library is hidden.
#include "host/RomaneioExports.h"

#include "banking/cnab/ComponenteCobranca.h"
#include "host/Biblioteca.h"
#include "host/InstallationSettings.h"
#include "integrations/U_RegistroContratos.h"
#include "platform/oracle/Embedded.h"
#include "tmscontracts/ContratosFiscais.h"
#include "tmscontracts/ICargasRegistration.h"

#define ROMANEIO_EXPORT __attribute__((visibility("default")))

namespace {

// Runs when the host loads the library, before any export can be called: the
// bank-collection component, the transport platform's contracts and the
// outside services' contracts are ready before anything can reach them. None
// touches a Qt object that needs the application, so all are safe this early.
// The load service's unit goes before the fiscal-document units, whose types it
// shares; no registration throws, and a failure of one leaves the others
// registered.
__attribute__((constructor)) void startAtLoad() {
    banking::cnab::RegistrarComponenteCobranca();
    tmscontracts::RegistrarContratosCargas();
    tmscontracts::RegistrarContratosFiscais();
    integracoes::RegistrarContratosIntegracao();
    // A database link names the file of the linked database in the settings
    // ("database_links/<LINK>"); an unmapped link fails the statement naming it.
    oracle::setDatabaseLinkResolver(
        [](const std::string& link) { return settings::setting("database_links/" + link); });
}

// Built at the first call, after every unit of the library is initialised,
// so it goes first when the host unloads the library.
struct UnloadRelease {
    ~UnloadRelease() { biblioteca::releaseAtUnload(); }
};

void start() {
    static UnloadRelease unloadRelease;
    biblioteca::ensureStarted();
}

}  // namespace

extern "C" {

ROMANEIO_EXPORT void DBSync(void*, void* databaseHandle, void*) {
    start();
    biblioteca::DBSync(static_cast<db::SqlSession*>(databaseHandle));
}

ROMANEIO_EXPORT void executa_romaneio(void*, bool modal) {
    start();
    biblioteca::executa_romaneio(modal);
}

ROMANEIO_EXPORT void ex_impressao_frete_ctrc_colvane(void* freightBillWindowRef) {
    start();
    biblioteca::ImprimeFreteCTRCColvane(freightBillWindowRef);
}

ROMANEIO_EXPORT void ex_Impressao_Frete_CTRC_Tessoral(void* freightBillWindowRef) {
    start();
    biblioteca::ImprimeFreteCTRCTessoral(freightBillWindowRef);
}

ROMANEIO_EXPORT void LibExit(void) {
    start();
    biblioteca::LibExit();
}

}  // extern "C"
