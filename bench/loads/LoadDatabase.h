#pragma once
// A realistic load database for the load benchmarks, made once per process:
// 100,000 loads of two companies over two years ending today, five orders of
// three items on each, invoices on nine loads in ten, delivery controls,
// weighings and tracking rows, in an in-memory embedded database registered
// as the connection "Data_Base".
#include "platform/db/Database.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Component.h"
#include "platform/oracle/internal/Translation.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_loads {

// Frees a window the benchmarks keep between runs. A window still kept when
// the program ends outlived the application and is left to the process's end.
struct Destroy {
    void operator()(forms::Component* c) const {
        if (QCoreApplication::instance()) forms::Component::destroy(c);
    }
};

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

// Raises the connection's message for a failed SQLite call.
inline void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(h));
}

// A prepared insert into a stored table with `columns` values bound in order.
class Insert {
public:
    Insert(sqlite3* h, const std::string& schema, const std::string& table, const std::vector<std::string>& columns)
        : h_(h) {
        std::string sql = "INSERT INTO \"" + oracle::storedName(schema, table) + "\" (";
        std::string values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + columns[i];
            values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql += ") VALUES (" + values + ")";
        check(sqlite3_prepare_v2(h, sql.c_str(), -1, &st_, nullptr), h);
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert& operator()(int index, std::int64_t v) {
        sqlite3_bind_int64(st_, index, v);
        return *this;
    }
    Insert& operator()(int index, double v) {
        sqlite3_bind_double(st_, index, v);
        return *this;
    }
    Insert& operator()(int index, const std::string& v) {
        sqlite3_bind_text(st_, index, v.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    void run() {
        check(sqlite3_step(st_), h_);
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// The shared database, made on first use.
LoadDatabase& loadDatabase();

}  // namespace bench_loads
