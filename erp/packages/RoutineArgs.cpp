/*
 * Checks and converts the arguments of package routine calls, and reads the values routines keep
 * in the call's state. A routine checks its argument count first, then reads arguments by
 * position. A mismatch raises a database error with an Oracle code, while null passes through as
 * an empty result.
 */
#include "erp/packages/RoutineArgs.h"

#include "platform/oracle/NumberFormat.h"

#include <cmath>
#include <type_traits>

namespace erp::packages {
namespace {

db::DatabaseError valueError() { return db::DatabaseError("ORA-06502: PL/SQL: numeric or value error", -6502); }

}  // namespace

// Demands an exact count, so a routine with an optional argument must admit the longer form
// itself, as PRECO_MINIMO does for 9 before checking for 8.
void expectArgCount(const oracle::RoutineCall& call, std::size_t count, std::string_view routine) {
    if (call.args.size() != count)
        throw db::DatabaseError(
            "PLS-00306: wrong number or types of arguments in call to '" + std::string(routine) + "'", -6550);
}

std::optional<double> numberArg(const oracle::RoutineCall& call, std::size_t index) {
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return std::nullopt;
            else if constexpr (std::is_same_v<T, std::int64_t>) return static_cast<double>(v);
            else if constexpr (std::is_same_v<T, double>) return v;
            else if constexpr (std::is_same_v<T, std::string>) {
                // Empty text counts as null, as in Oracle, so it never reaches the parser, whose
                // failure raises ORA-06502.
                if (v.empty()) return std::nullopt;
                if (auto n = oracle::parseNumber(v)) return n;
                throw valueError();
            } else throw valueError();
        },
        call.args.at(index));
}

std::optional<std::int64_t> integerArg(const oracle::RoutineCall& call, std::size_t index) {
    auto n = numberArg(call, index);
    if (!n) return std::nullopt;
    // Up to 9e15, below 2^53, a double holds each whole number exactly; 2.5 and 1e16 both raise
    // the error.
    if (!std::isfinite(*n) || std::trunc(*n) != *n || std::fabs(*n) > 9e15) throw valueError();
    return static_cast<std::int64_t>(*n);
}

// Null gives empty text, so callers cannot tell the two apart.
std::string textArg(const oracle::RoutineCall& call, std::size_t index) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>) return oracle::numberText(v);
            else if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, db::Blob>) return v.bytes;
            else throw valueError();
        },
        call.args.at(index));
}

// Looks up with find, so reading an unset key yields null without creating an entry.
db::Value stateValue(const oracle::RoutineCall& call, const std::string& key) {
    auto it = call.state.find(key);
    return it == call.state.end() ? db::Value{} : it->second;
}

}  // namespace erp::packages
