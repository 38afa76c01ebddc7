// The release check of a load of 300 orders of 150 legal-person customers,
// every registry answer coming from the cache: time per order, writes included.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void exec(db::SqlSession& s, const std::string& sql, std::vector<db::BoundParam> params = {}) {
    s.execute(sql, params);
}

// Builds the XML reply stored in the cache for one customer. Only the CNPJ varies, and it is
// spliced in unescaped, so it has to be plain digits. The name carries an escaped ampersand, so
// parsing includes an entity.
std::string resposta(const std::string& cnpj) {
    return "<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><infCad>"
           "<IE>1</IE><CNPJ>" +
           cnpj +
           "</CNPJ><UF>PR</UF><cSit>1</cSit><xNome>Cliente &amp; Cia</xNome><ender><xLgr>Rua A</xLgr><nro>1</nro>"
           "<xBairro>Centro</xBairro><cMun>4118204</cMun><xMun>Pato Branco</xMun><CEP>85501000</CEP></ender>"
           "</infCad></infCons></retConsCad>";
}

void BM_ReleaseCheckFromCache(benchmark::State& state) {
    forms::testing::ensureQtApplication();
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::createSchema(*session);
    db::Database database{"Data_Base"};
    // The database object is given a plain pointer. The session stays owned by the local
    // unique_ptr, so the handle is cleared again at the end of the function.
    database.setHandle(session.get());
    exec(*session, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    exec(*session, "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, CGC) VALUES (1, '99888777000166')");
    exec(*session,
         "INSERT INTO ORVEX_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA) VALUES (1, '127.0.0.1', 9)");
    exec(*session, "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (1)");
    exec(*session, "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (1, 'L')");
    for (int c = 0; c < 150; ++c) {
        // Gives 14 digits for every customer, from 10000000000000 to 10000000000149. The same
        // string goes into the customer row and the cache row; if the two differed, the reply
        // would be stored under another number than the customer's.
        const std::string cnpj = std::to_string(10000000000000LL + c);
        exec(*session,
             "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, NOME_FANTAZIA, TIPO_PESSOA, UF) VALUES (:c, :g, "
             "'CLIENTE', 'J', 'PR')",
             {{"c", std::int64_t(c + 1)}, {"g", cnpj}});
        exec(*session, "INSERT INTO ORVEX.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:g, 'PR', :x)",
             {{"g", cnpj}, {"x", resposta(cnpj)}});
    }
    // The remainder deals the orders round the customers twice: p = 0 and p = 150 both give
    // customer 1, so each customer has two orders. All of them sit on load 1.
    for (int p = 0; p < 300; ++p)
        exec(*session,
             "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
             "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (:p, 1, :c, 1, 1, 'L')",
             {{"p", std::int64_t(p + 1)}, {"c", std::int64_t(p % 150 + 1)}});

    {
        // The window lives in its own block so that it is destroyed before the handle is cleared
        // and the session closed.
        std::unique_ptr<TF_ExpedicaoNovoConsultaClienteSefaz> window(
            forms::Form::create<TF_ExpedicaoNovoConsultaClienteSefaz>(nullptr));
        window->romaneioConsulta = 1;
        for (auto _ : state) {
            window->executaConsultaSefaz();
            if (window->qtdeNaoConsultado != 0 || window->bloqueado) state.SkipWithError("not answered from the cache");
        }
        // A rate inverted is seconds per order. Five iterations make 1,500 orders, so 3 s of
        // measured time would show as 2 ms.
        state.counters["per_order"] = benchmark::Counter(double(state.iterations()) * 300,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    database.setHandle(nullptr);
}
// With a fixed iteration count the library makes no trial runs to find one, so the seeding above
// is not repeated for them. The five passes share one database, and later ones meet whatever the
// first wrote.
BENCHMARK(BM_ReleaseCheckFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
