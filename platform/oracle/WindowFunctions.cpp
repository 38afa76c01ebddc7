/*
 * Supplies SQLite with two Oracle aggregates: a distinct count that can slide over a window, and
 * LISTAGG. SQLite's zero-filled aggregate context holds just one pointer per running aggregate;
 * the first non-null value allocates the object behind it, later rows update it, and the final
 * callback reads it and deletes it. A pointer still null there means no non-null row came.
 */
#include "platform/oracle/internal/FunctionKit.h"

#include <map>
#include <string>

namespace oracle {
namespace {

// COUNT(DISTINCT x) OVER (...): SQLite has no DISTINCT in window functions,
// so the window keeps a count of each value it holds.
using Counts = std::map<std::string, long>;

Counts*& countsOf(sqlite3_context* ctx) {
    return *static_cast<Counts**>(sqlite3_aggregate_context(ctx, sizeof(Counts*)));
}

// The prefix keeps numbers and text apart: 1 and 1.0 both give "n1.000000", while the text '1'
// gives "t1".
std::string keyOf(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return "n" + std::to_string(sqlite3_value_double(v));
    return "t" + std::string(reinterpret_cast<const char*>(sqlite3_value_blob(v)), size_t(sqlite3_value_bytes(v)));
}

void step(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Counts*& counts = countsOf(ctx);
    if (!counts) counts = new Counts;
    ++(*counts)[keyOf(argv[0])];
}

void inverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Counts* counts = countsOf(ctx);
    if (!counts) return;
    auto it = counts->find(keyOf(argv[0]));
    // An entry goes only when its last copy leaves the window. With 5, 5, 7 the size is 2;
    // removing one 5 keeps it at 2, removing the other makes it 1.
    if (it != counts->end() && --it->second == 0) counts->erase(it);
}

void value(sqlite3_context* ctx) {
    // Size 0 asks for the existing context without allocating one, so the slot is null if no step
    // created it.
    auto** slot = static_cast<Counts**>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, slot && *slot ? sqlite3_int64((*slot)->size()) : 0);
}

void final(sqlite3_context* ctx) {
    // Must come before the delete, since it reads the map's size.
    value(ctx);
    auto** slot = static_cast<Counts**>(sqlite3_aggregate_context(ctx, 0));
    if (slot) delete *slot;
}

// LISTAGG(x[, delimiter]): the non-null values joined in the order the rows
// come, with the delimiter (none when not given) between them; null when no
// value is left.
struct Joined {
    std::string text;
    bool any = false;
};

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto*& joined = *static_cast<Joined**>(sqlite3_aggregate_context(ctx, sizeof(Joined*)));
    if (!joined) joined = new Joined;
    // Tests the flag rather than the text's length, so an empty first value still gets a delimiter
    // after it.
    if (joined->any && argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
        joined->text.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                            size_t(sqlite3_value_bytes(argv[1])));
    joined->text.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                        size_t(sqlite3_value_bytes(argv[0])));
    joined->any = true;
}

void listaggFinal(sqlite3_context* ctx) {
    auto** slot = static_cast<Joined**>(sqlite3_aggregate_context(ctx, 0));
    if (!slot || !*slot) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, which the next line frees.
    sqlite3_result_text(ctx, (*slot)->text.c_str(), int((*slot)->text.size()), SQLITE_TRANSIENT);
    delete *slot;
}

}  // namespace

void registerWindowFunctions(sqlite3* db) {
    for (int argc : {1, 2})
        sqlite3_create_function_v2(db, "LISTAGG", argc, SQLITE_UTF8, nullptr, nullptr, listaggStep, listaggFinal,
                                   nullptr);
    sqlite3_create_window_function(db, "ORA_COUNT_DISTINCT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, step,
                                   final, value, inverse, nullptr);
}

}  // namespace oracle
