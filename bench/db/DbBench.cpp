// The same statements through the data-access layer (a Query on the
// embedded session) and on raw SQLite stepping the statement the layer's
// translator makes of them, on the same database file. Prints the layer's
// time over SQLite's for each statement at the end.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/Translation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Runs a keyed select, a 1,000-row select and an insert through db::Query and directly through the
// SQLite C interface, then prints the ratio of their times. Layer creates and fills a shared
// in-memory database, and Raw opens a second connection to it. Both live in function-local
// statics, so the data is built once and stays for the whole run. For the insert, the raw side
// writes to a temporary table of its own. RatioReporter pairs the results by the suffix after
// Layer_ and Raw_.
constexpr int kRows = 5000;
// Ten columns of every kind the layer reads: integers, texts short and
// long, numbers with decimals, dates, a one-letter flag, and nulls.
const char* kCreate =
    "CREATE TABLE BENCH (ID NUMBER(10) PRIMARY KEY, NAME VARCHAR2(40), CITY VARCHAR2(30), PRICE NUMBER(12,2),"
    " QTY NUMBER(10), WEIGHT NUMBER(12,3), ISSUED DATE, STATUS CHAR(1), NOTE VARCHAR2(80), CUSTOMER NUMBER(10))";
const char* kCreateLog = "CREATE TABLE BENCH_LOG (ID NUMBER(10), NAME VARCHAR2(40), PRICE NUMBER(12,2))";
// Shared by both selects and by the insert that fills the table, whose VALUES list must keep this
// same order.
const char* kColumns = "ID, NAME, CITY, PRICE, QTY, WEIGHT, ISSUED, STATUS, NOTE, CUSTOMER";
const std::string kKeyed = std::string("SELECT ") + kColumns + " FROM BENCH WHERE ID = :ID";
// IDs run from 1 to kRows without gaps, so this returns exactly 1,000 rows.
const std::string kThousand = std::string("SELECT ") + kColumns + " FROM BENCH WHERE ID <= 1000";
const char* kInsert = "INSERT INTO BENCH_LOG (ID, NAME, PRICE) VALUES (:ID, :NAME, :PRICE)";

// Accepts ROW and DONE besides OK, because a successful step returns one of those two. The message
// is read from the connection, so it has to be fetched before another call on the handle replaces
// it.
void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
}

// One database in memory that both sides open.
const char* kPath = "file:orvex_bench_db?mode=memory&cache=shared";

// The layer's side: the shared database over an embedded session.
struct Layer {
    // The handle is attached before the fill query is used, since that query finds its session by
    // the name Data_Base.
    Layer() : session(oracle::openOwner(kPath)) {
        database.setHandle(session.get());
        std::vector<db::BoundParam> none;
        session->execute(kCreate, none);
        session->execute(kCreateLog, none);
        db::Query fill;
        fill.setDatabaseName("Data_Base");
        fill.sql().add("INSERT INTO BENCH (" + std::string(kColumns) +
                       ") VALUES (:ID, :NAME, :CITY, :PRICE, :QTY, :WEIGHT, :ISSUED, :STATUS, :NOTE, :CUSTOMER)");
        const char* cities[] = {"São Paulo", "Goiânia", "Cuiabá", "Araçatuba", "Campo Grande"};
        // A single transaction around the fill avoids 5,000 separate commits.
        session->startTransaction();
        for (int i = 1; i <= kRows; ++i) {
            fill.paramByName("ID").setAsInteger(i);
            fill.paramByName("NAME").setAsString("Item " + std::to_string(i));
            fill.paramByName("CITY").setAsString(cities[i % 5]);
            fill.paramByName("PRICE").setAsFloat(i * 1.25);
            fill.paramByName("QTY").setAsInteger(i % 97);
            fill.paramByName("WEIGHT").setAsFloat(i * 0.125);
            // Dates are day numbers; the remainder spreads the rows over 365 consecutive days, and
            // the cycle then repeats.
            fill.paramByName("ISSUED").setAsDateTime(db::DateTime{45000.0 + i % 365});
            fill.paramByName("STATUS").setAsString(i % 3 ? "A" : "F");
            // Rows 4, 8, 12 and so on get an empty memo instead of text, so the column is not
            // uniform.
            if (i % 4) fill.paramByName("NOTE").setAsString("Entregar no depósito da rua " + std::to_string(i));
            else fill.paramByName("NOTE").setAsMemo({});
            fill.paramByName("CUSTOMER").setAsInteger(200 + i % 977);
            fill.execSQL();
        }
        session->commit();
    }
    // Declared before the database, and so destroyed after it, because the database holds a raw
    // pointer to the session.
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

Layer& layer() {
    static Layer l;
    return l;
}

// The raw side: its own connection to the same database, stepping the
// statement as translated.
struct Raw {
    // Calling layer() first makes sure the shared database and its tables exist. It also completes
    // that static before this one, so at exit this connection closes before the session that
    // created the data.
    Raw() {
        layer();
        check(sqlite3_open_v2(kPath, &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr), h);
    }
    ~Raw() { sqlite3_close(h); }
    // Uses the first statement of the translation; at(0) throws if there is none. The caller owns
    // the returned statement and must finalize it.
    sqlite3_stmt* prepare(const std::string& oracleSql) {
        const std::string sql = oracle::translate(oracleSql).sql.at(0);
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), h);
        return st;
    }
    // Steps through every row, reading each column by the type it holds.
    static std::int64_t readAll(sqlite3_stmt* st) {
        // Integers and text lengths go into a sum that is returned, which gives the reads a
        // visible result. Nulls fall to the default case and add nothing.
        std::int64_t sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    // The length is asked for after the text, so it refers to the UTF-8 form just
                    // fetched.
                    sum += sqlite3_column_bytes(st, c);
                    break;
                default: break;
                }
            }
        }
        // A stepped statement has to be reset before it can be bound or run again; its bindings
        // survive the reset.
        sqlite3_reset(st);
        return sum;
    }
    sqlite3* h = nullptr;
};

