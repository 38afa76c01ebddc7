// The order form on a large database: opening an order of twenty items and
// starting a new order, on 1,000,000 orders against 10,000 (the goal: at
// most 1.3 times as long; nothing the form reads scans all orders).
#include "bench/orders/BancoPedidos.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/testing/QtTestApp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// One named connection serves both database sizes; each benchmark attaches its session at the
// start and detaches it at the end.
db::Database& baseDeDados() {
    static db::Database database{"Data_Base"};
    return database;
}

// The order list of company 1 over the database of `n` orders, on the order
// of twenty items.
std::unique_ptr<TF_DigitacaoPedido> listaNoPedido(std::int64_t n) {
    // Generating the database, if needed, happens here, before any timed loop.
    db::SqlSession& s = benchpedidos::banco(n);
    baseDeDados().setHandle(&s);
    std::vector<db::BoundParam> none;
    s.execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
    std::unique_ptr<TF_DigitacaoPedido> lista(forms::Form::create<TF_DigitacaoPedido>(nullptr));
    lista->FormShow(lista.get());
    // Searches for the number n + 1, the extra order placed after the n generated ones: with
    // 10,000 orders it is 10001. Exactly one row must come back, because the benchmarks work on
    // the list's current record.
    lista->ComboCampo->setItemIndex(0);
    lista->ComboOperador->setItemIndex(3);
    lista->Word_Search->setText(std::to_string(n + 1));
    lista->B_LocalizaClick(lista.get());
    if (lista->MainTable->recordCount() != 1) throw std::runtime_error("the order of twenty items is not listed");
    return lista;
}

void AbrePedidoVinteItens(benchmark::State& state) {
    auto lista = listaNoPedido(state.range(0));
    int itens = 0;
    for (auto _ : state) {
        auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista.get(), *lista);
        form->MainTable = lista->MainTable.get();
        // The detail form borrows the list's table, which is put into edit mode before the form is
        // shown.
        lista->MainTable->edit();
        form->FormShow(form);
        itens = form->Q_Item_Pedido->recordCount();
        // Cancelling saves nothing and lets the next iteration start from the same record. It
        // comes before the form is deleted.
        lista->MainTable->cancel();
        delete form;
    }
    if (itens != 20) state.SkipWithError("the order did not show its twenty items");
    state.counters["itens"] = itens;
    // The list is destroyed while the session is still attached, and only then is the handle
    // cleared.
    lista.reset();
    baseDeDados().setHandle(nullptr);
}

void NovoPedido(benchmark::State& state) {
    auto lista = listaNoPedido(state.range(0));
    for (auto _ : state) {
        auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista.get(), *lista);
        F_DigitacaoPedidoDetalhe = form;
        form->MainTable = lista->MainTable.get();
        // Starts a blank record in the shared table, which the cancel below drops, so the number
        // of orders does not grow between iterations.
        lista->MainTable->insert();
        form->FormShow(form);
        lista->MainTable->cancel();
        delete form;
    }
    lista.reset();
    baseDeDados().setHandle(nullptr);
}

// The argument is the number of orders, read through state.range(0); the goal compares the two
// sizes.
BENCHMARK(AbrePedidoVinteItens)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(NovoPedido)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    forms::testing::ensureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
