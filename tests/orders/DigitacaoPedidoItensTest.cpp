// The order items in the order form: the checks every post passes in their
// order, what a post stores at once, the weight, the chain-store rows, the
// delete, the defaults of a new row and which item buttons each order allows.
#include "tests/orders/PedidoItensFixture.h"

#include "platform/db/Database.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Menu.h"
#include "platform/grid/TableView.h"

namespace {

using orders_test::PedidoItens;

// Each row breaks its own check and, unless it is one of them, also the last
// two (table membership and invoiced order): only its own message shows.
TEST_F(PedidoItens, PostChecksRunInOrderAndTheFirstFailureIsTheOneShown) {
    // This item makes the two limits of 1 below fail for a second one, and it is the only row the
    // count after each refused post may find.
    item(65011, 65001);  // one stored item
    using Banco = std::function<void()>;
    using Form = std::function<void(TF_DigitacaoPedidoDetalhe&)>;
    using Item = std::function<void(db::Dataset&)>;
    // One way to break a check: banco changes the tables before the form opens, form changes the
    // open form, and preenche overwrites fields of the new row. A case that leaves one of them
    // empty keeps the valid default for that stage.
    struct Caso {
        // Also a key: the loop compares it with "faturado" to invoice the order, so that name
        // cannot change on its own.
        const char* nome;
        Banco banco;  // before the form opens
        Form form;
        Item preenche;
        bool finais;  // also break the last two checks
        std::string mensagem;
    };
    // Some values sit just past the rounding to four decimals. A minimum of 2.00006 becomes 2,0001
    // and refuses the default unit price, and a unit price of 0.00004 becomes 0.0000 and counts as
    // zero. The zero case also sets preco.minimo to 0, so that the minimum price does not refuse
    // it first.
    const Caso casos[] = {
        {"limite de itens",
         {},
         [](TF_DigitacaoPedidoDetalhe& d) { d.limite_itens_pedido = 1; },
         {},
         true,
         "Quantidade de itens maior que a quantidade permitida."},
        {"quantidade",
         {},
         {},
         [](db::Dataset& q) { q.fieldByName("QUANTIDADE").setAsFloat(-1.5); },
         true,
         "Valor inválido para o campo quantidade.\rValor informado: -1,5"},
        {"linha do agente",
         [this] { exec("DELETE FROM ORVEX_VEN.LINHA_REPRESENTANTE"); },
         {},
         {},
         true,
         "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
         "cadastro do agente."},
        // A typed code is a value, never part of the statement.
        {"código com aspas",
         {},
         {},
         [](db::Dataset& q) { q.fieldByName("CODIGO_PRODUTO").setAsString("42' OR '1'='1"); },
         true,
         "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
         "cadastro do agente."},
        {"peso líquido",
         [this] { exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_LIQUIDO = 0"); },
         {},
         {},
         true,
         "Produto sem Peso Líquido Cadastrado!"},
        {"venda liberada",
         [this] { preco.vendaLiberada = 0; },
         {},
         {},
         true,
         "Este produto não está liberado na tabela de preço ! "},
        {"campanha fifo",
         [this] { preco.fifo = 5; },
         {},
         [](db::Dataset& q) { q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(3); },
         true,
         "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 5,0000 ) !"},
        {"preço mínimo",
         [this] { preco.minimo = 2.00006; },
         {},
         {},
         true,
         "Valor unitário não pode ser menor que 2,0001 !"},
        {"preço máximo", [this] { preco.maximo = 1.5; }, {}, {}, true, "O valor máximo permitido é de R$\u00a01,5000"},
        {"limite de crédito",
         [this] {
             // The block is switched on for the category and for the customer, and the limit of 5
             // is already below the 20 of the stored item (10 kg at 2.00).
             exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
             exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, LIMITE_CREDITO = 5");
         },
         {},
         {},
         true,
         "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"},
        {"tabela",
         [this] { exec("DELETE FROM ORVEX_VEN.ITEM_PRECO"); },
         {},
         {},
         false,
         "Este produto não pertence à esta tabela! "},
        {"valor zerado",
         [this] { preco.minimo = 0; },
         {},
         [](db::Dataset& q) { q.fieldByName("VALOR_UNITARIO").setAsFloat(0.00004); },
         false,
         "O item está com o valor unitário zerado. Verifique!"},
        {"unidade de faturamento",
         {},
         {},
         [](db::Dataset& q) { q.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("CX"); },
         false,
         "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
         "cadastro de produto."},
        {"faturado",
         {},
         [](TF_DigitacaoPedidoDetalhe&) {},
         {},
         false,
         "Alteração não permitida! O Pedido já foi faturado!"},
        {"itens por nota",
         [this] { exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860, TOTAL_ITENS_NOTA = 1"); },
         {},
         {},
         false,
         "Este pedido excedeu o total de 1 itens! Por favor, gere um novo pedido! "},
        {"item do pedido do cliente",
         [this] {
             exec("UPDATE ORVEX_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = 10");
             // The loop does not reset PEDIDO_CLIENTE, so this case stays last; a case added after
             // it would start with a customer order number.
             exec("UPDATE ORVEX_VEN.PEDIDO SET PEDIDO_CLIENTE = 'PC-1' WHERE SEQUENCIAL_PEDIDO = 65001");
         },
         {},
         {},
         false,
         "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one database, so each pass first puts back the values that the cases
        // before it changed. Otherwise an earlier breakage would raise its own message in place of
        // the one expected. A case that changes something new needs its reset here.
        exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_LIQUIDO = 1");
        exec("DELETE FROM ORVEX_VEN.LINHA_REPRESENTANTE");
        exec("INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (7, 1)");
        exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 0");
        exec(
            "UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 0, LIMITE_CREDITO = 1000000,"
            " EXIGE_INF_PEDIDO_COMPRA_XML = 0");
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = NULL, TOTAL_ITENS_NOTA = NULL");
        exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A'");
        // Deleting before inserting leaves exactly one price row, whether or not the last pass
        // removed it, and avoids a duplicate key.
        exec("DELETE FROM ORVEX_VEN.ITEM_PRECO");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO)"
            " VALUES (65001, 1, 42)");
        preco = {};
        if (c.banco) c.banco();
        if (c.finais) exec("DELETE FROM ORVEX_VEN.ITEM_PRECO");
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            if (c.form) c.form(d);
            const bool faturado = c.finais || std::string(c.nome) == "faturado";
            // The form was opened while the order was still 'A', so the refusal shows that the
            // post looks at the stored situation and not at the header loaded earlier.
            if (faturado) exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F'");
            ui.answer(forms::mrOk);
            // posta() gives back the message of a refused post, or an empty text when the row was
            // stored.
            EXPECT_EQ(posta(d, c.preenche), c.mensagem);
            EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 1);
        });
    }
}

