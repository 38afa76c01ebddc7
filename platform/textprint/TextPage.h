#pragma once
// A dot-matrix job as pages of placed texts, and its two renderings: the
// page as text (lines by columns) and the raw bytes the printer gets.
#include <string>
#include <vector>

namespace textprint {

struct PageGeometry {
    int lines = 66;  // lines a page
    int columns = 80;  // in the default pitch
    int linesPerInch = 6;
    int charactersPerInch = 10;  // the default pitch
};

// One text on a page. The column is counted in the default pitch; a right
// text ends at its column. The text is already cleaned and cut to the page.
struct PlacedText {
    int line = 1;
    int column = 1;
    bool right = false;
    int charactersPerInch = 10;
    std::string text;  // UTF-8
};

struct TextPage {
    std::vector<PlacedText> texts;
};

struct TextJob {
    PageGeometry geometry;
    std::string title;
    std::vector<TextPage> pages;
};

// The text with every character below 32 (and DEL and the C1 controls) made a blank.
std::string blankControlCodes(const std::string& text);

// Places a text: control codes become blanks, the characters that would fall
// left of the page or past its last column are cut (never wrapped), and a text
// on a line outside the page is dropped (nullopt-like: empty text).
PlacedText placeText(const PageGeometry& geometry, int line, int column, bool right, int charactersPerInch,
                     const std::string& text);

// Horizontal position of the first character, in 1/60 inch from the left edge.
int horizontalPosition(const PageGeometry& geometry, const PlacedText& text);

// The page as `lines` strings of `columns` characters each (UTF-8). Each
// character takes one column; a right text ends at its column.
std::vector<std::string> pageLines(const PageGeometry& geometry, const TextPage& page);

// The raw job: reset, 6 (or 8) lines per inch, page length in lines; per line
// its texts in order of position, each with its pitch and absolute position,
// then CR LF; a form feed ends every page. Texts go out in Latin-1 ("?" for
// characters it lacks).
std::string rawJob(const TextJob& job);

}  // namespace textprint
