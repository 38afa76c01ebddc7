// The order form's datasets that its credit, discount and re-invoicing
// handlers read, over the database's stand-in routines: the replicated
// credit history and its refresh, the best discount condition, an
// occurrence report's products with what is left to invoice again, the
// re-invoiced item insert and the promotion call.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/db/Convert.h"
#include "platform/db/StoredProc.h"
#include "platform/db/UpdateSql.h"

namespace {

using orders_test::PedidoForm;

// Each test prepares its rows first, then runs its checks in a callback while the order form is
// shown, because the datasets under test belong to that form. The form is gone once comFormulario
// returns, so anything checked afterwards has to be read from the database.
class PedidoDados : public PedidoForm {
protected:
    // Opens the form on order 1 and runs `passo` while it is shown.
    void comFormulario(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        // A test that has already made order 1, with items or other columns of its own, keeps it.
        // The plain order is added only when the count is 0, so a test that needs nothing special
        // of the order can skip that step.
        if (numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1") == 0) pedido(1, "A");
        abrePedido(1, passo);
    }
    // Closing first makes open() run the statement again with the new values, which lets a test
    // reopen the same dataset after changing rows. Parameters missing from `valores` are not
    // touched here and keep what they held, so a caller names all those its case depends on.
    static void abre(db::Query& q, const std::map<std::string, db::Value>& valores) {
        q.close();
        for (const auto& [nome, valor] : valores) q.paramByName(nome).setValue(valor);
        q.open();
    }
};

// The figures come from a limit of 1000, a category tolerance of 10 percent (100), an open title
// of 100 and a pending order of 20. The dataset is read twice with the same keys, before and after
// the procedure writes the history, so the differences come from the history alone.
TEST_F(PedidoDados, CreditHistoryIsRefreshedAndReadWithoutTheShownOrder) {
    exec("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = 1000, LIMITE_PEDIDO = 300 WHERE CODIGO_CLIENTE = 10");
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET TOLERANCIA = 10 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3");
    exec(
        "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, VALOR_SALDO) VALUES (1, 10,"
        " 100)");
    pedido(1, "A");
    item(11, 1);  // 10 kg at 2.00: 20.00 pending
    comFormulario([&](TF_DigitacaoPedidoDetalhe& d) {
        const std::map<std::string, db::Value> chaves = {{"CODIGO_CLIENTE", 10.0},
                                                         {"sequencial_pedido", 1.0},
                                                         {"sequencial_categoria_pedido", 3.0},
                                                         {"codigo_empresa", 1.0},
                                                         {"sequencial_condicao_pagamento", 0.0},
                                                         {"data_entrega", orders_test::dia(2026, 12, 20)}};
        // No history yet: out of date.
        abre(*d.Q_CreditoClienteRPL, chaves);
        EXPECT_EQ(d.Q_CreditoClienteRPL->fieldByName("OBS_ATUALIZACAO").asString(), "LIMITE DESATUALIZADO!!!");
        // A row comes back even for a customer without history, which is why the status can be
        // read here without testing for an empty dataset.
        EXPECT_EQ(d.Q_CreditoClienteRPL->fieldByName("SITUACAO_ATUALIZACAO").asFloat(), 0);

        db::StoredProc& p = *d.prcAtualizaHistCreditoCliente;
        p.paramByName("P_CODIGO_CLIENTE").setAsFloat(10);
        p.paramByName("P_EMPRESA_LOCAL").setAsFloat(1);
        // The output is cleared before the call, so the 1 checked below can come only from the
        // procedure. It is not cleared before the second call: the parameter still holds 1 then,
        // and reading 0 shows that the procedure writes it for an unknown customer too.
        p.paramByName("P_ATUALIZOU").setAsFloat(0);
        p.execProc();
        EXPECT_EQ(p.paramByName("P_ATUALIZOU").asFloat(), 1);
        p.paramByName("P_CODIGO_CLIENTE").setAsFloat(99);  // unknown customer
        p.execProc();
        EXPECT_EQ(p.paramByName("P_ATUALIZOU").asFloat(), 0);
        // One row for two calls: the unknown customer 99 leaves no history behind.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL"), 1);

        // An older row with a higher key does not count.
        exec(
            "INSERT INTO ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE,"
            " DATA_ATUALIZACAO, VALOR_DISPONIVEL, VALOR_DEBITO_TOTAL) VALUES (50, 10, SYSDATE - 1, 1, 1)");
        abre(*d.Q_CreditoClienteRPL, chaves);
        db::Query& h = *d.Q_CreditoClienteRPL;
        EXPECT_EQ(h.fieldByName("SITUACAO_ATUALIZACAO").asFloat(), 1);
        EXPECT_EQ(h.fieldByName("OBS_ATUALIZACAO").asString(), " ");
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_CREDITO_TOTAL").asFloat(), 1000);
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_TOLERANCIA_CTG").asFloat(), 100);
        // The pending orders still include the shown order's 20, although the total debt below
        // leaves it out. The available figure does not get it back either: 1000 - 120 + 100 = 980,
        // where returning the 20 would give 1000.
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_DEBITO_PEDIDOS_PENDENTES").asFloat(), 20);
        // 100 + 20 in the history, the shown order's 20 taken out.
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_DEBITO_TOTAL").asFloat(), 100);
        // 1000 - 120 in the history, plus the tolerance.
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_DISPONIVEL").asFloat(), 980);
        EXPECT_DOUBLE_EQ(h.fieldByName("VALOR_LIMITE_PEDIDO").asFloat(), 300);

        // The direct template gives the same figures without the history.
        std::map<std::string, db::Value> direto = chaves;
        // Without the order's key nothing is taken out of the debt, so the direct query gives 100
        // + 20 = 120 where the history query gave 100. The available 980 is the same in both,
        // since neither returns the shown order's 20 to it.
        direto.erase("sequencial_pedido");
        abre(*d.Q_CreditoCliente, direto);
        EXPECT_DOUBLE_EQ(d.Q_CreditoCliente->fieldByName("VALOR_DEBITO_TOTAL").asFloat(), 120);
        EXPECT_DOUBLE_EQ(d.Q_CreditoCliente->fieldByName("VALOR_DISPONIVEL").asFloat(), 980);
    });
}

// The conditions pile up: each case adds one row and asks the same question again, so the answer
// shows whether the new row beats those before it. The order of the cases therefore matters; with
// the third row first, the first two would never be chosen.
TEST_F(PedidoDados, BestDiscountConditionIsTheCustomersOwnAndTheMostSpecific) {
    exec("UPDATE ORVEX_FIN.CLIENTE SET CGC = '1000' WHERE CODIGO_CLIENTE = 11");
    // Customer 10 becomes a branch of customer 11 by carrying 11's CGC as its CGC_MATRIZ. Without
    // this pair of updates the first condition, made for customer 11, would have no tie to
    // customer 10.
    exec("UPDATE ORVEX_FIN.CLIENTE SET CGC_MATRIZ = '1000' WHERE CODIGO_CLIENTE = 10");
    const std::string insere =
        "INSERT INTO ORVEX_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
        " CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, ID_SECAO_COMERCIAL, REDE, INCLUIR_REDE, DESCONTO_FINANCEIRO,"
        " DESCONTO_INSTRUCAO, DESCONTO_ACRESCER) VALUES ";
    struct Caso {
        const char* linha;  // a condition added to the ones before
        double esperado;  // the id chosen
        // In these rows the value is the financial discount when there is one and the instruction
        // discount otherwise: 2 and 5 give 2, while 0 and 4 give 4.
        double valor;  // CONDICAO_DESCONTO_VALOR
    };
    const Caso casos[] = {
        // The head office's, for its branches.
        {"(1, NULL, 11, NULL, NULL, 4, 1, 1, 0, 3, 1)", 1, 3},
        // Any customer's, of the company: direct comes before the network.
        {"(2, 1, NULL, NULL, NULL, 4, 0, 0, 2, 5, 0)", 2, 2},
        // The customer's own, narrower.
        {"(3, 1, 10, NULL, NULL, 4, 0, 0, 0, 4, 0)", 3, 4},
        // Another section or another agent do not match.
        {"(4, 1, 10, NULL, NULL, 8, 0, 0, 9, 9, 0)", 3, 4},
        {"(5, 1, 10, 99, NULL, 4, 0, 0, 9, 9, 0)", 3, 4},
    };
    comFormulario([&](TF_DigitacaoPedidoDetalhe& d) {
        for (const Caso& c : casos) {
            // Rows 4 and 5 carry 9 in both discounts, so a wrong match would show in the value as
            // well as in the id.
            exec(insere + c.linha);
            abre(*d.Q_CondicaoDesconto, {{"codigo_empresa", 1.0},
                                         {"codigo_cliente", 10.0},
                                         {"codigo_representante", 7.0},
                                         {"seq_especie_cobranca", 2.0},
                                         {"seq_condicao_pagamento", 5.0},
                                         {"id_secao_comercial", 4.0}});
            // A failed ASSERT leaves the callback, not the whole test, which is enough to keep the
            // field reads below off an empty dataset.
            ASSERT_FALSE(d.Q_CondicaoDesconto->isEmpty()) << c.linha;
            EXPECT_EQ(d.Q_CondicaoDesconto->fieldByName("ID_CONDICAO_DESCONTO").asFloat(), c.esperado) << c.linha;
            EXPECT_EQ(d.Q_CondicaoDesconto->fieldByName("CONDICAO_DESCONTO_VALOR").asFloat(), c.valor) << c.linha;
        }
    });
}

// Report 5 returns product 42 of order 1, and order 2 has already invoiced part of it again. The
// test follows that product through three steps: the report's total for customer 10, what is left
// after order 2, and the insert of the copied item.
TEST_F(PedidoDados, ReportProductsLeftToReinvoiceAndTheCopiedItem) {
    exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_BRUTO = 1.1, QUANTIDADE_EMBALAGEM = 12 WHERE SEQUENCIAL_PRODUTO = 42");
    exec("UPDATE ORVEX_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 1");
    pedido(1, "A");
    item(11, 1, ", QUANTIDADE_EXPEDIDO, MODO_EMBARQUE", ", 10, 'B'");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO,"
        " TIPO_REFATURAMENTO) VALUES (5, 1, 'D', 'T')");
    const std::string linha =
        "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, OPERACAO, PESO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL,"
        " CLIENTE_DESTINO_REFATURAMENTO) VALUES ";
    // A line with no destination customer counts for customer 10 just as the line that names 10
    // does: 6 + 4 = 10 kg and 12 + 8 = 20.00. The 50 kg meant for customer 11 would lift the
    // weight to 60 if it leaked in.
    exec(linha + "(1, 5, 11, 42, 'D', 6, 6, 2, 12, NULL)");
    exec(linha + "(2, 5, 11, 42, 'D', 4, 4, 2, 8, 10)");
    exec(linha + "(3, 5, 11, 42, 'D', 50, 50, 2, 100, 11)");  // another customer's
    // Order 2 already re-invoices 3 kg of it.
    pedido(2, "A");
    item(21, 2, ", QUANTIDADE_PESO_BRUTO", ", 0.5");
    // The helper's item is of 10 kg, so its quantity is brought down to the 3 kg that have to be
    // subtracted from the report.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 3 WHERE SEQUENCIAL_ITEM_PEDIDO = 21");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, "
        "SEQUENCIAL_PEDIDO)"
        " VALUES (1,"
        " 5, 2)");
    comFormulario([&](TF_DigitacaoPedidoDetalhe& d) {
        db::Query& bo = *d.Q_boletim_ocorrencia_dev_item;
        abre(bo, {{"ID_BOLETIM_OCORRENCIA_DEV", 5.0}, {"CLIENTE_REFATURAMENTO", 10.0}});
        ASSERT_EQ(bo.recordCount(), 1);
        EXPECT_DOUBLE_EQ(bo.fieldByName("PESO_BO").asFloat(), 10);
        EXPECT_DOUBLE_EQ(bo.fieldByName("VALOR_TOTAL_BO").asFloat(), 20);
        EXPECT_EQ(bo.fieldByName("CODIGO_UNIDADE_MEDIDA_BO").asString(), "KG");
        EXPECT_EQ(bo.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P");
        EXPECT_EQ(bo.fieldByName("MODO_EMBARQUE").asString(), "B");
        EXPECT_EQ(bo.fieldByName("TIPO_REFATURAMENTO").asString(), "T");
        EXPECT_EQ(bo.fieldByName("RASTREABILIDADE_REFATURAMENTO").asFloat(), 1);
        // 10 kg plus 10 units of 0.1 kg of wrapping (gross 1.1 over net 1).
        EXPECT_NEAR(bo.fieldByName("QUANTIDADE_PESO_BRUTO_BO").asFloat(), 11, 1e-9);

        db::StoredProc& sp = *d.spQuantidadeRefaturar;
        struct Caso {
            // The order asking for the quantities; 0 stands for none, so order 2's share is
            // subtracted. That gives 10 - 3 = 7 kg and 11 - 0.5 = 10.5 kg gross, while the
            // quantity stays 10 in both cases.
            double pedidoRefatura;
            double quantidade, peso, bruto;
        };
        // Order 2's 3 kg and 0.5 kg gross are taken out, unless order 2 is the one asking.
        for (const Caso& c : {Caso{0, 10, 7, 10.5}, Caso{2, 10, 10, 11}}) {
            sp.paramByName("p_id_boletim_ocorrencia").setAsFloat(5);
            sp.paramByName("p_sequencial_produto").setAsFloat(42);
            sp.paramByName("p_sequencial_pedido_refatura").setAsFloat(c.pedidoRefatura);
            sp.paramByName("p_cliente_destino").setAsFloat(10);
            sp.execProc();
            EXPECT_NEAR(sp.paramByName("p_quantidade_refaturar").asFloat(), c.quantidade, 1e-9);
            EXPECT_NEAR(sp.paramByName("p_peso_refaturar").asFloat(), c.peso, 1e-9);
            EXPECT_NEAR(sp.paramByName("p_qtde_peso_bruto_refatura").asFloat(), c.bruto, 1e-9);
        }

        // The copied item is written as dispatched, its dispatched quantity whole.
        db::Query& inc = *d.Q_IncluirItemRefaturamento;
        abre(inc, {{"P_SEQUENCIAL_PEDIDO", 1.0}});
        inc.append();
        inc.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(12);
        inc.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(1);
        inc.fieldByName("SEQUENCIAL_PRODUTO").setAsFloat(42);
        inc.fieldByName("QUANTIDADE").setAsFloat(7);
        inc.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("P");
        inc.fieldByName("QUANTIDADE_EXPEDIDO").setAsFloat(6.6);
        inc.post();
        // Nothing pending after the post means that the row has already gone to the database, with
        // no separate apply step. The count below confirms it once the form has closed.
        EXPECT_FALSE(inc.updatesPending());
    });
    // EXPEDIDO was not set on the new row and is stored as 1, and the 6.6 given as dispatched is
    // stored as 7.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 12 AND EXPEDIDO = 1"
                     " AND QUANTIDADE_EXPEDIDO = 7"),
              1);
}

