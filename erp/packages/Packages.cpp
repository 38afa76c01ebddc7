#include "erp/Packages.h"

#include "erp/packages/PackageRegistration.h"

namespace erp {

void registerPackages() {
    packages::registerSetNlsParameters();
    packages::registerPkgOrvex();
    packages::registerPkgErro();
    packages::registerPkgRpl();
    packages::registerPkgInconsistenciaContabil();
    packages::registerPkgTabelaPreco();
    packages::registerSoNumero();
}

}  // namespace erp
