#pragma once
// The generated order databases of the order benchmarks: two companies, two
// years of orders spread evenly over the days (about three items each), and
// one order of twenty items emitted today (number n + 1). Generated once per
// size into the temporary folder (orvex_bench_orders_v2_<n>.sqlite) and
// reused; delete the file to generate it again.
#include "platform/db/SqlSession.h"
#include "platform/db/Value.h"

#include <cstdint>

namespace benchpedidos {

// The day the databases are generated for; the clock is set to its midday.
extern const db::DateTime kHoje;

// The database of `n` orders, opened once for the whole run.
db::SqlSession& banco(std::int64_t n);

}  // namespace benchpedidos
