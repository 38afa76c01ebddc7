#pragma once
// Numbers as Oracle writes and reads them under the session's NLS settings
// (decimal comma, thousands dot).
#include <optional>
#include <string>

namespace oracle {

// TO_CHAR(number) without a mask: shortest text, decimal comma, no leading zero.
std::string numberText(double value);
// TO_CHAR(number, mask) for masks of 9, 0, G, D, ",", ".", L (the local currency "R$"), FM, S and MI.
std::string formatNumber(double value, const std::string& mask);
// TO_NUMBER(text): accepts a decimal comma or point and thousands dots; none when invalid.
std::optional<double> parseNumber(const std::string& text);

}  // namespace oracle
