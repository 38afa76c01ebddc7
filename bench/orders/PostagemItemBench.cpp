// Posting an order item through every check and its after-effects (stored at
// once, the weight and the customer's credit read again) on 1,000,000 orders
// against 10,000 (the goal: at most 1.3 times as long). The registrations the
// checks read are added for the order of twenty items and rolled back at the
// end, so the generated database is left as it was. The order takes customer
// 90000 of its own, so that both databases compare the same customer.
#include "bench/orders/BancoPedidos.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/testing/QtTestApp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

void exec(db::SqlSession& s, const std::string& sql) {
    std::vector<db::BoundParam> none;
    s.execute(sql, none);
}

// Customer 90000, agent 7 selling line 1, products 2000 to 2019 of material 1
// priced in table 20, and the order of twenty items given to them.
void cadastros(db::SqlSession& s, const std::string& pedido) {
    exec(s,
         "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, UF, ID_ENTIDADE) VALUES (90000, 'J', 'PR',"
         " 90000)");
    exec(s,
         "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (90000, 90000,"
         " 'CLIENTE', 1)");
    exec(s,
         "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (700, 700, 'AGENTE',"
         " 1)");
    exec(s, "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 700)");
    exec(s, "INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (7, 1)");
    exec(s, "INSERT INTO ORVEX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (1, 'CARNE', 'P')");
    exec(s,
         "UPDATE ORVEX_VEN.PRODUTO SET CODIGO_MATERIAL = 1, SEQUENCIAL_LINHA = 1"
         " WHERE SEQUENCIAL_PRODUTO BETWEEN 2000 AND 2019");
    exec(s,
         "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO)"
         " VALUES (20, 20, 1, 'UN')");
    exec(s,
         "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO,"
         " PRECO, VENDA_LIBERADA) SELECT SEQUENCIAL_PRODUTO, 20, SEQUENCIAL_PRODUTO, 3, 1 FROM ORVEX_VEN.PRODUTO"
         " WHERE SEQUENCIAL_PRODUTO BETWEEN 2000 AND 2019");
    exec(s, "DELETE FROM ORVEX.CONFIG_ORVEX");
    exec(s, "INSERT INTO ORVEX.CONFIG_ORVEX (UTILIZA_TABELA_PRECO, FORMA_FATURAMENTO) VALUES (1, 'N')");
    exec(s,
         "UPDATE ORVEX_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 7, CODIGO_CLIENTE = 90000,"
         " CODIGO_ENTIDADE_CLIENTE = 90000 WHERE SEQUENCIAL_PEDIDO = " +
             pedido);
}

void PostaItemPedido(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    db::SqlSession& s = benchpedidos::banco(n);
    static db::Database database{"Data_Base"};
    database.setHandle(&s);
    s.startTransaction();
    exec(s, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    const std::string vinte = std::to_string(n + 1);
    cadastros(s, vinte);
    {
        std::unique_ptr<TF_DigitacaoPedido> lista(forms::Form::create<TF_DigitacaoPedido>(nullptr));
        lista->FormShow(lista.get());
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(vinte);
        lista->B_LocalizaClick(lista.get());
        if (lista->MainTable->recordCount() != 1) throw std::runtime_error("the order of twenty items is not listed");
        auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista.get(), *lista);
        F_DigitacaoPedidoDetalhe = form;
        form->MainTable = lista->MainTable.get();
        lista->MainTable->edit();
        form->FormShow(form);
        db::Query& item = *form->Q_Item_Pedido;
        if (item.recordCount() != 20) throw std::runtime_error("the order's items are not shown");
        item.first();
        double quantidade = 10, total = 45;
        for (auto _ : state) {
            // One kilo more or less each time, always raising the shown value.
            quantidade = quantidade == 10 ? 11 : 10;
            total += 1;
            item.edit();
            item.fieldByName("QUANTIDADE").setAsFloat(quantidade);
            item.fieldByName("VALOR_TOTAL").setAsFloat(total);
            item.post();
        }
        if (item.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "P")
            state.SkipWithError("the item was not posted through the rules");
        if (lista->MainTable->editing()) lista->MainTable->cancel();
        delete form;
        F_DigitacaoPedidoDetalhe = nullptr;
    }
    s.rollback();
    database.setHandle(nullptr);
}

BENCHMARK(PostaItemPedido)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    forms::testing::ensureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