TEST_F(PedidoItens, APostThatPassesIsStoredAtOnceAndOnlyThenRaisesTheShownTotal) {
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        const double total = d.MainTable->fieldByName("VALOR_TOTAL").asFloat();
        // Refused by the table membership check, after the customer limits.
        exec("DELETE FROM ORVEX_VEN.ITEM_PRECO");
        ui.answer(forms::mrOk);
        EXPECT_EQ(posta(d), "Este produto não pertence à esta tabela! ");
        // The header total is only added to after the last check; raising it earlier would leave
        // the refused 20 in it.
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total);
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO)"
            " VALUES (65001, 1, 42)");
        EXPECT_EQ(posta(d,
                        [](db::Dataset& q) {
                            // Stored as 10.1234: the fifth decimal is cut off, where rounding
                            // would give 10.1235.
                            q.fieldByName("VALOR_UNITARIO").setAsFloat(10.12349);
                            q.fieldByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(1);  // the header's table
                        }),
                  "");
        // The rise is 20 and not 10 x 10.12349, about 101: setting the price here does not
        // recompute the row's own total.
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total + 20);
        EXPECT_FALSE(d.Q_Item_Pedido->updatesPending());
        EXPECT_NEAR(d.Q_Peso->fieldByName("PESO_BRUTO").asFloat(), 10, 1e-9);
    });
    // The item's table was the header's own, and such a table is stored as NULL on the item.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE TIPO_UNIDADE_MEDIDA = 'P'"
                     " AND SEQUENCIAL_TABELA_PRECO IS NULL AND VALOR_UNITARIO = 10.1234"),
              1);
}

