#include "tmscontracts/ICargasRegistration.h"

#include "host/InstallationSettings.h"
#include "tmscontracts/LoadServiceContracts.h"

#include <cstdio>
#include <exception>

namespace tmscontracts {

namespace {

QString settingOr(const char* key, const char* fallback) {
    const QString value = QString::fromStdString(settings::setting(key)).trimmed();
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

}  // namespace

soap::NamespaceRoots contractRootsFromSettings() {
    soap::NamespaceRoots roots;
    roots.service = settingOr("contracts/service_root", "http://tempuri.org");
    roots.dataContract = settingOr("contracts/data_contract_root", "http://schemas.datacontract.org");
    roots.serialization = settingOr("contracts/serialization_root", "http://schemas.microsoft.com");
    roots.names[QStringLiteral("shipper")] = settingOr("contracts/shipper_segment", "Embarcador");
    const QString shipperName = settingOr("contracts/shipper_name", "");
    if (!shipperName.isEmpty()) roots.names[QStringLiteral("shipperName")] = shipperName;
    return roots;
}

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
