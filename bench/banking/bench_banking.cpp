// Slips per second: barcode plus typing line across all 27 banks, and the nosso-número
// check digit alone.
#include "tests/banking/TituloExemplo.h"

#include "banking/qzCobCodBar.h"
#include "banking/qzRegistroBancos.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace banking;

namespace {

// Builds one sample slip for each code that CodigosBancos returns and times two operations over
// the whole set: bar code followed by typing line, and the nosso-número check digit alone. The
// slips are built before each timed loop, so their setup stays out of the figures. Each pass adds
// the size of the set to a total, which the kIsRate counter divides by the measured time to give
// slips per second.
std::vector<std::unique_ptr<TqzTitulo>> TodosOsBancos() {
    std::vector<std::unique_ptr<TqzTitulo>> titulos;
    for (const QString& codigo : CodigosBancos()) {
        auto t = std::make_unique<TqzTitulo>();
        banking::teste::PreencherTituloExemplo(*t, codigo);
        titulos.push_back(std::move(t));
    }
    return titulos;
}

void CodigoBarraELinhaDigitavel(benchmark::State& state) {
    const auto titulos = TodosOsBancos();
    std::int64_t boletos = 0;
    for (auto _ : state) {
        for (const auto& t : titulos) {
            const TqzCobCodBar codigo = t->CodigoBarra();
            // DoNotOptimize keeps the result in use; otherwise the compiler could drop the work.
            benchmark::DoNotOptimize(codigo.LinhaDigitavel());
        }
        boletos += static_cast<std::int64_t>(titulos.size());
    }
    state.counters["boletos/s"] = benchmark::Counter(static_cast<double>(boletos), benchmark::Counter::kIsRate);
}
BENCHMARK(CodigoBarraELinhaDigitavel);

void DigitoNossoNumero(benchmark::State& state) {
    const auto titulos = TodosOsBancos();
    std::int64_t boletos = 0;
    for (auto _ : state) {
        for (const auto& t : titulos) benchmark::DoNotOptimize(t->DigitoNossoNumero());
        boletos += static_cast<std::int64_t>(titulos.size());
    }
    state.counters["boletos/s"] = benchmark::Counter(static_cast<double>(boletos), benchmark::Counter::kIsRate);
}
BENCHMARK(DigitoNossoNumero);

}  // namespace
