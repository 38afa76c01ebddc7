/*
 * Builds the namespace roots from the settings, replacing blank entries with defaults.
 */
#include "tmscontracts/RaizesTms.h"

#include "host/InstallationSettings.h"

namespace tmscontracts {

namespace {

// The value is trimmed first, so one made only of spaces counts as unset.
QString settingOr(const char* key, const char* fallback) {
    const QString value = QString::fromStdString(settings::setting(key)).trimmed();
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

QString rootOr(const char* key, const char* fallback) {
    QString root = settingOr(key, fallback);
    while (root.endsWith(u'/')) root.chop(1);
    return root.isEmpty() ? QString::fromUtf8(fallback) : root;
}

}  // namespace

soap::NamespaceRoots contractRootsFromSettings() {
    soap::NamespaceRoots roots;
    roots.service = rootOr("contracts/service_root", "http://tempuri.org");
    roots.dataContract = rootOr("contracts/data_contract_root", "http://schemas.datacontract.org");
    roots.serialization = rootOr("contracts/serialization_root", "http://schemas.microsoft.com");
    roots.names[QStringLiteral("shipper")] = settingOr("contracts/shipper_segment", "Embarcador");
    const QString shipperName = settingOr("contracts/shipper_name", "");
    // Entered only when not empty, so an unset name is absent from the map rather than present and
    // blank.
    if (!shipperName.isEmpty()) roots.names[QStringLiteral("shipperName")] = shipperName;
    return roots;
}

}  // namespace tmscontracts
