/*
 * Cuts placed texts to the page and renders whole pages as a character grid or as printer bytes.
 * placeText comes first: it stores a cleaned text with a column that still fits what was kept, and
 * the renderers work out positions from that stored text alone. Text is handled as UTF-32 inside,
 * so that one element is one code point for counting and cutting, and goes back to UTF-8 in the
 * results. No state is kept between calls.
 */
#include "platform/textprint/TextPage.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace textprint {
namespace {

constexpr char ESC = 0x1b;
// Absorbs rounding in the sums of fractions of an inch, so a character that ends exactly on the
// page edge is not cut.
constexpr double kEpsilon = 1e-9;

std::u32string wide(const std::string& text) { return QString::fromStdString(text).toStdU32String(); }
std::string narrow(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

bool isControl(char32_t c) { return c < 32 || (c >= 0x7f && c <= 0x9f); }

double pageWidthInches(const PageGeometry& geometry) { return double(geometry.columns) / geometry.charactersPerInch; }

// Left edge of the first character, in inches, before any cut.
double startInches(const PageGeometry& geometry, int column, bool right, int cpi, std::size_t length) {
    // At a default pitch of 10, a left text at column 5 starts at 0.4 inch. A right text of 3
    // characters at 10 per inch ending at column 10 starts at 1.0 - 0.3 = 0.7 inch, the left edge
    // of column 8.
    if (!right) return double(column - 1) / geometry.charactersPerInch;
    return double(column) / geometry.charactersPerInch - double(length) / cpi;
}

}  // namespace

// The exchange is one for one, so the characters after a control code keep their positions. rawJob
// does not filter again: an escape character left in a text would reach the printer as a command.
std::string blankControlCodes(const std::string& text) {
    std::u32string characters = wide(text);
    for (char32_t& c : characters)
        if (isControl(c)) c = U' ';
    return narrow(characters);
}

// The cut is made in inches, because the text's pitch may differ from the one columns are counted
// in. On 80 columns at 10 per inch the page is 8 inches wide: "ABCDE" placed left at column 78
// starts at 7.7, C ends at 8.0 and stays, D and E are dropped.
PlacedText placeText(const PageGeometry& geometry, int line, int column, bool right, int charactersPerInch,
                     const std::string& text) {
    PlacedText placed{line, column, right, charactersPerInch, {}};
    if (line < 1 || line > geometry.lines || charactersPerInch <= 0) return placed;
    const std::u32string characters = wide(blankControlCodes(text));
    const double start = startInches(geometry, column, right, charactersPerInch, characters.size());
    const double width = pageWidthInches(geometry);
    std::u32string kept;
    // The size stands for "nothing kept yet"; the first character that fits replaces it.
    std::size_t first = characters.size();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const double left = start + double(i) / charactersPerInch;
        const double rightEdge = start + double(i + 1) / charactersPerInch;
        if (left < -kEpsilon || rightEdge > width + kEpsilon) continue;
        if (first == characters.size()) first = i;
        kept.push_back(characters[i]);
    }
    placed.text = narrow(kept);
    // A right text cut at its end now ends at the last column it reaches; a
    // left one cut at its start begins at the first column.
    if (!kept.empty()) {
        // "ABCDE" placed left at column -1 starts at -0.2 inch, loses A and B, and is stored as
        // "CDE" at column 1. Placed right at column 82 of 80, it keeps "ABC" and is stored as
        // ending at column 80.
        const double keptStart = start + double(first) / charactersPerInch;
        if (right) {
            const double keptEnd = keptStart + double(kept.size()) / charactersPerInch;
            placed.column = int(std::lround(keptEnd * geometry.charactersPerInch));
        } else if (keptStart > start + kEpsilon) {
            placed.column = int(std::lround(keptStart * geometry.charactersPerInch)) + 1;
        }
    }
    return placed;
}

int horizontalPosition(const PageGeometry& geometry, const PlacedText& text) {
    const std::size_t length = wide(text.text).size();
    const double start = startInches(geometry, text.column, text.right, text.charactersPerInch, length);
    // Column 5 at 10 per inch is 0.4 inch, so 24. Rounding of a stored column can put a start
    // slightly left of the page, hence the floor at 0.
    return std::max(0, int(std::lround(start * 60)));
}

std::vector<std::string> pageLines(const PageGeometry& geometry, const TextPage& page) {
    std::vector<std::u32string> grid(std::size_t(std::max(0, geometry.lines)),
                                     std::u32string(std::size_t(std::max(0, geometry.columns)), U' '));
    // Where texts overlap, the later one in the list overwrites the earlier one's cells.
    for (const PlacedText& placed : page.texts) {
        if (placed.line < 1 || placed.line > geometry.lines) continue;
        const std::u32string characters = wide(placed.text);
        const long first = placed.right ? placed.column - long(characters.size()) + 1 : placed.column;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const long column = first + long(i);
            if (column >= 1 && column <= geometry.columns)
                grid[std::size_t(placed.line - 1)][std::size_t(column - 1)] = characters[i];
        }
    }
    std::vector<std::string> lines;
    lines.reserve(grid.size());
    for (const std::u32string& line : grid) lines.push_back(narrow(line));
    return lines;
}

std::string rawJob(const TextJob& job) {
    const PageGeometry& geometry = job.geometry;
    std::string out;
    out += {ESC, '@'};
    out += {ESC, geometry.linesPerInch == 8 ? '0' : '2'};
    // The length goes out as a single byte, hence the clamp. It is counted in lines of the current
    // spacing, so the spacing command has to come before it.
    out += {ESC, 'C', char(std::clamp(geometry.lines, 1, 127))};
    for (const TextPage& page : job.pages) {
        std::map<int, std::vector<const PlacedText*>> byLine;
        for (const PlacedText& placed : page.texts)
            if (!placed.text.empty() && placed.line >= 1 && placed.line <= geometry.lines)
                byLine[placed.line].push_back(&placed);
        // Lines after the last text are not written; the form feed skips the rest of the page.
        // Empty lines before it still need their CR LF to keep the count.
        const int lastLine = byLine.empty() ? 0 : byLine.rbegin()->first;
        for (int line = 1; line <= lastLine; ++line) {
            auto found = byLine.find(line);
            if (found != byLine.end()) {
                std::vector<const PlacedText*>& texts = found->second;
                // Texts go out from left to right; those at the same position keep the order they
                // were placed in.
                std::stable_sort(texts.begin(), texts.end(), [&](const PlacedText* a, const PlacedText* b) {
                    return horizontalPosition(geometry, *a) < horizontalPosition(geometry, *b);
                });
                for (const PlacedText* placed : texts) {
                    // The pitch is set anew for each text, so that condensed print does not carry
                    // over from the one before.
                    out += {ESC, 'P'};
                    out += char(placed->charactersPerInch >= 17 ? 0x0f : 0x12);
                    const int position = horizontalPosition(geometry, *placed);
                    // The low byte goes first: position 300 (5 inches) is sent as 44, 1.
                    out += {ESC, '$', char(position & 0xff), char((position >> 8) & 0xff)};
                    // Code points up to 0xff equal their Latin-1 bytes, so "ã" goes out as 0xe3,
                    // while "€" (U+20AC) becomes "?".
                    for (char32_t c : wide(placed->text)) out += c <= 0xff ? char(c) : '?';
                }
            }
            out += "\r\n";
        }
        out += '\f';
    }
    return out;
}

}  // namespace textprint
