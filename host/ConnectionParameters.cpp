/*
 * Turns a connection parameter into a number, all or nothing: text left over after the number
 * discards the whole value.
 */
#include "host/ConnectionParameters.h"

#include <cmath>
#include <cstdlib>

double numericParameter(const db::Database& database, const std::string& name, double fallback) {
    const std::string text = database.paramValue(name);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Without digits strtod does not advance; "inf" and "nan" do parse, so they need the second
    // test.
    if (end == begin || !std::isfinite(value)) return fallback;
    while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
    // "12 " gives 12, while "12x" stops at the x and gives the fallback.
    return *end == '\0' ? value : fallback;
}
