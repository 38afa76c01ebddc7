/*
 * Splits Oracle SQL text into tokens and writes tokens back as SQL text. The lexer keeps one read
 * position: its main loop skips blanks and comments, then reads one token by its first character,
 * until the text ends. Words and parameter names are upper-cased, while quoted names and strings
 * keep their case and lose their quotes. Rendering puts the quotes back, so the text between the
 * two steps is the bare content.
 */
#include "platform/oracle/internal/Token.h"

#include "platform/db/Convert.h"
#include "platform/db/SqlSession.h"

#include <cctype>
#include <string>

namespace oracle {
namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name with accents in one word.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

class Lexer {
public:
    explicit Lexer(const std::string& t) : t_(t) {}

    Tokens run() {
        // Rejected up front because at() returns NUL for positions past the end, and a real one
        // would look the same.
        if (auto nul = t_.find('\0'); nul != std::string::npos)
            throw db::DatabaseError("ORA-00911: invalid character: NUL byte at offset " + std::to_string(nul), -911);
        Tokens out;
        size_t depth = 0;
        while (skipBlanks(), i_ < t_.size()) {
            const size_t at = i_;
            out.push_back(next());
            const Token& t = out.back();
            if (t.kind != TokenKind::Symbol) continue;
            // Only symbol tokens get here, so a parenthesis inside a string or quoted name is not
            // counted. The limit also bounds the recursion of later passes that descend into each
            // group.
            if (t.text == "(" && ++depth > kMaxNesting)
                throw db::DatabaseError("ORA-00907: parentheses nested deeper than " + std::to_string(kMaxNesting) +
                                            " levels at offset " + std::to_string(at),
                                        -907);
            if (t.text == ")" && depth > 0) --depth;
        }
        return out;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw db::DatabaseError(std::string("ORA-01756: ") + what, -1756);
    }
    char at(size_t k) const { return k < t_.size() ? t_[k] : '\0'; }

    void skipBlanks() {
        for (;;) {
            while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
            if (at(i_) == '-' && at(i_ + 1) == '-') {
                while (i_ < t_.size() && t_[i_] != '\n') ++i_;
            } else if (at(i_) == '/' && at(i_ + 1) == '*') {
                auto end = t_.find("*/", i_ + 2);
                if (end == std::string::npos) fail("comment not terminated");
                i_ = end + 2;
            } else {
                return;
            }
        }
    }

    std::string delimited(char quote) {
        std::string s;
        ++i_;
        for (;;) {
            if (i_ >= t_.size())
                fail(quote == '\'' ? "quoted string not properly terminated" : "quoted name not properly terminated");
            char c = t_[i_++];
            if (c == quote) {
                // A doubled quote stands for one quote in the content: 'it''s' is read as it's. A
                // single one ends the token.
                if (at(i_) != quote) return s;
                ++i_;
            }
            s += c;
        }
    }

    // Needs i_ to be on a character that is neither blank nor the start of a comment; run() sees
    // to that by calling skipBlanks() first.
    Token next() {
        const unsigned char c = static_cast<unsigned char>(t_[i_]);
        if (c == '\'') return {TokenKind::String, delimited('\'')};
        if (c == '"') return {TokenKind::Quoted, delimited('"')};
        if (isWordStart(c)) {
            size_t b = i_;
            while (i_ < t_.size() && isWordChar(static_cast<unsigned char>(t_[i_]))) ++i_;
            return {TokenKind::Word, db::upperCase(t_.substr(b, i_ - b))};
        }
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i_ + 1))))) return number();
        // Digits are word characters, so :1 is a parameter, while := falls through to the
        // two-character symbols.
        if (c == ':' && (isWordChar(static_cast<unsigned char>(at(i_ + 1))))) {
            size_t b = ++i_;
            while (i_ < t_.size() && isWordChar(static_cast<unsigned char>(t_[i_]))) ++i_;
            return {TokenKind::Param, db::upperCase(t_.substr(b, i_ - b))};
        }
        static const char* twoChar[] = {"||", "<>", "!=", "<=", ">=", ":=", "=>", ".."};
        for (auto* op : twoChar)
            if (t_.compare(i_, 2, op) == 0) {
                i_ += 2;
                return {TokenKind::Symbol, op};
            }
        ++i_;
        return {TokenKind::Symbol, std::string(1, char(c))};
    }

    Token number() {
        size_t b = i_;
        while (std::isdigit(static_cast<unsigned char>(at(i_)))) ++i_;
        // A dot followed by another dot belongs to the range symbol: 1..10 gives 1, then "..",
        // then 10.
        if (at(i_) == '.' && at(i_ + 1) != '.') {
            ++i_;
            while (std::isdigit(static_cast<unsigned char>(at(i_)))) ++i_;
        }
        // The letter is an exponent only if digits follow, with or without a sign. In 2ELSE the
        // number ends at 2 and ELSE becomes a word.
        if ((at(i_) == 'e' || at(i_) == 'E') &&
            (std::isdigit(static_cast<unsigned char>(at(i_ + 1))) ||
             ((at(i_ + 1) == '+' || at(i_ + 1) == '-') && std::isdigit(static_cast<unsigned char>(at(i_ + 2)))))) {
            i_ += 2;
            while (std::isdigit(static_cast<unsigned char>(at(i_)))) ++i_;
        }
        return {TokenKind::Number, t_.substr(b, i_ - b)};
    }

    // Held by reference, so the text must outlive the lexer; tokenize() uses it up within one
    // expression.
    const std::string& t_;
    size_t i_ = 0;
};

// Reverses delimited(): each quote inside the content is doubled again.
std::string quoted(const std::string& s, char q) {
    std::string r(1, q);
    for (char c : s) {
        r += c;
        if (c == q) r += q;
    }
    return r + q;
}

}  // namespace

Tokens tokenize(const std::string& text) { return Lexer(text).run(); }

std::string render(const Token& t) {
    switch (t.kind) {
    case TokenKind::Quoted: return quoted(t.text, '"');
    // Oracle treats the empty string as null, whereas SQLite tells them apart, so the literal is
    // written as NULL.
    case TokenKind::String: return t.text.empty() ? "NULL" : quoted(t.text, '\'');
    case TokenKind::Param: return ":" + t.text;
    default: return t.text;
    }
}

std::string render(const Tokens& tokens) {
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Only dots are joined to their neighbours, keeping A.B together. The space elsewhere
        // matters: two minus signs in a row would otherwise become the start of a "--" comment.
        bool glue = i == 0 || tokens[i].is(".") || tokens[i - 1].is(".");
        if (!glue) out += ' ';
        out += render(tokens[i]);
    }
    return out;
}

}  // namespace oracle
