#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Upper and lower case of UTF-8 text, accented Latin letters included
// ('ção' -> 'ÇÃO'), as Oracle's UPPER and LOWER give them.
#include <string>

namespace oracle {

std::string upperText(const std::string& utf8);
std::string lowerText(const std::string& utf8);
// Whether the byte continues a UTF-8 character rather than starting one.
bool isContinuation(char c);
// Number of characters (not bytes) of UTF-8 text.
size_t characterCount(const std::string& utf8);
// Byte offset of character `index` (0-based); the text's size when past the end.
size_t byteOffset(const std::string& utf8, size_t index);

}  // namespace oracle
