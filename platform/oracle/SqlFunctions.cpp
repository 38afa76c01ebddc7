/*
 * Gives SQLite a set of Oracle-style SQL functions: session values, NULL handling, arithmetic,
 * date handling and conversions. registerFunctions walks a table of names and argument counts and
 * hands them to addFunction, which ties a body and the host to SQLite through a heap-allocated
 * Registration. At call time SQLite enters dispatch, which wraps the raw arguments, runs the body
 * and turns exceptions into SQL errors. Bodies reach session state such as the clock, the user and
 * the sequences through hostOf, which reads that same Registration. Dates travel as plain day
 * numbers, so TO_DATE takes a numeric argument as a date already.
 */
#include "platform/oracle/internal/FunctionKit.h"

#include "platform/oracle/DateFormat.h"
#include "platform/oracle/NumberFormat.h"

#include "platform/db/SqlSession.h"

#include "platform/db/Convert.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace oracle {
namespace {

// One is allocated per name and argument count and given to SQLite as user data; the callback in
// addFunction deletes it. host is not owned and must outlive the functions registered with it.
struct Registration {
    FunctionHost* host;
    FunctionBody body;
};

// SQLite calls this from C code, which a C++ exception must not unwind through, so errors stop
// here. The exception itself is kept in pendingError with its type and code, since SQLite is given
// only the message text.
void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* reg = static_cast<Registration*>(sqlite3_user_data(ctx));
    try {
        Args args;
        args.reserve(size_t(argc));
        for (int i = 0; i < argc; ++i) args.push_back(Arg{argv[i]});
        reg->body(ctx, args);
    } catch (const std::exception& e) {
        reg->host->pendingError = std::current_exception();
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Functions of any number of arguments still need their first ones.
void atLeast(const Args& a, size_t n) {
    if (a.size() < n) throw db::DatabaseError("ORA-00938: not enough arguments for function", -938);
}

// --- session ---
void sysdate(sqlite3_context* c, const Args&) { sqlite3_result_double(c, hostOf(c).now()); }
void user(sqlite3_context* c, const Args&) { setText(c, hostOf(c).user()); }
void uid(sqlite3_context* c, const Args&) { sqlite3_result_int64(c, hostOf(c).uid()); }
// SYS_CONTEXT('USERENV', name) for the session names the system asks; the
// embedded database runs on the client's machine, so both hosts are this one.
std::string machineName() {
    // Zero-filled and one byte longer than the size passed on, so the name stays terminated even
    // when gethostname cuts it short.
    char name[256] = {};
    // A failure gives an empty string, which setText turns into NULL.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}
void sysContext(sqlite3_context* c, const Args& a) {
    if (a[0].null() || a[1].null()) return sqlite3_result_null(c);
    std::string space = a[0].text(), name = a[1].text();
    std::transform(space.begin(), space.end(), space.begin(), ::toupper);
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (space != "USERENV") throw db::DatabaseError("ORA-02003: invalid USERENV parameter", -2003);
    if (name == "SERVER_HOST" || name == "HOST") return setText(c, machineName());
    if (name == "SESSION_USER") return setText(c, hostOf(c).user());
    if (name == "OS_USER") {
        // getpwuid returns null when the user id has no passwd entry; the empty string then
        // becomes NULL in setText.
        const passwd* pw = getpwuid(getuid());
        return setText(c, pw ? pw->pw_name : "");
    }
    if (name == "DB_NAME") {
        // An in-memory database has no file name, so path stays empty and the fixed name below is
        // returned.
        const char* file = sqlite3_db_filename(sqlite3_context_db_handle(c), "main");
        std::string path = file ? file : "";
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos) path = path.substr(slash + 1);
        // The directory is cut off first so that a dot in it does not count. The first dot ends
        // the name: /data.d/shop.test.db gives shop.
        const auto dot = path.find('.');
        if (dot != std::string::npos) path = path.substr(0, dot);
        return setText(c, path.empty() ? "ORVEX" : path);
    }
    throw db::DatabaseError("ORA-02003: invalid USERENV parameter", -2003);
}
void nextval(sqlite3_context* c, const Args& a) { sqlite3_result_int64(c, hostOf(c).nextValue(a[0].text())); }
void currval(sqlite3_context* c, const Args& a) { sqlite3_result_int64(c, hostOf(c).currentValue(a[0].text())); }
// The first argument names the routine and the rest are passed to it, so a call with one argument
// runs the routine with an empty list. SQL gets back only the return value; args is dropped at the
// end.
void call(sqlite3_context* c, const Args& a) {
    atLeast(a, 1);
    std::vector<db::Value> args;
    for (size_t i = 1; i < a.size(); ++i) args.push_back(toValue(a[i].v));
    setResult(c, hostOf(c).callRoutine(a[0].text(), args));
}

// --- nulls and choices ---
void nvl(sqlite3_context* c, const Args& a) { sqlite3_result_value(c, a[a[0].null() ? 1 : 0].v); }
// The first argument is tested but not returned: NVL2(NULL, 1, 2) gives 2 and NVL2(0, 1, 2) gives
// 1.
void nvl2(sqlite3_context* c, const Args& a) { sqlite3_result_value(c, a[a[0].null() ? 2 : 1].v); }
void decode(sqlite3_context* c, const Args& a) {
    atLeast(a, 3);
    // k steps over search and result pairs. With DECODE(x, 1, 'a', 2, 'b', 'z') there are 6
    // arguments: the pairs start at 1 and 3, and the loop ends at k = 5, the default. Without 'z'
    // it also ends at 5, now past the last argument, and the result is NULL.
    size_t k = 1;
    for (; k + 1 < a.size(); k += 2) {
        // Two NULLs match here, unlike with SQL's = operator. The null tests come first because
        // compareArgs would treat NULL as empty text.
        bool match = a[0].null() ? a[k].null() : (!a[k].null() && compareArgs(a[0], a[k]) == 0);
        if (match) return sqlite3_result_value(c, a[k + 1].v);
    }
    if (k < a.size()) sqlite3_result_value(c, a[k].v);
    else sqlite3_result_null(c);
}
// Sign is 1 for GREATEST and -1 for LEAST, which flips the comparison. The strict > keeps the
// earliest of equal arguments, and the winner is returned with its own type: GREATEST(2, '10')
// compares as numbers but gives the text '10'.
template <int Sign>
void extreme(sqlite3_context* c, const Args& a) {
    atLeast(a, 1);
    if (anyNull(a)) return sqlite3_result_null(c);
    size_t best = 0;
    for (size_t k = 1; k < a.size(); ++k)
        if (compareArgs(a[k], a[best]) * Sign > 0) best = k;
    sqlite3_result_value(c, a[best].v);
}

// --- numbers ---
void roundOrTrunc(sqlite3_context* c, const Args& a, bool truncate) {
    if (a[0].null() || (a.size() > 1 && a[1].null())) return sqlite3_result_null(c);
    if (a.size() > 1 && !a[1].numeric() && !a[0].null()) {  // TRUNC(date, 'MM') and the like
        std::string unit = a[1].text();
        CivilTime t = toCivil(a[0].number());
        if (unit == "MM" || unit == "MON" || unit == "MONTH") t = {t.year, t.month, 1, 0, 0, 0};
        else if (unit == "YYYY" || unit == "YEAR" || unit == "Y" || unit == "YY") t = {t.year, 1, 1, 0, 0, 0};
        else if (unit == "HH" || unit == "HH24") t = {t.year, t.month, t.day, t.hour, 0, 0};
        else if (unit == "MI") t = {t.year, t.month, t.day, t.hour, t.minute, 0};
        else if (unit == "DD" || unit == "DDD" || unit == "J") t = {t.year, t.month, t.day, 0, 0, 0};
        else throw db::DatabaseError("ORA-01899: bad precision specifier", -1899);
        return sqlite3_result_double(c, fromCivil(t));
    }
    // An integer is returned untouched, since a trip through double would lose digits beyond 2^53.
    if (a[0].type() == SQLITE_INTEGER && a.size() == 1) return sqlite3_result_value(c, a[0].v);
    // Beyond a thousand places either way every double rounds to itself or to zero.
    int places = a.size() > 1 ? int(std::clamp(a[1].integer(), -1000LL, 1000LL)) : 0;
    double r = roundDecimal(a[0].number(), places, truncate);
    // With no decimal places the result is whole and setNumber can store it as an integer, so
    // ROUND(2.5) gives 3 and not 3.0.
    if (places <= 0) setNumber(c, r);
    else sqlite3_result_double(c, r);
}
void trunc(sqlite3_context* c, const Args& a) { roundOrTrunc(c, a, true); }
void round(sqlite3_context* c, const Args& a) { roundOrTrunc(c, a, false); }
void mod(sqlite3_context* c, const Args& a) {
    if (anyNull(a)) return sqlite3_result_null(c);
    // Integer pairs stay in 64-bit arithmetic to be exact beyond 2^53. A zero divisor returns the
    // dividend instead of failing, and the remainder takes the dividend's sign: MOD(-7, 3) is -1.
    if (a[0].type() == SQLITE_INTEGER && a[1].type() == SQLITE_INTEGER) {
        auto x = sqlite3_value_int64(a[0].v), y = sqlite3_value_int64(a[1].v);
        return sqlite3_result_int64(c, y == 0 ? x : x % y);
    }
    double y = a[1].number();
    setNumber(c, y == 0 ? a[0].number() : std::fmod(a[0].number(), y));
}
void floorFn(sqlite3_context* c, const Args& a) {
    a[0].null() ? sqlite3_result_null(c) : setNumber(c, std::floor(a[0].number()));
}
void ceilFn(sqlite3_context* c, const Args& a) {
    a[0].null() ? sqlite3_result_null(c) : setNumber(c, std::ceil(a[0].number()));
}
void power(sqlite3_context* c, const Args& a) {
    anyNull(a) ? sqlite3_result_null(c) : setNumber(c, std::pow(a[0].number(), a[1].number()));
}
void sqrtFn(sqlite3_context* c, const Args& a) {
    a[0].null() ? sqlite3_result_null(c) : sqlite3_result_double(c, std::sqrt(a[0].number()));
}
void toNumber(sqlite3_context* c, const Args& a) { a[0].null() ? sqlite3_result_null(c) : setNumber(c, a[0].number()); }

// --- dates and conversions ---
void toDate(sqlite3_context* c, const Args& a) {
    if (a[0].null()) return sqlite3_result_null(c);
    // A number is already a day count, so the mask is not applied to it.
    if (a[0].numeric()) return sqlite3_result_value(c, a[0].v);
    std::string mask = a.size() > 1 && !a[1].null() ? a[1].text() : kDefaultDateTimeMask;
    sqlite3_result_double(c, parseDate(a[0].text(), mask, hostOf(c).now()));
}
void toChar(sqlite3_context* c, const Args& a) {
    if (a[0].null()) return sqlite3_result_null(c);
    // Text comes back unchanged even when a mask is given. The mask applies to numeric values, and
    // isDateMask decides whether the number is then read as a date or as a quantity.
    if (a.size() < 2 || a[1].null() || !a[0].numeric()) return setText(c, a[0].text());
    std::string mask = a[1].text();
    setText(c, isDateMask(mask) ? formatDate(a[0].number(), mask) : formatNumber(a[0].number(), mask));
}
// Month ends stay month ends: 31 January 2023 plus 1 is 28 February, and 28 February 2023 plus 1
// is 31 March. Other days are cut to the length of the target month, and the time of day is kept.
void addMonths(sqlite3_context* c, const Args& a) {
    if (anyNull(a)) return sqlite3_result_null(c);
    const double d = a[0].number();
    CivilTime t = toCivil(d);
    const bool lastDay = t.day == daysInMonth(t.year, t.month);
    const long long months = a[1].integer();
    constexpr long long kCalendarMonths = (9999 + 4712 + 1) * 12;
    // Tested before the addition so that a huge argument cannot overflow total. The limit of
    // 176544 months is the full span of the calendar, so a larger step could not land inside it.
    if (months > kCalendarMonths || months < -kCalendarMonths) db::outsideCalendar();
    // Counts months with January of year 0 as zero. January 2023 plus 1 gives 24277, which splits
    // into year 2023 and remainder 1, that is February.
    const long long total = (long long)t.year * 12 + (t.month - 1) + months;
    // Integer division rounds toward zero, so a negative total needs the + 11: total -1 gives year
    // -1 and remainder 11, December. This keeps the remainder within 0 to 11.
    const long long year = total >= 0 ? total / 12 : -((-total + 11) / 12);  // rounded down
    if (year < -4712 || year > 9999) db::outsideCalendar();
    t.year = int(year);
    t.month = int(total - year * 12) + 1;
    int last = daysInMonth(t.year, t.month);
    t.day = lastDay || t.day > last ? last : t.day;
    sqlite3_result_double(c, fromCivil(t));
}
void lastDay(sqlite3_context* c, const Args& a) {
    if (a[0].null()) return sqlite3_result_null(c);
    CivilTime t = toCivil(a[0].number());
    // Only the day is replaced, so the time of day carries over into the result.
    t.day = daysInMonth(t.year, t.month);
    sqlite3_result_double(c, fromCivil(t));
}
// Text written into a DATE or NUMBER column is read as the session's NLS formats read it.
void implicitDate(sqlite3_context* c, const Args& a) {
    // NULL and numbers pass through unchanged. Unlike in dateOperand, text that parseDate rejects
    // lets the exception reach dispatch, so the statement fails.
    if (a[0].type() != SQLITE_TEXT) return sqlite3_result_value(c, a[0].v);
    sqlite3_result_double(c, parseDate(a[0].text(), kDefaultDateTimeMask, hostOf(c).now()));
}
// A date or number written as text beside a comparison: read as one when the
// other side is a date (a day number) or a number; left as text beside text,
// and when it does not read.
void dateOperand(sqlite3_context* c, const Args& a) {
    // The first argument is the other side of the comparison and is only inspected; the second is
    // the one converted and returned.
    if (!a[0].numeric() || a[1].type() != SQLITE_TEXT) return sqlite3_result_value(c, a[1].v);
    try {
        sqlite3_result_double(c, parseDate(a[1].text(), kDefaultDateTimeMask, hostOf(c).now()));
    } catch (const db::DatabaseError&) {
        // The error is swallowed before dispatch can see it, so pendingError is not set and the
        // comparison goes on with the text.
        sqlite3_result_value(c, a[1].v);
    }
}
void numberOperand(sqlite3_context* c, const Args& a) {
    if (!a[0].numeric() || a[1].type() != SQLITE_TEXT) return sqlite3_result_value(c, a[1].v);
    try {
        setNumber(c, a[1].number());
    } catch (const db::DatabaseError&) {
        sqlite3_result_value(c, a[1].v);
    }
}
void implicitNumber(sqlite3_context* c, const Args& a) {
    if (a[0].type() != SQLITE_TEXT) return sqlite3_result_value(c, a[0].v);
    setNumber(c, a[0].number());
}

}  // namespace

// Valid only inside functions set up through addFunction, because the cast relies on the user data
// being a Registration.
FunctionHost& hostOf(sqlite3_context* ctx) { return *static_cast<Registration*>(sqlite3_user_data(ctx))->host; }

// SQLite runs the delete callback when the function is replaced, when the connection closes and
// also when this registration fails, so the Registration must not be freed here as well.
void addFunction(sqlite3* db, FunctionHost* host, const char* name, int argc, FunctionBody body, bool deterministic) {
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, new Registration{host, body}, dispatch, nullptr, nullptr,
                               [](void* p) { delete static_cast<Registration*>(p); });
}

