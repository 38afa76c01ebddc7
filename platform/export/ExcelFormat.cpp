#include "platform/export/ExcelFormat.h"

#include "platform/grid/DisplayFormat.h"

#include <cmath>
#include <vector>

namespace exporting {
namespace {

// Literal text as Excel reads it: in double quotes (a double quote inside
// written as \").
std::string quoted(const std::string& text) {
    if (text.empty()) return {};
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\\\"\"";
        else out += c;
    }
    return out + "\"";
}

// One number section: the literal text around the placeholders is kept in
// place, the placeholders are written again from what they ask for.
std::string numberSection(const std::string& section) {
    const grid::NumberPattern p = grid::parseNumberPattern(section);
    std::string integer(static_cast<std::size_t>(p.minInteger), '0');
    if (p.grouping) {
        if (integer.size() < 4) integer.insert(0, 4 - integer.size(), '#');
        integer.insert(integer.size() - 3, 1, ',');
    } else if (integer.empty()) {
        integer = "#";
    }
    std::string out = quoted(p.prefix) + integer;
    if (p.maxFraction > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(p.minFraction), '0');
        out.append(static_cast<std::size_t>(p.maxFraction - p.minFraction), '#');
    }
    return out + quoted(p.suffix);
}

// Characters Excel shows as they are in a date format.
bool plainDateLiteral(char c) { return c == '/' || c == ':' || c == ' ' || c == '-' || c == '.' || c == ','; }

}  // namespace

std::string excelNumberFormat(const std::string& displayFormat) {
    if (displayFormat.empty()) return {};
    const std::vector<std::string> sections = grid::splitSections(displayFormat);
    const std::string first = numberSection(sections[0]);
    if (sections.size() == 1) return first;
    // An empty section shows as the first one (negative numbers with their sign).
    std::string out = first;
    out += ';';
    out += sections[1].empty() ? "-" + first : numberSection(sections[1]);
    if (sections.size() > 2) {
        out += ';';
        out += sections[2].empty() ? first : numberSection(sections[2]);
    }
    return out;
}

std::string excelDateFormat(const std::string& displayFormat) {
    std::string out;
    std::string literal;
    auto flushLiteral = [&] {
        out += quoted(literal);
        literal.clear();
    };
    grid::scanDateFormat(
        displayFormat, [&](const std::string& text) { literal += text; },
        [&](char c, char letter, std::size_t run) {
            const bool two = run >= 2;
            std::string code;
            switch (letter) {
            case 'd': code = two ? "dd" : "d"; break;
            case 'm': code = two ? "mm" : "m"; break;  // after an hour Excel reads it as minutes too
            case 'y': code = run <= 2 ? "yy" : "yyyy"; break;
            case 'h': code = two ? "hh" : "h"; break;
            case 'n': code = two ? "mm" : "m"; break;
            case 's': code = two ? "ss" : "s"; break;
            case 'z': code = run >= 3 ? "000" : "0"; break;
            default:
                if (plainDateLiteral(c) && literal.empty()) out.append(run, c);
                else literal.append(run, c);
                return;
            }
            flushLiteral();
            out += code;
        });
    flushLiteral();
    return out;
}

bool excelSerial(double days, double& serial) {
    if (!std::isfinite(days)) return false;
    if (days >= 61 || (days >= 0 && days < 1)) {
        serial = days;
        return true;
    }
    if (days >= 2) {
        serial = days - 1;
        return true;
    }
    return false;
}

}  // namespace exporting
