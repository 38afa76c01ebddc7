/*
 * Changes the case of UTF-8 text and converts between character and byte positions. Both case
 * functions share one walk that rewrites ASCII letters and the two-byte letters led by 0xC3;
 * counting and locating characters rest on one test for continuation bytes.
 */
#include "platform/oracle/internal/TextFold.h"

namespace oracle {
namespace {

// Maps the code points of ASCII and Latin-1 letters; other characters are kept.
template <typename Map>
std::string mapLatin(const std::string& s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += char(map(c));
        } else if ((c == 0xC3) && i + 1 < s.size()) {
            // For é, bytes C3 A9, 0xC0 + 0x29 gives 0xE9; toUpper makes that 0xC9, written back as
            // C3 89.
            unsigned cp = 0xC0 + (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            unsigned mapped = map(cp);
            out += char(0xC0 | (mapped >> 6));
            out += char(0x80 | (mapped & 0x3F));
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

unsigned toUpper(unsigned cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // 0xF7 is the division sign, and the capital of 0xFF lies outside Latin-1, so both stay as
    // they are.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    return cp;
}

unsigned toLower(unsigned cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    return cp;
}

}  // namespace

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string upperText(const std::string& s) { return mapLatin(s, toUpper); }
std::string lowerText(const std::string& s) { return mapLatin(s, toLower); }

size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += !isContinuation(c);
    return n;
}

// An index at or past the character count gives s.size(), so a caller may ask beyond the end.
size_t byteOffset(const std::string& s, size_t index) {
    size_t i = 0;
    for (size_t seen = 0; i < s.size(); ++i) {
        if (isContinuation(s[i])) continue;
        if (seen++ == index) return i;
    }
    return s.size();
}

}  // namespace oracle