TEST_F(PedidoItens, ChangingTheShippingModeOfAnItemWithBatchesRaisesBothLines) {
    item(65011, 65001, ", MODO_EMBARQUE", ", 'L'");
    // One batch row is enough for the item to count as shipped, which is what locks its shipping
    // mode.
    exec("INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (65001, 65011)");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Query& q = *d.Q_Item_Pedido;
        q.edit();
        q.fieldByName("MODO_EMBARQUE").setAsString("B");
        // This refusal comes as an exception carrying its text, not as a dialog followed by
        // db::Abort, so the text is read in the catch and no reply is queued.
        try {
            q.post();
            ADD_FAILURE() << "posted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(),
                         "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
                         "Expedição\"!");
        }
        q.cancel();
    });
}

TEST_F(PedidoItens, AMaximumPriceAboveTheCeilingGoesForApprovalOnlyWithCategoryAndMethodO) {
    preco.maximo = 1.5;
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CALCULO_FATURAMENTO = 'METODO_O'");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ui.answer(forms::mrOk);
        // An empty result means the row was stored: here the message is a notice and no refusal.
        EXPECT_EQ(posta(d), "");
        EXPECT_EQ(ui.lastMessage().text,
                  "O valor máximo permitido é de R$\u00a01,5000. O Pedido será enviado para"
                  " Aprovação!");
        EXPECT_TRUE(d.necessitaAprovacao);
        // A released price below the unit price is the limit shown.
        exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 'N'");
        // With the category no longer asking for approval the ceiling refuses again, and 1.8 takes
        // the place of 1.5 as the limit.
        preco.liberado = 1.8;
        ui.answer(forms::mrOk);
        EXPECT_EQ(posta(d), "O valor máximo permitido é de R$\u00a01,8000");
        // A FIFO campaign item is never refused by the ceiling.
        preco.fifo = 1;
        // The campaign price of 1 is under the unit price, so its own floor passes; the ceiling of
        // 1.8 that refused the last post is skipped.
        EXPECT_EQ(posta(d, [](db::Dataset& q) { q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(3); }), "");
    });
}

TEST_F(PedidoItens, TheWeightCountsKilosUnitsByNetWeightOrPerPackageAndSkipsCancelledItems) {
    exec(
        "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
        "CODIGO_UNIDADE_PESO)"
        " VALUES (65043, '65043', 'PEITO', 2, 'KG')");
    // The 'CX' weight unit is what divides the net weight by QUANTIDADE_EMBALAGEM: one unit is 10
    // / 4 = 2.5 kg.
    exec(
        "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
        "CODIGO_UNIDADE_PESO,"
        " QUANTIDADE_EMBALAGEM) VALUES (65044, '65044', 'COXA', 10, 'CX', 4)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (65011, 65001, 42, 'P', 12.5, 1)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (65012, 65001, 65043, 'U', 3, 1)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (65013, 65001, 65044, 'U', 2, 1)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, ROTULO) VALUES (65014, 65001, 42, 'P', 99, 1, 'CANCELADO')");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // 12.5 kg as typed, 3 units x 2 kg net = 6, and 2 units x 10 / 4 per package = 5, together
        // 23.5. The cancelled item of 99 kg would bring it to 122.5.
        EXPECT_NEAR(d.Q_Peso->fieldByName("PESO_BRUTO").asFloat(), 23.5, 1e-9);
        EXPECT_EQ(d.Q_Peso->fieldByName("PESO_BRUTO").displayFormat(), "#,###,###,##0.000");
    });
}

