/*
 * Prepares a database session for the ERP library and stores the connection parameters as numbered
 * name and value rows, parameterRows building the list that writeSessionRows inserts.
 */
#include "hostapp/SessionRows.h"

#include "host/InstallationSettings.h"

namespace hostapp {
namespace {

void run(db::SqlSession& session, const std::string& sql, std::vector<db::BoundParam> params = {}) {
    session.execute(sql, params);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parameterRows(const ConnectionParameters& p) {
    return {{"LANGUAGE", std::to_string(p.language)},
            {"DEFAULT COMPANY", std::to_string(p.company)},
            {"SERVER NAME", p.serverName},
            {"USER NAME", p.userName},
            {"PASSWORD", p.password}};
}

void writeSessionRows(db::SqlSession& session, const std::vector<std::pair<std::string, std::string>>& rows) {
    std::int64_t order = 0;
    // The counter is raised before use, so numbering starts at 1: SERVER NAME, third in
    // parameterRows, is stored as "*BDE*SERVER NAME" with N_VALUE 3.
    for (const auto& [name, value] : rows)
        run(session, "INSERT INTO ORVEX.ORVEX_SESSION (NAME, N_VALUE, C_VALUE) VALUES (:NAME, :N_VALUE, :C_VALUE)",
            {{"NAME", "*BDE*" + name}, {"N_VALUE", ++order}, {"C_VALUE", value}});
}

void prepareHostSession(db::SqlSession& session, const std::string& rolePassword, int company, int program) {
    // The role comes first so that the calls below run with its privileges; an exception at one
    // step leaves the later ones undone.
    run(session, settings::setRoleStatement(rolePassword));
    run(session, "BEGIN ORVEX.SET_NLS_PARAMETERS; END;");
    run(session, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:EMPRESA); END;", {{"EMPRESA", std::int64_t(company)}});
    run(session, "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(:PROGRAMA); END;", {{"PROGRAMA", std::int64_t(program)}});
}

}  // namespace hostapp
