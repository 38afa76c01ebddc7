/*
 * Converts text one character at a time, with the Unicode code point as the middle step in both
 * directions. Code points that equal their byte value pass straight through, and the 32 bytes from
 * 0x80 to 0x9F go through one shared table, searched by value when encoding and indexed when
 * decoding.
 */
#pragma once
// The Windows-1252 code page ("ANSI" of the Western-European desktops):
// UTF-8 text to its one-byte-per-character form and back. A character the
// code page lacks, or a malformed UTF-8 sequence, becomes '?'.
#include <array>
#include <cstdint>
#include <string>

namespace core {

namespace detail {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
inline constexpr std::array<char32_t, 32> kHighCharacters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline char toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // The position in the table gives the byte: 0x0192 stands at index 3 and becomes 0x83. Code
    // points 0x80 to 0x9F are not in the table and end as '?'.
    for (std::size_t i = 0; i < kHighCharacters.size(); ++i)
        if (kHighCharacters[i] == c && c != 0) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace detail

inline std::string utf8ToWindows1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x02 to 0x82 to 0x20AC,
        // which toByte turns into 0x80.
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= utf8.size()) {
                valid = false;
                break;
            }
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            else c = (c << 6) | (cont & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += detail::toByte(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

inline std::string windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        // The cast to unsigned above keeps this index within the table where char is signed. A
        // byte without a character, such as 0x81, becomes '?'.
        if (b >= 0x80 && b <= 0x9F) c = detail::kHighCharacters[b - 0x80] ? detail::kHighCharacters[b - 0x80] : U'?';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes are enough, as the highest code point in the table is 0x2122.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace core
