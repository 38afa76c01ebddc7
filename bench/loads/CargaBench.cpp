// The load form's cargo tab on a load of 60 orders of three items each (the
// newest load of company 1 with 55 orders added): the order list with its
// transshipment refill and the weight, value and capacity totals, every cell
// of the grid read.
#include "bench/loads/LoadDatabase.h"
#include "framework/NumEdit.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/DateEdit.h"
#include "platform/grid/TableView.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemModel>
#include <QTableView>

#include <memory>

namespace {

using bench_loads::check;
using bench_loads::Insert;
using bench_loads::loadDatabase;

constexpr int kAcrescimos = 55;
constexpr std::int64_t kPrimeiro = 30000000;  // first added order key

using bench_loads::Destroy;

// The list on today's loads of company 1, on its newest load, with the orders added.
TF_Romaneio& lista() {
    static std::unique_ptr<TF_Romaneio, Destroy> w = [] {
        bench_loads::LoadDatabase& d = loadDatabase();
        std::unique_ptr<TF_Romaneio, Destroy> made(forms::Form::create<TF_Romaneio>(nullptr));
        made->show();
        made->AdrockDateTimeEdit1->setDate({d.today});
        made->AdrockDateTimeEdit2->setDate({d.today});
        made->NumEdit1->SetValue(0);
        made->B_Localiza->click();
        made->Q_Romaneio.first();
        const std::int64_t carga = made->Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
        sqlite3* h = d.handle;
        check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
        {
            Insert pedido(h, "ORVEX_VEN", "PEDIDO",
                          {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "CODIGO_CLIENTE", "SITUACAO",
                           "SEQUENCIAL_ROMANEIO", "ORDEM_CARREGAMENTO", "DATA_EMISSAO"});
            Insert item(h, "ORVEX_VEN", "ITEM_PEDIDO",
                        {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE",
                         "VALOR_UNITARIO", "QUANTIDADE_FATURAR", "TIPO_UNIDADE_MEDIDA", "EXPEDIDO"});
            std::int64_t itemId = kPrimeiro;
            for (std::int64_t n = 0; n < kAcrescimos; ++n) {
                const std::int64_t seq = kPrimeiro + n;
                pedido(1, seq)(2, std::int64_t(1))(3, seq)(4, std::int64_t(1 + n % 50))(5, std::string("A"))(6, carga)(
                    7, n + 6)(8, d.today)
                    .run();
                for (int i = 0; i < 3; ++i)
                    item(1, itemId++)(2, seq)(3, std::int64_t(1 + (n + i) % 5))(4, double(5 + i))(5, 12.5)(
                        6, double(5 + i))(7, std::string(i == 2 ? "P" : "U"))(8, std::int64_t(i == 0))
                        .run();
            }
        }
        check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
        return made;
    }();
    return *w;
}

// Opening the cargo list and its totals as the load form does.
void cargaETotais(benchmark::State& state) {
    lista();
    TF_Romaneio_Detalhe& f = *F_Romaneio_Detalhe;
    QAbstractItemModel* model = f.grdCarga->tableWidget()->model();
    int linhas = 0;
    for (auto _ : state) {
        f.AtualizaPedidosCarga();
        f.AtualizaPeso();
        linhas = model->rowCount();
        for (int r = 0; r < linhas; ++r)
            for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->data(model->index(r, c)));
        benchmark::DoNotOptimize(f.Q_Peso.fieldByName("PESO_BRUTO").asFloat());
    }
    if (linhas < 60) state.SkipWithError("the load does not hold 60 orders");
    state.counters["rows"] = linhas;
}
BENCHMARK(cargaETotais)->Unit(benchmark::kMillisecond);

}  // namespace
