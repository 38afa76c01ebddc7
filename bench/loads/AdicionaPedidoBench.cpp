// The add-orders window's available orders on the generated database of
// 1,000,000 orders: the statement through the system (translation, binding,
// value conversion) against raw SQLite running the same translated statement
// with the same functions. Target: within 1.2 times raw SQLite.
#include "bench/orders/BancoPedidos.h"
#include "loads/U_Adiciona_Pedido_RomaneioSql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace benchpedidos;

std::vector<db::BoundParam> parametros() {
    return {{"CODIGO_EMPRESA", 1.0}, {"SEQUENCIAL_REGIAO_VENDA", 0.0},  {"FILTRAR_DATA", 1.0}, {"DATA", kHoje},
            {"DATA_FINAL", kHoje},   {"VISUALIZA_PEDIDOS_USUARIO", 0.0}};
}

void PedidosDisponiveis_Sistema(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    const std::string sql = loads::SqlPedidosDisponiveis(false, true, false);
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto params = parametros();
        rows += std::int64_t(s.execute(sql, params).rows.size());
    }
    state.SetItemsProcessed(rows);
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

void PedidosDisponiveis_SQLite(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    sqlite3_stmt* st = prepara(s, loads::SqlPedidosDisponiveis(false, true, false));
    std::int64_t rows = 0;
    for (auto _ : state) rows += rodaBruto(st, parametros());
    sqlite3_finalize(st);
    state.SetItemsProcessed(rows);
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

BENCHMARK(PedidosDisponiveis_Sistema)->Unit(benchmark::kMillisecond);
BENCHMARK(PedidosDisponiveis_SQLite)->Unit(benchmark::kMillisecond);

}  // namespace
