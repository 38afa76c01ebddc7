// ORVEX_FIN.PKG_FINANCEIRO: due dates. The stand-in's rule:
// VENCIMENTO_PRORROGADO(company, date) is the date itself when it falls on a
// weekday, else the following Monday (the time of day is dropped); a null
// date gives null. The company is accepted for the company's own calendar,
// which the stand-in does not keep.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <cmath>

namespace erp::packages {
namespace {

db::Value vencimentoProrrogado(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "VENCIMENTO_PRORROGADO");
    const db::Value& data = call.args[1];
    if (db::isNull(data)) return db::Value{};
    double d = std::floor(db::toDateTime(data, "VENCIMENTO_PRORROGADO").days);
    // Day 0 (30/12/1899) was a Saturday.
    auto diaSemana = [](double x) { return int(std::fmod(std::fmod(x, 7) + 7, 7)); };  // 0 Saturday, 1 Sunday
    while (diaSemana(d) <= 1) d += 1;
    return db::DateTime{d};
}

}  // namespace

void registerPkgFinanceiro() {
    oracle::registerRoutine("ORVEX_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", vencimentoProrrogado);
}

}  // namespace erp::packages
