#pragma once
// JSON documents of the REST calls: nlohmann's ordered_json (pairs keep the
// order they were added in) and a guarded reading of outside replies.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace net {

using Json = nlohmann::ordered_json;

struct JsonLimits {
    int maxDepth = 64;  // nesting of objects and arrays
    std::size_t maxBytes = 4 * 1024 * 1024;
};

// Parses a reply that must be one JSON object. Throws std::runtime_error
// naming the fault: not JSON (with the position), not an object, nested
// deeper than the limit or larger than the limit.
Json parseJsonObject(const std::string& text, const JsonLimits& limits = {});

// The compact text of a document, pairs in their order.
std::string jsonText(const Json& document);

}  // namespace net
