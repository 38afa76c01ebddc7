/*
 * Converts between day numbers and text by walking an Oracle date mask. Both directions scan an
 * upper-case copy of the mask with elementAt, which gives the element at a position or null for a
 * literal character. formatDate splits the day number with toCivil and appends the text of each
 * element. parseDate fills a CivilTime from the input, checks its ranges once the whole text is
 * read, and joins it again with fromCivil. The fraction of a day number carries the time, to the
 * second.
 */
#include "platform/oracle/DateFormat.h"

#include "platform/db/Convert.h"
#include "platform/db/SqlSession.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace oracle {
namespace {

const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                               "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
// parseDate recognises a month by comparing three bytes with this table, so the entries must stay
// three bytes long and in calendar order: index k stands for month k + 1.
const char* const kMonthsShort[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Index 0 is Sunday, to match the weekday computed in formatDate.
const char* const kDays[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                             "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const char* const kDaysShort[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Mask elements, longest first so that "HH24" wins over "HH" and "YYYY" over "YY".
const char* const kElements[] = {"MONTH", "YYYY", "RRRR", "HH24", "HH12", "YYY", "MON", "DAY",
                                 "A.M.",  "P.M.", "DDD",  "YY",   "RR",   "MM",  "DD",  "DY",
                                 "HH",    "MI",   "SS",   "AM",   "PM",   "FM",  "Y",   "D"};

const char* elementAt(const std::string& upperMask, size_t i) {
    for (auto* e : kElements)
        if (upperMask.compare(i, std::char_traits<char>::length(e), e) == 0) return e;
    return nullptr;
}

// With fill, the number is padded with zeros, so 3 at width 2 gives "03"; without it the width
// becomes 0 and the result is "3". A number wider than the width is not cut.
std::string padded(long v, int width, bool fill) {
    char b[32];
    std::snprintf(b, sizeof b, fill ? "%0*ld" : "%*ld", fill ? width : 0, v);
    return b;
}

// The code comes as text to keep its leading zero in the message, while atoi drops it for the
// numeric code: "01858" gives "ORA-01858" and -1858.
[[noreturn]] void badDate(const char* code, const char* text) {
    throw db::DatabaseError(std::string("ORA-") + code + ": " + text, -std::atoi(code));
}

}  // namespace

// The month must be 1 to 12 because it indexes the table directly. February has 28 days in 1900
// and 29 in 2000.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

CivilTime toCivil(double days) {
    if (!db::inCalendar(days)) db::outsideCalendar();
    CivilTime t;
    double whole = std::floor(days);
    // Rounding to whole seconds absorbs the error of the binary fraction but can reach 86400:
    // 0.999999 of a day is about 86399.9 seconds. The carry below then gives 00:00:00 of the next
    // day instead of hour 24.
    long seconds = std::lround((days - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    db::civilDate(std::int64_t(whole), t.year, t.month, t.day);
    t.hour = int(seconds / 3600);
    t.minute = int(seconds / 60 % 60);
    t.second = int(seconds % 60);
    return t;
}

double fromCivil(const CivilTime& t) {
    return double(db::dayNumber(t.year, t.month, t.day)) + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

bool isDateMask(const std::string& mask) {
    // A 9 or a 0 marks a number mask. HH24 and HH12 contain neither digit, so they do not rule out
    // a date mask.
    return mask.find_first_of("90") == std::string::npos &&
           db::upperCase(mask).find_first_of("DMYHSR") != std::string::npos;
}

std::string formatDate(double days, const std::string& mask) {
    const CivilTime t = toCivil(days);
    const std::string m = db::upperCase(mask);
    // Day 1 gives 0. Adding 7 before the second remainder keeps earlier days in range: day 0
    // leaves -1, which becomes 6, a Saturday.
    const long weekday = ((long(std::floor(days)) - 1) % 7 + 7) % 7;  // 1899-12-31 was a Sunday
    std::string out;
    bool fill = true;
    for (size_t i = 0; i < m.size();) {
        if (m[i] == '"') {
            // Quoted text is taken from the mask as written, to keep its case, and loses its
            // quotes. Without a closing quote the rest of the mask is literal.
            size_t end = mask.find('"', i + 1);
            out += mask.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? m.size() : end + 1;
            continue;
        }
        const char* e = elementAt(m, i);
        if (!e) {
            out += mask[i++];
            continue;
        }
        std::string el = e;
        i += el.size();
        // Hours 0 and 12 both show as 12, and hour 15 shows as 3.
        int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        // FM writes nothing itself: it turns zero filling off, and a second FM turns it on again.
        // "FMDD/MM" gives 5/3 for 5 March.
        if (el == "FM") fill = !fill;
        else if (el == "YYYY" || el == "RRRR") out += padded(t.year, 4, fill);
        else if (el == "YYY") out += padded(t.year % 1000, 3, fill);
        else if (el == "YY" || el == "RR") out += padded(t.year % 100, 2, fill);
        else if (el == "Y") out += padded(t.year % 10, 1, fill);
        else if (el == "MM") out += padded(t.month, 2, fill);
        else if (el == "MON") out += kMonthsShort[t.month - 1];
        else if (el == "MONTH") out += kMonths[t.month - 1];
        else if (el == "DD") out += padded(t.day, 2, fill);
        else if (el == "DDD") out += padded(long(std::floor(days) - fromCivil({t.year, 1, 1, 0, 0, 0})) + 1, 3, fill);
        else if (el == "D") out += std::to_string(weekday + 1);
        else if (el == "DY") out += kDaysShort[weekday];
        else if (el == "DAY") out += kDays[weekday];
        else if (el == "HH24") out += padded(t.hour, 2, fill);
        else if (el == "HH" || el == "HH12") out += padded(hour12, 2, fill);
        else if (el == "MI") out += padded(t.minute, 2, fill);
        else if (el == "SS") out += padded(t.second, 2, fill);
        else out += t.hour < 12 ? (el.size() == 4 ? "A.M." : "AM") : (el.size() == 4 ? "P.M." : "PM");
    }
    return out;
}

// Literal characters of the mask are skipped and separators in the text are passed over without
// comparing the two, so "25-12-2024" fits DD/MM/YYYY.
double parseDate(const std::string& text, const std::string& mask, double today) {
    const CivilTime now = toCivil(today);
    // Fields that the mask or a short text leaves out keep these values: today's year and month,
    // the first day, midnight.
    CivilTime t{now.year, now.month, 1, 0, 0, 0};
    const std::string m = db::upperCase(mask);
    const std::string s = db::upperCase(text);
    size_t p = 0;
    bool pm = false, twelveHour = false;
    auto skipSeparators = [&] {
        while (p < s.size() && !std::isalnum(static_cast<unsigned char>(s[p]))) ++p;
    };
    auto readNumber = [&](int maxDigits) {
        skipSeparators();
        // One digit is enough, as reading stops at the first character that is no digit. The limit
        // is what separates fields written together, such as 25122024 under DDMMYYYY.
        size_t b = p;
        while (p < s.size() && p - b < size_t(maxDigits) && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
        if (p == b) badDate("01858", "a non-numeric character was found where a numeric was expected");
        return std::stoi(s.substr(b, p - b));
    };
    for (size_t i = 0; i < m.size();) {
        const char* e = elementAt(m, i);
        if (!e) {
            ++i;
            continue;
        }
        std::string el = e;
        i += el.size();
        skipSeparators();
        if (p >= s.size()) break;  // Oracle accepts text that ends before the mask
        if (el == "YYYY" || el == "RRRR") t.year = readNumber(4);
        else if (el == "YY" || el == "RR") {
            int y = readNumber(2);
            // RR splits at 50: 49 means 2049 and 50 means 1950. YY takes the century of today, so
            // in 2024 both fall in the 2000s.
            t.year = el == "RR" ? (y < 50 ? 2000 + y : 1900 + y) : now.year / 100 * 100 + y;
        } else if (el == "MM") t.month = readNumber(2);
        else if (el == "MON" || el == "MONTH") {
            skipSeparators();
            bool found = false;
            for (int k = 0; k < 12 && !found; ++k)
                if (s.compare(p, 3, kMonthsShort[k]) == 0) {
                    t.month = k + 1;
                    found = true;
                }
            if (!found) badDate("01843", "not a valid month");
            while (p < s.size() && std::isalpha(static_cast<unsigned char>(s[p]))) ++p;
        } else if (el == "DD") t.day = readNumber(2);
        else if (el == "HH24") t.hour = readNumber(2);
        else if (el == "HH" || el == "HH12") t.hour = readNumber(2), twelveHour = true;
        else if (el == "MI") t.minute = readNumber(2);
        else if (el == "SS") t.second = readNumber(2);
        else if (el == "AM" || el == "PM" || el == "A.M." || el == "P.M.") {
            skipSeparators();
            // Only the first letter decides, so a mask with AM also accepts PM in the text.
            pm = s.compare(p, 1, "P") == 0;
            while (p < s.size() && (std::isalpha(static_cast<unsigned char>(s[p])) || s[p] == '.')) ++p;
        }
    }
    skipSeparators();
    if (p < s.size()) badDate("01830", "date format picture ends before converting entire input string");
    // The remainder comes first so that 12 AM becomes 0 and 12 PM stays 12; 3 PM becomes 15. Under
    // HH24 the marker is read but changes nothing.
    if (twelveHour) t.hour = t.hour % 12 + (pm ? 12 : 0);
    // The month is checked before the day because daysInMonth uses it as an index.
    if (t.month < 1 || t.month > 12) badDate("01843", "not a valid month");
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
        badDate("01847", "day of month must be between 1 and last day of month");
    if (t.hour > 23) badDate("01850", "hour must be between 0 and 23");
    if (t.minute > 59) badDate("01851", "minutes must be between 0 and 59");
    if (t.second > 59) badDate("01852", "seconds must be between 0 and 59");
    return fromCivil(t);
}

}  // namespace oracle
