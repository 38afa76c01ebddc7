// The order form's credit position of a customer with many open orders:
// generated customer 200 has 50 open orders on the 10,000-order database and
// 5,000 on the 1,000,000-order one. The customer package's pending-orders
// figure walks every open order of the customer, so the statement must read
// it once per position, not once per column that shows or uses it.
// Measured on this machine (mean of three runs): with the figure read three
// times per row, 0.24 ms on 10,000 orders and 138 ms on 1,000,000; read
// once, 0.09 ms and 39 ms. What remains grows with the customer's own open
// orders (50 against 5,000), not with the database.
#include "bench/orders/BancoPedidos.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/testing/QtTestApp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void PosicaoCreditoCliente(benchmark::State& state) {
    db::SqlSession& s = benchpedidos::banco(state.range(0));
    static db::Database database{"Data_Base"};
    database.setHandle(&s);
    std::vector<db::BoundParam> none;
    s.execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
    std::string sql;
    {
        std::unique_ptr<TF_DigitacaoPedido> lista(forms::Form::create<TF_DigitacaoPedido>(nullptr));
        auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista.get(), *lista);
        sql = form->Q_CreditoCliente->sql().text();
        delete form;
    }
    db::Query credito;
    credito.setDatabaseName("Data_Base");
    credito.sql().setText(sql);
    double pendentes = 0;
    for (auto _ : state) {
        credito.close();
        credito.paramByName("CODIGO_CLIENTE").setAsFloat(200);
        credito.paramByName("data_entrega").setAsDateTime(benchpedidos::kHoje);
        credito.paramByName("sequencial_condicao_pagamento").setAsFloat(1);
        credito.paramByName("codigo_empresa").setAsFloat(1);
        credito.paramByName("sequencial_categoria_pedido").setAsFloat(1);
        credito.open();
        pendentes = credito.fieldByName("VALOR_DEBITO_PEDIDOS_PENDENTES").asFloat();
    }
    if (pendentes <= 0) state.SkipWithError("the customer has no pending orders");
    state.counters["pendentes"] = pendentes;
    credito.close();
    database.setHandle(nullptr);
}

}  // namespace

BENCHMARK(PosicaoCreditoCliente)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    forms::testing::ensureQtApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
