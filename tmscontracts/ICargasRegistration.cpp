#include "tmscontracts/ICargasRegistration.h"

#include "tmscontracts/LoadServiceContracts.h"

#include <cstdio>
#include <exception>

namespace tmscontracts {

void RegistrarContratosCargas() {
    // This runs while the host loads the library: a failure must not take the
    // host down. The unit then stays unregistered, and LoadServiceContractsScope()
    // says so to whoever asks for it.
    try {
        cargas::RegisterLoadServiceContracts(contractRootsFromSettings());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The load service's contract was not registered: %s\n", e.what());
    }
}

}  // namespace tmscontracts
