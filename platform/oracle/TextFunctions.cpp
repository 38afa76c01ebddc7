/*
 * Gives SQLite a set of text functions that behave as Oracle's do. registerTextFunctions ties each
 * SQL name and argument count to a body, which reads its arguments and leaves its result, often
 * null for null input, in the SQLite context, or throws when the text would grow too long. SUBSTR,
 * INSTR and the pads count in characters, so they translate positions with the TextFold helpers
 * before cutting the UTF-8 bytes. LIKE has a matcher of its own that walks pattern and text by
 * pointer.
 */
#include "platform/oracle/internal/FunctionKit.h"

#include "platform/oracle/internal/TextFold.h"

#include "platform/db/SqlSession.h"

#include <cstring>
#include <string>

namespace oracle {
namespace {

// Longest text a function here makes (Oracle's VARCHAR2 in PL/SQL; the same
// functions serve PL/SQL expressions).
constexpr size_t kMaxTextLength = 32767;

[[noreturn]] void tooLong(const std::string& what) {
    throw db::DatabaseError(
        "ORA-01489: " + what + ": more than the " + std::to_string(kMaxTextLength) + " characters text may hold",
        -1489);
}

// Characters [from, from + count) of the text (0-based, counted in characters).
std::string characters(const std::string& s, size_t from, size_t count) {
    size_t b = byteOffset(s, from);
    // npos asks for the rest of the text and is tested apart, because from + npos would wrap
    // round. Any other count may reach past the end, since byteOffset stops at the size.
    size_t e = count == std::string::npos ? s.size() : byteOffset(s, from + count);
    return s.substr(b, e - b);
}

void substr(sqlite3_context* c, const Args& a) {
    if (anyNull(a)) return sqlite3_result_null(c);
    const std::string s = a[0].text();
    const long long n = static_cast<long long>(characterCount(s));
    long long pos = a[1].integer();
    if (pos == 0) pos = 1;
    // A negative position counts from the end: -2 in a text of 5 characters becomes 4, the last
    // but one. One that reaches back before the first character stays below 1 and gives null.
    if (pos < 0) pos += n + 1;
    if (pos < 1 || pos > n) return sqlite3_result_null(c);
    long long len = a.size() > 2 ? a[2].integer() : n;
    if (len < 1) return sqlite3_result_null(c);
    setText(c, characters(s, size_t(pos - 1), size_t(len)));
}

// Collects the start of every match first, then picks the wanted occurrence from the front or from
// the back. The result is a 1-based character position, or 0 when there is no such occurrence.
void instr(sqlite3_context* c, const Args& a) {
    if (anyNull(a)) return sqlite3_result_null(c);
    const std::string s = a[0].text(), sub = a[1].text();
    long long pos = a.size() > 2 ? a[2].integer() : 1;
    long long occurrence = a.size() > 3 ? a[3].integer() : 1;
    if (pos == 0 || occurrence < 1) return sqlite3_result_int64(c, 0);
    std::vector<size_t> starts;  // character positions (1-based) of every match
    size_t counted = 0, characters = 0;  // characters in s[0, counted)
    // Searching again from b + 1 rather than after the match lets overlapping matches count: 'AA'
    // is found in 'AAA' at 1 and at 2.
    for (size_t b = s.find(sub); b != std::string::npos; b = s.find(sub, b + 1)) {
        // The count resumes where the previous match left it, so the text is walked once however
        // many matches there are.
        for (; counted < b; ++counted) characters += !isContinuation(s[counted]);
        starts.push_back(characters + 1);
    }
    long long n = static_cast<long long>(characterCount(s));
    long long found = 0, seen = 0;
    if (pos > 0) {
        for (size_t k = 0; k < starts.size() && !found; ++k)
            if (static_cast<long long>(starts[k]) >= pos && ++seen == occurrence)
                found = static_cast<long long>(starts[k]);
    } else {
        // In 'ABCABC' with position -3 the limit is 6 - 3 + 1 = 4, so the 'B' at 5 is passed over
        // and the one at 2 is found. Only the start of a match has to lie at or before the limit.
        long long limit = n + pos + 1;  // search backwards from here
        for (size_t k = starts.size(); k-- > 0 && !found;)
            if (static_cast<long long>(starts[k]) <= limit && ++seen == occurrence)
                found = static_cast<long long>(starts[k]);
    }
    sqlite3_result_int64(c, found);
}

void pad(sqlite3_context* c, const Args& a, bool left) {
    if (anyNull(a)) return sqlite3_result_null(c);
    const std::string s = a[0].text();
    const std::string fill = a.size() > 2 ? a[2].text() : " ";
    long long width = a[1].integer();
    if (width < 1 || fill.empty()) return sqlite3_result_null(c);
    // Checked before anything is built, so a huge width fails at once instead of filling memory.
    // The cast is sound because widths below 1 have already returned.
    if (size_t(width) > kMaxTextLength)
        tooLong(std::string(left ? "LPAD" : "RPAD") + " to " + std::to_string(width) + " characters");
    size_t n = characterCount(s);
    // Text that is already wide enough is cut to its first characters, for LPAD as well as RPAD.
    if (n >= size_t(width)) return setText(c, characters(s, 0, size_t(width)));
    std::string padding;
    const size_t fillChars = characterCount(fill);
    if (fillChars == 0) return sqlite3_result_null(c);  // only stray continuation bytes: no character to pad with
    // The fill repeats character by character and may stop partway: '7' padded on the left to 4
    // with 'ab' gets 'a', 'b', 'a' and becomes 'aba7'.
    for (size_t k = 0; k < size_t(width) - n; ++k) padding += characters(fill, k % fillChars, 1);
    setText(c, left ? padding + s : s + padding);
}
void lpad(sqlite3_context* c, const Args& a) { pad(c, a, true); }
void rpad(sqlite3_context* c, const Args& a) { pad(c, a, false); }

void trimSides(sqlite3_context* c, const Args& a, bool left, bool right) {
    if (anyNull(a)) return sqlite3_result_null(c);
    std::string s = a[0].text();
    const std::string set = a.size() > 1 ? a[1].text() : " ";
    size_t b = left ? s.find_first_not_of(set) : 0;
    if (b == std::string::npos) return sqlite3_result_null(c);
    // When RTRIM finds nothing but characters of the set, e is npos and e - b + 1 wraps to 0, so
    // the text passed on is empty. With left set, that case has already returned null above.
    size_t e = right ? s.find_last_not_of(set) : s.size() - 1;
    setText(c, s.substr(b, e - b + 1));
}
void trim(sqlite3_context* c, const Args& a) { trimSides(c, a, true, true); }
void ltrim(sqlite3_context* c, const Args& a) { trimSides(c, a, true, false); }
void rtrim(sqlite3_context* c, const Args& a) { trimSides(c, a, false, true); }

void replace(sqlite3_context* c, const Args& a) {
    // Only a null text gives null. A null search text leaves the text unchanged, and a null
    // replacement deletes the matches.
    if (a[0].null()) return sqlite3_result_null(c);
    std::string s = a[0].text();
    const std::string from = a[1].null() ? "" : a[1].text();
    const std::string to = a.size() > 2 && !a[2].null() ? a[2].text() : "";
    if (from.empty()) return setText(c, s);
    size_t count = 0;
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + from.size())) ++count;
    // The exact size in bytes, known before building: 'banana' with 'an' replaced by 'x' has 2
    // matches, so 6 - 4 + 2 = 4. The subtraction cannot go below zero because the matches counted
    // do not overlap.
    const size_t size = s.size() - count * from.size() + count * to.size();
    // Text may grow up to the limit; text already longer (a CLOB) may only shrink or keep its size.
    if (size > kMaxTextLength && size > s.size()) tooLong("REPLACE giving " + std::to_string(size) + " bytes");
    std::string out;
    out.reserve(size);
    size_t done = 0;
    // Must step over matches just as the counting loop does, or the size checked and reserved
    // would not be the size built.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, done)) {
        out.append(s, done, p - done);
        out += to;
        done = p + from.size();
    }
    out.append(s, done, std::string::npos);
    setText(c, out);
}

