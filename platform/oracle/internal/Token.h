#pragma once
#ifndef ORVEX_ORACLE_INTERNAL
#error "Internal to the embedded backend: link orvex_oracle_private to use it"
#endif
// Lexical tokens of Oracle SQL and PL/SQL text.
#include <string>
#include <vector>

namespace oracle {

enum class TokenKind { Word, Quoted, String, Number, Param, Symbol };

struct Token {
    TokenKind kind = TokenKind::Symbol;
    std::string
        text;  // Word: upper case; Quoted: as written, without quotes; String: contents; Param: name in upper case
    bool is(const char* s) const { return (kind == TokenKind::Word || kind == TokenKind::Symbol) && text == s; }
    bool isWord() const { return kind == TokenKind::Word; }
    bool isName() const { return kind == TokenKind::Word || kind == TokenKind::Quoted; }
};

using Tokens = std::vector<Token>;

// Deepest nesting of parentheses, and of PL/SQL blocks and control
// structures, that a statement may have: far above any statement of the
// system, and low enough that every walk over the nesting is safe.
inline constexpr size_t kMaxNesting = 200;

// Splits the text into tokens; comments are dropped. Throws db::DatabaseError
// on an unterminated string, quoted name or comment, on a NUL byte anywhere in
// the text, and on parentheses nested deeper than kMaxNesting (each error
// names the byte offset).
Tokens tokenize(const std::string& text);

// SQLite text of one token (names quoted as needed, strings escaped).
std::string render(const Token& token);
// SQLite text of a token list.
std::string render(const Tokens& tokens);

}  // namespace oracle