// A new item of a chain-distribution order takes the stores of another item
// of the order; the first item gets a row of none.
TEST_F(PedidoItens, PostedItemsOfAChainOrderGetTheirStoreRow) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 65001");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(posta(d), "");
        // A store row is written even with no stores to copy; columns 1 and 50 are the two ends
        // checked.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_PEDIDO = 65001"
                         " AND CODIGO_CLIENTE_1 IS NULL AND CODIGO_CLIENTE_50 IS NULL"),
                  1);
        // Stores at both ends and a gap at 2: the copy below must keep each code in its own
        // column.
        exec("UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_1 = 65101, CODIGO_CLIENTE_50 = 65150");
        EXPECT_EQ(posta(d), "");
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_1 = 65101"
                         " AND CODIGO_CLIENTE_50 = 65150 AND CODIGO_CLIENTE_2 IS NULL"),
                  2);
        // Posting the item again keeps its one row.
        db::Query& q = *d.Q_Item_Pedido;
        // Goes to the item posted last, so the next post is an update of a stored row and not an
        // insert.
        q.last();
        q.edit();
        q.fieldByName("OBSERVACAO").setAsString("de novo");
        q.post();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"), 2);
    });
}

// The item, its export links and its chain row go in one transaction; the
// shown total drops only when the delete went through.
TEST_F(PedidoItens, DeletingAnItemTakesItsLinksAndChainRowAllOrNothing) {
    // Puts exactly one row in each of the three tables, the item first because the other two refer
    // to it.
    auto prepara = [&] {
        item(65011, 65001);
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES"
            " (65001, 65011)");
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_PEDIDO,"
            " SEQUENCIAL_ITEM_PEDIDO) VALUES (65001, 65001, 65011)");
    };
    // Folds the three tables into one number: 3 means all there, 0 all gone, and 1 or 2 a delete
    // that stopped halfway.
    auto linhas = [&] {
        return numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO") +
               numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO") +
               numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE");
    };
    prepara();
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        const double total = d.MainTable->fieldByName("VALOR_TOTAL").asFloat();
        // The item's own delete is pointed at a table that does not exist. Whatever was already
        // removed for the links and the chain row has to be rolled back with it.
        d.UpdQ_Item_Pedido->deleteSql().setText("DELETE FROM ORVEX_VEN.TABELA_QUE_NAO_EXISTE");
        ui.answer(forms::mrYes);
        EXPECT_ANY_THROW(d.B_ExcluiClick(d.B_Exclui));
        EXPECT_EQ(linhas(), 3);
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total);
        EXPECT_TRUE(static_cast<bool>(d.B_Exclui->onClick));  // the handler is back
    });
    // The failed delete changed nothing, so the same rows serve again. The new form has its own
    // delete statement, without the broken text above.
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        const double total = d.MainTable->fieldByName("VALOR_TOTAL").asFloat();
        ui.answer(forms::mrNo);
        d.B_ExcluiClick(d.B_Exclui);
        EXPECT_EQ(linhas(), 3);
        ui.answer(forms::mrYes);
        d.B_ExcluiClick(d.B_Exclui);
        EXPECT_EQ(linhas(), 0);
        // 20 is the deleted item's total, 10 kg at 2.00.
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), total - 20);
        EXPECT_EQ(d.old_sequencial_produto, 42);
        d.B_ExcluiClick(d.B_Exclui);  // an empty grid asks nothing
    });
}

TEST_F(PedidoItens, GridOpeningSetsFormatsAndTheMixRemainderNeverBelowZero) {
    exec("UPDATE ORVEX_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, TIPO_QTDE_NEGOCIADA = 'P'");
    item(65011, 65001);
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10.5");
    // 10.5 units count as 10, a half going to the even number, so a forecast of 20 leaves 10.
    for (auto [prevista, restante] : {std::pair{20.0, 10.0}, std::pair{10.0, 0.0}, std::pair{10.0, 0.0}}) {
        exec("UPDATE ORVEX_VEN.PEDIDO SET QUANTIDADE_PREVISTA = " + std::to_string(prevista));
        // Now 12.5 units count as 12 against a forecast of 10; the -2 is shown as 0.
        if (prevista == 10 && restante == 0) exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 12.5");
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_TRUE(lista->vExibirQtdeNegociadaMixProduto);
            EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), restante) << prevista;
            db::Query& q = *d.Q_Item_Pedido;
            EXPECT_EQ(q.fieldByName("VALOR_UNITARIO").displayFormat(), "###,##0.0000");
            EXPECT_EQ(q.fieldByName("QUANTIDADE_ITEM").displayFormat(), "###,##0.#");
            EXPECT_EQ(q.fieldByName("VALOR_TOTAL").displayFormat(), "#,###,###,##0.00");
        });
    }
    // Country 5860 selling in its first foreign currency shows three decimals.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860, MOEDA_ESTRANGEIRA1 = 0");
    // The formats are set when the grid opens, so the changed settings need a newly opened form.
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The item total and the order total use different patterns here, "###,###0.000" and
        // "###,##0.000"; one cannot be copied from the other.
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("VALOR_TOTAL").displayFormat(), "###,###0.000");
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("VALOR_TOTAL_GERAL_PEDIDO").displayFormat(), "###,##0.000");
    });
}

