/*
 * Builds the shared load database on the first call and hands the same object to every later
 * caller. Settings and permissions go through the SQL session, while the bulk rows are written by
 * prepared inserts on that session's own SQLite connection, inside one transaction. Almost every
 * value is derived from the load number by remainders, so related rows agree without lookups and
 * the proportions are fixed. The handle and today's date must be set before the filling starts, as
 * it reads both.
 */
#include "bench/loads/LoadDatabase.h"

#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/Convert.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/Translation.h"

#include <sqlite3.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_loads {
namespace {

void exec(db::SqlSession& s, const std::string& sql) {
    std::vector<db::BoundParam> none;
    s.execute(sql, none);
}

// Writes lookup rows first, then walks the loads in number order, adding each load's weighing,
// tracking, orders, items, invoices and controls as it goes. The key ranges of the lookup rows and
// the remainders used in the loop belong together: widening one without the other leaves loads
// pointing at rows that do not exist, or rows no load uses.
void fill(LoadDatabase& d) {
    db::SqlSession& s = *d.session;
    exec(s,
         "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'FRIGORÍFICO', "
         "'FRIG')");
    exec(s,
         "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (2, 'DISTRIBUIDORA', "
         "'DIST')");
    for (int e = 1; e <= 2; ++e) {
        exec(s,
             "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
             "INTEGRA_SAFE_TRACE) VALUES (" +
                 std::to_string(e) + ", 1, 'R', 1)");
        exec(s, "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, " +
                    std::to_string(e) + ")");
    }
    exec(s,
         "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 4232, "
         "1, 1, 1)");
    exec(s, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    // The same program number as in the permission row above, so the session's current program is
    // one its user has rights for.
    exec(s, "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");

    sqlite3* h = d.handle;
    // One transaction for all the bulk rows, since SQLite would otherwise commit each insert
    // separately. The block that follows ends before the COMMIT, so the prepared statements are
    // finalized by then.
    check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Insert carrier(h, "ORVEX_VEN", "TRANSPORTADORA",
                       {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL", "UTILIZA_SISTEMA_MONITORAMENTO"});
        // Carriers 10 to 39 match the loads' 10 + n % 30. Odd numbers have monitoring switched on.
        for (int t = 10; t < 40; ++t)
            carrier(1, std::int64_t(t))(2, "TRANSPORTADORA " + std::to_string(t))(3, std::int64_t(t % 2)).run();
        Insert person(h, "ORVEX_RH", "FUNCIONARIO", {"CODIGO_FUNCIONARIO", "NOME"});
        for (int f = 100; f < 300; ++f) person(1, std::int64_t(f))(2, "MOTORISTA " + std::to_string(f)).run();
        Insert region(h, "ORVEX_FIN", "REGIAO_VENDA", {"SEQUENCIAL_REGIAO_VENDA", "NOME"});
        for (int r = 10; r < 30; ++r) region(1, std::int64_t(r))(2, "REGIÃO " + std::to_string(r)).run();
        Insert sector(h, "ORVEX_VEN", "SETOR_ENTREGA",
                      {"ID_SETOR_ENTREGA", "CODIGO_EMPRESA", "CODIGO_SETOR_ENTREGA", "DESCRICAO"});
        // Even sectors belong to company 1 and odd ones to company 2. A load's sector, 10 + n %
        // 20, has the parity of n, as its company does: load 3 is of company 2 and gets sector 13,
        // also of company 2.
        for (int r = 10; r < 30; ++r)
            sector(1, std::int64_t(r))(2, std::int64_t(1 + r % 2))(3, std::to_string(r))(4,
                                                                                         "SETOR " + std::to_string(r))
                .run();
        Insert vehicle(h, "ORVEX_FRO", "EQUIPAMENTO", {"CODIGO_EQUIPAMENTO", "DESCRICAO", "NUMERO_PLACA"});
        for (int v = 10; v < 60; ++v)
            vehicle(1, std::int64_t(v))(2, "CAMINHÃO " + std::to_string(v))(3, "ABC" + std::to_string(1000 + v)).run();

        Insert load(h, "ORVEX_VEN", "ROMANEIO",
                    {"SEQUENCIAL_ROMANEIO",
                     "CODIGO_EMPRESA",
                     "DATA",
                     "DATA_SAIDA",
                     "SEQUENCIAL_TRANSPORTADORA",
                     "CODIGO_MOTORISTA",
                     "CODIGO_ENTREGADOR",
                     "SEQUENCIAL_REGIAO_VENDA",
                     "ID_SETOR_ENTREGA",
                     "CODIGO_VEICULO",
                     "PLACA_VEICULO",
                     "LIBERADO",
                     "EXPEDIDO",
                     "EXPORTACAO",
                     "SITUACAO",
                     "TRANSBORDO_CARGA",
                     "SEQUENCIAL_ROMANEIO_MESTRE",
                     "POSSUI_ROMANEIO_TRANSBORDO",
                     "ID_PESAGEM",
                     "OBSERVACOES",
                     "VALOR_FRETE",
                     "FRETE",
                     "STATUS_MONITORAMENTO"});
        Insert order(h, "ORVEX_VEN", "PEDIDO",
                     {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "NUMERO_PEDIDO", "SEQUENCIAL_ROMANEIO", "REENTREGA",
                      "DATA_EMISSAO", "SITUACAO"});
        Insert item(h, "ORVEX_VEN", "ITEM_PEDIDO",
                    {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "ROTULO"});
        Insert invoice(h, "ORVEX_MAT", "NOTA_SAIDA",
                       {"SEQUENCIAL_NOTA_SAIDA", "CODIGO_EMPRESA", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO",
                        "SITUACAO", "DATA_EMISSAO"});
        Insert control(h, "ORVEX_VEN", "CONTROLE_PEDIDO_ENTREGAS",
                       {"ID_CONTROLE_PEDIDO_ENTREGAS", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO",
                        "SEQUENCIAL_ROMANEIO_REENTREGA", "SITUACAO"});
        Insert weighing(h, "ORVEX_PEC", "PESAGEM", {"ID_PESAGEM", "CODIGO_EMPRESA", "PLACA", "DATA_TARA"});
        Insert tracking(h, "ORVEX_VEN", "SAFETRACE", {"ID_SAFETRACE", "SEQUENCIAL_ROMANEIO", "SITUACAO"});

        // A fixed seed gives the same sequence in every run. The draws are taken in loop order, so
        // an extra one would shift the times and release flags of all later loads.
        std::mt19937 random(4232);
        // The period includes today, hence the + 1: 730 days run from today - 729 to today.
        const double first = d.today - LoadDatabase::kDays + 1;
        std::int64_t itemId = 1, invoiceId = 1, controlId = 1;
        for (std::int64_t n = 1; n <= LoadDatabase::kLoads; ++n) {
            const std::int64_t empresa = 1 + n % 2;
            // Spreads the loads evenly, about 137 a day: load 1 falls on day 0 and load 100,000 on
            // day 729, which is today. The time of day lies between 06:00 and just before 18:00,
            // so the departure 0.2 days later is still on the same date.
            const double data = first + std::floor(double(n - 1) * LoadDatabase::kDays / LoadDatabase::kLoads) + 0.25 +
                                double(random() % 1000) / 2000.0;
            const bool transbordo = n % 100 == 0;  // one load in a hundred carries the one before it further
            const bool faturado = n % 10 != 0;
            const std::string placa = "ABC" + std::to_string(1000 + n % 50);
            load(1, n)(2, empresa)(3, data)(4, data + 0.2)(5, std::int64_t(10 + n % 30))(
                6, std::int64_t(100 + n % 200))(7, std::int64_t(100 + (n + 7) % 200))(8, std::int64_t(10 + n % 20))(
                9, std::int64_t(10 + n % 20))(10, std::int64_t(10 + n % 50))(11, placa)(12, std::int64_t(random() % 2))(
                13, std::int64_t(0))(14, std::int64_t(0))(15, std::string(n % 50 == 7 ? "C" : "A"))(
                16, std::int64_t(transbordo ? 1 : 0));
            // Going back two keeps the parity and so the company: load 200 points to load 198. On
            // other loads the column stays unbound and is stored as NULL, because run() clears the
            // bindings after each row.
            if (transbordo) load(17, n - 2);  // same company
            // Marks the other end of that link: loads ending in 98 are the ones that loads ending
            // in 00 point to.
            load(18, std::int64_t(n % 100 == 98 ? 1 : 0));
            // Every fourth load has a weighing, which reuses the load number as its key. The tare
            // is dated 0.05 days, or 72 minutes, before the load.
            if (n % 4 == 0) {
                weighing(1, n)(2, empresa)(3, placa)(4, data - 0.05).run();
                load(19, n);
            }
            load(20, "CARGA " + std::to_string(n) + " - ENTREGAS DA REGIÃO " + std::to_string(10 + n % 20))(
                21, double(300 + n % 900))(22, std::string(n % 3 ? "C" : "F"));
            // Remainder 1 gives 'A' and 2 gives 'P'. Multiples of three keep a NULL status.
            if (n % 3) load(23, std::string(n % 3 == 1 ? "A" : "P"));
            load.run();
            // Loads 3, 23, 43 get 'E' and loads 13, 33, 53 get 'P'. These numbers are all odd, so
            // the tracking rows belong to loads of company 2.
            if (n % 10 == 3) tracking(1, n)(2, n)(3, std::string(n % 20 == 3 ? "E" : "P")).run();
            for (int k = 0; k < LoadDatabase::kOrdersPerLoad; ++k) {
                // Load 1 has orders 5 to 9 and load 2 has 10 to 14. The keys stay unique because k
                // is always below the multiplier.
                const std::int64_t pedido = n * LoadDatabase::kOrdersPerLoad + k;
                const bool reentrega = n % 50 == 11 && k == 0;
                order(1, pedido)(2, empresa)(3, pedido)(4, n)(5, std::int64_t(reentrega ? 1 : 0))(6, data - 1)(7, "A")
                    .run();
                // Quantities are 10, 15 and 20, and the products cycle through 10 to 49. Only the
                // third item of a load's fifth order is labelled as cancelled, one item in
                // fifteen.
                for (int i = 0; i < LoadDatabase::kItemsPerOrder; ++i)
                    item(1, itemId++)(2, pedido)(3, std::int64_t(10 + (pedido + i) % 40))(4, double(10 + i * 5))(
                        5, std::string(i == 2 && k == 4 ? "CANCELADO" : "NORMAL"))
                        .run();
                // The fifth invoice of loads divisible by seven gets 'D'. Load 7 has one, while
                // load 70 has no invoices at all because multiples of ten are skipped.
                if (faturado)
                    invoice(1, invoiceId++)(2, empresa)(3, pedido)(4, n)(
                        5, std::string(k == 4 && n % 7 == 0 ? "D" : "I"))(6, data + 0.5)
                        .run();
                if (reentrega)
                    control(1, controlId++)(2, pedido)(3, n - 50)(4, n)(5, std::string(n % 100 == 11 ? "F" : "P"))
                        .run();
            }
        }
    }
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
}

}  // namespace

// A static local is initialised once, even with several threads calling. The object is
// deliberately reached through a plain pointer with no delete, so it is still there when static
// windows are destroyed at exit. If the setup throws, the static stays uninitialised and the next
// call starts over.
LoadDatabase& loadDatabase() {
    static LoadDatabase* made = [] {
        erp::registerPackages();
        auto* d = new LoadDatabase;
        d->session = oracle::openOwner(":memory:");
        erp::createSchema(*d->session);
        d->database.setHandle(d->session.get());
        // The bulk inserts need the session's own connection: an in-memory SQLite database opened
        // this way is private to its connection, so a second one would not see these tables.
        auto* embedded = dynamic_cast<oracle::EmbeddedSession*>(d->session.get());
        if (!embedded) throw std::runtime_error("not an embedded session");
        d->handle = embedded->handle();
        std::vector<db::BoundParam> none;
        // Today comes from the session's SYSDATE rather than the C++ clock, so the generated dates
        // line up with what the SQL sees. TRUNC drops the time, leaving a whole day number to
        // which fractions of a day can be added.
        const auto rs = d->session->execute("SELECT TRUNC(SYSDATE) FROM DUAL", none);
        d->today = db::toDateTime(rs.rows.at(0).at(0), "SYSDATE").days;
        fill(*d);
        return d;
    }();
    return *made;
}

}  // namespace bench_loads
