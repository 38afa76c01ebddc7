/*
 * Turns reply text into one JSON object, with size checked before parsing and nesting during it,
 * and turns documents back into text.
 */
#include "platform/net/Json.h"

#include <stdexcept>

namespace net {

Json parseJsonObject(const std::string& text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        throw std::runtime_error("JSON maior que o limite de " + std::to_string(limits.maxBytes) + " bytes.");
    const Json::parser_callback_t guard = [&](int depth, Json::parse_event_t event, Json&) {
        // The outermost object arrives with depth 0, so a limit of 64 lets 64 levels through and
        // throws on the 65th.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= limits.maxDepth) {
            throw std::runtime_error("JSON com aninhamento acima de " + std::to_string(limits.maxDepth) + " níveis.");
        }
        return true;
    };
    Json document;
    try {
        document = Json::parse(text, guard);
    } catch (const Json::exception& e) {
        // Only the parser's own errors are reworded here; the guard's runtime_error is no
        // Json::exception and passes through unchanged.
        throw std::runtime_error(std::string("JSON inválido: ") + e.what());
    }
    if (!document.is_object()) throw std::runtime_error("JSON inválido: o retorno não é um objeto.");
    return document;
}

// With the replace handler, invalid UTF-8 becomes U+FFFD instead of making dump throw.
std::string jsonText(const Json& document) { return document.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace net