TEST_F(PedidoItens, NewRowsTakeTheirDefaultsAndManualShippingWithAReturnInvoice) {
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CALCULO_FATURAMENTO = 'METODO_J'");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Query& q = *d.Q_Item_Pedido;
        for (bool devolucao : {false, true}) {
            // The panel's visibility decides the shipping mode of a new row: 'B' when it shows,
            // 'L' when it does not.
            d.pnlNotaDevolucao->setVisible(devolucao);
            q.append();
            EXPECT_GT(q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat(), 0);
            EXPECT_EQ(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 65001);
            EXPECT_EQ(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "U");
            EXPECT_EQ(q.fieldByName("MODO_EMBARQUE").asString(), devolucao ? "B" : "L");
            EXPECT_EQ(q.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").asFloat(), 1);
            EXPECT_EQ(q.fieldByName("DESATIVAR_CONTRATO").asFloat(), 0);
            // Drops the row unsaved, so that the second pass appends from a clean state and
            // nothing is stored.
            q.cancel();
        }
    });
}

// Which item buttons the current item allows, by the order and the installation.
TEST_F(PedidoItens, ScrollRulesFollowClosingInvoicingFormAndOrigin) {
    item(65011, 65001);
    // The settings of an order and the state expected afterwards. cortes stands for both cut
    // buttons and grade for the grid itself.
    struct Caso {
        const char* nome;
        const char* forma;  // forma_faturamento
        const char* calculo;
        const char* origem;
        std::vector<std::string> sql;  // changes of the order
        bool lote;  // the item has batch rows
        bool adiciona, altera, exclui, cortes, grade;
    };
    // Alter stays available in each case. "expedido" and "R expedido" differ only in the invoicing
    // form, and of the two only "R" switches the grid off as well.
    const Caso casos[] = {
        {"fechado",
         "N",
         "",
         "CA",
         {"UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 1"},
         false,
         false,
         true,
         false,
         false,
         false},
        {"aberto", "N", "", "CA", {}, false, true, true, true, true, true},
        {"expedido", "N", "", "CA", {}, true, true, true, false, false, true},
        {"boletim", "N", "", "BO", {}, false, false, true, true, false, true},
        {"R com lacre",
         "R",
         "",
         "CA",
         {"INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_LACRE) VALUES (65001, 'X')",
          "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 65001"},
         false,
         true,
         true,
         true,
         true,
         true},  // only "Altera" and the cuts are set
        {"R expedido", "R", "", "CA", {}, true, true, true, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(std::string("UPDATE ORVEX.CONFIG_ORVEX SET FORMA_FATURAMENTO = '") + c.forma +
             "', CALCULO_FATURAMENTO = " + (*c.calculo ? std::string("'") + c.calculo + "'" : std::string("NULL")));
        // The order lets go of its ROMANEIO before the rows are deleted, so it never points at a
        // missing one. The changes of the case come after this reset.
        exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = NULL");
        exec("DELETE FROM ORVEX_VEN.ROMANEIO");
        for (const std::string& sql : c.sql) exec(sql);
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO_LOTE");
        if (c.lote)
            exec(
                "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, "
                "65011)");
        lista->origem = c.origem;
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            // the opening's own rules leave every button on
            for (forms::Button* b :
                 {d.B_Adiciona, d.B_Altera, d.B_Exclui, d.btnListaCortesProdutos, d.btnCortarProdutoPedido})
                b->setEnabled(true);
            // Starting with everything on makes a false below the work of the scroll rule. A true
            // says only that the rule left the control alone or switched it on.
            d.cxGridItensDBTV->setEnabled(true);
            d.Q_Item_PedidoAfterScroll();
            EXPECT_EQ(d.B_Adiciona->enabled(), c.adiciona);
            EXPECT_EQ(d.B_Altera->enabled(), c.altera);
            EXPECT_EQ(d.B_Exclui->enabled(), c.exclui);
            EXPECT_EQ(d.btnCortarProdutoPedido->enabled(), c.cortes);
            EXPECT_EQ(d.btnListaCortesProdutos->enabled(), c.cortes);
            EXPECT_EQ(d.cxGridItensDBTV->enabled(), c.grade);
        });
    }
    // "METODO_C" keeps whatever state the buttons had.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET FORMA_FATURAMENTO = 'N', CALCULO_FATURAMENTO = 'METODO_C'");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.B_Exclui->setEnabled(false);
        d.B_Adiciona->setEnabled(true);
        d.Q_Item_PedidoAfterScroll();
        EXPECT_FALSE(d.B_Exclui->enabled());
        EXPECT_TRUE(d.B_Adiciona->enabled());
    });
}

