// The order list on a large database: the day's orders ("Hoje") and their
// items through the system (translation, binding, value conversion) against
// raw SQLite running the same translated statement with the same functions,
// per listed row; and a search by order number with "=" on 1,000,000 orders
// against the same search on 10,000.
//
// The databases are those of BancoPedidos.h.
#include "bench/orders/BancoPedidos.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "orders/PedidoSql.h"
#include "platform/db/SqlSession.h"
#include "platform/oracle/Clock.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Translation.h"

#include <QDate>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using benchpedidos::banco;
using benchpedidos::kHoje;
using benchpedidos::prepara;
using benchpedidos::rodaBruto;

// Measures what the system adds on top of SQLite for the day's list and its items, and how a
// search by number behaves as the database grows. Each pair of benchmarks takes its SQL from one
// builder: the system side hands the text to the session in every pass, while the raw side has it
// translated and prepared once and then only runs it. Both sides divide the work by rows read, so
// their item rates compare directly. The item benchmarks depend on a key list stored in the
// database, which sqlItens must fill before its statement runs.
void exec(db::SqlSession& s, const std::string& sql) {
    std::vector<db::BoundParam> none;
    s.execute(sql, none);
}

// Puts the period into every place the list statement marks for it. The search resumes after the
// inserted text, and a statement without markers would come back unchanged.
std::string sqlHoje() {
    std::string sql = orders::SqlListaPedidos();
    const std::string marca = "/*FILTRO_DATA*/";
    // TRUNC on both sides compares whole days, so with DATA and DATA_FINAL both set to kHoje an
    // order emitted at any hour of that day is listed.
    const std::string cond = " AND TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL) ";
    for (auto p = sql.find(marca); p != std::string::npos; p = sql.find(marca, p + cond.size()))
        sql.replace(p, marca.size(), cond);
    return sql;
}

std::vector<db::BoundParam> parametrosLista() {
    return {{"CODIGO_EMPRESA", 1.0},
            {"CONSULTA", 0.0},
            {"REGIAO_VENDA", 0.0},
            {"CODIGO_EQUIPE_VENDA", 0.0},
            {"DATA", kHoje},
            {"DATA_FINAL", kHoje},
            {"SOMENTE_AGUARDANDO_LIBERACAO", 0.0}};
}

void Lista_Hoje_Sistema(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    const std::string sql = sqlHoje();
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Built anew in every pass, as the raw benchmark also does, so the cost of making the
        // parameters falls on both sides.
        auto params = parametrosLista();
        rows += std::int64_t(s.execute(sql, params).rows.size());
    }
    state.SetItemsProcessed(rows);
    // Orders per pass, as opposed to the running total given to SetItemsProcessed.
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

void Lista_Hoje_SQLite(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    // Prepared outside the loop, so the timed part holds only binding, stepping and reading. The
    // statement belongs to this function and is finalized after the last pass.
    sqlite3_stmt* st = prepara(s, sqlHoje());
    std::int64_t rows = 0;
    for (auto _ : state) rows += rodaBruto(st, parametrosLista());
    sqlite3_finalize(st);
    state.SetItemsProcessed(rows);
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

// The items of the day's orders, listed under key 2 as the list does.
std::string sqlItens(db::SqlSession& s) {
    // Clears what an earlier call left under key 2. This setup runs for both item benchmarks and
    // again whenever the library repeats one, and leftover rows would list the same orders twice.
    exec(s, "DELETE FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2");
    auto params = parametrosLista();
    std::vector<db::BoundParam> p2;
    auto rs = s.execute(
        "SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1"
        " AND TRUNC(DATA_EMISSAO) = TRUNC(:DATA)",
        params);
    for (const auto& r : rs.rows) {
        std::vector<db::BoundParam> p{{"N", r[0]}};
        s.execute("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, :N)", p);
    }
    std::string sql = orders::SqlItemPedido();
    // The marker is 10 characters long, and only its first occurrence is replaced. If it were
    // absent, find would return npos and replace would throw std::out_of_range.
    sql.replace(sql.find("/*FILTRO*/"), 10, orders::FiltroItensListados());
    return sql;
}

void Itens_Hoje_Sistema(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    const std::string sql = sqlItens(s);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::vector<db::BoundParam> none;
        rows += std::int64_t(s.execute(sql, none).rows.size());
    }
    state.SetItemsProcessed(rows);
    state.counters["itens"] = double(rows) / double(state.iterations());
}

void Itens_Hoje_SQLite(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    // sqlItens runs first and fills the key list; the prepared statement then reads that list in
    // every pass.
    sqlite3_stmt* st = prepara(s, sqlItens(s));
    std::int64_t rows = 0;
    for (auto _ : state) rows += rodaBruto(st, {});
    sqlite3_finalize(st);
    state.SetItemsProcessed(rows);
    state.counters["itens"] = double(rows) / double(state.iterations());
}

// A search by order number with "=": no period, no situations.
void NumeroPedido_Igual(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    db::SqlSession& s = banco(n);
    std::string sql = orders::SqlListaPedidos();
    // Looks for the order in the middle of the numbering: 5000 of 10,000 and 500000 of 1,000,000.
    // The result holds the condition text and, apart from it, the value bound as PESQUISA.
    const auto c = orders::MontaCondicaoPesquisa(0, 3, std::to_string(n / 2));
    const std::string marca = "/*FILTRO_PEDIDO*/";
    // Only the order marker is filled. The date marker stays in the text as an SQL comment and
    // restricts nothing.
    for (auto p = sql.find(marca); p != std::string::npos; p = sql.find(marca, p + c->condicao.size()))
        sql.replace(p, marca.size(), c->condicao);
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto params = parametrosLista();
        params.push_back({"PESQUISA", c->valor});
        rows += std::int64_t(s.execute(sql, params).rows.size());
    }
    // One row is expected per pass, so 500 passes must add up to 500 rows.
    if (rows != state.iterations()) state.SkipWithError("the order was not found exactly once");
}

BENCHMARK(Lista_Hoje_Sistema)->Unit(benchmark::kMillisecond);
BENCHMARK(Lista_Hoje_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(Itens_Hoje_Sistema)->Unit(benchmark::kMillisecond);
BENCHMARK(Itens_Hoje_SQLite)->Unit(benchmark::kMillisecond);
// Only this benchmark takes a size; the four above always use the 1,000,000-order database.
BENCHMARK(NumeroPedido_Igual)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
