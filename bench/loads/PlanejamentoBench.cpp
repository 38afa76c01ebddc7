// The load list's day-planning tab over the load database with 5,000 closed
// orders on no load added (500 customers in 10 delivery sectors, three items
// each): the sector list, the largest sector's orders and the day's loads
// reopened, and the same translated statements stepped on raw SQLite.
#include "bench/loads/LeGrade.h"
#include "bench/loads/LoadDatabase.h"
#include "loads/U_Romaneio.h"
#include "platform/db/Field.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemModel>
#include <QTableView>

#include <memory>
#include <vector>

namespace {

using bench_loads::check;
using bench_loads::Insert;
using bench_loads::loadDatabase;

constexpr int kPedidos = 5000;
// Item keys start here too, in their own table: order n takes items 40000000 + 3n to 40000002 +
// 3n.
constexpr std::int64_t kPrimeiro = 40000000;  // first added order key
// Customers take 40000 to 40499, and the orders below refer to them by the same offset.
constexpr std::int64_t kPrimeiroCliente = 40000;
constexpr std::int64_t kMaiorSetor = 10;  // sector 10 gets a fifth of the orders

// There is no guard against a second run, which would insert the same fixed keys again. It runs
// once because its caller is the static initializer in lista().
void acrescentaPedidosFechados() {
    bench_loads::LoadDatabase& d = loadDatabase();
    sqlite3* h = d.handle;
    check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Insert cliente(h, "ORVEX_FIN", "CLIENTE",
                       {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "ID_SETOR_ENTREGA"});
        // Customers 0 to 99 go to sector 10 and the other 400 are spread over the nine even
        // sectors 12 to 28, 44 or 45 in each. With ten orders per customer, sector 10 has 1,000
        // orders and the others 440 or 450.
        for (std::int64_t c = 0; c < 500; ++c)
            cliente(1, kPrimeiroCliente + c)(2, "CLIENTE PLANEJADO " + std::to_string(c) + " LTDA")(
                3, "PLANEJADO " + std::to_string(c))(4, c < 100 ? kMaiorSetor : std::int64_t(12 + 2 * (c % 9)))
                .run();
        Insert pedido(h, "ORVEX_VEN", "PEDIDO",
                      {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "CODIGO_CLIENTE", "SITUACAO", "FECHADO",
                       "DATA_EMISSAO", "DATA_ENTREGA"});
        Insert item(h, "ORVEX_VEN", "ITEM_PEDIDO",
                    {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE",
                     "VALOR_UNITARIO", "QUANTIDADE_FATURAR", "TIPO_UNIDADE_MEDIDA", "EXPEDIDO"});
        std::int64_t itemId = kPrimeiro;
        // Order n = 7 was issued 7 days ago and is due in 2 days. Delivery dates run from today to
        // four days ahead.
        for (std::int64_t n = 0; n < kPedidos; ++n) {
            const std::int64_t seq = kPrimeiro + n;
            pedido(1, seq)(2, std::int64_t(1))(3, seq)(4, kPrimeiroCliente + n % 500)(5, std::string("A"))(
                6, std::int64_t(1))(7, d.today - double(n % 10))(8, d.today + double(n % 5))
                .run();
            // Products cycle through 1 to 5, so order n = 4 has products 5, 1 and 2. They are not
            // inserted here and come with the load database.
            for (int i = 0; i < 3; ++i)
                item(1, itemId++)(2, seq)(3, std::int64_t(1 + (n + i) % 5))(4, double(5 + i))(5, 12.5)(
                    6, double(5 + i))(7, std::string(i == 2 ? "P" : "U"))(8, std::int64_t(0))
                    .run();
        }
    }
    // The Insert objects are already destroyed at this point, as their block has closed.
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    // Refreshes the statistics SQLite plans with, which would otherwise not reflect the added
    // orders.
    check(sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr), h);
}

using bench_loads::Destroy;

// The list on the planning tab, today as the base date.
TF_Romaneio& lista() {
    // The window is built once and stays open for all the benchmarks of this tab, the raw ones
    // included, which take their statement text from its queries.
    static std::unique_ptr<TF_Romaneio, Destroy> w = [] {
        acrescentaPedidosFechados();
        std::unique_ptr<TF_Romaneio, Destroy> made(forms::Form::create<TF_Romaneio>(nullptr));
        made->show();
        // The date and the active page are set before the change handler is called, so the handler
        // already finds both in place.
        made->edtplanDataBase->setDate({loadDatabase().today});
        made->PageControl1->setActivePage(made->tabPlanejamentoDia);
        made->PageControl1Change(made->PageControl1);
        return made;
    }();
    return *w;
}

// Reopening the sectors, which reopens the first sector's orders.
void setores(benchmark::State& state) {
    TF_Romaneio& w = lista();
    int linhas = 0;
    for (auto _ : state) {
        // The timed part covers running the queries and reading the sector grid; the orders grid
        // is not read here.
        w.AbreSetoresEntrega();
        linhas = bench_loads::leGrade(*w.cxGridPlanSetorEntregaDBTV);
    }
    state.counters["rows"] = linhas;
}
BENCHMARK(setores)->Unit(benchmark::kMillisecond);