// The price floors by their first matching case, and what a post that
// passes takes from the price list.
TEST_F(PedidoItens, PriceFloorsFollowTheFirstMatchingCase) {
    // prepara is called without a check, so each case needs one; preenche may stay empty. An empty
    // mensagem means the post must pass, and confere may be null when there is nothing to look up
    // in the table.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void(db::Dataset&)> preenche;
        std::string mensagem;
        const char* confere;  // a statement counting 1 when the stored item is right
    };
    // The rounded campaign case uses 2.00004: at four decimals it does not exceed the unit price,
    // so the post passes, and the item is stored with the campaign's unrounded 2.00004.
    const Caso casos[] = {
        {"abaixo da tabela permitido",
         [this] {
             // The floor of 3 would refuse the item, but this parameter lets it through; the list
             // price stored with it is minimoTabela, 2.25.
             exec("UPDATE ORVEX_VEN.PARAMETROS SET ITEM_PEDIDO_ABAIXO_TABELA = 1");
             preco.minimo = 3;
             preco.minimoTabela = 2.25;
         },
         {},
         "",
         "SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE VALOR_UNITARIO_TABELA = 2.25"},
        {"preço de acordo",
         [this] {
             exec("UPDATE ORVEX_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = '1'");
             preco.acordo = 2.5;
         },
         {},
         "Valor unitário não pode ser menor que 2,5000 !",
         nullptr},
        {"liberado com acordo",
         [this] {
             // Same agreement, but a released price of 1.5 comes before the agreed 2.5, so the
             // item passes. Its minimum weight of 300 is checked in the loop.
             exec("UPDATE ORVEX_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = '1'");
             preco.acordo = 2.5;
             preco.liberado = 1.5;
             preco.pesoMinimo = 300;
         },
         {},
         "",
         nullptr},
        {"tabela base sem o produto",
         [this] {
             preco.tabelaBase = 1;
             preco.numeroBase = 7;
         },
         {},
         "O Produto 42 não está informado na Tabela Base 7 .Verifique!",
         nullptr},
        {"promoção abaixo do preço de tabela",
         [this] {
             // Base price 3, promotion 1.5, table price 2.5: the promotion would let the item
             // through, and the refusal names the table price.
             preco.tabelaBase = 1;
             preco.produtoBase = 42;
             preco.precoBase = 3;
             preco.promocao = 1.5;
             preco.tabela = 2.5;
         },
         {},
         "Valor unitário não pode ser menor que 2,5000 !",
         nullptr},
        {"campanha fifo de código não numérico",
         [this] {
             // The product's code is changed and typed alike, or the item would fail earlier as an
             // unknown product. A code with a letter must still reach the campaign check, so it
             // cannot be handled as a number.
             exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_PRODUTO = 'A42' WHERE SEQUENCIAL_PRODUTO = 42");
             preco.fifo = 5;
         },
         [](db::Dataset& q) {
             q.fieldByName("CODIGO_PRODUTO").setAsString("A42");
             q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(3);
         },
         "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 5,0000 ) !", nullptr},
        {"campanha fifo arredondada", [this] { preco.fifo = 2.00004; },
         [](db::Dataset& q) { q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(3); }, "",
         "SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE ABS(VALOR_UNITARIO - 2.00004) < 0.000001"},
        {"comissão por composição",
         [this] {
             // The commission type's 'O' and the setting 'T' make the stored list price come from
             // ITEM_PRECO. The loop resets neither of them, nor the 2.75, so this case stays last.
             exec("INSERT INTO ORVEX_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (65001, 'O')");
             exec("UPDATE ORVEX_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 65001 WHERE CODIGO_REPRESENTANTE = 7");
             exec("UPDATE ORVEX.CONFIG_ORVEX SET VALOR_UNITARIO_TABELA_PRECO = 'T'");
             exec("UPDATE ORVEX_VEN.ITEM_PRECO SET PRECO = 2.75");
         },
         {},
         "",
         "SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE VALOR_UNITARIO_TABELA = 2.75"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // confere expects exactly one item, so those stored by earlier passing cases go first.
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO");
        exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_PRODUTO = '42' WHERE SEQUENCIAL_PRODUTO = 42");
        exec("UPDATE ORVEX_VEN.PARAMETROS SET ITEM_PEDIDO_ABAIXO_TABELA = 0");
        exec("UPDATE ORVEX_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = NULL");
        lista->Q_Parametros->close();
        preco = {};
        c.prepara();
        // prepara may have changed PARAMETROS; a query left open would go on serving the old row.
        lista->Q_Parametros->close();
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            if (!c.mensagem.empty()) ui.answer(forms::mrOk);
            EXPECT_EQ(posta(d, c.preenche), c.mensagem);
            if (c.mensagem.empty()) {  // the released price's minimum weight goes with it
                EXPECT_EQ(d.Q_Item_Pedido->fieldByName("PESO_MINIMO_NEGOCIADO").asFloat(), preco.pesoMinimo);
            }
        });
        if (c.confere) {
            EXPECT_EQ(numero(c.confere), 1);
        }
    }
}

