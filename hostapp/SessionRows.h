#pragma once
// What the host does on its session before it hands it to the library: the
// session set-up of an ERP session, and the connection parameters left as
// "*BDE*" rows of the session table.
#include "platform/db/SqlSession.h"

#include <string>
#include <utility>
#include <vector>

namespace hostapp {

struct ConnectionParameters {
    int language = 1;
    int company = 1;
    std::string serverName;  // the database file
    std::string userName;
    std::string password;
};

// The parameters as the rows the library reads: name without "*BDE*" and value, in order.
std::vector<std::pair<std::string, std::string>> parameterRows(const ConnectionParameters& parameters);

// Writes the rows, numbered in order, on the session.
void writeSessionRows(db::SqlSession& session, const std::vector<std::pair<std::string, std::string>>& rows);

// Enables the role, sets the session's language settings, company and program.
void prepareHostSession(db::SqlSession& session, const std::string& rolePassword, int company, int program);

}  // namespace hostapp
