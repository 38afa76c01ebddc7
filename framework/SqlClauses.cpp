/*
 * Quotes names and texts for SQL, finds marker lines, swaps a query's statement and turns typed
 * dates and numbers into one fixed form. The two parsers trim their input, return false for
 * anything they do not fully understand and write `out` only on success. sqlNumber splits the
 * digits and leaves the final form to canonicalSqlNumber.
 */
#include "framework/SqlClauses.h"

#include "platform/db/Convert.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <exception>
#include <utility>

std::string quotedSqlName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string quotedSqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Doubling keeps the quote inside the literal: d'agua becomes 'd''agua'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

int lastLineHolding(const std::vector<std::string>& lines, const std::string& marker) {
    // The index is signed so that the loop can end below 0; an empty list gives -1 at once.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[std::size_t(i)].find(marker) != std::string::npos) return i;
    return -1;
}

bool holds(const std::vector<std::string>& lines, const std::string& marker) {
    return lastLineHolding(lines, marker) >= 0;
}

void reopenWith(db::Query& query, const std::vector<std::string>& lines) {
    // Taken before anything changes, as the way back if the open fails.
    const std::vector<std::string> previous = query.sql().lines();
    const bool wasOpen = query.active();
    try {
        query.close();
        query.sql().setLines(lines);
        query.open();
    } catch (...) {
        // Held here because the recovery below may raise and swallow an error of its own.
        const std::exception_ptr error = std::current_exception();
        try {
            query.close();
            query.sql().setLines(previous);
            if (wasOpen) query.open();
        } catch (...) {
            // the first failure is the one reported
        }
        std::rethrow_exception(error);
    }
}

std::string canonicalSqlNumber(std::string whole, std::string fraction, bool negative) {
    // For "000" the search finds nothing and the limit erases the whole text; the next line but
    // one then puts "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // When all are zeros, npos + 1 wraps to 0 and the fraction is emptied.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty()) whole = "0";
    std::string out = whole;
    if (!fraction.empty()) out += "." + fraction;
    if (negative && out != "0") out = "-" + out;
    return out;
}

bool sqlShortDate(const std::string& typed, std::string& out) {
    const std::string text = db::trimmed(typed);
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Four digits at most keep the sums small; the exact lengths are checked after the
            // loop.
            if (++digits[n] > 4) return false;
            part[n] = part[n] * 10 + (c - '0');
        } else if (c == '/' && n < 2 && digits[n] > 0) {
            ++n;
        } else {
            return false;
        }
    }
    if (n != 2 || digits[0] > 2 || digits[1] > 2 || (digits[2] != 2 && digits[2] != 4)) return false;
    int day = part[0], month = part[1], year = part[2];
    // Year 49 becomes 2049 and 50 becomes 1950.
    if (digits[2] == 2) year += year < 50 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1 || year < 1) return false;
    int y = 0, m = 0, d = 0;
    // A day the month does not have comes back from the day number as another date.
    db::civilDate(db::dayNumber(year, month, day), y, m, d);
    if (y != year || m != month || d != day) return false;  // 31/02 and the like
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
    out = buffer;
    return true;
}

bool sqlNumber(const std::string& typed, std::string& out) {
    const std::string text = db::trimmed(typed);
    const auto digit = [&](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string whole, fraction;
    std::size_t group = 0;  // digits since the last thousands point
    bool grouped = false;
    while (i < text.size()) {
        if (digit(i)) {
            whole += text[i++];
            ++group;
        } else if (text[i] == '.' && group > 0 && (grouped ? group == 3 : group <= 3)) {
            // A thousands point stands after one to three digits, then every three.
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    // "1.23" fails here with two digits in its last group, while "1234.5" stops at the point and
    // fails below for its unread rest.
    if (grouped && group != 3) return false;
    if (i < text.size() && text[i] == ',') {
        ++i;
        while (digit(i)) fraction += text[i++];
    }
    // A lone comma is refused, but "5," and ",5" pass as 5 and 0.5.
    if (i != text.size() || (whole.empty() && fraction.empty())) return false;
    out = canonicalSqlNumber(std::move(whole), std::move(fraction), negative);
    return true;
}
