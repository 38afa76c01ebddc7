#include "tmscontracts/RaizesTms.h"

#include "host/InstallationSettings.h"

namespace tmscontracts {

namespace {

QString raiz(const char* chave, const char* padrao) {
    const std::string valor = settings::setting(chave);
    QString texto = QString::fromStdString(valor.empty() ? std::string(padrao) : valor);
    while (texto.endsWith(u'/')) texto.chop(1);
    return texto;
}

}  // namespace

soap::NamespaceRoots raizesTms() {
    return {raiz("tms/data_contract_root", "http://schemas.datacontract.org"),
            raiz("tms/service_root", "http://tempuri.org"),
            raiz("tms/serialization_root", "http://schemas.microsoft.com")};
}

}  // namespace tmscontracts
