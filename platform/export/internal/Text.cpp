/*
 * Both conversions walk the bytes with decode, which yields one character at a time, and stop
 * before the character that would exceed the limit. validUtf8 encodes the characters again with
 * appendUtf8, while toUtf16 stores them as one or two units. Because both share decode and the
 * same width rule, they cut a text at the same character.
 */
#include "platform/export/internal/Text.h"

#include <algorithm>

namespace exporting {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one character at `i`, advancing past it; invalid sequences (bad
// lead or continuation bytes, overlong forms, surrogates, beyond U+10FFFF)
// give U+FFFD for their first byte.
char32_t decode(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // A sequence cut off by the end of the text must be caught before its missing bytes are read.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return replacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the lead is skipped, so the byte that broke the sequence is decoded on its own: C3
        // 28 gives U+FFFD and then "(".
        if ((next & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += static_cast<std::size_t>(length);
    return code;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool plainAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string validUtf8(std::string_view text, std::size_t maxUnits) {
    // In ASCII one byte is one unit, so cutting by bytes is exact.
    if (plainAscii(text)) return std::string(text.substr(0, maxUnits));
    std::string out;
    out.reserve(text.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decode(text, i);
        const std::size_t width = c >= 0x10000 ? 2 : 1;
        // Stops instead of skipping, so no later, narrower character slips in after the cut.
        if (units + width > maxUnits) break;
        units += width;
        appendUtf8(out, c);
    }
    return out;
}

std::u16string toUtf16(std::string_view text, std::size_t maxUnits) {
    std::u16string out;
    out.reserve(std::min(text.size(), maxUnits));
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decode(text, i);
        const std::size_t width = c >= 0x10000 ? 2 : 1;
        if (out.size() + width > maxUnits) break;
        if (width == 1) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

}  // namespace exporting
