// ORVEX_FRO.DESCRICAO_EQUIPAMENTO: the description of a piece of equipment
// (a vehicle) as the lists show it: its description and, when it has one,
// its plate; null for an unknown or missing code.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <string>

namespace erp::packages {
namespace {

db::Value descricaoEquipamento(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "DESCRICAO_EQUIPAMENTO");
    auto codigo = integerArg(call, 0);
    if (!codigo) return {};
    std::vector<db::BoundParam> params{{"CODIGO", *codigo}};
    auto rs = call.session.execute(
        "SELECT DESCRICAO, NUMERO_PLACA FROM ORVEX_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :CODIGO", params);
    if (rs.rows.empty()) return {};
    std::string descricao = db::toText(rs.rows[0][0]);
    const std::string placa = db::trimmed(db::toText(rs.rows[0][1]));
    if (!placa.empty()) descricao += " - " + placa;
    return descricao;
}

}  // namespace

void registerDescricaoEquipamento() {
    oracle::registerRoutine("ORVEX_FRO.DESCRICAO_EQUIPAMENTO", descricaoEquipamento);
}

}  // namespace erp::packages
