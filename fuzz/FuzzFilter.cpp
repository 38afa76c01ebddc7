// The dataset filter expression: the input is parsed and, when it parses,
// evaluated over a small record. db::DatasetError is the expected refusal.
#include "platform/db/DatasetError.h"
#include "platform/db/internal/FilterExpression.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

db::Value field(const std::string& name) {
    static const std::map<std::string, db::Value> record = {
        {"ID", std::int64_t{7}},
        {"NAME", std::string("Apple")},
        {"PRICE", 2.5},
        {"NOTE", db::Value{}},
        {"DAY", db::DateTime{45332.5}},
        {"CODE", std::string("10/02/2024")},
        {"AMOUNT", std::string("12.5")},
        {"DATA", db::Blob{std::string("\0\1\2", 3)}},
    };
    auto it = record.find(name);
    if (it == record.end()) throw db::DatasetError("Field '" + name + "' not found");
    return it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        db::FilterExpression filter(text);
        (void)filter.matches(field);
    } catch (const db::DatasetError&) {}
    return 0;
}
