/*
 * Converts between the text forms of XML Schema values and C++ types, and checks text for
 * characters XML can carry. The parsers report bad input as an empty optional instead of throwing.
 * Numbers and booleans are trimmed of surrounding whitespace first, while Base64 ignores
 * whitespace anywhere.
 */
#include "platform/soap/Lexical.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace soap {

namespace {

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
// ASCII digits only, which lets parseDouble narrow them to char without loss.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Accepts an optional sign and then digits only; a lone sign or an empty text is refused.
template <typename T>
std::optional<T> parseInteger(QStringView text) {
    text = trimmed(text);
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    // Accumulate as a negative number, which reaches the type's minimum.
    T value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        const T digit = static_cast<T>(text[i].unicode() - u'0');
        // Tests for overflow before multiplying. For 32 bits with value -214748364, digit 8 gives
        // the limit -214748364 and passes, reaching -2147483648; digit 9 gives -214748363 and is
        // refused.
        if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::nullopt;
        value = static_cast<T>(value * 10 - digit);
    }
    if (!negative) {
        // The minimum has no positive counterpart: "-2147483648" is accepted as 32 bits,
        // "2147483648" is not.
        if (value == std::numeric_limits<T>::min()) return std::nullopt;
        value = static_cast<T>(-value);
    }
    return value;
}

}  // namespace

// The result is a view into the caller's text, which must outlive it. Text of whitespace alone
// gives an empty view.
QStringView trimmed(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

std::optional<std::int32_t> parseInt(QStringView text) { return parseInteger<std::int32_t>(text); }
std::optional<std::int64_t> parseLong(QStringView text) { return parseInteger<std::int64_t>(text); }

// Checks the grammar by hand while copying to an ASCII buffer, because std::from_chars also takes
// spellings such as "inf" that the schema does not allow.
std::optional<double> parseDouble(QStringView text) {
    text = trimmed(text);
    if (text == u"INF" || text == u"+INF") return std::numeric_limits<double>::infinity();
    if (text == u"-INF") return -std::numeric_limits<double>::infinity();
    if (text == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    // (+|-)? (digits (. digits?)? | . digits) ((e|E) (+|-)? digits)?
    char buffer[128];
    // Each input character writes at most one byte, so this length check is what keeps the buffer
    // from overrunning. Longer numbers are refused even if well formed.
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer)) return std::nullopt;
    qsizetype i = 0, n = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        // A leading plus is dropped because std::from_chars does not accept one.
        if (text[0] == u'-') buffer[n++] = '-';
        i = 1;
    }
    int mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) buffer[n++] = char(text[i++].unicode()), ++mantissaDigits;
    if (i < text.size() && text[i] == u'.') {
        buffer[n++] = '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) buffer[n++] = char(text[i++].unicode()), ++mantissaDigits;
    }
    // "5." and ".5" pass, but "." and "e5" have no mantissa digit and are refused.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        buffer[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) buffer[n++] = char(text[i++].unicode());
        int exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) buffer[n++] = char(text[i++].unicode()), ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (end != buffer + n) return std::nullopt;
    // Out of range: the schema rounds to the nearest value, which is infinity
    // or zero.
    if (error == std::errc::result_out_of_range) {
        const bool negative = buffer[0] == '-';
        // With under 128 characters the mantissa alone cannot leave the range of a double, so the
        // exponent's sign tells the direction: "1e-400" becomes 0 and "-1e400" negative infinity.
        const bool tiny = QStringView(text).contains(u"e-") || QStringView(text).contains(u"E-");
        return tiny ? (negative ? -0.0 : 0.0)
                    : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::optional<bool> parseBoolean(QStringView text) {
    text = trimmed(text);
    if (text == u"true" || text == u"1") return true;
    if (text == u"false" || text == u"0") return false;
    return std::nullopt;
}

std::optional<QByteArray> parseBase64(QStringView text) {
    QByteArray compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (isSpace(c)) continue;
        // Checked before narrowing, which could otherwise turn a foreign character into a valid
        // one: U+0141 would become "A".
        if (c.unicode() > 0x7f) return std::nullopt;
        compact.append(char(c.unicode()));
    }
    // Padding is required: "QUI=" decodes to two bytes, while "QUI" is refused.
    if (compact.size() % 4 != 0) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return std::move(decoded.decoded);
}

QString formatDouble(double value) {
    // NaN and the infinities come first because std::to_chars spells them differently from the
    // schema.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buffer[64];
    // Without a precision, std::to_chars writes the shortest text that reads back as the same
    // double, so 0.1 gives "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold every double
    return QString::fromLatin1(buffer, end - buffer);
}

// Walks the UTF-16 units and stops at the first one XML 1.0 does not allow. Empty text passes.
bool isXmlText(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    for (; p != end; ++p) {
        const char16_t c = *p;
        if (c >= 0x20 && c < 0xD800) continue;
        if (c < 0x20) {
            if (c == 0x9 || c == 0xA || c == 0xD) continue;
            return false;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {  // a high surrogate needs its low one
            // The end is tested before p[1] is read. A pair such as D83D DE00 passes, and the
            // extra step skips its low half, which would be refused alone.
            if (p + 1 == end || p[1] < 0xDC00 || p[1] > 0xDFFF) return false;
            ++p;
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) return false;  // a lone low surrogate
        if (c == 0xFFFE || c == 0xFFFF) return false;
    }
    return true;
}

}  // namespace soap
