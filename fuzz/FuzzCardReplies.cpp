// The card-payment acquirer's replies: the input is read as a reply must be
// (one JSON object, within the reading limits), and its fields as the
// payment-link and payment queries take them. A refused reply is a
// std::runtime_error; anything else escaping is a finding.
#include "commercial/CieloApiCheckout.h"
#include "platform/net/Json.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const net::Json reply = net::parseJsonObject(text);
        (void)net::jsonText(reply).size();
    } catch (const std::runtime_error&) {}
    for (const char* field : {"id", "shortUrl", "orderNumber", "status", "access_token", "payment", "links", "tid"}) {
        const std::string value = TCieloCheckout::getCamposJsonString(text, field);
        (void)TCieloCheckout::TraduzStatusPagamento(value);
    }
    return 0;
}