// Two releases compete for product 42 on table 5: one for a span of days and no item, one for item
// 9 on a single day. The cases change the item, the day and the product one at a time from the
// first case, where both releases apply and the item's own wins.
TEST_F(PedidoDados, ProductPricesOfTheTableWithTheItemsRelease) {
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA) VALUES (5, 5, 1)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO,"
        " VENDA_LIBERADA) VALUES (1, 5, 42, 30, 1)");
    const std::string release =
        "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
        " CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL,"
        " PRECO_LIBERADO, PESO_MINIMO_LIBERACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES ";
    exec(release +
         "(1, 1, 10, 7, 5, 42, TO_DATE('10/12/2026', 'DD/MM/YYYY'), TO_DATE('31/12/2026', 'DD/MM/YYYY'), 27,"
         " 100, NULL)");
    // Without a final date the release holds on the 17th alone. On the 18th the same item falls
    // back to release 1, with its price of 27 and minimum weight of 100.
    exec(release + "(2, 1, 10, 7, 5, 42, TO_DATE('17/12/2026', 'DD/MM/YYYY'), NULL, 26, 50, 9)");
    struct Caso {
        double produto, item;
        int dia;
        int linhas;
        double minimo, liberado, peso;
    };
    const Caso casos[] = {
        {42, 9, 17, 1, 26, 26, 50},  // the item's own release
        {42, 8, 17, 1, 27, 27, 100},  // another item: the one made for no item
        {42, 9, 18, 1, 27, 27, 100},  // the item's release was for its day alone
        {42, 9, 9, 1, 30, 0, 0},  // before any release: the table price
        {43, 9, 17, 0, 0, 0, 0},  // a product the table does not price
    };
    comFormulario([&](TF_DigitacaoPedidoDetalhe& d) {
        for (const Caso& c : casos) {
            std::map<std::string, db::Value> p;
            // All the parameters get a 0 first, taken from the query's own list, so that none is
            // left unbound; the ones that matter here are then overwritten by name.
            for (std::size_t i = 0; i < d.Q_PPL_TABELA_PRECO->params().count(); ++i)
                p[d.Q_PPL_TABELA_PRECO->params()[i].name()] = 0.0;
            p["SEQ_TABELA_PRECO"] = 5.0;
            p["SEQ_PRODUTO"] = c.produto;
            p["CODIGO_EMPRESA"] = 1.0;
            p["CODIGO_CLIENTE"] = 10.0;
            p["CODIGO_REPRESENTANTE"] = 7.0;
            p["SEQUENCIAL_ITEM_PEDIDO"] = c.item;
            p["DATA"] = orders_test::dia(2026, 12, c.dia);
            abre(*d.Q_PPL_TABELA_PRECO, p);
            db::Query& q = *d.Q_PPL_TABELA_PRECO;
            ASSERT_EQ(q.recordCount(), c.linhas) << c.produto << "/" << c.item << "/" << c.dia;
            // A product without a price in the table gives no row at all, so there are no fields
            // to compare.
            if (c.linhas == 0) continue;
            EXPECT_EQ(q.fieldByName("PRECO_TABELA").asFloat(), 30);
            // The table's own minimum stays at 30 even when a release lowers PRECO_MINIMO to 26 or
            // 27.
            EXPECT_EQ(q.fieldByName("PRECO_MINIMO_TABELA").asFloat(), 30);
            EXPECT_EQ(q.fieldByName("PRECO_MINIMO").asFloat(), c.minimo) << c.item << "/" << c.dia;
            EXPECT_EQ(q.fieldByName("PRECO_LIBERADO").asFloat(), c.liberado) << c.item << "/" << c.dia;
            EXPECT_EQ(q.fieldByName("PESO_MINIMO_NEGOCIADO").asFloat(), c.peso) << c.item << "/" << c.dia;
            EXPECT_EQ(q.fieldByName("VENDA_LIBERADA").asFloat(), 1);
            EXPECT_EQ(q.fieldByName("PRECO_ACORDO").asFloat(), 0);
        }
    });
}

// The answer for no promotion is null in all four outputs, which a caller has to tell apart from a
// discount or commission of 0.
TEST_F(PedidoDados, PromotionCallAnswersNoPromotion) {
    comFormulario([](TF_DigitacaoPedidoDetalhe& d) {
        db::StoredProc& p = *d.StoredProcPromocao;
        for (const char* nome : {"P_CODIGO_EMPRESA", "P_SEQUENCIAL_TABELA_PRECO", "P_SEQUENCIAL_PRODUTO",
                                 "P_CODIGO_REPRESENTANTE", "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_VALOR_UNITARIO"})
            p.paramByName(nome).setAsFloat(1);
        p.paramByName("P_DATA").setAsDateTime(orders_test::dia(2026, 12, 17));
        p.execProc();
        for (const char* nome : {"P_ID_PROMOCAO", "P_PERCENTUAL_COMISSAO", "P_VALOR_DESCONTO", "P_DATA_INICIAL"})
            EXPECT_TRUE(p.paramByName(nome).isNull()) << nome;
    });
}

}  // namespace
