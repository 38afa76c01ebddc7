// Listing the release worksheet for one header on a database of 2,000
// standard products and 50,000 releases, the table price of every standard
// product without a release computed by the database function. Target: at
// most 250 µs per listed product ("per_product" below).
#include "commercial/U_LiberacaoPrecoProduto.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Fills an in-memory database with clients, products, prices and releases, then times the
// worksheet form's execute handler for one fixed header. Base does the filling once, in its
// constructor, and a static instance keeps the data for every later call of the benchmark
// function. The form is created and its header set before the loop, so only the listing is timed.
// The row count of the last listing turns the time per iteration into time per product.
constexpr int kProdutos = 2000;
constexpr int kLiberacoes = 50000;
constexpr int kClientes = 50;

void executa(db::Query& q, const std::string& sql) {
    q.sql().setText(sql);
    q.execSQL();
}

// Queries reach the session through the name Data_Base, so the handle is set before the first one
// runs. The session is declared before the database and is therefore destroyed after it, which
// keeps the raw handle valid to the end.
struct Base {
    Base() : session(oracle::openOwner(":memory:")) {
        erp::registerPackages();
        erp::createSchema(*session);
        database.setHandle(session.get());
        db::Query q;
        q.setDatabaseName("Data_Base");
        // One transaction covers all of the roughly 56,000 inserts, sparing a commit per row.
        session->startTransaction();
        executa(q, "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')");
        executa(q,
                "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, TIPO_PRECO, "
                "CODIGO_EMPRESA) VALUES (1, 1, 'CA', 1)");
        executa(q,
                "INSERT INTO ORVEX_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, "
                "SEQUENCIAL_CONDICAO_PAGAMENTO, ACRESCIMO, LIMITE_DESCONTO, PRECISAO) VALUES (1, 1, 2, 1, 2)");
        for (int c = 1; c <= kClientes; ++c)
            executa(q, "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, SEQUENCIAL_REGIAO_VENDA) VALUES (" +
                           std::to_string(c) + ", 1)");
        db::Query p;
        // The text is set once and only the parameters change per row, unlike executa, which
        // replaces the text at each call. A name used twice, such as :CODIGO here or :ID below, is
        // assigned once.
        p.setDatabaseName("Data_Base");
        p.sql().setText(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
            "VALUES (:ID, :CODIGO, 'PRODUTO ' || :CODIGO)");
        db::Query i;
        i.setDatabaseName("Data_Base");
        i.sql().setText(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, "
            "SEQUENCIAL_PRODUTO, PRECO, PRECO_CUSTO, VENDA_LIBERADA) VALUES (:ID, 1, :ID, :PRECO, 1, 1)");
        db::Query s;
        s.setDatabaseName("Data_Base");
        s.sql().setText(
            "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, "
            "SEQUENCIAL_PRODUTO) VALUES (:ID, :ID)");
        for (int n = 1; n <= kProdutos; ++n) {
            p.paramByName("ID").setAsInteger(n);
            // Every third code gets a letter in front: 1, 2, P3, 4, 5, P6.
            p.paramByName("CODIGO").setAsString((n % 3 == 0 ? "P" : "") + std::to_string(n));
            p.execSQL();
            i.paramByName("ID").setAsInteger(n);
            // Prices repeat over 10 to 106: product 96 gets 106, product 97 gets 10 again.
            i.paramByName("PRECO").setAsFloat(10 + n % 97);
            i.execSQL();
            s.paramByName("ID").setAsInteger(n);
            s.execSQL();
        }
        // Releases spread over the clients and products; client 1 holds its share.
        db::Query l;
        l.setDatabaseName("Data_Base");
        // The validity dates are relative to today, five days either way, so the releases are
        // current whenever the benchmark runs.
        l.sql().setText(
            "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
            "PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, COMISSAO, ALTERA_COMISSAO, "
            "VENDA_LIBERADA) VALUES (:ID, 1, :CLIENTE, 1, 1, 1, :PRODUTO, 20, 19, TRUNC(SYSDATE) - 5, "
            "TRUNC(SYSDATE) + 5, 0, 0, 1)");
        for (int n = 1; n <= kLiberacoes; ++n) {
            l.paramByName("ID").setAsInteger(n);
            l.paramByName("CLIENTE").setAsInteger(1 + n % kClientes);
            // Products run from 1 to 2500, so some releases name products beyond the 2,000
            // inserted. Client 1 receives every fiftieth release, 1,000 in all, on products 1, 51,
            // 101 up to 2451; 40 of those 50 products exist.
            l.paramByName("PRODUTO").setAsInteger(1 + (n * 7) % (kProdutos + 500));
            l.execSQL();
        }
        session->commit();
    }
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

void BM_ListaPlanilha(benchmark::State& state) {
    forms::testing::ensureQtApplication();
    static Base base;
    std::unique_ptr<TF_LiberacaoPrecoProduto> planilha(forms::Form::create<TF_LiberacaoPrecoProduto>(nullptr));
    planilha->QEmpresa->open();
    planilha->dblEmpresa->setKeyValue(std::int64_t(1));
    // These keys match the ones written into the releases, so client 1's rows belong to this
    // header.
    planilha->v_codigo_cliente = 1;
    planilha->v_codigo_representante = 1;
    planilha->v_sequencial_tabela_preco = 1;
    planilha->v_sequencial_condicao_pagamento = 1;
    int linhas = 0;
    for (auto _ : state) {
        planilha->b_executeClick(nullptr);
        linhas = planilha->Q_Produtos->recordCount();
    }
    state.counters["products"] = linhas;
    // The rate is rows x iterations / time, and kInvert turns it into seconds per row: a listing
    // of 2,000 rows in 0.4 s shows as 200 µs.
    state.counters["per_product"] =
        benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListaPlanilha)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
