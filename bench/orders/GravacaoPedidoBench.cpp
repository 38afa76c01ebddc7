// Saving an order header through the whole save check (the customer's
// registry consulted at a local server each time) on 1,000,000 orders
// against 10,000 (the goal: at most 1.3 times as long). The registrations
// the checks need are added for the order of twenty items and rolled back
// at the end, so the generated database is left as it was. The order takes
// two customers of its own in turn (90000 and 90001, no other orders), so
// both databases compare the same customer: what a customer's own open
// orders cost (its credit position) is not what grows with the database.
#include "bench/orders/BancoPedidos.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Times one header save on an order form driven without a user, against a generated database of
// the size given as the benchmark argument. A transaction is opened, the rows the checks read are
// written, the list form finds the single order n + 1, and the detail form edits that record
// through the query it borrows from the list. A server on the loopback address answers the
// registry requests with the text below, and its port reaches the system through a parameter row.
// Only the edit and post cycle is timed. The forms must be gone before the rollback, and the
// rollback must come before the session is detached.
const char* kRegistro =
    "<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>PR</UF>"
    "<infCad><IE>9012345678</IE><CNPJ>12345678000190</CNPJ><UF>PR</UF><cSit>1</cSit><xNome>CLIENTE</xNome>"
    "</infCad></infCons></retConsCad>";

// Serves the statements that carry no parameters and whose rows, if there are any, are not wanted.
// Values are therefore written into the SQL text, which suits the fixed numbers used here.
void exec(db::SqlSession& s, const std::string& sql) {
    std::vector<db::BoundParam> none;
    s.execute(sql, none);
}

// What the save check reads for customers 90000 and 90001, agent 7, category 3,
// condition 1, table 20 and region 7 of company 1.
void cadastros(db::SqlSession& s, int porta) {
    // City 1 is in PR, the postal code below points to it, and both customers carry that postal
    // code and UF 'PR', so the address agrees with the UF in the registry answer.
    exec(s,
         "INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, CODIGO_MUNICIPIO_IBGE, UF) VALUES (1, 1, 'A', 1,"
         " 'PR')");
    exec(s, "INSERT INTO ORVEX_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('80000-000', 1)");
    // Both customers get identical data apart from their number, so alternating between them
    // changes the customer without changing the work. The same number serves as customer code,
    // entity id and entity code.
    for (int c : {90000, 90001}) {
        const std::string n = std::to_string(c);
        exec(s, "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, UF) VALUES (" + n + ", 'J', 'PR')");
        exec(s, "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CEP, ATIVA) VALUES (" + n + ", " +
                    n + ", 'CLIENTE', '80000-000', 1)");
        // The CGC equals the CNPJ in kRegistro, and both customers share it, so one fixed answer
        // fits either of them.
        exec(s, "UPDATE ORVEX_FIN.CLIENTE SET ID_ENTIDADE = " + n +
                    ", CEP = '80000-000', SEQUENCIAL_SITUACAO_CLIENTE = 1, SEQUENCIAL_REGIAO_VENDA = 7,"
                    " CGC = '12345678000190' WHERE CODIGO_CLIENTE = " +
                    n);
        exec(s, "INSERT INTO ORVEX_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (" + n +
                    ", 7)");
    }
    exec(s,
         "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (700, 700, 'AGENTE', 1)");
    exec(s, "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 700)");
    exec(s, "INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (7, 'R7')");
    exec(s, "INSERT INTO ORVEX_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (7, 'ORVEX')");
    exec(s, "INSERT INTO ORVEX_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (7, 7)");
    exec(s,
         "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (3, 'VENDA',"
         " 1)");
    exec(s,
         "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE)"
         " VALUES (3, 7)");
    exec(s,
         "INSERT INTO ORVEX_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO) VALUES"
         " (1, 'C1')");
    exec(s,
         "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) VALUES"
         " (1, 1)");
    exec(s, "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA) VALUES (1, 1)");
    exec(s,
         "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO)"
         " VALUES (20, 20, 1, 'UN')");
    // This and the next statement are updates, so they rely on company 1 already having its rows;
    // an UPDATE that matches nothing would leave the checks without these values and raise no SQL
    // error.
    exec(s, "UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1 WHERE CODIGO_EMPRESA = 1");
    exec(s, "UPDATE ORVEX_FIS.EMPRESA SET CGC = '99888777000166' WHERE CODIGO_EMPRESA = 1");
    // The port is known only once the server exists, which is why the caller creates the gateway
    // before calling this.
    exec(s,
         "INSERT INTO ORVEX_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,"
         " EDOC_SENHA) VALUES (1, '127.0.0.1', " +
             std::to_string(porta) + ", 'G1', 'usu', 's3nha')");
}

