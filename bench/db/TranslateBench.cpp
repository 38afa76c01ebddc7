// Translation of Oracle SQL into SQLite SQL: the system's own statements, and
// the pathological shapes a typed filter can take (deep nesting, long
// compound selects, long subtraction chains, long ORDER BY lists), which must
// stay cheap.
#include "erp/Packages.h"
#include "platform/oracle/internal/Translation.h"
#include "tests/erp/StatementTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> systemStatements() {
    std::vector<std::string> all;
    for (const auto& w : erp::statements::writes()) {
        all.emplace_back(w.sql);
        all.emplace_back(w.check);
    }
    for (const auto& q : erp::statements::queries()) all.emplace_back(q.sql);
    return all;
}

void translateEach(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state)
        for (const auto& t : texts) benchmark::DoNotOptimize(oracle::translate(t));
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}

void Translate_SystemStatements(benchmark::State& state) {
    erp::registerPackages();  // package calls are told from tables by the routines registered
    translateEach(state, systemStatements());
}

void Translate_NestedParentheses(benchmark::State& state) {
    const auto depth = size_t(state.range(0));
    translateEach(state, {"SELECT " + std::string(depth, '(') + "1" + std::string(depth, ')') + " FROM DUAL"});
}

void Translate_UnionAllInsert(benchmark::State& state) {
    std::string sql = "INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) ";
    for (int64_t k = 0; k < state.range(0); ++k)
        sql += (k ? " UNION ALL " : "") + std::string("SELECT 1, ") + std::to_string(k) + " FROM DUAL";
    translateEach(state, {sql});
}

void Translate_SubtractionChain(benchmark::State& state) {
    std::string sql = "SELECT V0";
    for (int64_t k = 1; k < state.range(0); ++k) sql += " - V" + std::to_string(k);
    translateEach(state, {sql + " FROM T"});
}

// Every key of a long ORDER BY gets its NULLS FIRST / LAST in one pass.
void Translate_LongOrderBy(benchmark::State& state) {
    std::string sql = "SELECT A FROM T ORDER BY K0";
    for (int64_t k = 1; k < state.range(0); ++k) sql += ", K" + std::to_string(k) + (k % 2 ? " DESC" : "");
    translateEach(state, {sql});
}

// Unnamed scalar subqueries nested in one another, each named after its text.
void Translate_NestedScalarSubqueries(benchmark::State& state) {
    std::string inner = "1";
    for (int64_t k = 0; k < state.range(0); ++k) inner = "(SELECT " + inner + " FROM DUAL)";
    translateEach(state, {"SELECT " + inner + " FROM DUAL"});
}

// A long compound select whose branches each concatenate, all on one level.
void Translate_ConcatUnion(benchmark::State& state) {
    std::string sql;
    for (int64_t k = 0; k < state.range(0); ++k)
        sql += (k ? " UNION " : "") + std::string("SELECT A || 'x' || B FROM T WHERE N = ") + std::to_string(k);
    translateEach(state, {sql});
}

BENCHMARK(Translate_SystemStatements);
BENCHMARK(Translate_NestedScalarSubqueries)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_ConcatUnion)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_NestedParentheses)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_UnionAllInsert)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_SubtractionChain)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate_LongOrderBy)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
