#include "SqlSession.h"

namespace db {
namespace {
std::map<std::string, SessionFactory>& drivers() {
    static std::map<std::string, SessionFactory> d;
    return d;
}
}  // namespace

void registerDriver(const std::string& driverName, SessionFactory factory) { drivers()[driverName] = std::move(factory); }

std::unique_ptr<SqlSession> openSession(const std::string& driverName, const std::map<std::string, std::string>& params) {
    auto it = drivers().find(driverName);
    if (it == drivers().end()) throw DatabaseError("Driver not found: " + driverName);
    return it->second(params);
}

}  // namespace db
