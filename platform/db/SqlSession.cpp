/*
 * Keeps session factories by driver name, opens sessions through them, and finds a bound parameter
 * by name.
 */
#include "platform/db/SqlSession.h"

#include "platform/db/Convert.h"

#include <algorithm>

namespace db {
namespace {
std::map<std::string, SessionFactory>& drivers() {
    // Built on first use, so drivers can register from static initialisers in other files,
    // whatever their order.
    static std::map<std::string, SessionFactory> d;
    return d;
}
}  // namespace

BoundParam* findBound(std::vector<BoundParam>& params, const std::string& name) {
    auto it = std::find_if(params.begin(), params.end(), [&](const BoundParam& p) { return sameName(p.name, name); });
    return it == params.end() ? nullptr : &*it;
}

void registerDriver(const std::string& driverName, SessionFactory factory) {
    // Registering a name again replaces its factory; names must match exactly, including case.
    drivers()[driverName] = std::move(factory);
}

std::unique_ptr<SqlSession> openSession(const std::string& driverName,
                                        const std::map<std::string, std::string>& params) {
    auto it = drivers().find(driverName);
    if (it == drivers().end()) throw DatabaseError("Driver not found: " + driverName);
    return it->second(params);
}

}  // namespace db
