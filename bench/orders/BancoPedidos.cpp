/*
 * Supplies the order benchmarks with databases of a chosen size and with helpers to run translated
 * statements directly on SQLite. A request for n orders returns the session already open for that
 * size, or opens a file in the temporary directory, generating its contents when the file does not
 * exist yet. Generation sends small set-up rows through the session and builds the bulk with
 * recursive SQL on the raw handle. The data depends only on n and on a fixed day, which is also
 * given to the database clock, so a file kept from an earlier run still fits.
 */
#include "bench/orders/BancoPedidos.h"

#include "erp/EmbeddedSchema.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/oracle/Clock.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Translation.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace benchpedidos {
namespace {

// A fixed day, held as a count of days, so that part of a day can be added as a fraction: 0.5 is
// noon.
const db::DateTime kHojeLocal{double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)))};

std::string tabela(const char* schema, const char* nome) { return oracle::storedName(schema, nome); }

// The cast is to a reference, so a session of another kind throws std::bad_cast instead of giving
// a null handle.
sqlite3* handleOf(db::SqlSession& s) { return dynamic_cast<oracle::EmbeddedSession&>(s).handle(); }

// Runs SQLite's own SQL, so table names must come from tabela(). The message is copied before
// SQLite's buffer is freed, and the failing statement is added to the exception.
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
    for (int e : {1, 2}) {
        exec(s, "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (" + std::to_string(e) +
                    ", 'EMPRESA " + std::to_string(e) + "')");
        exec(s, "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', " +
                    std::to_string(e) + ")");
    }
    exec(s,
         "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS,"
         " VISUALIZA_PEDIDOS_USUARIO, PERMITE_LIBERAR_PRECO_VENDA) VALUES (1, 'ORVEX', 1, 0, 1)");
    for (int e : {1, 2})
        exec(s,
             "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, CORTE_AUTOMATICO_PEDIDO, TIPO_NOME_CLIENTE) VALUES (" +
                 std::to_string(e) + ", 0, 'F')");
    sqlite3* h = handleOf(s);
    raw(h, "BEGIN");
    // Customers 200 to 399, the range the orders reach with 200 + i % 200.
    raw(h, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) INSERT INTO " +
               tabela("ORVEX_FIN", "CLIENTE") +
               " (CODIGO_CLIENTE, NOME_FANTAZIA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, UF) SELECT 200 + i,"
               " 'CLIENTE ' || i, 'CLIENTE ' || i || ' LTDA', '00.000.' || i, 'J', 'PR' FROM n");
    // Products 2000 to 2049. Each third one, starting with the first, has no average stock weight,
    // so the data includes that NULL case.
    raw(h,
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49) INSERT INTO " +
            tabela("ORVEX_VEN", "PRODUTO") +
            " (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO, PESO_MEDIO_ESTOQUE)"
            " SELECT 2000 + i, 2000 + i, 'PRODUTO ' || i, CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'CX' END, 1 + i % 5,"
            " CASE WHEN i % 3 = 0 THEN NULL ELSE 1.1 + i % 5 END FROM n");
    const std::string dias = "730";
    // Integer division puts orders 2k and 2k + 1 on the same day, one for each company, and the
    // days repeat after 1,460 orders. Order 9 is for company 2 and customer 209, dated 4 days
    // back, with situation E, the second letter. Orders divisible by 8 are the ones with FECHADO
    // 0; being even, they all belong to company 1.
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
    // Orders whose number divides by 3 get two items and the rest three. Keys are four apart per
    // order, so they cannot meet: order 5 has items 20 to 22 and order 6 has 24 and 25. Only
    // orders in situation F are marked as shipped, with a weight one above the quantity.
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
    // The order form opens this one: twenty items, today, company 1.
    const std::string vinte = std::to_string(n + 1);
    // Inserted after the bulk items on purpose of order: that statement reads every order in the
    // table and would have given this one two or three items of its own.
    raw(h, "INSERT INTO " + tabela("ORVEX_VEN", "PEDIDO") +
               " (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_ENTIDADE_CLIENTE,"
               " SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO, DATA_CRIACAO, SITUACAO, FECHADO, SEQUENCIAL_TABELA_PRECO,"
               " USUARIO_DIGITACAO) VALUES (" +
               vinte + ", '" + vinte + "', 1, 200, 200, 7, " + std::to_string(kHojeLocal.days) + ", " +
               std::to_string(kHojeLocal.days + 0.4) + ", 'A', 0, 20, 'ORVEX')");
    // Keys start ten above (n + 1) * 4, beyond the last bulk item: for n = 10,000 they are 40014
    // to 40033, while the bulk ends by 40002.
    raw(h, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19) INSERT INTO " +
               tabela("ORVEX_VEN", "ITEM_PEDIDO") +
               " (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA,"
               " QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO) SELECT " +
               std::to_string((n + 1) * 4) + " + 10 + i, " + vinte +
               ", 1, 2000 + i, CASE WHEN i % 2 = 0 THEN 'P' ELSE 'U' END, 10 + i, 10 + i, 4.5 FROM n");
    raw(h, "COMMIT");
    // Stores statistics in the file, so later runs that only open it plan their queries with them
    // too.
    raw(h, "ANALYZE");
}

}  // namespace

