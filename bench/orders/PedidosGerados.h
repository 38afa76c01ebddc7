#pragma once
// The generated order database of the order benchmarks: two companies, two
// years, about three items per order, made once into the temporary folder
// (orvex_bench_orders_<n>.sqlite) and reused; delete it to generate again.
// Also raw SQLite runs of a translated statement, to compare against.
#include "platform/db/SqlSession.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace benchpedidos {

// The day the generated orders are counted back from.
extern const db::DateTime kHoje;

// The database of n orders, opened once for the whole run; `nome` distinguishes
// databases whose schema differs (the file is orvex_bench_<nome>_<n>.sqlite).
db::SqlSession& banco(std::int64_t n, const std::string& nome = "orders");
sqlite3* handleOf(db::SqlSession& s);
void exec(db::SqlSession& s, const std::string& sql);

// Raw SQLite on the session's own connection (same functions), the statement
// as the system translated it, every column of every row read; the rows read.
std::int64_t rodaBruto(sqlite3_stmt* st, const std::vector<db::BoundParam>& params);
sqlite3_stmt* prepara(db::SqlSession& s, const std::string& oracleSql);

}  // namespace benchpedidos
