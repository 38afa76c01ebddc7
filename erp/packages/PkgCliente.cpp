// ORVEX_FIN.PKG_CLIENTE: customer names.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <vector>

namespace erp::packages {
namespace {

// RETORNA_NOME_CLIENTE(customer, company): the name under which the company
// shows its customers: the legal name when the company's sales parameter
// TIPO_NOME_CLIENTE is "R", else the trade name. Null for an unknown customer.
db::Value retornaNomeCliente(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "RETORNA_NOME_CLIENTE");
    auto cliente = numberArg(call, 0);
    if (!cliente) return db::Value{};
    std::vector<db::BoundParam> params{{"CLIENTE", *cliente}, {"EMPRESA", numberArg(call, 1).value_or(0.0)}};
    auto rs = call.session.execute(
        "SELECT DECODE((SELECT P.TIPO_NOME_CLIENTE FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA),"
        " 'R', C.RAZAO_SOCIAL, C.NOME_FANTAZIA) FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE",
        params);
    if (rs.rows.empty()) return db::Value{};
    return rs.rows[0][0];
}

}  // namespace

void registerPkgCliente() { oracle::registerRoutine("ORVEX_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", retornaNomeCliente); }

}  // namespace erp::packages
