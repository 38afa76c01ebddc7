// The order list on a large database: the day's orders ("Hoje") and their
// items through the system (translation, binding, value conversion) against
// raw SQLite running the same translated statement with the same functions,
// per listed row; and a search by order number with "=" on 1,000,000 orders
// against the same search on 10,000.
//
// The databases are generated once into the temporary folder
// (orvex_bench_orders_<n>.sqlite) and reused; delete them to generate again.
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

const db::DateTime kHoje{double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)))};

std::string tabela(const char* schema, const char* nome) { return oracle::storedName(schema, nome); }

sqlite3* handleOf(db::SqlSession& s) { return dynamic_cast<oracle::EmbeddedSession&>(s).handle(); }

void raw(sqlite3* h, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m + "\n" + sql);
    }
}

void exec(db::SqlSession& s, const std::string& sql) {
    std::vector<db::BoundParam> none;
    s.execute(sql, none);
}

// Two companies, two years, about three items per order; orders spread evenly
// over the days, so a day holds about n / 1460 orders of each company.
void gera(db::SqlSession& s, std::int64_t n) {
    erp::createSchema(s);
    exec(s,
         "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS,"
         " VISUALIZA_PEDIDOS_USUARIO, PERMITE_LIBERAR_PRECO_VENDA) VALUES (1, 'ORVEX', 1, 0, 1)");
    for (int e : {1, 2})
        exec(s,
             "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, CORTE_AUTOMATICO_PEDIDO, TIPO_NOME_CLIENTE) VALUES (" +
                 std::to_string(e) + ", 0, 'F')");
    sqlite3* h = handleOf(s);
    raw(h, "BEGIN");
    raw(h, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) INSERT INTO " +
               tabela("ORVEX_FIN", "CLIENTE") +
               " (CODIGO_CLIENTE, NOME_FANTAZIA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, UF) SELECT 200 + i,"
               " 'CLIENTE ' || i, 'CLIENTE ' || i || ' LTDA', '00.000.' || i, 'J', 'PR' FROM n");
    raw(h,
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49) INSERT INTO " +
            tabela("ORVEX_VEN", "PRODUTO") +
            " (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_MEDIO_ESTOQUE)"
            " SELECT 2000 + i, 2000 + i, 'PRODUTO ' || i, CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'CX' END, 1 + i % 5,"
            " CASE WHEN i % 3 = 0 THEN NULL ELSE 1.1 + i % 5 END FROM n");
    const std::string dias = "730";
    raw(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) +
               ") INSERT INTO " + tabela("ORVEX_VEN", "PEDIDO") +
               " (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_REGIAO_VENDA,"
               " DATA_EMISSAO, DATA_CRIACAO, SITUACAO, FECHADO, SEQUENCIAL_TABELA_PRECO, USUARIO_DIGITACAO, "
               "QUANTIDADE_PREVISTA)"
               " SELECT i, CAST(i AS TEXT), 1 + i % 2, 200 + i % 200, 7 + i % 3, " +
               std::to_string(kHoje.days) + " - ((i / 2) % " + dias + "), " + std::to_string(kHoje.days) +
               " - ((i / 2) % " + dias +
               ") + 0.4, substr('EEAAFCRA', 1 + i % 8, 1), CASE WHEN i % 8 = 0 THEN 0 ELSE 1 END, 20,"
               " 'ORVEX', 100 FROM n");
    raw(h, "INSERT INTO " + tabela("ORVEX_VEN", "ITEM_PEDIDO") +
               " (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA,"
               " QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_PESO)"
               " SELECT P.SEQUENCIAL_PEDIDO * 4 + J.J, P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA,"
               " 2000 + (P.SEQUENCIAL_PEDIDO + J.J) % 50, CASE WHEN J.J = 1 THEN 'U' ELSE 'P' END,"
               " 10 + (P.SEQUENCIAL_PEDIDO % 40), 10 + (P.SEQUENCIAL_PEDIDO % 40), 3.5 + J.J,"
               " CASE WHEN P.SITUACAO = 'F' THEN 1 ELSE NULL END,"
               " CASE WHEN P.SITUACAO = 'F' THEN 11 + (P.SEQUENCIAL_PEDIDO % 40) ELSE NULL END"
               " FROM " +
               tabela("ORVEX_VEN", "PEDIDO") +
               " P, (SELECT 0 J UNION ALL SELECT 1 UNION ALL SELECT 2) J"
               " WHERE J.J < 2 OR P.SEQUENCIAL_PEDIDO % 3 <> 0");
    raw(h, "COMMIT");
    raw(h, "ANALYZE");
}

