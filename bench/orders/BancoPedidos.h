#pragma once
// The generated order databases of the order benchmarks: two companies, two
// years of orders spread evenly over the days (about three items each), and
// one order of twenty items emitted today (number n + 1). Generated once per
// size into the temporary folder (orvex_bench_orders_<schema>_<n>.sqlite,
// <schema> standing for the schema scripts it was made from) and
// reused; delete the file to generate it again.
#include "platform/db/SqlSession.h"
#include "platform/db/Value.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace benchpedidos {

// The day the databases are generated for; the clock is set to its midday.
extern const db::DateTime kHoje;

// The database of `n` orders, opened once for the whole run.
db::SqlSession& banco(std::int64_t n);

// Raw SQLite on the session's own connection (same functions), the statement
// as the system translated it, every column of every row read; the rows read.
std::int64_t rodaBruto(sqlite3_stmt* st, const std::vector<db::BoundParam>& params);
// The statement translated as the system translates it, prepared on the session's connection.
sqlite3_stmt* prepara(db::SqlSession& s, const std::string& oracleSql);

}  // namespace benchpedidos