void upper(sqlite3_context* c, const Args& a) {
    a[0].null() ? sqlite3_result_null(c) : setText(c, upperText(a[0].text()));
}
void lower(sqlite3_context* c, const Args& a) {
    a[0].null() ? sqlite3_result_null(c) : setText(c, lowerText(a[0].text()));
}

// a || b: null counts as empty text; an empty result is null.
void concat(sqlite3_context* c, const Args& a) {
    std::string s;
    for (auto& x : a) s += x.text();
    setText(c, s);
}

void chr(sqlite3_context* c, const Args& a) {
    if (a[0].null()) return sqlite3_result_null(c);
    unsigned long cp = static_cast<unsigned long>(a[0].integer());
    std::string s;
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) s += char(0xC0 | (cp >> 6)), s += char(0x80 | (cp & 0x3F));
    else s += char(0xE0 | (cp >> 12)), s += char(0x80 | ((cp >> 6) & 0x3F)), s += char(0x80 | (cp & 0x3F));
    // The length is passed explicitly, so CHR(0) yields a one-byte text instead of an empty one.
    // SQLITE_TRANSIENT makes SQLite copy the bytes before s is destroyed.
    sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Start of the character after the one at x: skips UTF-8 continuation bytes
// and never steps over the terminating NUL, also in malformed text.
const char* nextChar(const char* x) {
    if (!*x) return x;
    ++x;
    while ((static_cast<unsigned char>(*x) & 0xC0) == 0x80) ++x;
    return x;
}

