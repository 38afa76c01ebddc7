// The same statements through the data-access layer (a Query on the
// embedded session) and on raw SQLite (statements prepared once). Prints
// the layer's time over SQLite's for each statement at the end.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/oracle/Embedded.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 5000;
const char* kCreate =
    "CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, NAME VARCHAR(40), PRICE NUMBER);"
    "CREATE TABLE BENCH_LOG (ID INTEGER, NAME VARCHAR(40), PRICE NUMBER)";
const char* kKeyed = "SELECT ID, NAME, PRICE FROM BENCH WHERE ID = :ID";
const char* kThousand = "SELECT ID, NAME, PRICE FROM BENCH WHERE ID <= 1000";
const char* kInsert = "INSERT INTO BENCH_LOG (ID, NAME, PRICE) VALUES (:ID, :NAME, :PRICE)";

void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
}

// The layer's side: the shared database over an embedded session.
struct Layer {
    Layer() : session(oracle::openOwner(":memory:")) {
        database.setHandle(session.get());
        std::vector<db::BoundParam> none;
        std::string script = kCreate;
        auto cut = script.find(';');
        session->execute(script.substr(0, cut), none);
        session->execute(script.substr(cut + 1), none);
        db::Query fill;
        fill.setDatabaseName("Data_Base");
        fill.sql().add("INSERT INTO BENCH (ID, NAME, PRICE) VALUES (:ID, :NAME, :PRICE)");
        session->startTransaction();
        for (int i = 1; i <= kRows; ++i) {
            fill.paramByName("ID").setAsInteger(i);
            fill.paramByName("NAME").setAsString("Item " + std::to_string(i));
            fill.paramByName("PRICE").setAsFloat(i * 1.25);
            fill.execSQL();
        }
        session->commit();
    }
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

// The raw side: the same table in its own SQLite database.
struct Raw {
    Raw() {
        sqlite3_open(":memory:", &h);
        check(sqlite3_exec(h, kCreate, nullptr, nullptr, nullptr), h);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = prepare("INSERT INTO BENCH (ID, NAME, PRICE) VALUES (?1, ?2, ?3)");
        for (int i = 1; i <= kRows; ++i) {
            std::string name = "Item " + std::to_string(i);
            sqlite3_bind_int64(ins, 1, i);
            sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 3, i * 1.25);
            check(sqlite3_step(ins), h);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(h); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(h, sql, -1, &st, nullptr), h);
        return st;
    }
    // Steps through every row, reading each column as the layer does.
    static std::int64_t readAll(sqlite3_stmt* st) {
        std::int64_t sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int64(st, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 2));
        }
        sqlite3_reset(st);
        return sum;
    }
    sqlite3* h = nullptr;
};

Layer& layer() {
    static Layer l;
    return l;
}

Raw& raw() {
    static Raw r;
    return r;
}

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
        sqlite3_bind_int64(st, 1, id++ % kRows + 1);
        benchmark::DoNotOptimize(Raw::readAll(st));
    }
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
    sqlite3_stmt* st = raw().prepare(kInsert);
    std::int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, ++id);
        sqlite3_bind_text(st, 2, "Log row", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 2.5);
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
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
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
