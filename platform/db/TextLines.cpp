/*
 * Keeps a list of lines and converts it to and from a single string. Changes to the list end in
 * changed(), which calls the owner's hook after the new content is in place, so the hook can read
 * it.
 */
#include "platform/db/TextLines.h"

namespace db {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The bound includes text.size(), so the rest after a final line break gets a pass of its own;
    // the test below then drops it when empty. "a\n\nb" gives "a", "" and "b", while "a\n" gives
    // just "a" and an empty text gives no lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end < text.size() || !line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void TextLines::add(const std::string& line) {
    lines_.push_back(line);
    changed();
}

void TextLines::clear() {
    // Clearing an empty list changes nothing, so the hook stays quiet.
    if (lines_.empty()) return;
    lines_.clear();
    changed();
}

// Not a full inverse of setText: the lines "a" and "" join to "a\n", which splits back into "a"
// alone.
std::string TextLines::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

void TextLines::setText(const std::string& text) { setLines(splitLines(text)); }

void TextLines::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    changed();
}

void TextLines::setLine(std::size_t i, const std::string& line) {
    // at() throws std::out_of_range for a bad index, before the hook is called.
    lines_.at(i) = line;
    changed();
}

void TextLines::changed() {
    if (onChange) onChange();
}

}  // namespace db
