#pragma once
// The schema scripts built into the library (generated from erp/schema/*.sql).
#include <span>
#include <string_view>

namespace erp::detail {

struct SchemaScript {
    std::string_view schema;  // file name without extension, e.g. "ORVEX_VEN"
    std::string_view text;
};

std::span<const SchemaScript> embeddedSchemaScripts();

}  // namespace erp::detail
