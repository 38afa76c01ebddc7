#include "Routines.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

namespace oracle {
namespace {

std::string upperAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Routine> routines;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void registerRoutine(const std::string& qualifiedName, Routine routine) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.routines[upperAscii(qualifiedName)] = std::move(routine);
}

const Routine* findRoutine(const std::string& qualifiedName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.routines.find(upperAscii(qualifiedName));
    return it == r.routines.end() ? nullptr : &it->second;
}

db::DatabaseError applicationError(int code, const std::string& text) {
    return db::DatabaseError("ORA-" + std::to_string(code < 0 ? -code : code) + ": " + text, code);
}

}  // namespace oracle