// Re-invoicing a return report: the shipped figures of a re-invoiced item
// follow the quantity typed (a new item's insert never writes them).
TEST_F(PedidoItens, ReinvoicingFromAReturnReportRecomputesTheShippedWeights) {
    // The tare used below is this gross weight less the product's net weight: 1.5 - 1 = 0.5.
    exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_BRUTO = 1.5 WHERE SEQUENCIAL_PRODUTO = 42");
    item(65011, 65001);  // 10 kg at 2.00
    lista->origem = "BO";
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Query& q = *d.Q_Item_Pedido;
        ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(65011.0)}));
        q.edit();
        q.fieldByName("QUANTIDADE").setAsFloat(12);
        q.fieldByName("PESO_BRUTO").setAsFloat(5);
        EXPECT_NO_THROW(q.post());
    });
    // 12 kg at 5 kg a box: 2 boxes (2.4 to the nearest); the gross weight
    // adds the product's tare of 0.5 kg per box.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE QUANTIDADE_PESO = 12"
                     " AND QUANTIDADE_EXPEDIDO = 2 AND QUANTIDADE_PESO_BRUTO = 13"),
              1);
}

// Adding saves a changed header first; a disabled add button saves nothing
// but still reads the weight and the grid again.
TEST_F(PedidoItens, AddSavesTheHeaderOnlyThroughAnEnabledButton) {
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Opening the form already puts the header in edit mode; without that the next line could
        // not set the field.
        ASSERT_TRUE(d.MainTable->editing());
        d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").setAsFloat(1.5);
        d.B_Adiciona->setEnabled(false);
        item(65011, 65001);  // stored meanwhile: the grid shows it after the click
        // The menu entry runs the add code even while the button is disabled, a path the button
        // itself cannot give.
        d.PopupMenu5->items()[0]->click();
        // The unsaved 1.5 has to stay out of the table; NVL covers a column that was never filled.
        EXPECT_EQ(numero("SELECT NVL(DESCONTO_PROMOCIONAL, 0) FROM ORVEX_VEN.PEDIDO"), 0);
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 1);
        EXPECT_NEAR(d.Q_Peso->fieldByName("PESO_BRUTO").asFloat(), 10, 1e-9);
        EXPECT_TRUE(aberturas.empty());  // a disabled button opens no item form
        d.B_Adiciona->setEnabled(true);
        saiDoItem();
        d.B_AdicionaClick(d.B_Adiciona);
        EXPECT_EQ(numero("SELECT DESCONTO_PROMOCIONAL FROM ORVEX_VEN.PEDIDO"), 1.5);
        EXPECT_TRUE(d.MainTable->editing());
        EXPECT_FALSE(d.modifica_item);
    });
    EXPECT_EQ(aberturas, std::vector<std::string>{"novo"});
}