void pedidosDoMaiorSetor(benchmark::State& state) {
    TF_Romaneio& w = lista();
    w.AbreSetoresEntrega();
    // The sector list is opened and placed on sector 10 once, before timing. If the sector is
    // missing, the skip makes the loop below end without running.
    if (!w.Q_SetorEntrega.locate("ID_SETOR_ENTREGA", {db::Value(kMaiorSetor)})) state.SkipWithError("no sector 10");
    int linhas = 0;
    for (auto _ : state) {
        w.AbrePedidosDisponiveis();
        linhas = bench_loads::leGrade(*w.cxGridPlanPedidosDBTV);
    }
    // A lower limit of 1,000 orders, not an exact count, so orders the load database already had
    // in this sector do not fail the check.
    if (linhas < kPedidos / 5) state.SkipWithError("the largest sector lacks its orders");
    state.counters["rows"] = linhas;
}
BENCHMARK(pedidosDoMaiorSetor)->Unit(benchmark::kMillisecond);

// The function that adds the orders creates no loads, so the rows counted here are loads the
// database already had.
void romaneiosDoDia(benchmark::State& state) {
    TF_Romaneio& w = lista();
    int linhas = 0;
    for (auto _ : state) {
        w.AbreRomaneiosPlanejados();
        linhas = bench_loads::leGrade(*w.cxGridPlanRomaneioDBTV);
    }
    state.counters["rows"] = linhas;
}
BENCHMARK(romaneiosDoDia)->Unit(benchmark::kMillisecond);

// Statements of the tab stepped on raw SQLite with the parameters the tab
// gives them (the largest sector, today).
sqlite3_stmt* prepara(db::Query& q) {
    // The statement returned belongs to the caller; cru() finalizes it after its loop.
    sqlite3* h = loadDatabase().handle;
    const oracle::Translation t = oracle::translate(q.sql().text());
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(h, t.sql.at(0).c_str(), -1, &st, nullptr), h);
    const double hoje = loadDatabase().today;
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        std::string nome = sqlite3_bind_parameter_name(st, i) ? sqlite3_bind_parameter_name(st, i) : "";
        // Names are raised to upper case so that the searches below match however the statement
        // spells them.
        for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The order of the tests matters: DATA_ENTREGA_ contains DATA_ENTREGA, so the longer name
        // is tried first. A name that goes on after the underscore gets NULL, while plain
        // DATA_ENTREGA gets 0. A name that fits no test throws, because SQLite would treat it as
        // NULL without complaint.
        if (nome.find("CODIGO_EMPRESA") != std::string::npos) sqlite3_bind_int64(st, i, 1);
        else if (nome.find("ID_SETOR_ENTREGA") != std::string::npos) sqlite3_bind_int64(st, i, kMaiorSetor);
        else if (nome.find("DATA_BASE") != std::string::npos) sqlite3_bind_double(st, i, hoje);
        else if (nome.find("DATA_ENTREGA_") != std::string::npos) sqlite3_bind_null(st, i);
        else if (nome.find("DATA_ENTREGA") != std::string::npos || nome.find("EXIBIR_TODOS") != std::string::npos)
            sqlite3_bind_int64(st, i, 0);
        else throw std::runtime_error("unknown parameter " + nome);
    }
    return st;
}

// Preparing and binding happen before the timed loop, so only stepping and reading columns are
// measured. The row count is the sum over all the statements given and starts again at each
// iteration.
void cru(benchmark::State& state, const std::vector<db::Query*>& consultas) {
    std::vector<sqlite3_stmt*> instrucoes;
    for (db::Query* q : consultas) instrucoes.push_back(prepara(*q));
    int linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (sqlite3_stmt* st : instrucoes) {
            // Rewinds the statement for another pass; the values bound by prepara() survive the
            // reset.
            sqlite3_reset(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++linhas;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_value(st, c));
            }
        }
    }
    for (sqlite3_stmt* st : instrucoes) sqlite3_finalize(st);
    state.counters["rows"] = linhas;
}

// Reopening the sectors reopens the orders of the first one (the largest).
void setoresCru(benchmark::State& state) { cru(state, {&lista().Q_SetorEntrega, &lista().Q_PedidoDisponivel}); }
BENCHMARK(setoresCru)->Unit(benchmark::kMillisecond);
// There is no need to place the sector list first, as prepara() binds sector 10 itself.
void pedidosDoMaiorSetorCru(benchmark::State& state) { cru(state, {&lista().Q_PedidoDisponivel}); }
BENCHMARK(pedidosDoMaiorSetorCru)->Unit(benchmark::kMillisecond);
void romaneiosDoDiaCru(benchmark::State& state) { cru(state, {&lista().Q_RomaneioPlanejado}); }
BENCHMARK(romaneiosDoDiaCru)->Unit(benchmark::kMillisecond);

}  // namespace
