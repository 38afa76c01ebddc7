#pragma once
// The display formats of the windows' grids ("#,##0.00", ",0.000;(,0.000)",
// "dd/mm/yyyy hh:nn"; see platform/grid/DisplayFormat.h) as Excel format
// codes, so that a spreadsheet shows a cell as the grid showed it. Literal
// text is quoted, the thousands comma is placed the way Excel reads it, and
// the minutes letter 'n' becomes Excel's 'm'.
#include <string>

namespace exporting {

// The Excel code of a number format; empty (General) for an empty format.
std::string excelNumberFormat(const std::string& displayFormat);
// The Excel code of a date format; empty for an empty format.
std::string excelDateFormat(const std::string& displayFormat);

// Days counted from 1899-12-30 (the grid's dates) as Excel's serial day in
// its 1900 date system, which counts a 29 February 1900 that never was:
// serials from 1 March 1900 on are the same, those from 1 to 28 February 1900
// and January 1900 are one lower, and a time without a date (days below 1)
// stays as it is. False for a date Excel cannot show (before 1900).
bool excelSerial(double days, double& serial);

}  // namespace exporting
