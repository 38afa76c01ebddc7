// The order package's closing check and the retail-chain store orders.
#include "tests/erp/ErpDatabase.h"

#include "platform/db/Convert.h"

namespace erp::test {
namespace {

// Orders for VALIDAR_PEDIDO, which returns the fault as text instead of raising an error. Each
// faulty order has one fault only, so the expected message does not depend on which check runs
// first.
class FechamentoPedido : public ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, LIMITE_PEDIDO) VALUES (67010, 100)");
        // A null limit means no limit: order 67001 of this customer totals 10 x 2 = 20 and still
        // passes.
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, LIMITE_PEDIDO) VALUES (67011, NULL)");
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE) VALUES (67012)");
        // 67001 fine, 67002 without items, 67003 with an unpriced item, 67004
        // over its customer's limit (120 > 100), 67005 cancelled.
        const char* pedidos[] = {"67001, 67011, 'A'", "67002, 67011, 'A'", "67003, 67011, 'A'", "67004, 67010, 'A'",
                                 "67005, 67011, 'C'"};
        for (const char* p : pedidos)
            run(std::string("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO) VALUES (") + p +
                ")");
        // Values are item, order, quantity and unit price. 67002 gets no row on purpose, and
        // cancelled 67005 has a priced item so that nothing but its state is wrong.
        const char* itens[] = {"670011, 67001, 10, 2", "670031, 67003, 10, 0", "670041, 67004, 12, 10",
                               "670051, 67005, 1, 1"};
        for (const char* i : itens)
            run(std::string("INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
                            " QUANTIDADE, VALOR_UNITARIO) VALUES (") +
                i + ")");
    }
    // Hands back the raw value, so that a test can tell null, meaning no fault, from a message.
    db::Value validacao(int pedido) {
        return value("SELECT ORVEX_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(" + std::to_string(pedido) + ") FROM DUAL");
    }
};

TEST_F(FechamentoPedido, ValidationNamesTheFirstFault) {
    // No order 67099 is inserted. The whole text is compared, including the two decimals of the
    // amounts: 12 x 10 is reported as 120.00.
    const std::pair<int, const char*> casos[] = {
        {67099, "Pedido 67099 não encontrado."},
        {67005, "O pedido 67005 está cancelado."},
        {67002, "O pedido 67002 não possui itens."},
        {67003, "O pedido 67003 possui item com valor unitário zerado."},
        {67004, "O valor do pedido 67004 (120.00) ultrapassa o limite por pedido do cliente (100.00)."},
    };
    for (const auto& [pedido, texto] : casos) EXPECT_EQ(db::toText(validacao(pedido)), texto);
    EXPECT_TRUE(db::isNull(validacao(67001)));
}

// A chain order of head office 67010 spread over stores 67011 (column 1)
// and 67012 (column 3): item 670011 sends 4 and 6, item 670012 only 5 to 67012.
class DistribuicaoPedido : public FechamentoPedido {
protected:
    // The base fixture must run first, since order 67001 and item 670011, which are turned into a
    // chain order here, come from it.
    void SetUp() override {
        FechamentoPedido::SetUp();
        run("UPDATE ORVEX_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1, NUMERO_PEDIDO = 'R1', CODIGO_CLIENTE = 67010"
            " WHERE SEQUENCIAL_PEDIDO = 67001");
        run("INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE,"
            " VALOR_UNITARIO) VALUES (670012, 67001, 5, 3)");
        // The split adds up to the item's quantity, 4 + 6 = 10. Column 2 stays empty, so the
        // stores are not in consecutive columns and the store order's number shows whether it
        // follows the column or a running count.
        run("INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
            " CODIGO_CLIENTE_1, QUANTIDADE_1, CODIGO_CLIENTE_3, QUANTIDADE_3) VALUES (1, 670011, 67011, 4, 67012, 6)");
        run("INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
            " CODIGO_CLIENTE_1, QUANTIDADE_1, CODIGO_CLIENTE_3, QUANTIDADE_3) VALUES (2, 670012, 67011, 0, 67012, 5)");
    }
    double numero(const std::string& sql) { return db::toFloatOrZero(value(sql)); }
};

// One order goes through all the stages in turn, each relying on the state the one before it left:
// not approved, approved and generated, undo refused, undone.
TEST_F(DistribuicaoPedido, ApprovedChainOrderGivesOneOrderPerStoreAndIsCancelled) {
    // The call on an order in state 'E' goes through without an error; it just creates no store
    // orders.
    run("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 67001");
    run("BEGIN ORVEX_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(67001); END;");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001"), 0)
        << "an order not approved yet generates nothing";

    run("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 67001");
    run("BEGIN ORVEX_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(67001); END;");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001"), 2);
    // The suffix is the store's column, 3, although 67012 is only the second store. The rest shows
    // that a store order starts closed (1) and approved (A).
    EXPECT_EQ(db::toText(value("SELECT NUMERO_PEDIDO || '/' || FECHADO || SITUACAO FROM ORVEX_VEN.PEDIDO"
                               " WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001 AND CODIGO_CLIENTE = 67012")),
              "R1-3/1A");
    // Store 67012 receives 6 of item 670011 and 5 of item 670012.
    EXPECT_EQ(numero("SELECT SUM(I.QUANTIDADE) FROM ORVEX_VEN.ITEM_PEDIDO I JOIN ORVEX_VEN.PEDIDO P"
                     " ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.CODIGO_CLIENTE = 67012"
                     " AND P.SEQUENCIAL_PEDIDO_ORIGEM = 67001"),
              11);
    // Store 67011 receives 4 of item 670011 and 0 of item 670012, so one item is left.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO I JOIN ORVEX_VEN.PEDIDO P"
                     " ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.CODIGO_CLIENTE = 67011"
                     " AND P.SEQUENCIAL_PEDIDO_ORIGEM = 67001"),
              1)
        << "a store's zero quantity gives no item";
    // Generating the store orders also cancels the chain order itself and dates the cancellation.
    EXPECT_EQ(db::toText(value("SELECT SITUACAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67001")), "C");
    EXPECT_FALSE(db::isNull(value("SELECT DATA_CANCELAMENTO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67001")));

    // Undone: refused while a store order is invoiced, then the store orders go with their items.
    run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 1, MIN(SEQUENCIAL_PEDIDO)"
        " FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001");
    // Only one of the two store orders, the one with the lowest key, has an invoice, yet the undo
    // is refused as a whole: the count below still finds both.
    const std::string erro = errorOf("BEGIN ORVEX_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(67001); END;");
    EXPECT_NE(erro.find("gerado pela distribuição já foi faturado."), std::string::npos) << erro;
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001"), 2);
    // Removes what blocked the undo, so the same call now succeeds.
    run("DELETE FROM ORVEX_MAT.NOTA_SAIDA");
    run("BEGIN ORVEX_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(67001); END;");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001"), 0);
    // The five left are 670011, 670031, 670041 and 670051 from the base fixture and 670012 from
    // this one.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 5) << "only the store orders' items go";
}

}  // namespace
}  // namespace erp::test