void registerFunctions(sqlite3* db, FunctionHost* host) {
    // deterministic lets SQLite reuse a result for the same arguments, so it must be false for a
    // body that reads the host. TO_DATE, ORA_IMPLICIT_DATE and ORA_DATE_OPERAND are false because
    // they pass the host's clock to parseDate.
    struct Def {
        const char* name;
        std::vector<int> argcs;
        FunctionBody body;
        bool deterministic;
    };
    // A count of -1 accepts any number of arguments, so those bodies call atLeast. For fixed
    // counts SQLite refuses other calls itself, and the bodies index their arguments on that
    // promise; {1, 2} registers the name twice, and the body looks at a.size().
    const Def defs[] = {
        {"ORA_SYSDATE", {0}, sysdate, false},
        {"ORA_USER", {0}, user, false},
        {"ORA_UID", {0}, uid, false},
        {"SYS_CONTEXT", {2}, sysContext, false},
        {"ORA_NEXTVAL", {1}, nextval, false},
        {"ORA_CURRVAL", {1}, currval, false},
        {"ORA_CALL", {-1}, call, false},
        {"NVL", {2}, nvl, true},
        {"NVL2", {3}, nvl2, true},
        {"DECODE", {-1}, decode, true},
        {"GREATEST", {-1}, extreme<1>, true},
        {"LEAST", {-1}, extreme<-1>, true},
        {"TRUNC", {1, 2}, trunc, true},
        {"ROUND", {1, 2}, round, true},
        {"MOD", {2}, mod, true},
        {"FLOOR", {1}, floorFn, true},
        {"CEIL", {1}, ceilFn, true},
        {"POWER", {2}, power, true},
        {"SQRT", {1}, sqrtFn, true},
        {"TO_NUMBER", {1, 2}, toNumber, true},
        {"TO_DATE", {1, 2}, toDate, false},
        {"TO_CHAR", {1, 2}, toChar, true},
        {"ADD_MONTHS", {2}, addMonths, true},
        {"LAST_DAY", {1}, lastDay, true},
        {"ORA_IMPLICIT_DATE", {1}, implicitDate, false},
        {"ORA_IMPLICIT_NUMBER", {1}, implicitNumber, true},
        {"ORA_DATE_OPERAND", {2}, dateOperand, false},
        {"ORA_NUMBER_OPERAND", {2}, numberOperand, true},
    };
    for (const auto& d : defs)
        for (int n : d.argcs) addFunction(db, host, d.name, n, d.body, d.deterministic);
    registerTextFunctions(db, host);
    registerWindowFunctions(db);
}

}  // namespace oracle
