// ORVEX.SET_NLS_PARAMETERS: sets the session's language and number and date
// formats. The embedded database has one fixed set of them, so the call is
// accepted and changes nothing.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

namespace erp::packages {

void registerSetNlsParameters() {
    oracle::registerRoutine("ORVEX.SET_NLS_PARAMETERS", [](oracle::RoutineCall& call) {
        expectArgCount(call, 0, "SET_NLS_PARAMETERS");
        return db::Value{};
    });
}

}  // namespace erp::packages