void GravaCabecalhoPedido(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    db::SqlSession& s = benchpedidos::banco(n);
    // Static, so the one object named Data_Base serves both sizes; each call points it at its own
    // session and clears it at the end.
    static db::Database database{"Data_Base"};
    database.setHandle(&s);
    testsupport::LoopbackHttpServer gateway;
    gateway.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.body = QByteArray(kRegistro);
        return a;
    };
    // Opened before the first write, so that the rollback at the end covers the registrations, the
    // changed order and every header saved in the loop.
    s.startTransaction();
    exec(s, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    cadastros(s, gateway.port());
    // The order of twenty items follows the n generated ones: 10001 on the small database, 1000001
    // on the large one.
    const std::string vinte = std::to_string(n + 1);
    exec(s,
         "UPDATE ORVEX_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 7, SEQUENCIAL_CATEGORIA_PEDIDO = 3,"
         " SEQUENCIAL_CONDICAO_PAGAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = " +
             vinte);
    {
        std::unique_ptr<TF_DigitacaoPedido> lista(forms::Form::create<TF_DigitacaoPedido>(nullptr));
        lista->FormShow(lista.get());
        // Field 0 with operator 3 is the search by order number with "=", the same pair
        // ListaPedidosBench.cpp passes to MontaCondicaoPesquisa.
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(vinte);
        lista->B_LocalizaClick(lista.get());
        if (lista->MainTable->recordCount() != 1) throw std::runtime_error("the order of twenty items is not listed");
        auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista.get(), *lista);
        F_DigitacaoPedidoDetalhe = form;
        // The detail form borrows the list's query through a raw pointer, so the posts below act
        // on the record the list found, and the list has to outlive the form.
        form->MainTable = lista->MainTable.get();
        db::Query& t = *lista->MainTable;
        t.edit();
        form->FormShow(form);
        int cliente = 90000;
        for (auto _ : state) {
            // Another customer each time: the registry and the credit are checked again.
            cliente = cliente == 90000 ? 90001 : 90000;
            // The first pass finds the record already in edit, from before FormShow; later passes
            // reopen it when the post has closed it. The first customer used is 90001, because the
            // switch comes before the assignment.
            if (!t.editing()) t.edit();
            t.fieldByName("CODIGO_CLIENTE").setAsFloat(cliente);
            t.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(cliente);
            t.post();
        }
        // Guards against timing a save that skipped the registry: the field must hold "H" after
        // the last post, otherwise the run is reported as an error.
        if (t.fieldByName("SITUACAO_SINTEGRA").asString() != "H") state.SkipWithError("the registry was not read");
        // A total for this call and not a figure per save. The gateway is new in each call, so
        // nothing is carried over from the other size.
        state.counters["consultas"] = double(gateway.requests.size());
        if (t.editing()) t.cancel();
        // Deleted by hand while the list, and with it the shared query, is still alive; the global
        // pointer is then cleared so that it does not dangle.
        delete form;
        F_DigitacaoPedidoDetalhe = nullptr;
    }
    s.rollback();
    database.setHandle(nullptr);
}

// The two sizes are reported as separate results, and the ratio between them is left to the
// reader.
BENCHMARK(GravaCabecalhoPedido)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    forms::testing::ensureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
