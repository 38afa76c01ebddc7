// Regenerating the cargo-traceability XML of a load of 30 orders with 1,000
// boxes and 200 origin rows each: queries, message, XML and storage, as the
// load form's "Regerar XML" does it. Reported per box (target: 100 µs).
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The seeding, the shape check and the per-box figure all use these three sizes, so changing one
// here keeps them in step. The box count is bounded by the key formula in carga.
constexpr int kPedidos = 30;
constexpr int kCaixas = 1000;
constexpr int kOrigens = 200;

void exec(db::SqlSession& s, const std::string& sql, std::vector<db::BoundParam> params = {}) {
    s.execute(sql, params);
}

// Seeds load 1: one shared row each for company, customer, product, slaughter lot, cattle purchase
// and farm, then every order with its own production order, boxes and origin rows. The company is
// set first, and everything else goes into one transaction, because there are 2,805 inserts per
// order, over 84,000 in all, and a commit for each would slow the setup.
void carga(db::SqlSession& s) {
    exec(s, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    s.startTransaction();
    exec(s,
         "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) VALUES "
         "(1, 'Frigorífico', '99.888.777/0001-66', '1234', 'MT', 'Cuiabá')");
    exec(s,
         "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, INTEGRA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE) VALUES "
         "(1, 1, 'rastreio@frigo.com.br')");
    exec(s, "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, ATIVO_SAFE_TRACE) VALUES (1, '11222333000144', 1)");
    exec(s,
         "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_BARRAS, DESCRICAO) VALUES "
         "(1, '7891234567895', 'Picanha bovina resfriada')");
    exec(s,
         "INSERT INTO ORVEX_PEC.LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA) VALUES "
         "(1, 1, TO_DATE('2024-03-05 14:30:00', 'YYYY-MM-DD HH24:MI:SS'), 7)");
    exec(s,
         "INSERT INTO ORVEX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE) "
         "VALUES (1, 1, 1)");
    exec(s,
         "INSERT INTO ORVEX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE, NOME_PROPRIEDADE, CNPJ) VALUES "
         "(1, 'Fazenda', '12345678000199')");
    // Runs on across the orders and is never reset, ending at 6,000 (30 times 200). It serves as
    // the primary key in four tables, so restarting it for each order would produce duplicates.
    int registro = 0;
    for (int p = 1; p <= kPedidos; ++p) {
        const std::int64_t pedido = p;
        // Orders 1 to 30 get 1001 to 1030. The value is the key of both the production table and
        // the production order, and it is what ties boxes and deboning rows to the same order.
        const std::int64_t tabela = 1000 + p;
        exec(s,
             "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, "
             "SEQUENCIAL_ROMANEIO) VALUES (:P, 1, 1, 1)",
             {{"P", pedido}});
        // P appears twice in the statement but is bound once, by name. Invoice numbers run from
        // 5001 to 5030, apart from their keys.
        exec(s,
             "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
             "VALUES (:P, :N, :P, 'G')",
             {{"N", 5000 + pedido}, {"P", pedido}});
        exec(s, "INSERT INTO ORVEX_PCP.TABELA_PCP (ID_TABELA_PCP) VALUES (:T)", {{"T", tabela}});
        exec(s, "INSERT INTO ORVEX_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (:T, :T)",
             {{"T", tabela}});
        exec(s,
             "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
             "VALUES (:P, :P, 1)",
             {{"P", pedido}});
        for (int c = 0; c < kCaixas; ++c) {
            // Each order owns a block of 10,000 keys: order 1 has 10000 to 10999, order 2 starts
            // at 20000. With more than 10,000 boxes per order the blocks would overlap and the
            // keys collide.
            const std::int64_t id = pedido * 10000 + c;
            exec(s,
                 "INSERT INTO ORVEX_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_SIF, DATA_ABATE, DATA_PRODUCAO, "
                 "ID_ORDEM_PRODUCAO, ID_PALETE, ID_TABELA_PCP, NUMERO_CAIXA, PESO_LIQUIDO, SEQUENCIAL_PRODUTO) "
                 "VALUES (:ID, '1234', TO_DATE('2024-03-05', 'YYYY-MM-DD'), TO_DATE('2024-03-06', 'YYYY-MM-DD'), "
                 ":T, 7, :T, :ID, 18.5, 1)",
                 {{"ID", id}, {"T", tabela}});
            exec(s,
                 "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, ID_LOTE_ENTRADA, "
                 "SEQUENCIAL_ITEM_PEDIDO) VALUES (:ID, :ID, :P)",
                 {{"ID", id}, {"P", pedido}});
        }
        for (int o = 0; o < kOrigens; ++o) {
            const std::int64_t r = ++registro;
            // One origin is a chain of four rows sharing the key R: slaughter record, carcass
            // weighing, quarter and deboning weighing. The first leads back to the shared lot and
            // purchase, the last leads forward to the order's production order through T.
            exec(s,
                 "INSERT INTO ORVEX_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, "
                 "QTDE_DENTES, SEQUENCIAL_ABATE, SEXO) VALUES (:R, 1, 1, 4, :R, 'M')",
                 {{"R", r}});
            exec(s,
                 "INSERT INTO ORVEX_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, PESO1, PESO2) "
                 "VALUES (:R, :R, 130.5, 129.25)",
                 {{"R", r}});
            exec(s, "INSERT INTO ORVEX_PCP.QUARTEIO (ID_QUARTEIO, ID_BANDA, ID_REGISTRO_ABATE) VALUES (:R, 1, :R)",
                 {{"R", r}});
            exec(s,
                 "INSERT INTO ORVEX_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, CODIGO_SIF, DATA_PESAGEM, "
                 "ID_ORDEM_PRODUCAO, ID_QUARTEIO, ID_REGISTRO_ABATE) VALUES (:R, '1234', "
                 "TO_DATE('2024-03-06', 'YYYY-MM-DD'), :T, :R, :R)",
                 {{"R", r}, {"T", tabela}});
        }
    }
    s.commit();
}

void BM_RegeneraCarga(benchmark::State& state) {
    forms::testing::ensureQtApplication();
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::createSchema(*session);
    db::Database database{"Data_Base"};
    database.setHandle(session.get());
    carga(*session);
    {
        // Checks the first order's message before timing starts. A join that lost or multiplied
        // rows would still run, but the time per box would then be divided by the wrong number of
        // boxes. The block frees the message before the loop.
        const auto uma = GeraDadosSafeTrace(1, 1);
        const auto& p = *uma->pedidos().at(0);
        if (p.caixas().size() != kCaixas || p.entradas().size() != kOrigens) {
            state.SkipWithError("the load is not built as meant");
            return;
        }
    }
    for (auto _ : state) {
        int falhas = 0;
        // Failures are recognised by the colour passed with each progress message, red meaning an
        // order failed. The counter is captured by reference and lives for one iteration, so each
        // regeneration is judged by itself.
        safetrace::RegeraXMLSafeTrace(1, [&](const std::string&, unsigned cor) {
            if (cor == safetrace::corVermelha) ++falhas;
        });
        if (falhas) state.SkipWithError("an order failed");
    }
    // Each iteration covers 30,000 boxes, so the target of 100 µs per box corresponds to 3 s per
    // iteration, or 9 s for the three.
    state.counters["per_box"] = benchmark::Counter(double(state.iterations()) * kPedidos * kCaixas,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    database.setHandle(nullptr);
}
BENCHMARK(BM_RegeneraCarga)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
