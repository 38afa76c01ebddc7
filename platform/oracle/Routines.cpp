/*
 * Keeps process-wide tables of routines and table functions under their upper-case names. One
 * mutex guards both tables, but only during a registration or lookup. A found routine is used
 * after the lock is released, so its name must not be registered again while it may be running.
 */
#include "platform/oracle/Routines.h"

#include "platform/db/Convert.h"

#include <mutex>
#include <unordered_map>

namespace oracle {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Routine> routines;
    std::unordered_map<std::string, TableRoutine> tableRoutines;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void registerRoutine(const std::string& qualifiedName, Routine routine) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.routines[db::upperCase(qualifiedName)] = std::move(routine);
}

const Routine* findRoutine(const std::string& qualifiedName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.routines.find(db::upperCase(qualifiedName));
    // The pointer outlives the lock because an unordered_map does not move its elements when it
    // grows.
    return it == r.routines.end() ? nullptr : &it->second;
}

void registerTableRoutine(const std::string& qualifiedName, TableRoutine routine) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.tableRoutines[db::upperCase(qualifiedName)] = std::move(routine);
}

const TableRoutine* findTableRoutine(const std::string& qualifiedName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.tableRoutines.find(db::upperCase(qualifiedName));
    return it == r.tableRoutines.end() ? nullptr : &it->second;
}

std::vector<std::string> tableRoutineNames() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, routine] : r.tableRoutines) names.push_back(name);
    return names;
}

db::DatabaseError applicationError(int code, const std::string& text) {
    // The message carries the code without its sign, while the error object keeps it: -20001 reads
    // ORA-20001 and can still be matched as -20001.
    return db::DatabaseError("ORA-" + std::to_string(code < 0 ? -code : code) + ": " + text, code);
}

}  // namespace oracle
