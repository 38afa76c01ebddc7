// ORVEX.PKG_ORVEX: the session's company and program, and the user's insert,
// update and delete rights in that program; ORVEX.PERMISSAO_EMPRESA: the
// companies the user may work in.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>

namespace erp::packages {
namespace {

const std::string kEmpresa = "PKG_ORVEX.EMPRESA";
const std::string kPrograma = "PKG_ORVEX.PROGRAMA";

// Stores a whole-number session value; null or a fraction is refused.
oracle::Routine setter(const std::string& key, const char* routine, const char* missingText) {
    return [key, routine, missingText](oracle::RoutineCall& call) {
        expectArgCount(call, 1, routine);
        auto value = integerArg(call, 0);
        if (!value) throw oracle::applicationError(-20001, missingText);
        call.state[key] = *value;
        return db::Value{};
    };
}

oracle::Routine getter(const std::string& key, const char* routine) {
    return [key, routine](oracle::RoutineCall& call) {
        expectArgCount(call, 0, routine);
        return stateValue(call, key);
    };
}

bool isOne(const db::Value& v) {
    if (auto i = std::get_if<std::int64_t>(&v)) return *i == 1;
    if (auto d = std::get_if<double>(&v)) return *d == 1.0;
    return false;
}

// 1 when the session's user lacks the right held in `column` of the rights
// table for the session's program, 0 when the user holds it. Without a
// program, or without a row for user and program, the user lacks it.
oracle::Routine lacksRight(const char* column, const char* routine) {
    const std::string sql = std::string("SELECT ") + column +
                            " FROM ORVEX.PERMISSAO_PROGRAMA WHERE USERNAME = USER AND PROGRAMA = :PROGRAMA";
    return [sql, routine](oracle::RoutineCall& call) -> db::Value {
        expectArgCount(call, 0, routine);
        db::Value programa = stateValue(call, kPrograma);
        if (db::isNull(programa)) return std::int64_t(1);
        std::vector<db::BoundParam> params{{"PROGRAMA", programa}};
        auto rs = call.session.execute(sql, params);
        const bool granted = !rs.rows.empty() && isOne(rs.rows[0][0]);
        return std::int64_t(granted ? 0 : 1);
    };
}

// 1 when the session's user may work in the company, else 0.
db::Value permissaoEmpresa(oracle::RoutineCall& call) {
    expectArgCount(call, 1, "PERMISSAO_EMPRESA");
    auto empresa = integerArg(call, 0);
    if (!empresa) return std::int64_t(0);
    std::vector<db::BoundParam> params{{"EMPRESA", *empresa}};
    auto rs = call.session.execute(
        "SELECT COUNT(*) FROM ORVEX.PERMISSAO_EMPRESA_USUARIO WHERE USERNAME = USER AND CODIGO_EMPRESA = :EMPRESA",
        params);
    return std::int64_t(isOne(rs.rows.at(0).at(0)) ? 1 : 0);
}

}  // namespace

void registerPkgOrvex() {
    oracle::registerRoutine("ORVEX.PKG_ORVEX.SET_EMPRESA", setter(kEmpresa, "SET_EMPRESA", "Empresa não informada!"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_EMPRESA", getter(kEmpresa, "GET_EMPRESA"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.SET_PROGRAMA",
                            setter(kPrograma, "SET_PROGRAMA", "Programa não informado!"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_PROGRAMA", getter(kPrograma, "GET_PROGRAMA"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_NO_INSERT", lacksRight("INSERIR", "GET_NO_INSERT"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_NO_UPDATE", lacksRight("ALTERAR", "GET_NO_UPDATE"));
    oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_NO_DELETE", lacksRight("EXCLUIR", "GET_NO_DELETE"));
    oracle::registerRoutine("ORVEX.PERMISSAO_EMPRESA", permissaoEmpresa);
}

}  // namespace erp::packages
