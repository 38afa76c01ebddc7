// ORVEX_FIN.PKG_ESPECIE_COBRANCA: which payment kind a payment condition
// takes. The stand-in's rule: ESPECIE_COBRANCA_PERMITIDA(kind, condition)
// is 1 when the payment kind exists in ORVEX_FIN.ESPECIE_COBRANCA and the
// condition is given, else 0 (every condition takes every payment kind).
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {
namespace {

db::Value especieCobrancaPermitida(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "ESPECIE_COBRANCA_PERMITIDA");
    const auto especie = numberArg(call, 0);
    const auto condicao = numberArg(call, 1);
    if (!especie || !condicao) return 0.0;
    std::vector<db::BoundParam> params{{"ESPECIE", *especie}};
    const auto rs = call.session.execute(
        "SELECT COUNT(*) FROM ORVEX_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ESPECIE", params);
    const db::Value n = rs.rows.at(0).at(0);
    const double quantos =
        std::holds_alternative<std::int64_t>(n) ? double(std::get<std::int64_t>(n)) : std::get<double>(n);
    return quantos > 0 ? 1.0 : 0.0;
}

}  // namespace

void registerPkgEspecieCobranca() {
    oracle::registerRoutine("ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA", especieCobrancaPermitida);
}

}  // namespace erp::packages
