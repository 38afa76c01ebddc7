/*
 * Converts between doubles and text with a decimal comma and a dot for grouping. numberText writes
 * a value without a mask, formatNumber fits it to a mask of digit, separator and sign elements,
 * and parseNumber reads text back. A value too wide for its mask becomes a row of '#', a mask with
 * too many decimals throws, and unreadable text gives an empty optional.
 */
#include "platform/oracle/NumberFormat.h"

#include "platform/db/SqlSession.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace oracle {
namespace {

constexpr char kDecimal = ',';
constexpr char kGroup = '.';
constexpr int kMostDigits = 62;  // decimals a mask may ask for
constexpr const char* kCurrency = "R$";  // the session's local currency (element L)

std::string trimZeros(std::string s) {
    // Without a decimal point the zeros are significant: 100 must not shrink to 1.
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string numberText(double value) {
    // Whole values print without a fraction. The bound keeps the cast within the range of long
    // long and sends the infinities past it.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", value);
    std::string s = b;
    if (s.find('e') != std::string::npos) {  // all the digits, as many as there are (up to 309 and 15 decimals)
        // 0.00001 arrives as 1e-05 and leaves this branch as 0.00001. The first snprintf only
        // measures; the extra byte holds the terminator, which pop_back then removes.
        std::string all(size_t(std::snprintf(nullptr, 0, "%.15f", value)) + 1, '\0');
        std::snprintf(all.data(), all.size(), "%.15f", value);
        all.pop_back();
        s = trimZeros(all);
    }
    // The zero before the decimal point is dropped: 0.5 ends as ,5 and -0.5 as -,5.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    for (auto& c : s)
        if (c == '.') c = kDecimal;
    return s;
}

std::string formatNumber(double value, const std::string& mask) {
    // L: the local currency symbol, written just before the number (after
    // the blanks that pad it, before its sign).
    const size_t currency = mask.find_first_of("Ll");
    if (currency != std::string::npos) {
        // Formats with the L removed, then adds the symbol: 12 with L999 gives two blanks, then
        // R$12. An overflow row of '#' is returned without the symbol.
        std::string out = formatNumber(value, mask.substr(0, currency) + mask.substr(currency + 1));
        if (out.find('#') != std::string::npos) return out;
        const size_t first = out.find_first_not_of(' ');
        out.insert(first == std::string::npos ? out.size() : first, kCurrency);
        return out;
    }
    bool fm = false, sign = false, trailingMinus = false;
    std::string body;
    // Takes FM, MI and S out of the mask wherever they stand, so body holds just the digit places,
    // separators and literal characters.
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = char(std::toupper(static_cast<unsigned char>(mask[i])));
        if (c == 'F' && i + 1 < mask.size() && std::toupper(static_cast<unsigned char>(mask[i + 1])) == 'M')
            fm = true, ++i;
        else if (c == 'M' && i + 1 < mask.size() && std::toupper(static_cast<unsigned char>(mask[i + 1])) == 'I')
            trailingMinus = true, ++i;
        else if (c == 'S') sign = true;
        else body += c;
    }
    size_t point = body.find_first_of("D.");
    std::string intMask = body.substr(0, point);
    std::string fracMask = point == std::string::npos ? "" : body.substr(point + 1);
    int decimals = 0;
    for (char c : fracMask) decimals += (c == '9' || c == '0');
    if (decimals > kMostDigits)
        throw db::DatabaseError("ORA-01481: invalid number format model (" + std::to_string(decimals) +
                                    " decimals; at most " + std::to_string(kMostDigits) + ")",
                                -1481);
    int intSlots = 0;
    for (char c : intMask) intSlots += (c == '9' || c == '0');
    const bool negative = value < 0;
    // Scaling makes the value a whole number, so one rounding settles all digits and carries into
    // the integer part: 9.99 with one decimal becomes 100, that is 10 and 0.
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
    // More digits than any mask holds (NaN and the infinities too): the mask fills with '#'.
    if (!(scaled < 1e300)) return std::string(size_t(intSlots + decimals + 2), '#');
    std::string digits(size_t(std::snprintf(nullptr, 0, "%.0f", scaled)) + 1, '\0');
    std::snprintf(digits.data(), digits.size(), "%.0f", scaled);
    digits.pop_back();
    // Pads so that at least one integer digit remains: 0.05 with two decimals is 5, padded to 005
    // and split into 0 and 05.
    if (int(digits.size()) <= decimals) digits = std::string(size_t(decimals) + 1 - digits.size(), '0') + digits;
    std::string intDigits = digits.substr(0, digits.size() - size_t(decimals));
    std::string fracDigits = digits.substr(digits.size() - size_t(decimals));
    size_t firstZero = intMask.find('0');
    // A lone zero before the decimals shows only if the integer mask has a 0: 0.05 gives ,05 with
    // 9D99 but 0,05 with 0D99, apart from leading blanks.
    if (intDigits == "0" && firstZero == std::string::npos && decimals > 0) intDigits.clear();
    // 1234 does not fit 999, so the result is ##### rather than a number with digits missing.
    if (int(intDigits.size()) > intSlots) return std::string(size_t(intSlots + decimals + 2), '#');
    // Integer part, right to left over the mask.
    std::string out;
    // d is the next integer digit to place, and turns negative once all are used.
    int d = int(intDigits.size()) - 1;
    for (size_t k = intMask.size(); k-- > 0;) {
        char c = intMask[k];
        // Places from the first 0 of the mask rightwards are always filled: 5 with 9099 gives a
        // blank and then 005.
        bool forced = firstZero != std::string::npos && k >= firstZero;
        if (c == '9' || c == '0') {
            if (d >= 0) out.insert(0, 1, intDigits[size_t(d--)]);
            else if (forced) out.insert(0, 1, '0');
            else if (!fm) out.insert(0, 1, ' ');
        } else if (c == 'G' || c == ',') {
            // A separator needs a digit still to come on its left: 1234 with 9G999 gives 1.234,
            // while for 34 the separator turns into a blank, or vanishes under FM.
            if (d >= 0 || forced) out.insert(0, 1, c == 'G' ? kGroup : ',');
            else if (!fm) out.insert(0, 1, ' ');
        } else {
            out.insert(0, 1, c);
        }
    }
    if (point != std::string::npos) out += body[point] == 'D' ? kDecimal : '.';
    out += fracDigits;
    if (fm) {
        while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    }
    // Outside FM, a positive number gets a blank where the minus would go, so 5 and -5 come out
    // equally wide. With MI that place is at the end.
    const std::string signText = negative ? "-" : (sign ? "+" : (fm || trailingMinus ? "" : " "));
    if (trailingMinus) return out + (negative ? "-" : (fm ? "" : " "));
    // The sign sits just before the first digit.
    size_t firstNonBlank = out.find_first_not_of(' ');
    if (firstNonBlank == std::string::npos) firstNonBlank = out.size();
    if (!fm && firstNonBlank > 0 && signText == " ") return " " + out;
    out.insert(firstNonBlank, signText);
    return out;
}

// Spaces and tabs around the number are ignored; blank text gives no value.
std::optional<double> parseNumber(const std::string& text) {
    std::string s;
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    std::string t = text.substr(b, e - b + 1);
    const bool hasComma = t.find(kDecimal) != std::string::npos;
    for (char c : t) {
        // Dots count as grouping only when a comma is present: 1.234,5 reads as 1234.5, but 1.5
        // stays 1.5.
        if (hasComma && c == kGroup) continue;
        s += (c == kDecimal) ? '.' : c;
    }
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed, so 1,2,3 fails at its second decimal point. Overflow to
    // infinity is refused too.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    // strtod also accepts hexadecimal such as 0x1F; of the letters, only an exponent's e or E may
    // pass.
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return std::nullopt;
    return v;
}

}  // namespace oracle
