// ORVEX.PKG_ERRO: the wording a user sees for a raw database error.
#include "erp/packages/ErrorWording.h"
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

namespace erp::packages {

void registerPkgErro() {
    oracle::registerRoutine("ORVEX.PKG_ERRO.MENSAGEM_ERRO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 1, "MENSAGEM_ERRO");
        return db::Value(userWording(textArg(call, 0)));
    });
}

}  // namespace erp::packages
