#include "host/ConnectionDriver.h"

#include "erp/Packages.h"
#include "platform/oracle/Embedded.h"

void registerConnectionDriver() {
    erp::registerPackages();
    db::registerDriver("ORACLE", [](const std::map<std::string, std::string>& params) {
        auto value = [&](const char* name) {
            const auto it = params.find(name);
            return it == params.end() ? std::string() : it->second;
        };
        // Without a server there is nothing to connect to: never an empty scratch database.
        if (value("SERVER NAME").empty())
            throw db::DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified", -12154);
        return oracle::openEmbedded({value("SERVER NAME"), value("USER NAME"), value("PASSWORD")});
    });
}
