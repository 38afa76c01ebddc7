// ORVEX.PKG_RPL: the session's replication mode. Writes made while it is on
// are replicated to the other sites of the installation.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>

namespace erp::packages {
namespace {

const std::string kReplicationMode = "PKG_RPL.REPLICATION_MODE";

oracle::Routine setMode(bool on, const char* routine) {
    return [on, routine](oracle::RoutineCall& call) {
        expectArgCount(call, 0, routine);
        call.state[kReplicationMode] = std::int64_t(on ? 1 : 0);
        return db::Value{};
    };
}

}  // namespace

void registerPkgRpl() {
    oracle::registerRoutine("ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE", setMode(true, "ENABLE_REPLICATION_MODE"));
    oracle::registerRoutine("ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE", setMode(false, "DISABLE_REPLICATION_MODE"));
    // 1 while the mode is on, else 0.
    oracle::registerRoutine("ORVEX.PKG_RPL.GET_REPLICATION_MODE", [](oracle::RoutineCall& call) {
        expectArgCount(call, 0, "GET_REPLICATION_MODE");
        db::Value mode = stateValue(call, kReplicationMode);
        return db::isNull(mode) ? db::Value(std::int64_t(0)) : mode;
    });
}

}  // namespace erp::packages