// Grouped orders keep their items: a platform order grouped into an invoiced
// distribution order, and an order the grouping generated.
TEST_F(PedidoItens, ItemsOfGroupedOrdersCannotBeChanged) {
    exec("UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
    item(65011, 65001);
    double quantidade = 10;
    // Edits the stored item once and compares the outcome: an empty mensagem means the post has to
    // pass. plataforma, when given, replaces the platform flag on screen without touching the
    // stored order.
    auto altera = [&](const std::string& mensagem, db::Value plataforma = {}) {
        quantidade += 1;  // a changed quantity each time
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            if (!db::isNull(plataforma)) d.MainTable->fieldByName("PEDIDO_PLATAFORMA").setValue(plataforma);
            db::Query& q = *d.Q_Item_Pedido;
            q.edit();
            q.fieldByName("QUANTIDADE").setAsFloat(quantidade);
            q.fieldByName("VALOR_TOTAL").setAsFloat(quantidade * 2);
            q.fieldByName("ACRESCIMO_FINANCEIRO").setAsFloat(0);
            if (!mensagem.empty()) ui.answer(forms::mrOk);
            try {
                q.post();
                // Reached only when the post went through, so a refusal that fails to come is
                // reported here.
                EXPECT_EQ(mensagem, "");
            } catch (const db::Abort&) {
                EXPECT_EQ(ui.lastMessage().text, mensagem);
                q.cancel();
            }
        });
    };
    // The grouping generated order 65001.
    exec("INSERT INTO ORVEX_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (65001, 65001)");
    altera(
        "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer o "
        "Agrupamento para efetuar a alteração!");
    // Platform order 65001 grouped into 65002: refused once 65002 is invoiced.
    exec("DELETE FROM ORVEX_VEN.DISTRIBUICAO_PEDIDO");
    exec("UPDATE ORVEX_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1 WHERE SEQUENCIAL_PEDIDO = 65001");
    // 65002 plays the distribution order: it heads the grouping, and 65001 is listed as one of its
    // items.
    pedido(65002, "A", venda());
    exec("INSERT INTO ORVEX_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (65002, 65002)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO, ID_DISTRIBUICAO_PEDIDO,"
        " SEQUENCIAL_PEDIDO) VALUES (65001, 65002, 65001)");
    // Being grouped is not enough: while 65002 has no invoice the items may still change.
    altera("");
    exec(
        "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES"
        " (65001, 65002, 65001, 'A')");
    altera("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!");
    // The order on screen says whether it came from the platform.
    altera("", 0.0);
    // The call above had 1 stored and 0 on screen and passed; this is the reverse, 0 stored and 1
    // on screen, and is refused.
    exec("UPDATE ORVEX_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 0 WHERE SEQUENCIAL_PEDIDO = 65001");
    altera("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!", 1.0);
}

TEST_F(PedidoItens, ABillingProductAndAConvertibleUnitAreAccepted) {
    exec("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
    // Without this row 'CX' is refused, as the "unidade de faturamento" case of the post checks
    // shows.
    exec(
        "INSERT INTO ORVEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO) VALUES "
        "(1, 'CX', "
        "12)");
    abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(posta(d,
                        [](db::Dataset& q) {
                            q.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setAsString("42");
                            q.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("CX");
                        }),
                  "");
        // The billing product is typed by its code "42" and turned into the product's key on the
        // way to being stored.
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("SEQUENCIAL_PRODUTO_FATURAMENTO").asFloat(), 42);
    });
}

}  // namespace
