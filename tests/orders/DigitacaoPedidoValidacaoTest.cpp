// The order header's save checks: each refusal with its text, in the order
// the checks run (with every later check failing too, only the first failing
// message shows), the values they derive, and the delivery-date limit after
// the post.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"

#include <functional>

namespace {

using orders_test::PedidoForm;

// Each test changes tables or fields of an open order and posts its row. The body passed to
// abrePedido runs while the order window is open, and the answer queued at its end is for the
// question asked on leaving.
class PedidoValidacao : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        // Region code 4 of this state is the "destino 4" in the ICMS message, and the destination
        // for which the tests register ICMS groups.
        exec("INSERT INTO ORVEX_MAT.ESTADO (UF, CODIGO_REGIAO_UF, NOME) VALUES ('PR', 4, 'Paraná')");
        // A second category, active but without an ICMS group, to which tests move the order away
        // from its category 3.
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (4,"
            " 'BONIFICACAO', 1)");
        pedido(1, "A", venda());
        item(11, 1);  // worth 20.00
    }
    // Posts the row being edited; the refusal's message must be `texto`, the
    // only one shown.
    void recusa(db::Dataset& t, const std::string& texto, const std::string& passo) {
        // The number of messages is taken beforehand, so exactly one new message has to appear.
        // The row must also stay in edit state, which lets a test correct it or break something
        // else and post again. The ASSERT leaves only this helper, not the calling test.
        const std::size_t antes = ui.messages().size();
        ui.answer(forms::mrOk);
        EXPECT_THROW(t.post(), db::Abort) << passo;
        ASSERT_EQ(ui.messages().size(), antes + 1) << passo;
        EXPECT_EQ(ui.lastMessage().text, texto) << passo;
        EXPECT_EQ(t.state(), db::DatasetState::Edit) << passo;
    }
};

