// The lookup most windows call, over 100,000 customers: opening it up to its
// first page drawn, and a search in it, each against opening the bare
// statement (both should stay within 1.3 times the bare open).
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"

#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 100000;
// The bare, the wrapped and the lookup benchmarks all start from this one text, which is what
// makes their times comparable.
const std::string kCustomers = "SELECT /*PRG#1*/ CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ FROM ORVEX_VEN.ENTIDADE";

// Owns the in-memory database, which lives only as long as its session. The session is declared
// before the named database object, so it is destroyed after it and the handle stays valid to the
// end.
struct Customers {
    Customers() : session(oracle::openOwner(":memory:")) {
        erp::registerPackages();
        erp::createSchema(*session);
        // Queries find their connection through the name Data_Base, so the handle has to be
        // attached before the first one runs.
        database.setHandle(session.get());
        db::Query fill;
        fill.setDatabaseName("Data_Base");
        fill.sql().add(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CPF_CNPJ, ATIVA) VALUES "
            "(:ID, :ID, :NOME, :FANTASIA, :CNPJ, 1)");
        // A single transaction around the 100,000 inserts spares a commit per row.
        session->startTransaction();
        const char* kinds[] = {"SUPERMERCADO", "ATACADO", "MERCEARIA", "AÇOUGUE", "RESTAURANTE"};
        // The parameter ID appears twice in the statement and fills both key columns. Customer 12
        // becomes MERCEARIA CLIENTE 12 LTDA, as 12 % 5 = 2 picks the third kind, with document
        // number 10000012/0001-12.
        for (int i = 1; i <= kRows; ++i) {
            fill.paramByName("ID").setAsInteger(i);
            fill.paramByName("NOME").setAsString(std::string(kinds[i % 5]) + " CLIENTE " + std::to_string(i) + " LTDA");
            fill.paramByName("FANTASIA").setAsString("CLIENTE " + std::to_string(i));
            fill.paramByName("CNPJ").setAsString(std::to_string(10000000 + i) + "/0001-" + std::to_string(i % 100));
            fill.execSQL();
        }
        session->commit();
    }
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

// Filled on the first call. The benchmarks call it before anything else, so any of them can be run
// alone and the filling stays out of the timed loops.
Customers& customers() {
    static Customers c;
    return c;
}

// One window is reused by both lookup benchmarks, so creating it is not part of the measured
// opening. It is held by a plain pointer and not deleted at exit.
TF_PesquisaGlobal5& lookup() {
    static TF_PesquisaGlobal5* w = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    return *w;
}

// Runs the modal window's steps in place of a person: each step gets the
// window once it is shown; the run then ends with Cancel.
class StepRunner : public forms::ModalRunner {
public:
    // Puts itself in place of the current runner and keeps the earlier one, which the destructor
    // restores. It works only while in scope, and nested runners have to end in reverse order.
    explicit StepRunner(std::function<void(forms::Form&)> step) : step_(std::move(step)) {
        previous_ = forms::setModalRunner(this);
    }
    ~StepRunner() override { forms::setModalRunner(previous_); }
    void run(forms::Form& form) override {
        forms::ModalRun run(form);
        step_(form);
        // The result is set before the window closes, so the call that opened it ends as a
        // cancelled search.
        form.setModalResult(forms::mrCancel);
        form.closeModal();
    }

private:
    std::function<void(forms::Form&)> step_;
    forms::ModalRunner* previous_;
};

// Grabbing the widget paints it into a pixmap at once, without waiting for the event loop. Using
// the cache key keeps the result from being discarded.
void drawFirstPage(forms::Form& form) {
    const QPixmap page = form.widget()->grab();
    benchmark::DoNotOptimize(page.cacheKey());
}

void BM_BareQueryOpen(benchmark::State& state) {
    customers();
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().add(kCustomers);
    for (auto _ : state) {
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
    }
}
BENCHMARK(BM_BareQueryOpen)->Unit(benchmark::kMillisecond);

// The same statement wrapped as the lookup wraps it, without the window.
void BM_WrappedQueryOpen(benchmark::State& state) {
    customers();
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().setLines({"SELECT * FROM (", kCustomers, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
    for (auto _ : state) {
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
    }
}
BENCHMARK(BM_WrappedQueryOpen)->Unit(benchmark::kMillisecond);

void BM_LookupOpenToFirstPage(benchmark::State& state) {
    customers();
    TF_PesquisaGlobal5& w = lookup();
    int rows = 0;
    // The step refers to the local row count, which is declared first and so outlives the runner.
    StepRunner runner([&rows](forms::Form& form) {
        drawFirstPage(form);
        rows = static_cast<TF_PesquisaGlobal5&>(form).Query.recordCount();
    });
    // Each iteration is a full opening: the runner draws the page and cancels before Open returns.
    for (auto _ : state) benchmark::DoNotOptimize(w.Open(kCustomers, 1, 2, 3, pgWordSearch));
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LookupOpenToFirstPage)->Unit(benchmark::kMillisecond);

// A search in the open window ("Contendo" over the name, finding 1,111 rows),
// up to its first page drawn.
void BM_LookupSearch(benchmark::State& state) {
    customers();
    TF_PesquisaGlobal5& w = lookup();
    StepRunner runner([&state](forms::Form& form) {
        auto& window = static_cast<TF_PesquisaGlobal5&>(form);
        window.Word_Search->setText("cliente 12");
        // The timed loop sits inside the step, so it runs while the window is open and leaves the
        // opening and closing out. Names containing the text are those whose number starts with
        // 12: 1 + 10 + 100 + 1,000 = 1,111.
        for (auto _ : state) {
            window.Localiza();
            drawFirstPage(form);
        }
        state.counters["rows"] = window.Query.recordCount();
    });
    // This single call drives the whole benchmark, since the loop runs within it.
    w.Open(kCustomers, 1, 2, 3, pgWordSearch);
}
BENCHMARK(BM_LookupSearch)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own is needed because Qt requires the application object before the first widget
// is created.
int main(int argc, char** argv) {
    forms::testing::ensureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
