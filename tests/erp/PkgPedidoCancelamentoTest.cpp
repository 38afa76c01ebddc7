// The order package's cancellation and move between companies, and the
// weight of an order's items.
#include "tests/erp/ErpDatabase.h"

#include "platform/db/Convert.h"

namespace erp::test {
namespace {

// Five orders of company 1, each set apart in one respect so that a refusal has a single cause: 1
// is closed, approved and the only one with items, 2 is cancelled, 3 sits on a romaneio, 4 is open
// and 5 is invoiced.
class PacotePedido : public ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')");
        run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'TRÊS')");
        run("INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO VALUES (2, 'DESISTÊNCIA')");
        // Both products have a net weight of 2 and only product 2 has an average weight, so a
        // total shows which of the two figures was used.
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, PESO_LIQUIDO, PESO_MEDIO_ESTOQUE) VALUES (1, 2, NULL)");
        run("INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, PESO_LIQUIDO, PESO_MEDIO_ESTOQUE) VALUES (2, 2, 1.5)");
        for (int p = 1; p <= 5; ++p)
            run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO)"
                " VALUES (" +
                std::to_string(p) + ", '" + std::to_string(p) + "', 1, 'A', 1)");
        run("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 2");
        run("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9 WHERE SEQUENCIAL_PEDIDO = 3");
        run("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 4");
        run("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 5, 'N')");
        // Order 1: a unit item of a product without an average weight, a unit item with one, an
        // expedited weighed item and a kilogram item.
        const char* itens[] = {"10, 1, 1, 'U', 3, NULL, NULL", "11, 1, 2, 'U', 4, NULL, NULL",
                               "12, 1, 2, 'P', 7, 1, 6.5", "13, 1, 1, 'P', 2.5, NULL, NULL"};
        for (const char* i : itens)
            run(std::string(
                    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
                    " SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, EXPEDIDO, QUANTIDADE_PESO) VALUES (") +
                i + ")");
        // The rows above take fixed keys (orders 1 to 5, items 10 to 13) without drawing them.
        // Fifty draws carry a sequence that counts up from 1 past those keys, so a row created
        // with NEXTVAL cannot collide with them.
        for (int i = 0; i < 50; ++i) {
            run("SELECT ORVEX_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
            run("SELECT ORVEX_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL");
        }
    }
    std::string situacao(int p) {
        return db::toText(
            value("SELECT SITUACAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p)));
    }
};

TEST_F(PacotePedido, CancelRefusesWhatItMayNotCancel) {
    // Arguments are order, date and reason. Order 1 could be cancelled, so only the unknown reason
    // 7 stops it; the other cases pass the existing reason 2 and fail on the order itself.
    const std::pair<std::string, std::string> casos[] = {
        {"99, SYSDATE, 2", "Pedido 99 não encontrado."},
        {"2, SYSDATE, 2", "Pedido 2 já está cancelado."},
        {"1, SYSDATE, 7", "Motivo de cancelamento 7 não encontrado."},
        {"5, SYSDATE, 2", "Pedido 5 possui nota fiscal não cancelada."},
    };
    for (const auto& [args, texto] : casos) {
        const std::string erro = errorOf("BEGIN ORVEX_VEN.PKG_PEDIDO.CANCELAR(" + args + "); END;");
        EXPECT_NE(erro.find(texto), std::string::npos) << erro;
    }
    // Being on a romaneio does not block a cancellation: order 3 is taken off romaneio 9, and
    // reason code 2 is stored as its text.
    run("BEGIN ORVEX_VEN.PKG_PEDIDO.CANCELAR(3, SYSDATE, 2); END;");
    EXPECT_EQ(situacao(3), "C");
    EXPECT_TRUE(db::isNull(value("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 3")));
    EXPECT_EQ(db::toText(value("SELECT MOTIVO_CANCELAMENTO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 3")),
              "DESISTÊNCIA");
}

TEST_F(PacotePedido, MoveRecreatesTheOrderInTheOtherCompany) {
    // Arguments are order and target company. Order 1 is refused twice here and moved below, which
    // works only if a refusal leaves it untouched.
    const std::pair<std::string, std::string> casos[] = {
        {"2, 3", "Pedido 2 está cancelado."},
        {"3, 3", "Pedido 3 está em um romaneio."},
        {"4, 3", "Pedido 4 está aberto."},
        {"1, 8", "Empresa 8 não encontrada."},
        {"1, 1", "O pedido já pertence à Empresa 1."},
    };
    for (const auto& [args, texto] : casos) {
        const std::string erro = errorOf("BEGIN ORVEX_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(" + args + "); END;");
        EXPECT_NE(erro.find(texto), std::string::npos) << erro;
    }
    run("BEGIN ORVEX_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(1, 3); END;");
    EXPECT_EQ(situacao(1), "C");
    // The copy keeps number '1' in company 3 and is approved. Counting over the join gives 4 for
    // one complete copy; a lost item would give 3 and a second copy 8.
    EXPECT_EQ(db::toFloat(value("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PEDIDO P WHERE"
                                " I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = 3 AND"
                                " P.NUMERO_PEDIDO = '1' AND P.SITUACAO = 'A'"),
                          "n"),
              4);
}

// The parts are 6 + 6 + 6.5 + 2.5. Taking the net weight for item 11 would give 23, and taking
// item 12's quantity of 7 instead of its weighed 6.5 would give 21.5.
TEST_F(PacotePedido, WeightOfTheItems) {
    // 3 x 2 (net weight) + 4 x 1.5 (average weight) + 6.5 (weighed) + 2.5 (kilograms)
    EXPECT_DOUBLE_EQ(db::toFloat(value("SELECT ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(1) FROM DUAL"), "peso"), 21);
    // Order 2 has no items, and its weight is null, not 0.
    EXPECT_TRUE(db::isNull(value("SELECT ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(2) FROM DUAL")));
}

}  // namespace
}  // namespace erp::test
