// The load assembly dialog over the load database with 5,000 candidate
// orders added (500 customers in 20 cities of 10 delivery sectors, three
// items each): opening the dialog on a load (candidates, the load's list),
// the same translated statements stepped on raw SQLite, and a filter by agent.
#include "bench/loads/LeGrade.h"
#include "bench/loads/LoadDatabase.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemModel>
#include <QTableView>

#include <memory>

namespace {

using bench_loads::check;
using bench_loads::Insert;
using bench_loads::loadDatabase;

constexpr int kCandidatos = 5000;
// Items count up from this same number: order n takes items 10000000 + 3n to 10000002 + 3n, so
// order 1 has key 10000001 and items 10000003 to 10000005.
constexpr std::int64_t kPrimeiro = 10000000;  // first candidate order key
constexpr std::int64_t kRomaneio = 2;  // a load of company 1 (even numbers are company 1)

// The rows are added by the initializer of a function-local static, so they go in once per process
// however often this is called. The keys are fixed and a second pass would insert them again.
void acrescentaCandidatos() {
    static bool feito = [] {
        bench_loads::LoadDatabase& d = loadDatabase();
        sqlite3* h = d.handle;
        // One transaction holds all the inserts; without it SQLite would commit each of the 20,000
        // order and item rows on its own.
        check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
        {
            Insert cidade(h, "ORVEX_FIN", "CIDADE", {"ID_CIDADE", "CODIGO", "DESCRICAO", "UF"});
            // Customers and holidays refer to a city by CODIGO, 5001 to 5020, while the sector
            // table refers to it by ID_CIDADE, 1 to 20. The two ranges have to stay in step.
            for (int c = 1; c <= 20; ++c)
                cidade(1, std::int64_t(c))(2, std::int64_t(5000 + c))(3, "CIDADE " + std::to_string(c))(4, "PR").run();
            Insert setorCidade(h, "ORVEX_VEN", "SETOR_ENTREGA_CIDADE", {"ID_SETOR_ENTREGA", "ID_CIDADE", "ORDEM"});
            // Sectors are the even numbers 10 to 28, two cities each: cities 3 and 13 both give 10
            // + 2 * 3 = 16.
            for (int c = 1; c <= 20; ++c)
                setorCidade(1, std::int64_t(10 + 2 * (c % 10)))(2, std::int64_t(c))(3, std::int64_t(c % 4)).run();
            Insert feriado(h, "ORVEX_VEN", "FERIADO_CIDADE",
                           {"ID_FERIADO_CIDADE", "CODIGO_CIDADE", "DATA", "DESCRICAO"});
            // Cities 1, 4, 7, 10, 13, 16 and 19 get one holiday each, c days after today, so the
            // dates run from 1 to 19 days ahead and the other thirteen cities have none.
            for (int c = 1; c <= 20; c += 3)
                feriado(1, std::int64_t(c))(2, std::int64_t(5000 + c))(3, d.today + c)(4,
                                                                                       "FERIADO " + std::to_string(c))
                    .run();
            Insert cliente(h, "ORVEX_FIN", "CLIENTE",
                           {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "CGC", "CODIGO_CIDADE",
                            "ID_SETOR_ENTREGA", "ENDERECO", "NUMERO", "BAIRRO", "SEQUENCIAL_REGIAO_VENDA"});
            // City codes wrap inside the range inserted above: customer 19 lands in 5020 and
            // customer 20 in 5001. The sector is worked out from the customer number alone, not
            // looked up through the city.
            for (int c = 1; c <= 500; ++c)
                cliente(1, std::int64_t(c))(2, "CLIENTE " + std::to_string(c) + " LTDA")(
                    3, "CLIENTE " + std::to_string(c))(4, std::to_string(10000000 + c))(
                    5, std::int64_t(5000 + 1 + c % 20))(6, std::int64_t(10 + 2 * (c % 10)))(
                    7, std::string("RUA ") + std::to_string(c))(8, std::to_string(c))(
                    9, "BAIRRO " + std::to_string(c % 30))(10, std::int64_t(10 + c % 20))
                    .run();
            Insert agente(h, "ORVEX_FIN", "REPRESENTANTE", {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL"});
            for (int a = 1; a <= 25; ++a) agente(1, std::int64_t(a))(2, "AGENTE " + std::to_string(a)).run();
            Insert produto(h, "ORVEX_VEN", "PRODUTO",
                           {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "PESO_BRUTO",
                            "PESO_LIQUIDO", "QUANTIDADE_EMBALAGEM"});
            // Products 10 to 49 are exactly the keys the items below draw from. Odd ones are in KG
            // and even ones in CX, and the gross weight runs from 1 to 7, so it is at least the
            // net weight of 1.
            for (int p = 10; p < 50; ++p)
                produto(1, std::int64_t(p))(2, "P" + std::to_string(p))(3, "PRODUTO " + std::to_string(p))(
                    4, std::string(p % 2 ? "KG" : "CX"))(5, 1.0 + p % 7)(6, 1.0)(7, std::int64_t(1 + p % 3))
                    .run();
            Insert pedido(
                h, "ORVEX_VEN", "PEDIDO",
                {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "CODIGO_CLIENTE", "SITUACAO", "DATA_CHEGADA",
                 "DATA_ENTREGA", "CODIGO_REPRESENTANTE", "SEQUENCIAL_CATEGORIA_PEDIDO", "SITUACAO_SINTEGRA"});
            Insert item(h, "ORVEX_VEN", "ITEM_PEDIDO",
                        {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE",
                         "VALOR_UNITARIO", "QUANTIDADE_FATURAR", "TIPO_UNIDADE_MEDIDA", "EXPEDIDO"});
            std::int64_t itemId = kPrimeiro;
            // The remainders fix how the list divides: 10 orders per customer and 200 per agent.
            // As 25 divides 500, a customer keeps one agent throughout. Order n = 31 belongs to
            // customer 32 and agent 7, arrived 11 days ago and is due tomorrow. filtraPorAgente
            // relies on the even split between agents.
            for (std::int64_t n = 0; n < kCandidatos; ++n) {
                const std::int64_t seq = kPrimeiro + n;
                pedido(1, seq)(2, std::int64_t(1))(3, seq)(4, std::int64_t(1 + n % 500))(5, std::string("A"))(
                    6, d.today - double(n % 20))(7, d.today + double(n % 5))(8, std::int64_t(1 + n % 25))(
                    9, std::int64_t(1))(10, std::string("H"))
                    .run();
                // The items have quantities 5, 6 and 7, and the last is in unit P instead of U.
                // Products wrap at 40, so order n = 39 holds products 49, 10 and 11.
                for (int i = 0; i < 3; ++i)
                    item(1, itemId++)(2, seq)(3, std::int64_t(10 + (n + i) % 40))(4, double(5 + i))(5, 12.5)(
                        6, double(5 + i))(7, std::string(i == 2 ? "P" : "U"))(8, std::int64_t(0))
                        .run();
            }
        }
        // The Insert objects went out of scope with the inner block, so they are destroyed before
        // the transaction ends.
        check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
        // Gathers table statistics again, so that SQLite plans the measured statements for the
        // enlarged tables.
        check(sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr), h);
        return true;
    }();
    benchmark::DoNotOptimize(feito);
}

using bench_loads::Destroy;

// One dialog serves the three benchmarks and is built on first use, after the candidates are in
// place. The load's fields are filled here by hand, since no calling window does it. State set by
// one benchmark is still there for the next.
TF_Romaneio_Detalhe_Pedido_Romaneio& dialogo() {
    static std::unique_ptr<TF_Romaneio_Detalhe_Pedido_Romaneio, Destroy> d = [] {
        acrescentaCandidatos();
        std::unique_ptr<TF_Romaneio_Detalhe_Pedido_Romaneio, Destroy> made(
            forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(nullptr));
        CargaMontagem& c = made->carga;
        const double hoje = loadDatabase().today;
        c.SEQUENCIAL_ROMANEIO = kRomaneio;
        c.CODIGO_EMPRESA = std::int64_t(1);
        c.DATA = db::DateTime{hoje};
        // Dates are counted in days, so 0.5 puts the departure twelve hours after the load's date.
        c.DATA_SAIDA = db::DateTime{hoje + 0.5};
        c.empresaSelecionada = std::int64_t(1);
        c.romaneioPedidoAtual = kRomaneio;
        return made;
    }();
    return *d;
}

// Showing the dialog: available candidates, the load's orders, every cell read.
void abreDialogo(benchmark::State& state) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = dialogo();
    int linhas = 0;
    for (auto _ : state) {
        d.show();
        linhas = bench_loads::leGrade(*d.View_Disponiveis) + bench_loads::leGrade(*d.View_Carga);
        d.close();
    }
    state.counters["rows"] = linhas;
    // Rows times iterations is the total number of rows read; the rate flag divides it by the time
    // and the invert flag turns that round into time per row. 5,000 rows in 50 ms would show as 10
    // microseconds.
    state.counters["per_row"] = benchmark::Counter(double(linhas) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(abreDialogo)->Unit(benchmark::kMillisecond);

// The candidate and load statements of the opening stepped on raw SQLite.
void instrucoesCruas(benchmark::State& state) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = dialogo();
    sqlite3* h = loadDatabase().handle;
    const double hoje = loadDatabase().today;
    std::vector<sqlite3_stmt*> instrucoes;
    for (db::Query* q : {&d.Q_Pedido_Disponivel, &d.Q_Carga}) {
        // Starts from the dialog's base statement, so the raw run does not depend on whatever text
        // the query holds when this benchmark is reached.
        d.Q_Pedido_Disponivel.sql().setText(d.sql_pedido_disponivel);
        const oracle::Translation t = oracle::translate(q->sql().text());
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(h, t.sql.at(0).c_str(), -1, &st, nullptr), h);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            // SQLite numbers parameters from 1 and returns null for one without a name. Such a
            // parameter becomes an empty string here, matches no branch and ends in the throw.
            const std::string nome = sqlite3_bind_parameter_name(st, i) ? sqlite3_bind_parameter_name(st, i) : "";
            if (nome.find("CODIGO_EMPRESA") != std::string::npos) sqlite3_bind_int64(st, i, 1);
            else if (nome.find("SEQUENCIAL_ROMANEIO") != std::string::npos) sqlite3_bind_int64(st, i, kRomaneio);
            else if (nome.find("DATA_SAIDA") != std::string::npos) sqlite3_bind_double(st, i, hoje + 0.5);
            else if (nome.find("ORDEM_CARREGAMENTO_ROMANEIO") != std::string::npos) sqlite3_bind_int64(st, i, 0);
            else throw std::runtime_error("unknown parameter " + nome);
        }
        instrucoes.push_back(st);
    }
    int linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (sqlite3_stmt* st : instrucoes) {
            // A finished statement has to be reset before it is stepped again; the reset keeps the
            // bound values, so binding once before the timed loop is enough.
            sqlite3_reset(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++linhas;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_value(st, c));
            }
        }
    }
    for (sqlite3_stmt* st : instrucoes) sqlite3_finalize(st);
    state.counters["rows"] = linhas;
}
BENCHMARK(instrucoesCruas)->Unit(benchmark::kMillisecond);

// "&Filtrar" with an agent chosen as the first criterion.
void filtraPorAgente(benchmark::State& state) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = dialogo();
    d.show();
    // Choosing the criterion and the agent happens outside the timed loop, by calling the handlers
    // directly with no sender. The criterion's handler runs before the lookup gets its key.
    d.filtroDigitacao = "E";
    d.Criterio1->setItemIndex(1);
    d.Criterio1Click(nullptr);
    d.LookupValor1->setKeyValue(std::int64_t(7));
    d.LookupValor1CloseUp(nullptr);
    int linhas = 0;
    for (auto _ : state) {
        d.b_executaClick(nullptr);
        linhas = bench_loads::leGrade(*d.View_Disponiveis);
    }
    // 5,000 orders over 25 agents leave exactly 200 for agent 7; another count means that the time
    // measured was for a different list.
    if (linhas != kCandidatos / 25) state.SkipWithError("the filter did not narrow the list");
    state.counters["rows"] = linhas;
    d.close();
}
BENCHMARK(filtraPorAgente)->Unit(benchmark::kMillisecond);

}  // namespace