// The steps are listed in the order in which the save runs its checks but are applied from the
// last to the first. When a step is applied, every check after it fails already, so its own
// message appears only if its check really runs earlier.
TEST_F(PedidoValidacao, OnlyTheFirstFailingCheckShowsItsMessage) {
    struct Passo {
        const char* nome;
        std::function<void(TF_DigitacaoPedidoDetalhe&)> quebra;
        std::string mensagem;
    };
    // A new check belongs at the place where the save runs it. Steps also build on those below
    // them: the category switched off by the first is category 4, which the order holds only since
    // the ICMS step.
    const std::vector<Passo> passos = {
        {"category inactive",
         [&](auto&) { exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 4"); },
         "Atenção! Esta categoria está desativada!"},
        {"icms groups",
         [&](TF_DigitacaoPedidoDetalhe& d) { d.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(4); },
         "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria 4 e destino 4\r"
         "Grupo ICMS: \rProdutos: \r42 FRANGO"},
        {"entity address",
         [&](auto&) { exec("UPDATE ORVEX_VEN.ENTIDADE SET CEP = '99999-999' WHERE ID_ENTIDADE = 100"); },
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: 99999-999"},
        {"customer address", [&](auto&) { exec("UPDATE ORVEX_FIN.CLIENTE SET CEP = NULL WHERE CODIGO_CLIENTE = 10"); },
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"},
        {"region",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // Both sources of the region are emptied. A 0 in the order alone would be no fault,
             // because the save fills it from the customer.
             exec("UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE CODIGO_CLIENTE = 10");
             d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(0);
         },
         " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
         "região \r na tela de seleção de pedidos."},
        {"region of the user", [&](auto&) { exec("DELETE FROM ORVEX_FIN.REGIAO_VENDA"); },
         "Região de Venda não permitida para o usuário! "},
        {"blocked customer: the highest id of the latest day",
         [&](auto&) {
             // Only the row in force may count. Ids 1 (L) and 3 (B) are of 10/12 and id 9 (L) is
             // of 01/12: the latest day is 10/12 and its highest id is 3, so the customer is
             // blocked. Going by the highest id alone would give 9, and no refusal.
             exec(
                 "INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
                 " VALUES (1, 10, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'L')");
             exec(
                 "INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
                 " VALUES (3, 10, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'B')");
             exec(
                 "INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO)"
                 " VALUES (9, 10, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'L')");
         },
         "Não é possível realizar esta operação com um Cliente Bloqueado!"},
        {"customer of the representative", [&](auto&) { exec("DELETE FROM ORVEX_FIN.CLIENTE_REPRESENTANTE"); },
         "Esse Cliente não é deste Representante!"},
        {"blocked table",
         [&](auto&) {
             exec(
                 "INSERT INTO ORVEX_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO,"
                 " DATA, SITUACAO) VALUES (1, 1, SYSDATE, 'B')");
         },
         "Não é possível realizar esta operação com uma Tabela Bloqueada!"},
        {"condition of the customer", [&](auto&) { exec("DELETE FROM ORVEX_FIN.CONDICAO_SITUACAO"); },
         "Esta Condição de Pagamento não é autorizada para este Cliente!"},
        {"instalments", [&](auto&) { exec("DELETE FROM ORVEX_VEN.PARCELA_CONDICAO"); },
         "Esta Condição de Pagamento não possui parcelas cadastradas !"},
        {"condition of the table", [&](auto&) { exec("UPDATE ORVEX_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'"); },
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
        {"payment kinds of the representative",
         [&](auto&) { exec("UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 0"); },
         "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!"},
        {"payment kinds of the region",
         [&](auto&) {
             // Here the fault comes from adding a row. Once region 1 has a payment kind of its
             // own, 99, the kind of the order is no longer accepted for it.
             exec(
                 "INSERT INTO ORVEX_FIN.REGIAO_ESPECIE_COBRANCA (SEQUENCIAL_REGIAO_VENDA, ID_ESPECIE_COBRANCA) VALUES"
                 " (1, 99)");
         },
         "Espécie de Cobrança não permitida para esta Região de Venda! "},
        {"agent of the region", [&](auto&) { exec("DELETE FROM ORVEX_FIN.REGIAO_REPRESENTANTE"); },
         "Este agente não é permitido para a região do cliente!"},
        {"category of the agent", [&](auto&) { exec("DELETE FROM ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE"); },
         "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!"},
        {"credit",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // The limit counts only when both the category and the customer ask for it. With a
             // limit of 0, a total of 21 is over it. The update covers every category, so the
             // fault remains when a later step moves the order to category 4.
             exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
             exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, LIMITE_CREDITO = 0");
             d.MainTable->fieldByName("VALOR_TOTAL").setAsFloat(21);
         },
         "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"},
        {"limit per order", [&](auto&) { exec("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_PEDIDO = 1"); },
         "Valor do Pedido Ultrapassou o limite por pedido do Cliente !"},
        {"promotional discount",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // The maximum is held by the form and the discount by the row; 6 is one more than the
             // 5 allowed.
             d.promocional_ate = 5;
             d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").setAsFloat(6);
         },
         "O desconto promocional informado é maior que o desconto promocional máximo permitido."},
        {"commercial section",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // Section 5 belongs to the customer and the order asks for 6.
             exec("INSERT INTO ORVEX_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (5, 10)");
             d.MainTable->fieldByName("ID_SECAO_COMERCIAL").setAsFloat(6);
         },
         "Seção inválida para o cliente informado !"},
        {"suframa",
         [&](auto&) {
             // The date is checked only for categories that demand it, and the message quotes the
             // expired day. All categories are set, so the fault survives the change to category
             // 4.
             exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
             exec(
                 "UPDATE ORVEX_FIN.CLIENTE SET SUFRAMA = '123', DATA_VALIDADE_SUFRAMA = TO_DATE('10/12/2026',"
                 " 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 10");
         },
         "A data de validade SUFRAMA deste cliente venceu dia 10/12/2026!\r\nAtualize o cadastro do Cliente ou "
         "escolha outra Categoria de Pedido que não valide clientes suframa."},
        {"delivery date", [&](auto&) { exec("UPDATE ORVEX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3"); },
         "É necessário informar a data de entrega!"},
        {"customer inactive", [&](auto&) { exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100"); },
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"agent inactive", [&](auto&) { exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 700"); },
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"freight charged",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // Freight may be charged only with modes 0 and 3, so 9 together with the charge is
             // refused. As the last check, this is the first step applied.
             d.MainTable->fieldByName("CODIGO_MODALIDADE_FRETE").setAsFloat(9);
             d.MainTable->fieldByName("COBRAR_FRETE_VENDA").setAsFloat(1);
         },
         "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! "},
    };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        d.CheckBox1->setChecked(false);
        ASSERT_EQ(t.state(), db::DatasetState::Edit);
        t.post();  // a valid order saves
        EXPECT_TRUE(ui.messages().empty());
        // The valid post ended the editing, and each refusal below needs a row in edit state.
        t.edit();
        // Last check first: each step adds its fault to those of the later ones.
        for (auto p = passos.rbegin(); p != passos.rend(); ++p) {
            p->quebra(d);
            // These two queries could still hold what they read before the step changed the
            // tables. Closing them makes the next post read the credit and the parameters again.
            d.Q_Credito_Cliente->close();
            lista->Q_Parametros->close();
            recusa(t, p->mensagem, p->nome);
        }
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

// The order shows its agent by the entity's code (70), not the entity's key
// (700): the agent and region checks of the save find the agent by it.
TEST_F(PedidoValidacao, TheAgentIsShownByItsEntityCodeAndTheSaveFindsItByIt) {
    // Three numbers stand for one agent: 70 is the code shown, 700 the key of the entity and 7 the
    // representative stored in the order.
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        EXPECT_EQ(t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").asFloat(), 70);
        // The same code is entered again so that the exit handler has to look the agent up from it
        // and arrive at representative 7.
        t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsFloat(70);
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_EQ(t.fieldByName("CODIGO_REPRESENTANTE").asFloat(), 7);
        EXPECT_NO_THROW(t.post());
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

TEST_F(PedidoValidacao, DerivedValuesStayInTheRowWhenALaterCheckRefuses) {
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // inactivated while the order is open (showing it would say so at once)
        exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 700");
        db::Dataset& t = *d.MainTable;
        // From here the row gets values that the save has to replace: mode 1 gives freight type F,
        // region 0 becomes 1, and the unknown table and condition 77 both go back to 1.
        t.fieldByName("CODIGO_MODALIDADE_FRETE").setAsFloat(1);
        t.fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(0);
        t.fieldByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(77);
        t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsFloat(77);
        // The inactive agent is found by one of the last checks, after the values have been
        // derived. The refusal does not undo them, so the checks below can read them from the row.
        recusa(t, "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
               "agent");
        EXPECT_EQ(t.fieldByName("TIPO_FRETE").asString(), "F");
        EXPECT_EQ(t.fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);
        EXPECT_EQ(t.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat(), 1);
        EXPECT_EQ(t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat(), 1);
        EXPECT_TRUE(t.fieldByName("ID_EQUIPE_VENDA").isNull());
        EXPECT_EQ(lista->codigo_agente, 7);
    });
}

// Filters 0, 2 and 3 let the order through. Filter 1 refuses with the customer's text and 7 with
// the text for agent and customer.
TEST_F(PedidoValidacao, CategoryFilterOutsideItsRangeRefusesWithTheAgentOrCustomerText) {
    struct Caso {
        int filtro;
        bool aceita;
    } casos[] = {{0, true}, {1, false}, {2, true}, {3, true}, {7, false}};
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        for (const auto& c : casos) {
            exec("UPDATE ORVEX_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = " + std::to_string(c.filtro));
            if (c.aceita) {
                t.post();
                // An accepted post ends the editing, while recusa leaves the row in edit, so only
                // this branch has to start it again.
                t.edit();
            } else {
                recusa(t,
                       c.filtro == 1
                           ? "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  "
                             "Pedido!"
                           : "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a "
                             "empresa do  Pedido!",
                       std::to_string(c.filtro));
            }
        }
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

TEST_F(PedidoValidacao, DeliveryLimitAcceptsEmissionPlusTheDaysAndRefusesOneMore) {
    // Kind C counts calendar days and U business days. From 17/12, 3 calendar days reach 20/12:
    // that day is accepted and 21/12 refused. A date before the issue is refused with the same
    // text.
    struct Caso {
        const char* tipo;
        int dias;
        db::DateTime emissao, entrega;
        bool aceita;
    } casos[] = {
        {"C", 3, orders_test::dia(2026, 12, 17), orders_test::dia(2026, 12, 20), true},
        {"C", 3, orders_test::dia(2026, 12, 17), orders_test::dia(2026, 12, 21), false},
        {"C", 3, orders_test::dia(2026, 12, 17), orders_test::dia(2026, 12, 16), false},  // before the emission
        // Friday 18/12 + 2 business days: Tuesday 22/12.
        {"U", 2, orders_test::dia(2026, 12, 18), orders_test::dia(2026, 12, 22), true},
        {"U", 2, orders_test::dia(2026, 12, 18), orders_test::dia(2026, 12, 23), false},
    };
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        for (const auto& c : casos) {
            exec(std::string("UPDATE ORVEX_VEN.PARAMETROS SET TIPO_DIAS_MAXIMO_ENTREGA = '") + c.tipo +
                 "', DIAS_MAXIMO_ENTREGA = " + std::to_string(c.dias));
            // Closed so that the save reads the limit of this case and not that of the one before.
            lista->Q_Parametros->close();
            // The row is in browse state after an accepted case but may still be in edit after a
            // refused one, so editing is started only when needed.
            if (!t.editing()) t.edit();
            d.CheckBox1->setChecked(true);
            t.fieldByName("DATA_EMISSAO").setAsDateTime(c.emissao);
            t.fieldByName("DATA_ENTREGA").setAsDateTime(c.entrega);
            if (c.aceita) {
                EXPECT_NO_THROW(t.post()) << c.tipo << c.dias;
            } else {
                // The state after the refusal is deliberately left unchecked here, unlike in
                // recusa, because this limit is tested after the post.
                ui.answer(forms::mrOk);
                EXPECT_THROW(t.post(), db::Abort);
                EXPECT_EQ(ui.lastMessage().text,
                          "Data de Entrega ultrapassou o limite permitido de " + std::to_string(c.dias) + " dias" +
                              (c.tipo[0] == 'U' ? " úteis" : "") +
                              "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
            }
        }
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

}  // namespace

namespace {

// The result of the consultation goes to the label and to SITUACAO_SINTEGRA, and in every case the
// order is saved. Only a failed consultation enables the button for releasing the order.
TEST_F(PedidoValidacao, RegistrySituationFillsTheLabelAndNeverRefuses) {
    struct Caso {
        const char* tipoPessoa;
        const char* consultaCategoria;
        std::string situacao, rotulo;
        bool habilita;
    } casos[] = {
        {"J", "0", "H", "", false},  // the category needs no consultation
        {"F", "1", "H", "HABILITADO", false},  // a natural person is not consulted
        {"J", "1", "H", "HABILITADO", false},  // no usable answer still counts as enabled
        {"J", "1", "N", "Não foi possível consultar...", true},  // the consultation fails
    };
    for (const auto& c : casos) {
        // Without this table the consultation fails. The table is not created again, so this case
        // has to stay the last one.
        if (c.situacao == "N") exec("DROP TABLE ORVEX_FIN.OCORRENCIA_CLIENTE");
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET TIPO_PESSOA = '") + c.tipoPessoa +
             "', CGC = '12345678000190' WHERE CODIGO_CLIENTE = 10");
        exec(std::string("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = ") + c.consultaCategoria);
        // Agent 7 is linked to every category, or the change to category 4 could be refused for
        // the agent. The old links are deleted first because this runs once per case.
        exec("DELETE FROM ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE)"
            " SELECT SEQUENCIAL_CATEGORIA_PEDIDO, 7 FROM ORVEX_VEN.CATEGORIA_PEDIDO");
        abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
            db::Dataset& t = *d.MainTable;
            // Emptied so that the text checked below can only come from this save; the first case
            // expects it to stay empty.
            d.txtSituacaoConsultaSefaz->setCaption("");
            t.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(4);  // a changed category consults again
            // Category 4 has no ICMS group for destination 4, and a save without one is refused.
            // The condition in the statement makes it insert only once over the four cases.
            exec(
                "INSERT INTO ORVEX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, DESTINO)"
                " SELECT 1, 4, 4 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_GRUPO_ICMS)");
            exec("UPDATE ORVEX_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 1");
            EXPECT_NO_THROW(t.post()) << c.tipoPessoa << c.consultaCategoria;
            EXPECT_EQ(t.fieldByName("SITUACAO_SINTEGRA").asString(), c.situacao);
            EXPECT_EQ(d.txtSituacaoConsultaSefaz->caption(), c.rotulo);
            EXPECT_EQ(d.btnHabilitaPedido->enabled(), c.habilita);
            ui.answer(forms::mrNo);  // leaving without saving
        });
        // The next case must change the category from 3 to 4 again to set off a new consultation,
        // so the stored order goes back to 3.
        exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 3 WHERE SEQUENCIAL_PEDIDO = 1");
    }
}

}  // namespace

namespace {

TEST_F(PedidoValidacao, SalesTeamMustBeTheUsersAndHoldTheRepresentative) {
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (50, '5', 'Sul')");
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (60, '6', "
        "'Norte')");
    // Only team 50 is linked to the user, so code 6 names a team that exists but is not the
    // user's.
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (50, 'ORVEX')");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Switches the open list from the region filter to the team filter, which is what makes
        // the save ask for a team.
        lista->vFiltro_digitacao_pedido = "E";
        // Steps of the region filter do not run: no region is needed for the user.
        exec("DELETE FROM ORVEX_FIN.REGIAO_USUARIO");
        db::Dataset& t = *d.MainTable;
        // The row is put right one fault at a time: no team, then another user's team, then the
        // user's team without representative 7. Each refusal leaves the row in edit for the next
        // attempt.
        t.fieldByName("CODIGO_EQUIPE_VENDA").clear();
        recusa(t, "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.", "no team");
        t.fieldByName("CODIGO_EQUIPE_VENDA").setAsString("6");
        recusa(t,
               "O usuário \"ORVEX\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a "
               "equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!",
               "team of another user");
        t.fieldByName("CODIGO_EQUIPE_VENDA").setAsString("5");
        recusa(t, "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
               "representative outside the team");
        EXPECT_EQ(t.fieldByName("ID_EQUIPE_VENDA").asFloat(), 50);  // kept although refused
        // The membership is the last thing lacking, so the same row, unchanged, now saves and
        // receives the name of the team.
        exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (50, 7)");
        EXPECT_NO_THROW(t.post());
        EXPECT_EQ(t.fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "Sul");
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

}  // namespace

namespace {

TEST_F(PedidoValidacao, SwitchingChainDistributionOffDeletesItsRowsWithTheSave) {
    // The order has to be stored with the distribution on and one row for its item before it is
    // opened, so that the save sees the switch from 1 to 0.
    exec("UPDATE ORVEX_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
        " SEQUENCIAL_PEDIDO) VALUES (1, 11, 1)");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        t.fieldByName("DISTRIBUICAO_REDE").setAsFloat(0);
        t.post();
        // Counted while the window is still open, which ties the deletion to the post and not to
        // leaving the order.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0);
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

}  // namespace

namespace {

TEST_F(PedidoValidacao, ReturnOfGoodsHeldForOthersNeedsTheThirdPartysWarehouse) {
    // Category 3 is the one the order uses. With this flag, the save looks for a warehouse that
    // belongs to the third party.
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET RETORNO_BENEF_TERCEIRO = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        db::Dataset& t = *d.MainTable;
        recusa(t,
               "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro 10 - Mercado Bom",
               "no warehouse");
        // Type T and the link to 10, the number quoted in the refusal, are what the save looks
        // for. The same row can then be posted without any change.
        exec(
            "INSERT INTO ORVEX_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, TIPO, ID_ENTIDADE_RELACIONADA) VALUES (1,"
            " 'TERCEIROS', 'T', 10)");
        EXPECT_NO_THROW(t.post());
        ui.answer(forms::mrNo);  // leaving without saving
    });
}

}  // namespace

namespace {

// The checks that need a state of their own (an order being shipped, grouped
// on the platform, invoiced, for export, of a category demanding a return
// invoice): each case breaks one check of a valid order of its own and
// expects that check's text.
TEST_F(PedidoValidacao, LaterChecksRefuseWithTheirText) {
    // Category 62 differs from 3 only in generating entry consistency; the
    // product has an ICMS group for it.
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA,"
        " GERA_CONSISTENCIA_ENTRADA) VALUES (62, 'VENDA COM ENTRADA', 1, 1)");
    // Agent 7 must be allowed to sell in category 62, or the case that changes the category could
    // be refused for that instead.
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE)"
        " VALUES (62, 7)");
    exec("INSERT INTO ORVEX_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS) VALUES (62, '62')");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, DESTINO) VALUES"
        " (62, 62, 4)");
    // Moves the product to the group that covers category 62 for destination 4, so the missing
    // ICMS group does not hide the message under test.
    exec("UPDATE ORVEX_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 62 WHERE SEQUENCIAL_PRODUTO = 42");
    // Entity 62011 is nobody's customer.
    exec(
        "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CEP, ATIVA) VALUES (62011, 62011,"
        " 'Sem Cliente', '80000-000', 1)");
    struct Caso {
        const char* nome;
        const char* situacao;  // of the stored order
        std::function<void(TF_DigitacaoPedidoDetalhe&)> quebra;
        std::string mensagem;
        std::vector<std::string> desfaz;  // statements putting the data back for the next case
    };
    // Cases run from the top on orders 62001, 62002 and so on. The third and fourth have their own
    // order numbers, 62003 and 62004, written into their statements, so a case added or moved
    // before them means changing those numbers.
    const Caso casos[] = {
        {"customer of the agent by the customer's code",
         "A",
         [](TF_DigitacaoPedidoDetalhe& d) { d.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(62011); },
         "Este Cliente não pertence ao Agente informado! ",
         {}},
        {"category changed while shipping",
         "A",
         [](TF_DigitacaoPedidoDetalhe& d) {
             // The situation is set in the open row only. Moving from 3 to 62 is refused because
             // the two categories differ in generating entry consistency.
             d.MainTable->fieldByName("SITUACAO_PED").setAsString("Expedido");
             d.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(62);
         },
         "Não é permitido alterar a Categoria Pedido 3 para categoria 62, pois divergem no parâmetro Gera "
         "Consistência Entrada.\rInforme uma categoria com o parâmetro Gera Consistência Entrada, parametrizado "
         "conforme a categoria anterior, ou caso \rseja necessário gere um novo pedido com a categoria desejada, e "
         "transfira as caixas expedidas pelo programa de \"Exportação Produtos Expedidos\".",
         {}},
        {"grouped on the platform",
         "A",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // The platform check needs this setting as well as the flag in the order. The setting
             // applies to all orders, so the case has a statement that clears it afterwards.
             exec("UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
             exec(
                 "INSERT INTO ORVEX_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (62,"
                 " 62900)");
             // This row puts order 62003 into the group; the header inserted above names another
             // order, 62900.
             exec(
                 "INSERT INTO ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO, ID_DISTRIBUICAO_PEDIDO,"
                 " SEQUENCIAL_PEDIDO) VALUES (62, 62, 62003)");
             d.MainTable->fieldByName("PEDIDO_PLATAFORMA").setAsFloat(1);
         },
         "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!",
         {"UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_PEDIDO_PLATAFORMA = NULL"}},
        {"invoiced and transmitted",
         "F",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // The invoice ties order 62004 to note 62004, and the next statement records that
             // note as transmitted.
             exec(
                 "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES"
                 " (62004, 62004, 62004)");
             exec(
                 "INSERT INTO ORVEX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (62, 62004, "
                 "'A')");
             // The stored order is F while the row now says A, so the refusal shows that changing
             // the situation in the row does not get round the check.
             d.MainTable->fieldByName("SITUACAO").setAsString("A");
         },
         "Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!",
         {}},
        {"export port",
         "A",
         [&](TF_DigitacaoPedidoDetalhe& d) {
             // The port is demanded only for a category of indirect export and with the export tab
             // in view, so both are set. The setting covers all categories and is put back after
             // the case.
             exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1");
             d.Tab_Exp->setTabVisible(true);
             d.MainTable->fieldByName("SEQUENCIAL_PORTO").setAsFloat(62);
         },
         "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! Por favor "
         "verifique.",
         {"UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = NULL"}},
        {"return invoice",
         "A",
         [](TF_DigitacaoPedidoDetalhe& d) { d.pnlNotaDevolucao->setVisible(true); },
         "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!",
         {}},
    };
    int seq = 62001;
    for (const Caso& c : casos) {
        // Each case gets an order of its own, so no fault in one row can reach the next case.
        pedido(seq, c.situacao, venda());
        item(seq, seq);
        abrePedido(seq, [&](TF_DigitacaoPedidoDetalhe& d) {
            db::Dataset& t = *d.MainTable;
            d.CheckBox1->setChecked(false);
            if (!t.editing()) t.edit();
            // Saving the unchanged order first proves that the refusal below comes from the one
            // thing the case breaks.
            t.post();  // the order is valid
            t.edit();
            c.quebra(d);
            recusa(t, c.mensagem, c.nome);
            ui.answer(forms::mrNo);  // leaving without saving
        });
        // Undone after the order window has closed. Only changes that would affect later orders
        // need a statement here; rows tied to a single order stay.
        for (const std::string& sql : c.desfaz) exec(sql);
        ++seq;
    }
}

}  // namespace
