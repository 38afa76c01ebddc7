#pragma once
// An ordered list of text lines (an SQL statement, a parameter list), with a
// hook that tells the owner when the text changed.
#include <functional>
#include <string>
#include <vector>

namespace db {

// The lines of `text` split at line breaks ("\r\n" or "\n"); a final line
// break does not start another line.
std::vector<std::string> splitLines(const std::string& text);

class TextLines {
public:
    void add(const std::string& line);
    void clear();
    // All lines joined with "\n" (no trailing line break).
    std::string text() const;
    // Replaces the lines by `text` split at line breaks ("\r\n" or "\n").
    void setText(const std::string& text);
    void setLines(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t count() const { return lines_.size(); }
    const std::string& operator[](std::size_t i) const { return lines_.at(i); }
    void setLine(std::size_t i, const std::string& line);

    // Called after every change.
    std::function<void()> onChange;

private:
    void changed();
    std::vector<std::string> lines_;
};

}  // namespace db