Raw& raw() {
    static Raw r;
    return r;
}

// The query is closed, given its next key and reopened at each turn. Keys cycle through the table:
// id 0 asks for row 1, id 4999 for row 5000, and id 5000 for row 1 again.
void Layer_KeyedSelect(benchmark::State& state) {
    layer();
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add(kKeyed);
    std::int64_t id = 0;
    for (auto _ : state) {
        q.close();
        q.paramByName("ID").setAsInteger(id++ % kRows + 1);
        q.open();
        benchmark::DoNotOptimize(q.fieldByName("NAME").asString());
    }
}

void Raw_KeyedSelect(benchmark::State& state) {
    sqlite3_stmt* st = raw().prepare(kKeyed);
    std::int64_t id = 0;
    for (auto _ : state) {
        // Index 1 is the statement's single parameter, and the keys follow the same cycle as on
        // the layer's side.
        sqlite3_bind_int64(st, 1, id++ % kRows + 1);
        benchmark::DoNotOptimize(Raw::readAll(st));
    }
    // Finalized here because sqlite3_close refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(st);
}

void Layer_Select1000(benchmark::State& state) {
    layer();
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add(kThousand);
    for (auto _ : state) {
        q.close();
        q.open();
        std::int64_t sum = 0;
        // The field is looked up once per open, so the row loop pays only for moving and reading.
        // The sum of the IDs comes to 500,500.
        db::Field& id = q.fieldByName("ID");
        for (q.first(); !q.eof(); q.next()) sum += id.asInteger();
        benchmark::DoNotOptimize(sum);
    }
}

void Raw_Select1000(benchmark::State& state) {
    sqlite3_stmt* st = raw().prepare(kThousand);
    for (auto _ : state) benchmark::DoNotOptimize(Raw::readAll(st));
    sqlite3_finalize(st);
}

// The library may call this function several times while it settles on an iteration count, and
// each call starts again at ID 1. That works because BENCH_LOG has no primary key; its rows simply
// accumulate.
void Layer_Insert(benchmark::State& state) {
    layer();
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add(kInsert);
    std::int64_t id = 0;
    for (auto _ : state) {
        q.paramByName("ID").setAsInteger(++id);
        q.paramByName("NAME").setAsString("Log row");
        q.paramByName("PRICE").setAsFloat(2.5);
        q.execSQL();
    }
}

void Raw_Insert(benchmark::State& state) {
    // The translated table checks its values with the session's own
    // functions, which a bare connection lacks: a plain table of its own.
    sqlite3* h = raw().h;
    // A temporary table belongs to this connection alone. IF NOT EXISTS is needed because the
    // function can be entered more than once on the same connection.
    check(sqlite3_exec(h, "CREATE TEMP TABLE IF NOT EXISTS BENCH_RAW_LOG (ID INTEGER, NAME TEXT, PRICE REAL)", nullptr,
                       nullptr, nullptr),
          h);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(h, "INSERT INTO BENCH_RAW_LOG (ID, NAME, PRICE) VALUES (?1, ?2, ?3)", -1, &st, nullptr),
          h);
    std::int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, ++id);
        // SQLITE_STATIC spares SQLite a copy of the text, which is valid because a literal
        // outlives the statement.
        sqlite3_bind_text(st, 2, "Log row", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 2.5);
        // Checked before the reset, while the connection still holds the error of this step.
        check(sqlite3_step(st), raw().h);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

BENCHMARK(Layer_KeyedSelect);
BENCHMARK(Raw_KeyedSelect);
BENCHMARK(Layer_Select1000);
BENCHMARK(Raw_Select1000);
BENCHMARK(Layer_Insert);
BENCHMARK(Raw_Insert);

// Console output plus one summary line per statement: layer time / raw time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the usual console output through the base class and stores the time per iteration,
    // leaving out aggregates and runs with no iterations.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A new statement needs its suffix added here as well as a Layer_ and a Raw_ benchmark. If
        // a filter leaves out one side, the pair is skipped; 30 µs against 10 µs would print 3.00.
        for (const char* name : {"KeyedSelect", "Select1000", "Insert"}) {
            auto l = perIteration_.find(std::string("Layer_") + name);
            auto r = perIteration_.find(std::string("Raw_") + name);
            if (l == perIteration_.end() || r == perIteration_.end() || r->second <= 0) continue;
            std::printf("ratio %-12s layer/raw = %.2f\n", name, l->second / r->second);
        }
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