// Defined below kHojeLocal in the same file, so that value is already computed when it is copied
// here.
const db::DateTime kHoje = kHojeLocal;

db::SqlSession& banco(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<db::SqlSession>> abertos;
    // A reference into the map, which stays valid when other sizes are added. It is null on the
    // first request for n, or after a generation that failed.
    auto& s = abertos[n];
    if (s) return *s;
    erp::registerPackages();
    // Stops the database clock at noon of the fixed day, so that statements asking for the current
    // date agree with the generated orders whatever day the benchmark runs.
    oracle::setClockForTests([] { return db::DateTime{kHoje.days + 0.5}; });
    // The file is named after the schema too: a database generated from other
    // schema scripts is never taken for this one.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& script : erp::detail::embeddedSchemaScripts())
        hash.addData(QByteArrayView(script.text.data(), qsizetype(script.text.size())));
    const QString versao = QString::fromLatin1(hash.result().toHex().left(10));
    const std::string path =
        QDir::temp().filePath(QString("orvex_bench_orders_%1_%2.sqlite").arg(versao).arg(n)).toStdString();
    // Checked before opening, since opening may itself create the file.
    const bool existe = std::filesystem::exists(path);
    s = oracle::openOwner(path);
    if (!existe) {
        try {
            gera(*s, n);
        } catch (...) {
            // The session is closed before its file is removed. A half-filled file left behind
            // would be taken for a complete one on the next run, and the empty map entry lets a
            // later call try again.
            s.reset();
            std::filesystem::remove(path);
            throw;
        }
    }
    return *s;
}

std::int64_t rodaBruto(sqlite3_stmt* st, const std::vector<db::BoundParam>& params) {
    // SQLite refuses to bind to a statement that is still in the middle of a run, so the reset
    // comes first.
    sqlite3_reset(st);
    for (const auto& p : params) {
        // Names arrive without the colon SQLite includes in them. Index 0 means the statement does
        // not use the parameter, so one list can serve several statements.
        const int i = sqlite3_bind_parameter_index(st, (":" + p.name).c_str());
        if (!i) continue;
        // Dates are bound as their day number, the same form in which the orders store them.
        if (auto d = std::get_if<double>(&p.value)) sqlite3_bind_double(st, i, *d);
        else if (auto t = std::get_if<db::DateTime>(&p.value)) sqlite3_bind_double(st, i, t->days);
        else if (auto s = std::get_if<std::string>(&p.value))
            sqlite3_bind_text(st, i, s->data(), int(s->size()), SQLITE_TRANSIENT);
    }
    std::int64_t rows = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Every column is fetched, so the time includes reading the values and not just finding
        // the rows.
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_value(st, c));
        ++rows;
    }
    return rows;
}

// Prepares only the first statement of the translation. The caller has to finalize the result, and
// do so while the session is still open.
sqlite3_stmt* prepara(db::SqlSession& s, const std::string& oracleSql) {
    const oracle::Translation t = oracle::translate(oracleSql);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handleOf(s), t.sql.at(0).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handleOf(s)));
    return st;
}

}  // namespace benchpedidos
