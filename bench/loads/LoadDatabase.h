#pragma once
// A realistic load database for the load benchmarks, made once per process:
// 100,000 loads of two companies over two years ending today, five orders of
// three items on each, invoices on nine loads in ten, delivery controls,
// weighings and tracking rows, in an in-memory embedded database registered
// as the connection "Data_Base".
#include "platform/db/Database.h"
#include "platform/db/SqlSession.h"

#include <memory>

struct sqlite3;

namespace bench_loads {

struct LoadDatabase {
    static constexpr int kLoads = 100000;
    static constexpr int kOrdersPerLoad = 5;
    static constexpr int kItemsPerOrder = 3;
    static constexpr int kDays = 730;

    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    sqlite3* handle = nullptr;  // the session's own SQLite connection
    double today = 0;  // day number of the last day with loads
};

// The shared database, made on first use.
LoadDatabase& loadDatabase();

}  // namespace bench_loads
