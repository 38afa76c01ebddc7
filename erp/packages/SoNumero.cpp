// ORVEX.SO_NUMERO: the digits of a text in their order, every other character
// dropped; null for null or a text without digits.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include "platform/db/Convert.h"

#include <cctype>
#include <string>

namespace erp::packages {

void registerSoNumero() {
    oracle::registerRoutine("ORVEX.SO_NUMERO", [](oracle::RoutineCall& call) {
        expectArgCount(call, 1, "SO_NUMERO");
        if (db::isNull(call.args[0])) return db::Value{};
        std::string digits;
        for (char c : db::toText(call.args[0]))
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        return digits.empty() ? db::Value{} : db::Value(digits);
    });
}

}  // namespace erp::packages
