// The SOAP reply reader over the load service's largest reply type: the
// input is read as a reply of BuscarCarga. A refusal is a soap::ReplyError
// or a soap::Fault; anything else escaping is a finding, and so is any
// object left alive after the reply is gone.
#include "platform/soap/Reader.h"
#include "tmscontracts/LoadServiceContracts.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t buscarCarga = 35;  // returns RetornoOfArrayOfCargaIntegracaoVQbIXuKl2

const soap::UnitScope& scope() {
    static soap::Registries registries;
    static const soap::UnitScope* s = [] {
        soap::NamespaceRoots roots{QStringLiteral("http://schemas.datacontract.org"),
                                   QStringLiteral("http://tempuri.org"),
                                   QStringLiteral("http://schemas.microsoft.com")};
        roots.names[QStringLiteral("shipper")] = QStringLiteral("Embarcador");
        cargas::RegisterLoadServiceContracts(registries, roots);
        return registries.find(QStringLiteral("LoadServiceContracts"));
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto alive = soap::Remotable::liveCount();
    soap::Limits limits;  // smaller than the defaults, so that the fuzzer reaches them
    limits.maxObjects = 2000;
    limits.maxProperties = 20000;
    limits.maxArrayItems = 500;
    try {
        auto reply = soap::Reader::reply<std::unique_ptr<cargas::RetornoOfArrayOfCargaIntegracaoVQbIXuKl2>>(
            scope(), cargas::ICargas::staticInterfaceInfo(), buscarCarga, bytes, limits);
    } catch (const soap::ReplyError&) {
    } catch (const soap::Fault&) {}
    if (soap::Remotable::liveCount() != alive) std::abort();
    return 0;
}
