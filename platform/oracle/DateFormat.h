#pragma once
// Oracle date masks (TO_CHAR, TO_DATE) over day numbers counted from 1899-12-30.
#include <string>

namespace oracle {

struct CivilTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

// Throws ORA-01841 for a day number outside the calendar (see db::inCalendar).
CivilTime toCivil(double days);
double fromCivil(const CivilTime& t);
int daysInMonth(int year, int month);

// The default date format of the session (NLS_DATE_FORMAT) with the time of
// day, which text read as a date may leave out.
inline constexpr const char* kDefaultDateTimeMask = "DD/MM/YYYY HH24:MI:SS";

// TO_CHAR(date, mask); ORA-01841 for a day number outside the calendar.
std::string formatDate(double days, const std::string& mask);
// TO_DATE(text, mask); `today` fills the year and month the mask does not give.
// Throws db::DatabaseError (ORA-018xx) when the text does not fit the mask.
double parseDate(const std::string& text, const std::string& mask, double today);
// Whether the mask is a date mask rather than a number mask.
bool isDateMask(const std::string& mask);

}  // namespace oracle
