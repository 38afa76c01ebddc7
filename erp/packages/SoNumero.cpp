// ORVEX.SO_NUMERO: the number formed by the digits of a text (at most the first
// 50); null for null or a text without digits.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <cstdlib>
#include <string>

namespace erp::packages {

void registerSoNumero() {
    // The number formed by the digits of a text (at most the first 50); NULL
    // when it has none.
    oracle::registerRoutine("ORVEX.SO_NUMERO", [](oracle::RoutineCall& call) -> db::Value {
        expectArgCount(call, 1, "SO_NUMERO");
        std::string digitos;
        for (char c : textArg(call, 0))
            if (c >= '0' && c <= '9' && digitos.size() < 50) digitos += c;
        if (digitos.empty()) return db::Value{};
        return std::strtod(digitos.c_str(), nullptr);
    });
}

}  // namespace erp::packages