// Case-sensitive LIKE over characters, with an optional escape character.
// On a mismatch it goes back to the last "%" only, letting it take one more
// character: time bounded by the pattern's length times the text's, however
// many "%" the pattern holds.
bool likeMatch(const char* p, const char* s, const std::string& escape) {
    const char* starP = nullptr;  // pattern just after the last "%" seen
    const char* starS = nullptr;  // where the text stood against it
    for (;;) {
        bool matched = false;
        // A used-up pattern with text left over is a mismatch, not yet a failure: an earlier "%"
        // may still take more, as '%a' needs to against 'aba'.
        if (!*p) {
            if (!*s) return true;
        } else {
            const char* afterP = nextChar(p);
            if (!escape.empty() && std::string(p, afterP) == escape) {
                const char* literal = afterP;
                // An escape character that ends the pattern has nothing to stand for, so the match
                // fails outright.
                if (!*literal) return false;
                const char* afterLiteral = nextChar(literal);
                const char* afterS = nextChar(s);
                if (*s && std::string(literal, afterLiteral) == std::string(s, afterS)) {
                    p = afterLiteral, s = afterS;
                    matched = true;
                }
            } else if (*p == '%') {
                while (*p == '%') ++p;
                // A "%" at the end takes whatever text remains.
                if (!*p) return true;
                starP = p, starS = s;
                continue;
            } else if (*p == '_') {
                if (*s) {
                    p += 1, s = nextChar(s);
                    matched = true;
                }
            } else if (*s && *p == *s) {
                ++p, ++s;
                matched = true;
            }
        }
        if (matched) continue;
        if (!starP || !*starS) return false;
        // For '%ab' against 'aab', "%" first takes nothing and 'b' fails on the second 'a'; it
        // then takes one 'a', and 'ab' matches the rest.
        starS = nextChar(starS);
        p = starP, s = starS;
    }
}

// SQLite evaluates X LIKE Y ESCAPE Z as like(Y, X, Z), which is why the pattern is the first
// argument and the value the second.
void like(sqlite3_context* c, const Args& a) {
    if (anyNull(a)) return sqlite3_result_null(c);
    const std::string pattern = a[0].text(), value = a[1].text();
    sqlite3_result_int(c, likeMatch(pattern.c_str(), value.c_str(), a.size() > 2 ? a[2].text() : ""));
}

}  // namespace

void registerTextFunctions(sqlite3* db, FunctionHost* host) {
    struct Def {
        const char* name;
        // The argument counts accepted, with -1 as SQLite's mark for any number. Bodies index
        // their required arguments unchecked and test a.size() only for optional ones, so lowering
        // a count here means changing the body too.
        std::vector<int> argcs;
        FunctionBody body;
    };
    const Def defs[] = {
        {"SUBSTR", {2, 3}, substr}, {"INSTR", {2, 3, 4}, instr},  {"LPAD", {2, 3}, lpad},
        {"RPAD", {2, 3}, rpad},     {"TRIM", {1}, trim},          {"LTRIM", {1, 2}, ltrim},
        {"RTRIM", {1, 2}, rtrim},   {"REPLACE", {2, 3}, replace}, {"UPPER", {1}, upper},
        {"LOWER", {1}, lower},      {"ORA_CONCAT", {-1}, concat}, {"CONCAT", {2}, concat},
        {"CHR", {1}, chr},          {"LIKE", {2, 3}, like},
    };
    for (const auto& d : defs)
        for (int n : d.argcs) addFunction(db, host, d.name, n, d.body);
}

}  // namespace oracle
