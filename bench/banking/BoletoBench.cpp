// Slips mailed in batches: the PDF file of a slip (without print or preview)
// and its black-and-white picture, over slips of every form and all the banks.
// Both should stay within 50 ms a slip.
#include "tests/banking/TituloExemplo.h"

#include "banking/qzRegistroBancos.h"
#include "banking/qzTitulo.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace banking;

namespace {

// A slip of every bank, the unregistered bank-399 slip and slips with all
// four parts on two pages.
std::vector<std::unique_ptr<TqzTitulo>> Titulos() {
    std::vector<std::unique_ptr<TqzTitulo>> titulos;
    // The returned reference stays valid while the vector grows, because the vector moves only the
    // pointers and not the slips.
    const auto novo = [&](const QString& codigo) -> TqzTitulo& {
        auto t = std::make_unique<TqzTitulo>();
        banking::teste::PreencherTituloExemplo(*t, codigo);
        t->NumeroDocumento = QStringLiteral("NF 1234");
        t->DataDocumento = TDateTime::FromDate(2024, 4, 10);
        t->Cedente.Nome = QStringLiteral("Orvex Alimentos Ltda");
        t->Sacado.Nome = QStringLiteral("Mercado São João");
        t->Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
        t->Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias do vencimento")};
        titulos.push_back(std::move(t));
        return *titulos.back();
    };
    for (const QString& codigo : CodigosBancos()) novo(codigo);
    // Bank 399 with CobrancaRegistrada at 0 is the one case in which CriarFormulario picks
    // TBoletoSemRegistro.
    novo(QStringLiteral("399")).CobrancaRegistrada = 0;
    // One slip for each remaining form: 237 falls through to the general form, while 104 and 021
    // have their own.
    for (const char* codigo : {"237", "104", "021"}) {
        TqzTitulo& t = novo(QString::fromLatin1(codigo));
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
    }
    return titulos;
}

void Preparar(QTemporaryDir& pasta) {
    // Laying out and drawing text needs a Qt application, so this has to run before a slip is
    // turned into a form.
    forms::testing::ensureQtApplication();
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
}

void GerarPDF(benchmark::State& state) {
    QTemporaryDir pasta;
    Preparar(pasta);
    // Built outside the timed loop, so the cost of filling in the sample slips is not measured.
    const auto titulos = Titulos();
    std::int64_t boletos = 0;
    for (auto _ : state) {
        for (const auto& t : titulos) {
            QStringList linhas;
            // An empty Operacao starts with neither "I" nor "V", so nothing is printed or
            // previewed, and "A" skips the search for a PDF printer.
            const QString arquivo = t->GerarPDF(QString(), QStringLiteral("A"), linhas);
            // GerarPDF leaves the file to its caller. The deletion is inside the loop, so its time
            // counts too.
            QFile::remove(arquivo);
        }
        boletos += static_cast<std::int64_t>(titulos.size());
    }
    // kIsRate divides the slips by the measured seconds and kInvert turns the result over, giving
    // seconds per slip: 200 slips in 4 seconds give 0.02, which is 20 ms.
    state.counters["ms/boleto"] =
        benchmark::Counter(static_cast<double>(boletos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["boletos"] = static_cast<double>(titulos.size());
}
// The reported time is for one pass over the whole list; the time of a single slip is in the
// counter.
BENCHMARK(GerarPDF)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ImagemBoleto(benchmark::State& state) {
    QTemporaryDir pasta;
    Preparar(pasta);
    const auto titulos = Titulos();
    std::int64_t boletos = 0;
    for (auto _ : state) {
        // ImagemBoleto draws the first page of the general form whatever the bank, so the
        // bank-specific forms are not measured here. DoNotOptimize keeps the unused picture from
        // being optimized away.
        for (const auto& t : titulos) benchmark::DoNotOptimize(t->ImagemBoleto());
        boletos += static_cast<std::int64_t>(titulos.size());
    }
    state.counters["ms/boleto"] =
        benchmark::Counter(static_cast<double>(boletos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(ImagemBoleto)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