// One generated database per size, opened once for the whole run.
db::SqlSession& banco(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<db::SqlSession>> abertos;
    auto& s = abertos[n];
    if (s) return *s;
    erp::registerPackages();
    oracle::setClockForTests([] { return db::DateTime{kHoje.days + 0.5}; });
    const std::string path = QDir::temp().filePath(QString("orvex_bench_orders_%1.sqlite").arg(n)).toStdString();
    const bool existe = std::filesystem::exists(path);
    s = oracle::openEmbedded({path, "", ""});
    if (!existe) {
        try {
            gera(*s, n);
        } catch (...) {
            s.reset();
            std::filesystem::remove(path);
            throw;
        }
    }
    return *s;
}

std::string sqlHoje() {
    std::string sql = orders::SqlListaPedidos();
    const std::string marca = "/*FILTRO_DATA*/";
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

// Raw SQLite on the session's own connection (same functions), the statement
// as the system translated it, every column of every row read.
std::int64_t rodaBruto(sqlite3_stmt* st, const std::vector<db::BoundParam>& params) {
    sqlite3_reset(st);
    for (const auto& p : params) {
        const int i = sqlite3_bind_parameter_index(st, (":" + p.name).c_str());
        if (!i) continue;
        if (auto d = std::get_if<double>(&p.value)) sqlite3_bind_double(st, i, *d);
        else if (auto t = std::get_if<db::DateTime>(&p.value)) sqlite3_bind_double(st, i, t->days);
        else if (auto s = std::get_if<std::string>(&p.value))
            sqlite3_bind_text(st, i, s->data(), int(s->size()), SQLITE_TRANSIENT);
    }
    std::int64_t rows = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_value(st, c));
        ++rows;
    }
    return rows;
}

sqlite3_stmt* prepara(db::SqlSession& s, const std::string& oracleSql) {
    const oracle::Translation t = oracle::translate(oracleSql);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handleOf(s), t.sql.at(0).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handleOf(s)));
    return st;
}

void Lista_Hoje_Sistema(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    const std::string sql = sqlHoje();
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto params = parametrosLista();
        rows += std::int64_t(s.execute(sql, params).rows.size());
    }
    state.SetItemsProcessed(rows);
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

void Lista_Hoje_SQLite(benchmark::State& state) {
    db::SqlSession& s = banco(1000000);
    sqlite3_stmt* st = prepara(s, sqlHoje());
    std::int64_t rows = 0;
    for (auto _ : state) rows += rodaBruto(st, parametrosLista());
    sqlite3_finalize(st);
    state.SetItemsProcessed(rows);
    state.counters["pedidos"] = double(rows) / double(state.iterations());
}

// The items of the day's orders, listed under key 2 as the list does.
std::string sqlItens(db::SqlSession& s) {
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
    const auto c = orders::MontaCondicaoPesquisa(0, 3, std::to_string(n / 2));
    const std::string marca = "/*FILTRO_PEDIDO*/";
    for (auto p = sql.find(marca); p != std::string::npos; p = sql.find(marca, p + c->condicao.size()))
        sql.replace(p, marca.size(), c->condicao);
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto params = parametrosLista();
        params.push_back({"PESQUISA", c->valor});
        rows += std::int64_t(s.execute(sql, params).rows.size());
    }
    if (rows != state.iterations()) state.SkipWithError("the order was not found exactly once");
}

BENCHMARK(Lista_Hoje_Sistema)->Unit(benchmark::kMillisecond);
BENCHMARK(Lista_Hoje_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(Itens_Hoje_Sistema)->Unit(benchmark::kMillisecond);
BENCHMARK(Itens_Hoje_SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(NumeroPedido_Igual)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
