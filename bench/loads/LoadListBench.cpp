// The load list over the generated database: one company's month and year
// opened into the grid's model, the same statement stepped on raw SQLite,
// one load by number, and re-sorting a year by a title click.
#include "bench/loads/LoadDatabase.h"
#include "framework/NumEdit.h"
#include "loads/U_Romaneio.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/internal/Translation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using bench_loads::loadDatabase;

using bench_loads::Destroy;

// The list window shown on today's loads of company 1.
TF_Romaneio& window() {
    static std::unique_ptr<TF_Romaneio, Destroy> w = [] {
        loadDatabase();
        std::unique_ptr<TF_Romaneio, Destroy> made(forms::Form::create<TF_Romaneio>(nullptr));
        made->show();
        return made;
    }();
    return *w;
}

// Lists `days` days ending today and reads every row into the grid's model.
int listInto(TF_Romaneio& w, int days, double numero = 0) {
    const double today = loadDatabase().today;
    w.AdrockDateTimeEdit1->setDate({today - days + 1});
    w.AdrockDateTimeEdit2->setDate({today});
    w.NumEdit1->SetValue(numero);
    w.B_Localiza->click();
    QAbstractItemModel* model = w.grdRomaneioDBTableView1->tableWidget()->model();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

void listPeriod(benchmark::State& state) {
    TF_Romaneio& w = window();
    int rows = 0;
    for (auto _ : state) rows = listInto(w, int(state.range(0)));
    state.counters["rows"] = rows;
    state.counters["per_row"] = benchmark::Counter(double(rows) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(listPeriod)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

// The same translated statement stepped to its end on the session's SQLite connection.
void rawStatement(benchmark::State& state) {
    TF_Romaneio& w = window();
    sqlite3* h = loadDatabase().handle;
    const oracle::Translation t = oracle::translate(w.Q_Romaneio.sql().text());
    if (t.sql.size() != 1) throw std::runtime_error("one statement expected");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, t.sql[0].c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
    const double today = loadDatabase().today;
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const std::string name = sqlite3_bind_parameter_name(st, i) ? sqlite3_bind_parameter_name(st, i) : "";
        if (name.find("CODIGO_EMPRESA") != std::string::npos) sqlite3_bind_int64(st, i, 1);
        else if (name.find("DATA_INICIAL") != std::string::npos) sqlite3_bind_double(st, i, today - state.range(0) + 1);
        else if (name.find("DATA_FINAL") != std::string::npos) sqlite3_bind_double(st, i, today);
        else if (name.find("SEQUENCIAL_ROMANEIO") != std::string::npos) sqlite3_bind_int64(st, i, 0);
        else if (name.find("SITUACAO") != std::string::npos) sqlite3_bind_text(st, i, "A", -1, SQLITE_STATIC);
        else throw std::runtime_error("unknown parameter " + name);
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_reset(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_value(st, c));
        }
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}
BENCHMARK(rawStatement)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

// A number of the last days, looked for within a month and within both years.
void oneLoadByNumber(benchmark::State& state) {
    TF_Romaneio& w = window();
    int rows = 0;
    for (auto _ : state) rows = listInto(w, int(state.range(0)), bench_loads::LoadDatabase::kLoads - 10);
    state.counters["rows"] = rows;
}
BENCHMARK(oneLoadByNumber)->Arg(31)->Arg(730)->Unit(benchmark::kMillisecond);

// A year listed, then re-sorted by a title click on the carrier's name.
void sortYearByTitle(benchmark::State& state) {
    TF_Romaneio& w = window();
    listInto(w, 365);
    grid::GridColumn& column = *w.grdRomaneioDBTableView1->columnByFieldName("RAZAO_SOCIAL_TRANSPORTADORA");
    for (auto _ : state) {
        w.OnCliqueTitulo(column);
        benchmark::DoNotOptimize(w.grdRomaneioDBTableView1->rowCount());
    }
    state.counters["rows"] = w.grdRomaneioDBTableView1->rowCount();
}
BENCHMARK(sortYearByTitle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::testing::ScriptedUi ui;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
