#pragma once
// Line-wise rewriting of list statements at their marker comments
// "/* Clausula WHERE */" and "/* Clausula ORDER BY */", as the list and
// detail windows sort and filter them.
#include <string>
#include <vector>

namespace db {
class Query;
}

inline constexpr const char* kClausulaWhere = "/* Clausula WHERE */";
inline constexpr const char* kClausulaOrderBy = "/* Clausula ORDER BY */";

// The name between double quotes, inner double quotes doubled.
std::string quotedSqlName(const std::string& name);
// The text between single quotes, inner single quotes doubled.
std::string quotedSqlText(const std::string& text);
// Index of the last line containing `marker`, or -1.
int lastLineHolding(const std::vector<std::string>& lines, const std::string& marker);
// Whether any line contains `marker`.
bool holds(const std::vector<std::string>& lines, const std::string& marker);

// Gives the query `lines` and opens it. When the open fails, the query gets
// its previous statement back and is reopened (when it was open before), and
// the error is re-raised.
void reopenWith(db::Query& query, const std::vector<std::string>& lines);

// A date in the library's short format (d/m/yyyy, or a two-digit year)
// written as dd/mm/yyyy; false when it is no date of the calendar.
bool sqlShortDate(const std::string& typed, std::string& out);
// The number with the digits `whole` before and `fraction` after the decimal
// point written canonically for SQL: no leading or trailing zeros, a point
// only before a fraction, no sign on zero ("-007", "50" -> "-7.5").
std::string canonicalSqlNumber(std::string whole, std::string fraction, bool negative);
// A number typed with the library's separators (decimal comma, thousands
// points in groups of three: "-1.234,50") written canonically for SQL
// ("-1234.5"); false when the text is no such number.
bool sqlNumber(const std::string& typed, std::string& out);
