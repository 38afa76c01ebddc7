// The order form's header entry: agent, customer, category, price table,
// payment condition and kind, and the completion step that opens the first
// item of a new order.
#include "tests/orders/CabecalhoFixture.h"

#include "framework/U_PesquisaGlobal5.h"
#include "platform/core/ScopeGuard.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"

#include <algorithm>
#include <utility>

namespace {

using orders_test::Cabecalho;

using orders_test::contem;

// Opens the agent lookup for the eight combinations of customer, region and VISUALIZAR_PEDIDOS and
// inspects the SQL it was given. The three conditions are independent of one another: with a
// customer, a region and a right of 0 the three fragments appear together, while with neither of
// the first two and a right of 1 none of them does. The second half answers the lookup to see what
// a choice does to the header.
TEST_F(Cabecalho, AgentLookupConditionsFollowCustomerRegionAndTheUserRight) {
    struct Caso {
        bool cliente, regiao;
        int visualizar;
    } casos[] = {{false, false, 0}, {false, false, 1}, {false, true, 0}, {false, true, 1},
                 {true, false, 0},  {true, false, 1},  {true, true, 0},  {true, true, 1}};
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.cliente) + std::to_string(c.regiao) + std::to_string(c.visualizar));
            // The form is already open when this update runs, so the expectations hold only if the
            // click reads the right afresh instead of keeping a value from when the form was
            // opened.
            exec("UPDATE ORVEX_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = " + std::to_string(c.visualizar));
            poe(d, "CODIGO_ENTIDADE_CLIENTE", c.cliente ? db::Value(63010.0) : db::Value());
            // The two filters are left empty in different ways: no customer is null, no region is
            // 0.
            poe(d, "SEQUENCIAL_REGIAO_VENDA", c.regiao ? db::Value(1.0) : db::Value(0.0));
            const std::string sql = sqlDaPesquisa([&] { d.b_representanteClick(d.b_representante); });
            EXPECT_EQ(contem(sql, "AND RU.USUARIO = USER"), c.visualizar == 0);
            EXPECT_EQ(contem(sql, "RV.SEQUENCIAL_REGIAO_VENDA = 1"), c.regiao);
            EXPECT_EQ(contem(sql, "EC.CODIGO_ENTIDADE = 63010"), c.cliente);
        }
        // The customer's agents in its region are offered, and a choice runs both exits.
        std::vector<double> oferecidos;
        // The handler has to be registered before the click, because the lookup is modal and the
        // click returns after it has closed. The loop leaves the query past its last row, hence
        // the second q.first(): a row must be current when mrOk closes the window. The header
        // still holds customer 63010 and region 1 from the last case.
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& w) {
            auto& q = static_cast<TF_PesquisaGlobal5&>(w).Query;
            for (q.first(); !q.eof(); q.next()) oferecidos.push_back(q.field(0).asFloat());
            q.first();
            w.setModalResult(forms::mrOk);
        });
        d.b_representanteClick(d.b_representante);
        EXPECT_EQ(oferecidos, std::vector<double>{63070});
        // The lookup offers the entity code 63070, but the order stores the representative code
        // 63007. The translation is made on the way out of the agent edit, and Agente_OK shows
        // that its checks passed.
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_REPRESENTANTE").asFloat(), 63007);
        EXPECT_TRUE(d.Agente_OK);
    });
}

// Agent 63080 is registered and active, and it has a region, 63002, for which no user permission
// is added. The refusals therefore come from the region and permission check and not from an
// unknown code.
TEST_F(Cabecalho, AgentExitRefusesOutsideTheRegionsAndTheTeamAndAnInactiveAgent) {
    exec(
        "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (63080, 63080, 'Longe', 1)");
    exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (63008, 63080)");
    exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (63002, 'Sem usuário')");
    exec(
        "INSERT INTO ORVEX_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (63002,"
        " 63008)");
    const std::string cr = "\r";
    struct Caso {
        int regiao, visualizar;
        // The expected text is compared character by character, including the bare \r, the blank
        // at the end and the wording of each variant. A change to the form's message has to be
        // repeated here exactly.
        std::string texto;
    } casos[] = {
        {0, 0,
         "Este representante não está relacionado com pelo menos uma região de venda ou " + cr +
             "não há permissões nas regiões de venda para o usuário ! "},
        {1, 0,
         "Este representante não está relacionado com pelo a região de venda ou " + cr +
             "não há permissões nas região de venda para o usuário ! "},
        {1, 1,
         "Este representante não está relacionado com a região de venda ou " + cr +
             "não há permissões na região de venda para o usuário ! "},
    };
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        for (const Caso& c : casos) {
            exec("UPDATE ORVEX_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = " + std::to_string(c.visualizar));
            // The region picks the message: 0 asks for at least one region of the agent, while 1
            // names the order's region. With region 1 the user's right then chooses between the
            // two remaining wordings.
            poe(d, "SEQUENCIAL_REGIAO_VENDA", double(c.regiao));
            poe(d, "CODIGO_ENTIDADE_REPRESENTANTE", 63080.0);
            EXPECT_EQ(recusa([&] { d.DBEdit1Exit(d.DBEdit1); }), c.texto) << c.regiao << c.visualizar;
        }
        // By sales team: the agent must be a member of one of the user's teams.
        d.vFiltro_digitacao_pedido = "E";
        // The header still holds agent 63080, that is representative 63008. The team created here
        // has the user as a member but only 63007 as its agent, so the user passes and the agent
        // does not.
        exec(
            "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (63001,"
            " 63001, 'Equipe Cab')");
        exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (63001, 'ORVEX')");
        exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (63001, 63007)");
        EXPECT_EQ(recusa([&] { d.DBEdit1Exit(d.DBEdit1); }),
                  "Este representante não existe ou não está relacionado" + cr + "com a Equipe de Venda informada !");
        // A member without team gets the team and its description (on a changed order).
        poe(d, "CODIGO_ENTIDADE_REPRESENTANTE", 63070.0);
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        poe(d, "CODIGO_EQUIPE_VENDA", db::Value());
        // Agent 63070 is representative 63007, the team's member. As the order's team is null, the
        // exit fills it in: 63001 with its description, and FORMA_PEDIDO comes out as N.
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_EQUIPE_VENDA").asFloat(), 63001);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "Equipe Cab");
        EXPECT_EQ(d.MainTable->fieldByName("FORMA_PEDIDO").asString(), "N");
        // A team typed as anything but a number never reaches the statement.
        EXPECT_THROW(d.MainTable->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("1' OR '1'='1"), std::exception);
        // An inactive agent.
        exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 63070");
        poe(d, "CODIGO_ENTIDADE_REPRESENTANTE", 63070.0);
        // The count is taken first so that the check can demand exactly one new message. The
        // button is answered in advance, and the exit ends in db::Abort, so the wording is read
        // from the recorded messages and not from the exception.
        const std::size_t antes = ui.messages().size();
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.DBEdit1Exit(d.DBEdit1), db::Abort);
        ASSERT_EQ(ui.messages().size(), antes + 1);
        EXPECT_EQ(ui.messages().back().kind, forms::MsgKind::error);
        EXPECT_EQ(ui.messages().back().text,
                  "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        // Clearing the agent empties its columns silently.
        poe(d, "CODIGO_ENTIDADE_REPRESENTANTE", db::Value());
        // A null agent is an accepted state and not an unknown code, so there is no refusal.
        // Agente_OK still drops to false, and with it the header counts as incomplete for
        // CompletaCabecalho.
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_TRUE(d.MainTable->fieldByName("CODIGO_REPRESENTANTE").isNull());
        EXPECT_FALSE(d.Agente_OK);
    });
}

// The registration is broken in several places at once and then mended one place at a time. An
// earlier check hides the later ones, so the sequence of messages proves the order of the checks.
// One customer appears under three numbers here: 63100 is ID_ENTIDADE, 63010 the code typed in the
// header and 63011 CODIGO_CLIENTE.
TEST_F(Cabecalho, CustomerExitRefusesInTheOrderOfItsChecks) {
    const std::string cr = "\r";
    exec("UPDATE ORVEX_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = SYSDATE WHERE CODIGO_CLIENTE = 63011");
    exec("UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL, CEP = NULL WHERE CODIGO_CLIENTE = 63011");
    exec("UPDATE ORVEX_VEN.ENTIDADE SET CEP = NULL WHERE ID_ENTIDADE = 63100");
    // This city exists without an IBGE code on purpose. The fourth repair points the CEP 63000-000
    // to it, which cures the missing city and brings up the fifth refusal.
    exec("INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (63001, 63001, 'Sem IBGE', 'PR')");
    // Each refusal, then the registration that mends it; the next check follows.
    const std::pair<std::string, std::string> passos[] = {
        {"Este Cliente não é deste Representante!",
         "UPDATE ORVEX_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = NULL WHERE CODIGO_CLIENTE = 63011"},
        {" Este cliente não tem uma região de venda cadastrada." + cr +
             " Cadastre uma região para o cliente ou informe uma região " + cr + " na tela de seleção de pedidos.",
         "UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 1 WHERE CODIGO_CLIENTE = 63011"},
        {"Verifique o cadastro de entidade!" + cr + "CEP da entidade do cliente não informado!",
         "UPDATE ORVEX_VEN.ENTIDADE SET CEP = '63000-000' WHERE ID_ENTIDADE = 63100"},
        {"Verifique o cadastro de CEP!" + cr + "Cidade não informada para o CEP da entidade do cliente!" + cr +
             "CEP: 63000-000",
         "INSERT INTO ORVEX_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('63000-000', 63001)"},
        {"Verifique o cadastro de cidade!" + cr + "Código do município no IBGE não informado!" + cr +
             "Cidade: 63001 - Sem IBGE",
         "UPDATE ORVEX_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = 4100001 WHERE ID_CIDADE = 63001"},
        {"Verifique o detalhe do cliente no cadastro de entidade!" + cr + "CEP do cliente não informado!",
         "UPDATE ORVEX_FIN.CLIENTE SET CEP = '80000-000' WHERE CODIGO_CLIENTE = 63011"},
    };
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        d.vFiltro_digitacao_pedido = "N";
        // A pass relies on the repairs of the passes before it, so the entries of passos cannot be
        // reordered or dropped on their own. The repair runs after the refusal was seen; the next
        // pass then shows both that it worked and which check comes next.
        for (const auto& [texto, conserto] : passos) {
            // Region 0 makes the exit look for the customer's own region. A region already in the
            // order is kept for the same customer, which could hide the missing one that the
            // second step expects.
            poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
            EXPECT_EQ(recusa([&] { d.DBEdit4Exit(d.DBEdit4); }), texto);
            exec(conserto);
        }
        // Last, an inactive customer entity.
        exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 63100");
        // By now the other registrations are complete, so the inactive entity is the one thing
        // left to refuse. That places this check after the six above.
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        EXPECT_EQ(recusa([&] { d.DBEdit4Exit(d.DBEdit4); }),
                  "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        exec("UPDATE ORVEX_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 63100");
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        // With the entity active again the same exit runs through: the order gets 63011 for the
        // typed 63010, and region 1, set by the second repair, is shown by its name.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_TRUE(d.Cliente_OK);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CLIENTE").asFloat(), 63011);
        EXPECT_EQ(d.MainTable->fieldByName("REGIAO_VENDA").asString(), "Sul");
    });
}

// Looks at what an accepted customer brings into the header, and at what is left alone when the
// customer has not changed. The second customer, typed as 63020 and stored as 63021, has region 1
// and the same agent, so switching to it passes the checks of the exit.
TEST_F(Cabecalho, CustomerExitKeepsTheRegionOfTheSameCustomerAndProposesTablesAndCondition) {
    exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (63002, 'Outra')");
    exec(
        "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CEP, ATIVA) VALUES (63200, 63020,"
        " 'Segundo', '80000-000', 1)");
    exec(
        "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, UF, CEP, SEQUENCIAL_REGIAO_VENDA,"
        " SEQUENCIAL_SITUACAO_CLIENTE) VALUES (63021, 63200, 'PR', '80000-000', 1, 1)");
    exec("INSERT INTO ORVEX_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (63021, 63007)");
    // Two tables besides the agent's 63001, so that the number found in the header tells whether
    // it came from the agent or from the customer.
    for (int t : {63002, 63003})
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
            " DESCRICAO) VALUES (" +
            std::to_string(t) + ", " + std::to_string(t) + ", 1, 'UN', 'TABELA " + std::to_string(t) + "')");
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        d.vFiltro_digitacao_pedido = "N";
        // The same customer keeps the order's region.
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 63002.0);
        // The customer's registered region is 1, yet the order was given 63002. The exit must
        // leave 63002 in place, since the customer itself is unchanged.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 63002);
        // No table of its own: the agent's only table, locked; the only condition, locked.
        EXPECT_EQ(d.MainTable->fieldByName("NUMERO_TABELA").asFloat(), 63001);
        // A disabled button stands for a locked choice: one candidate leaves nothing to choose.
        // The same rule is checked for the payment condition below.
        EXPECT_FALSE(d.B_TabelaPreco->enabled());
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(), "C1");
        EXPECT_FALSE(d.B_CondicaoPagamento->enabled());
        EXPECT_TRUE(d.CondicaoPagamento_OK);
        // One table of its own: taken and locked; two: the default one, open.
        struct Caso {
            // Executed before the exit of its case, and the row stays for the cases after it.
            const char* sql;
            double tabela;
            // Whether the user may still change the proposed table.
            bool aberta;
        } casos[] = {
            {"INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES"
             " (63011, 63002, 0)",
             63002, false},
            {"INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES"
             " (63011, 63003, 1)",
             63003, true},
        };
        // The cases build on each other. The first leaves the customer with the single table
        // 63002, which is taken although PADRAO is 0, and locked. The second adds 63003 with
        // PADRAO 1, so there are two rows, the default wins and the button opens. Run the other
        // way round, neither expectation would describe the rows present.
        for (const Caso& c : casos) {
            exec(c.sql);
            // Clears the number of the previous case, so the one checked below must have been
            // proposed by this exit.
            poe(d, "NUMERO_TABELA", 0.0);
            d.DBEdit4Exit(d.DBEdit4);
            EXPECT_EQ(d.MainTable->fieldByName("NUMERO_TABELA").asFloat(), c.tabela);
            EXPECT_EQ(d.B_TabelaPreco->enabled(), c.aberta);
        }
        // Another customer brings its own region.
        d.DBEdit4Enter(d.DBEdit4);
        // The code changes between the enter and the exit, as when a user types in the edit. Here
        // the exit replaces the region by the new customer's 1, where the exits without a change
        // of customer left it to the order.
        poe(d, "CODIGO_ENTIDADE_CLIENTE", 63020.0);
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CLIENTE").asFloat(), 63021);
        // Emptied, only the customer's code and name go.
        poe(d, "CODIGO_ENTIDADE_CLIENTE", db::Value());
        // Unlike a change of customer, emptying the code leaves the region at 1, so a customer
        // typed next starts from an order that already has a region.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_TRUE(d.MainTable->fieldByName("CODIGO_CLIENTE").isNull());
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);
    });
}

// Covers the proposals that come from the customer's own rows. Condition C63 is added as PRINCIPAL
// for situation 1 beside C1, which on its own was proposed and locked. With two conditions the
// principal one is proposed and the button stays open.
TEST_F(Cabecalho, CustomerExitProposesItsPaymentKindsAndTheMainCondition) {
    for (int e : {63001, 63002})
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (" +
             std::to_string(e) + ", 'E" + std::to_string(e) + "', 'CO')");
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES (63011,"
        " 63001, 0)");
    exec(
        "INSERT INTO ORVEX_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO,"
        " DESCRICAO) VALUES (63002, 'C63', '30 DIAS')");
    exec(
        "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE,"
        " PRINCIPAL) VALUES (63002, 1, 1)");
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        d.vFiltro_digitacao_pedido = "N";
        d.especie_pagamento_cliente = 0;  // as for a new order
        // One kind of its own: taken and locked (checked against the customer's kinds).
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        // Kind 63001 is linked to the customer with PADRAO 0 and is still taken, because it is the
        // customer's single row. No row links it to the agent in this test, so EspeciePagamento_OK
        // can become true only through the customer's kinds.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(d.MainTable->fieldByName("ID_ESPECIE_COBRANCA").asFloat(), 63001);
        EXPECT_FALSE(d.B_EspeciePagamento->enabled());
        EXPECT_TRUE(d.EspeciePagamento_OK);
        // Two conditions for the situation: the main one, the edit open.
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(), "C63");
        EXPECT_TRUE(d.B_CondicaoPagamento->enabled());
        // Two kinds, one the default: the default, the edit open.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES"
            " (63011, 63002, 1)");
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        // With 63001 and 63002 both linked, PADRAO 1 decides for 63002. especie_pagamento_cliente
        // goes from 0 to 2, in step with the two rows, and a non-zero value there sends the check
        // of the kind to the customer's rows.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(d.MainTable->fieldByName("ID_ESPECIE_COBRANCA").asFloat(), 63002);
        EXPECT_TRUE(d.B_EspeciePagamento->enabled());
        EXPECT_EQ(d.especie_pagamento_cliente, 2);
    });
}

// The customer lookup builds its statement from the filter mode, the agent and the region in the
// header. The variants are mode N with an agent, mode R with a region, mode R without a region,
// and no agent at all. Three are checked by their SQL and the third by its rows and the choice
// made.
TEST_F(Cabecalho, CustomerLookupHasFourVariants) {
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        const std::string ligacao = "CR.CODIGO_REPRESENTANTE = 63007";
        d.vFiltro_digitacao_pedido = "N";
        EXPECT_TRUE(contem(sqlDaPesquisa([&] { d.B_ClienteClick(d.B_Cliente); }), ligacao));
        d.vFiltro_digitacao_pedido = "R";
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 1.0);
        std::string sql = sqlDaPesquisa([&] { d.B_ClienteClick(d.B_Cliente); });
        EXPECT_TRUE(contem(sql, ligacao));
        EXPECT_TRUE(contem(sql, "C.SEQUENCIAL_REGIAO_VENDA = 1"));
        // Without region, among the representative's regions; a choice runs the exit.
        poe(d, "SEQUENCIAL_REGIAO_VENDA", 0.0);
        std::vector<double> oferecidos;
        // Same pattern as in the agent lookup: collect the offered codes, return to the first row
        // so that one is current, then close with mrOk so that the click goes on to the customer
        // exit.
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& w) {
            auto& q = static_cast<TF_PesquisaGlobal5&>(w).Query;
            for (q.first(); !q.eof(); q.next()) oferecidos.push_back(q.field(0).asFloat());
            q.first();
            w.setModalResult(forms::mrOk);
        });
        d.B_ClienteClick(d.B_Cliente);
        EXPECT_EQ(oferecidos, std::vector<double>{63010});
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);  // by the exit
        // Without agent, every customer with a link.
        poe(d, "CODIGO_ENTIDADE_REPRESENTANTE", db::Value());
        // Both agent columns are cleared: the typed entity code and the representative code
        // derived from it. The missing condition on CR.CODIGO_REPRESENTANTE shows that no earlier
        // agent lingers in the statement.
        poe(d, "CODIGO_REPRESENTANTE", db::Value());
        sql = sqlDaPesquisa([&] { d.B_ClienteClick(d.B_Cliente); });
        EXPECT_FALSE(contem(sql, "CR.CODIGO_REPRESENTANTE ="));
        EXPECT_TRUE(contem(sql, "ORDER BY E.FANTASIA"));
    });
}

// Goes through a new order as a user would: the list opens the form modally, the agent is typed,
// then the customer, and the rest is proposed. The payment kind is linked to agent 63007 and not
// to the customer, so its proposal has to come from the agent.
TEST_F(Cabecalho, NewOrderTypedFromAgentAndCustomerOpensTheFirstItemOnce) {
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (63001, 'BOLETO', 'CO')");
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (63007,"
        " 63001)");
    lista->FormShow(lista);
    int cliques = 0;
    // The whole scenario runs inside this handler, because B_NovoClick does not return until the
    // form has closed. It must be registered before that click.
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        // Replaces the button's own action by a counter, so completing the header is seen without
        // an item form opening.
        d.B_Adiciona->onClick = [&](forms::Component*) { ++cliques; };
        db::Query& p = *d.MainTable;
        p.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsFloat(63070);
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_EQ(p.fieldByName("NOME_FANTASIA_REPRESENTANTE").asString(), "AGENTE CAB");
        // The enter handler comes before the new code is written, keeping the order of a real
        // visit to the edit.
        d.DBEdit4Enter(d.DBEdit4);
        p.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(63010);
        d.DBEdit4Exit(d.DBEdit4);
        // Everything proposed: region, the agent's only category, table,
        // condition and payment kind; the first item opens once.
        EXPECT_EQ(p.fieldByName("CODIGO_CLIENTE").asFloat(), 63011);
        EXPECT_EQ(p.fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);
        EXPECT_EQ(p.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat(), 3);
        EXPECT_EQ(p.fieldByName("NUMERO_TABELA").asFloat(), 63001);
        EXPECT_FALSE(d.B_TabelaPreco->enabled());  // still locked after the credit position read the customer
        EXPECT_EQ(p.fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(), "C1");
        EXPECT_EQ(p.fieldByName("ID_ESPECIE_COBRANCA").asFloat(), 63001);
        EXPECT_EQ(p.fieldByName("DESCRICAO_ESPECIE_COBRANCA").asString(), "BOLETO");
        EXPECT_TRUE(d.Agente_OK && d.Cliente_OK && d.Categoria_OK && d.TabelaPreco_OK && d.CondicaoPagamento_OK &&
                    d.EspeciePagamento_OK);
        // Several exits and proposals run before this point, and each may complete the header. The
        // count of 1 shows that the item is opened when the last flag turns true and not again
        // afterwards.
        EXPECT_EQ(cliques, 1);
        EXPECT_FALSE(d.Panel_Secao->visible());
        // A customer with commercial sections: the section decides the table.
        exec("INSERT INTO ORVEX_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (63001, 'ATACADO')");
        exec(
            "INSERT INTO ORVEX_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (63001, 63011)");
        // The section was inserted after the customer had been read. Reopening Q_Cliente reads it
        // again, and that alone has to show the section panel and keep the price table locked.
        d.Q_Cliente->close();
        d.Q_Cliente->open();
        EXPECT_TRUE(d.Panel_Secao->visible());
        EXPECT_FALSE(d.B_TabelaPreco->enabled());
        // Discards the unsaved order before the form is closed.
        p.cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
    // Checked again outside the handler. It shows that neither the reopened customer nor the
    // closing opened a second item, and it would also fail with 0 if the form had never been
    // shown.
    EXPECT_EQ(cliques, 1);
}

// The reverse order of typing: the customer comes first and the exit has to find the agent through
// the customer's single link, 63011 with 63007. From there the proposals and the opening of the
// first item follow as when the agent is typed first.
TEST_F(Cabecalho, CustomerTypedBeforeTheAgentBringsItsOnlyAgent) {
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (63001, 'BOLETO', 'CO')");
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (63007,"
        " 63001)");
    lista->FormShow(lista);
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        int cliques = 0;
        d.B_Adiciona->onClick = [&](forms::Component*) { ++cliques; };
        db::Query& p = *d.MainTable;
        d.DBEdit4Enter(d.DBEdit4);
        p.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(63010);
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(p.fieldByName("CODIGO_REPRESENTANTE").asFloat(), 63007);
        EXPECT_EQ(p.fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 1);
        EXPECT_TRUE(d.Agente_OK && d.Cliente_OK);
        EXPECT_EQ(p.fieldByName("NUMERO_TABELA").asFloat(), 63001);
        EXPECT_EQ(cliques, 1);  // the first item opens once
        // A customer of no agent of its region is refused.
        exec("UPDATE ORVEX_FIN.CLIENTE_REPRESENTANTE SET USUARIO_EXCLUSAO = 'ORVEX' WHERE CODIGO_CLIENTE = 63011");
        // Both columns must be empty, otherwise the exit would still have an agent and would not
        // search for one. The link was marked as excluded just above, this time by
        // USUARIO_EXCLUSAO, so the search finds nobody.
        for (const char* campo : {"CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE"})
            p.fieldByName(campo).clear();
        EXPECT_EQ(recusa([&] { d.DBEdit4Exit(d.DBEdit4); }), "Não existe Representante relacionado com este cliente!");
        p.cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
}

// Checks which control focaPrimeiroPendente chooses when one flag is false. The flags are set
// directly, so the header's data and the exits play no part in the result.
TEST_F(Cabecalho, IncompleteNewHeaderFocusesTheControlPairedWithTheFirstFalseFlag) {
    lista->FormShow(lista);
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        // The form is shown explicitly because the test asks the controls whether they really hold
        // the focus.
        d.show();
        struct Caso {
            // A pointer to the member, so the table can name a flag and the loop can clear it on
            // the open form with d.*c.flag.
            bool TF_DigitacaoPedidoDetalhe::*flag;
            forms::Control* controle;
        } casos[] = {{&TF_DigitacaoPedidoDetalhe::Cliente_OK, d.DBEdit1},
                     {&TF_DigitacaoPedidoDetalhe::Categoria_OK, d.DBEdit9},
                     {&TF_DigitacaoPedidoDetalhe::TabelaPreco_OK, d.DBEdit3},
                     {&TF_DigitacaoPedidoDetalhe::CondicaoPagamento_OK, d.DBEdit5},
                     {&TF_DigitacaoPedidoDetalhe::EspeciePagamento_OK, d.DBEdit6}};
        // The panel is shown for the loop, since a hidden container keeps its controls from taking
        // the focus; the last part hides it for that very effect.
        d.Panel_Secao->setVisible(true);
        for (const Caso& c : casos) {
            // The flags are raised again in every pass. Without this the flag cleared by the
            // previous case would still be pending, and being earlier in the sequence it would
            // take the focus. Agente_OK is not in the list, as no case depends on it.
            for (bool* b : {&d.Cliente_OK, &d.Secao_OK, &d.Categoria_OK, &d.TabelaPreco_OK, &d.CondicaoPagamento_OK,
                            &d.EspeciePagamento_OK, &d.NotaDevolucao_Ok, &d.DataEntrega_OK, &d.QuantidadePrevista_OK})
                *b = true;
            d.*c.flag = false;
            d.focaPrimeiroPendente();
            EXPECT_TRUE(c.controle->focused()) << c.controle->name();
        }
        // A control that cannot take the focus is passed over silently.
        d.Panel_Secao->setVisible(false);
        d.Categoria_OK = false;
        // Categoria_OK is pending but its control cannot be reached while the panel is hidden. The
        // call must return normally instead of letting the failed focus change escape.
        EXPECT_NO_THROW(d.focaPrimeiroPendente());
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
}

// setText takes the path of typed text, unlike the numeric setters used elsewhere. A customer code
// that is no number is refused and the old 63010 stays; blanks around an agent code are accepted,
// so " 63070 " becomes 63070.
TEST_F(Cabecalho, NonNumericCustomerCodeNamesTheField) {
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setText("abc"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "\"abc\" não é um código válido para o campo \"Cliente\".");
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat(), 63010);
        d.MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setText(" 63070 ");
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").asFloat(), 63070);
        // A category that is not a number counts as 0: its exit checks nothing.
        d.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setText("x3");
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat(), 0);
        const std::size_t mensagens = ui.messages().size();
        // The 0 left by the text "x3" is treated as no category: neither an exception nor a
        // message may follow, which is why the message count is compared.
        EXPECT_NO_THROW(d.DBEdit3Exit(d.DBEdit3));
        EXPECT_EQ(ui.messages().size(), mensagens);
    });
}

// Category 63003 is linked to the customer and not to the agent. vFiltroCategoriaVenda decides
// whether that link counts: with 0 it is refused, with 1, 2 and 3 it passes.
TEST_F(Cabecalho, CategorySourceDecidesWhetherACustomerCategoryPasses) {
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA,"
        " FATURAMENTO_PRODUTO_FALTA) VALUES (63003, 'DO CLIENTE', 1, 1)");
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE) VALUES (63003,"
        " 63011)");
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        for (int fonte : {0, 1, 2, 3}) {
            SCOPED_TRACE(fonte);
            d.vFiltroCategoriaVenda = fonte;
            poe(d, "SEQUENCIAL_CATEGORIA_PEDIDO", 63003.0);
            if (fonte == 0) {
                EXPECT_EQ(recusa([&] { d.DBEdit3Exit(d.DBEdit3); }),
                          "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
                          "Representante, ou se está ativa!");
                EXPECT_FALSE(d.Categoria_OK);
                // The refusal does not clear the description: the category was found, and only its
                // link was not accepted.
                EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CATEGORIA").asString(), "DO CLIENTE");
            } else {
                d.DBEdit3Exit(d.DBEdit3);
                EXPECT_TRUE(d.Categoria_OK);
                // The category bills goods missing from a return: its panel asks for the invoice.
                EXPECT_TRUE(d.pnlNotaDevolucao->visible());
                EXPECT_FALSE(d.NotaDevolucao_Ok);
            }
            // Category 3 passes under source 0 because it is the agent's. Going back to it hides
            // the return invoice panel and sets NotaDevolucao_Ok again, so the next source starts
            // without traces of 63003.
            poe(d, "SEQUENCIAL_CATEGORIA_PEDIDO", 3.0);
            d.vFiltroCategoriaVenda = 0;
            d.DBEdit3Exit(d.DBEdit3);
            EXPECT_FALSE(d.pnlNotaDevolucao->visible());
            EXPECT_TRUE(d.NotaDevolucao_Ok);
        }
        // The lookup offers only active categories the company may use.
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (63005,"
            " 'INATIVA', 0)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, PERMISSAO_EMPRESA)"
            " VALUES (63006, 'OUTRA EMPRESA', 1, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, PERMISSAO_EMPRESA)"
            " VALUES (63007, 'ESTA EMPRESA', 1, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_EMPRESA (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_EMPRESA) VALUES"
            " (63007, 1)");
        // The three are linked to the customer, so the link cannot be what separates them. 63005
        // drops out as inactive and 63006 because PERMISSAO_EMPRESA is 1 without a row for the
        // company; 63007 has that row for company 1 and stays. 63003 carries no such restriction.
        for (int c : {63005, 63006, 63007})
            exec(
                "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE) VALUES "
                "(" +
                std::to_string(c) + ", 63011)");
        d.vFiltroCategoriaVenda = 1;
        std::vector<double> oferecidas;
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& w) {
            auto& q = static_cast<TF_PesquisaGlobal5&>(w).Query;
            for (q.first(); !q.eof(); q.next()) oferecidas.push_back(q.field(0).asFloat());
            w.setModalResult(forms::mrCancel);
        });
        d.B_CategoriaClick(d.B_Categoria);
        // Sorted because the order of the rows is not part of what is checked.
        std::sort(oferecidas.begin(), oferecidas.end());
        EXPECT_EQ(oferecidas, (std::vector<double>{63003, 63007}));
        // An inactive category fails even when linked.
        exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 63003");
        d.vFiltroCategoriaVenda = 1;
        poe(d, "SEQUENCIAL_CATEGORIA_PEDIDO", 63003.0);
        // The text of the refusal is not compared here. What matters is the empty description, in
        // contrast to the active category above that was refused for its source and still
        // described.
        recusa([&] { d.DBEdit3Exit(d.DBEdit3); });
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CATEGORIA").asString(), "");
    });
}

// Follows the price table exit through its refusals, then through the values it takes from an
// accepted table. Table 63002 carries an index and the settings for negotiated quantities, while
// the agent's 63001 has no index, so switching between them shows what is set and what is reset.
TEST_F(Cabecalho, PriceTableExitRefusesBlockedAndForeignTablesAndAddsTheIndexFor5860) {
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
        " DESCRICAO, CODIGO_INDICE, TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA) VALUES (63002, 63002, 1,"
        " 'UN', 'TABELA CLIENTE', 220, 'P', 1)");
    exec("INSERT INTO ORVEX_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (220, 'DÓLAR')");
    // Adds an entry to the history of table 63001. The latest entry decides: L on 01/12 followed
    // by B on 10/12 blocks the table, and L on 15/12 frees it again.
    auto ocorrencia = [&](int id, const char* data, const char* situacao) {
        exec(
            "INSERT INTO ORVEX_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO,"
            " DATA, SITUACAO) VALUES (" +
            std::to_string(id) + ", 63001, TO_DATE('" + data + "', 'DD/MM/YYYY'), '" + situacao + "')");
    };
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        int cliques = 0;
        d.B_Adiciona->onClick = [&](forms::Component*) { ++cliques; };
        ocorrencia(63001, "01/12/2026", "L");
        ocorrencia(63002, "10/12/2026", "B");
        poe(d, "NUMERO_TABELA", 63001.0);
        EXPECT_EQ(recusa([&] { d.DBEdit5Exit(d.DBEdit5); }),
                  "Não é possível realizar esta operação com uma Tabela Bloqueada!");
        ocorrencia(63003, "15/12/2026", "L");
        d.DBEdit5Exit(d.DBEdit5);
        EXPECT_TRUE(d.TabelaPreco_OK);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA AGENTE");
        EXPECT_EQ(cliques, 0);  // an order being changed opens no item
        // With tables per company, only the order's company's table is looked at for a block.
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA) VALUES"
            " (63009, 63001, 2)");
        exec(
            "INSERT INTO ORVEX_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA,"
            " SITUACAO) VALUES (63009, 63009, TO_DATE('16/12/2026', 'DD/MM/YYYY'), 'B')");
        poe(d, "NUMERO_TABELA", 0.0);
        poe(d, "NUMERO_TABELA", 63001.0);
        // Table number 63001 now exists for companies 1 and 2, and the entry of company 2, dated
        // 16/12, is a block. While tables are not kept per company, that entry counts for this
        // order too.
        recusa([&] { d.DBEdit5Exit(d.DBEdit5); });  // one table number, any company
        exec("UPDATE ORVEX_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1");
        // With the parameter at 1 the block of company 2 no longer matters, and the last entry of
        // company 1 is the L of 15/12. The parameter is read at the exit, as the form stays open
        // across the update.
        d.DBEdit5Exit(d.DBEdit5);
        EXPECT_TRUE(d.TabelaPreco_OK);
        exec("UPDATE ORVEX_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 0");
        // A customer with a table of its own takes no representative table.
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (63011,"
            " 63002)");
        poe(d, "NUMERO_TABELA", 1.0);
        EXPECT_EQ(recusa([&] { d.DBEdit5Exit(d.DBEdit5); }),
                  "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
        // Country 5860: the index's description and code.
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860");
        poe(d, "NUMERO_TABELA", 63002.0);
        // The customer's own table is accepted, and its description is joined with that of index
        // 220: "TABELA CLIENTE" and "DÓLAR" become "TABELA CLIENTE - DÓLAR". The index code and
        // two of the flags live outside this form, in the namespace and in the list.
        d.DBEdit5Exit(d.DBEdit5);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA CLIENTE - DÓLAR");
        EXPECT_EQ(digitacao_pedido::vIndiceDolar, 220);
        EXPECT_TRUE(lista->vExibirQtdeNegociadaMixProduto);
        EXPECT_FALSE(lista->vQtdeNegociadaPorItem);
        EXPECT_TRUE(d.cxGridItensDBTVPRECO_MINIMO->visible());
        // A table without index: its plain description, index 0, flags from the table.
        exec("DELETE FROM ORVEX_FIN.CLIENTE_TABELA_PRECO");
        // The parameter is back at 0, so the block of company 2 would refuse number 63001 again.
        // Its table has to go, as the customer's own table had to go for the agent's table to be
        // allowed.
        exec("DELETE FROM ORVEX_VEN.TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = 63009");
        poe(d, "NUMERO_TABELA", 63001.0);
        d.DBEdit5Exit(d.DBEdit5);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA AGENTE");
        EXPECT_EQ(digitacao_pedido::vIndiceDolar, 0);
        EXPECT_FALSE(lista->vExibirQtdeNegociadaMixProduto);
        // An emptied table clears only its description.
        poe(d, "NUMERO_TABELA", db::Value());
        // No table is not a refusal, and TabelaPreco_OK keeps the true it got from the accepted
        // table before.
        d.DBEdit5Exit(d.DBEdit5);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "");
        EXPECT_TRUE(d.TabelaPreco_OK);
    });
    // The variable belongs to the namespace and outlives the form, so it is put back to 0 for the
    // tests that run after this one.
    digitacao_pedido::vIndiceDolar = 0;
}

// Calls the completion step directly on a new order. It first runs nine times with a different
// flag false, and no item may open; then with the nine true it must open one.
TEST_F(Cabecalho, CompletionStepOpensTheFirstItemOnlyWithNineFlags) {
    lista->FormShow(lista);
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        int cliques = 0;
        d.B_Adiciona->onClick = [&](forms::Component*) { ++cliques; };
        // Pointers to the flags, so that one list serves both to set them and to name the one left
        // out.
        bool* flags[] = {&d.Agente_OK,           &d.Cliente_OK,       &d.Categoria_OK,
                         &d.DataEntrega_OK,      &d.TabelaPreco_OK,   &d.CondicaoPagamento_OK,
                         &d.EspeciePagamento_OK, &d.NotaDevolucao_Ok, &d.QuantidadePrevista_OK};
        for (bool* falso : flags) {
            // Compares addresses, not values: the flag that falso points to becomes false and the
            // other eight true.
            for (bool* b : flags) *b = b != falso;
            d.CompletaCabecalho();
        }
        EXPECT_EQ(cliques, 0);
        for (bool* b : flags) *b = true;
        // Secao_OK is false on purpose. The item opens all the same, so the section is not a
        // condition of this step, although focaPrimeiroPendente has it among its flags.
        d.Secao_OK = false;
        d.CompletaCabecalho();
        EXPECT_EQ(cliques, 1);
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
}

// The customer's authorisation is checked before the price table's list of conditions. Both are
// missing at first; they are added one by one, so each refusal can be tied to its check.
TEST_F(Cabecalho, PaymentConditionExitChecksCustomerThenPriceTable) {
    exec(
        "INSERT INTO ORVEX_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO,"
        " DESCRICAO) VALUES (63002, 'C63', '30 DIAS')");
    exec(
        "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE,"
        " CODIGO_EMPRESA) VALUES (63002, 1, 2)");
    exec(
        "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (63002,"
        " 1, 30)");
    exec("UPDATE ORVEX_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA' WHERE SEQUENCIAL_TABELA_PRECO = 63001");
    // The second argument gives columns of the stored order as SQL text, which is why the order
    // number has quotes of its own. Table 63001 is needed there for the second check to have a
    // table to look at.
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            poe(d, "CODIGO_CONDICAO_PAGAMENTO", std::string("C63"));
            // Allowed only for company 2.
            EXPECT_EQ(recusa([&] { d.DBEdit6Exit(d.DBEdit6); }),
                      "Esta Condição de Pagamento não é autorizada para este Cliente!");
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
            // The description is filled in although the condition was refused, so the user sees
            // what the code stands for.
            EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").asString(), "30 DIAS");
            exec(
                "UPDATE ORVEX_FIN.CONDICAO_SITUACAO SET CODIGO_EMPRESA = NULL WHERE SEQUENCIAL_CONDICAO_PAGAMENTO ="
                " 63002");
            // A null company in CONDICAO_SITUACAO authorises the condition for this order's
            // company as well, so the exit gets past the customer and stops at the price table.
            EXPECT_EQ(recusa([&] { d.DBEdit6Exit(d.DBEdit6); }),
                      "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
            exec(
                "INSERT INTO ORVEX_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO)"
                " VALUES (63001, 63002)");
            d.DBEdit6Exit(d.DBEdit6);
            EXPECT_TRUE(d.CondicaoPagamento_OK);
            // "0", not registered, does nothing.
            poe(d, "CODIGO_CONDICAO_PAGAMENTO", std::string("0"));
            // The description of C63 stays, which shows that "0" is left alone and not looked up,
            // in contrast to the unknown code ZZ below.
            d.DBEdit6Exit(d.DBEdit6);
            EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").asString(), "30 DIAS");
            // Another unregistered code empties the description and is refused.
            poe(d, "CODIGO_CONDICAO_PAGAMENTO", std::string("ZZ"));
            recusa([&] { d.DBEdit6Exit(d.DBEdit6); });
            EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").asString(), "");
            EXPECT_TRUE(d.MainTable->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
        },
        {{"NUMERO_PEDIDO", "'63001'"}, {"SEQUENCIAL_TABELA_PRECO", "63001"}});
}

// Of the three kinds, 63002 and 63003 are linked to the agent and 63001 to nobody. 63001 can
// therefore serve for both refusals, the agent's and the customer's.
TEST_F(Cabecalho, PaymentKindExitDescribesChecksAndShowsTheCardPanel) {
    struct Especie {
        int id;
        const char* tipo;
        int valida;
        double minimo;
    } especies[] = {{63001, "CO", 0, 0}, {63002, "CA", 1, 1234.5}, {63003, "CT", 0, 0}};
    // std::to_string writes the minimum with six decimals, 1234.500000, which the statement takes
    // as a number.
    for (const Especie& e : especies)
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS,"
            " VALOR_MINIMO_PARCELA) VALUES (" +
            std::to_string(e.id) + ", 'E" + std::to_string(e.id) + "', '" + e.tipo + "', " + std::to_string(e.valida) +
            ", " + std::to_string(e.minimo) + ")");
    for (int e : {63002, 63003})
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES "
            "(63007, " +
            std::to_string(e) + ")");
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        d.especie_pagamento_cliente = 0;
        poe(d, "SEQUENCIAL_CONDICAO_PAGAMENTO", 1.0);
        poe(d, "ID_ESPECIE_COBRANCA", 63099.0);
        EXPECT_EQ(recusa([&] { d.DBEdit11Exit(d.DBEdit11); }),
                  "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!");
        poe(d, "ID_ESPECIE_COBRANCA", 63001.0);
        EXPECT_EQ(recusa([&] { d.DBEdit11Exit(d.DBEdit11); }), "Essa Espécie Cobrança não é deste Representante!");
        // The same kind is refused again but for another reason: the value 0 checked it against
        // the agent's kinds, 1 checks it against the customer's.
        d.especie_pagamento_cliente = 1;
        EXPECT_EQ(recusa([&] { d.DBEdit11Exit(d.DBEdit11); }),
                  "Essa Espécie Cobrança não é autorizada para este Cliente!");
        // The kind's details are filled in before the authorisation is checked, so they are
        // present even after a refusal. Kind 63001 has VALIDA_MINIMO_PARCELAS 0 and shows a text
        // in place of an amount.
        EXPECT_EQ(d.MainTable->fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "Não há");
        d.especie_pagamento_cliente = 0;
        poe(d, "ID_ESPECIE_COBRANCA", 63002.0);
        d.DBEdit11Exit(d.DBEdit11);
        // The minimum of 1234.5 is shown with a point for thousands, a comma for decimals and two
        // places.
        EXPECT_EQ(d.MainTable->fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "1.234,50");
        EXPECT_TRUE(d.EspeciePagamento_OK);
        EXPECT_FALSE(d.pnlSituacaoPagamento->visible());
        // A card kind typed on an order without condition is still described.
        poe(d, "SEQUENCIAL_CONDICAO_PAGAMENTO", db::Value());
        poe(d, "ID_ESPECIE_COBRANCA", 63003.0);
        // The payment status panel depends on the type CT: it was hidden for the CA kind above and
        // appears here with its first status.
        d.DBEdit11Exit(d.DBEdit11);
        EXPECT_EQ(d.MainTable->fieldByName("TIPO_ESPECIE_COBRANCA").asString(), "CT");
        EXPECT_TRUE(d.pnlSituacaoPagamento->visible());
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_CARTAO_SITUACAO").asString(), "Aguardando geração do link.");
    });
}

// A typed customer order number is normally left for the regular saving of the order. These cases
// show when the exit of the edit writes it to the database itself: the order must come from
// another one and must have no authorised invoice.
TEST_F(Cabecalho, CustomerOrderNumberIsWrittenAtOnceOnlyForAnOrderFromAnotherWithoutAuthorisedInvoice) {
    pedido(63000, "A");
    struct Caso {
        const char* origem;
        bool notaAutorizada;
        const char* numero;
        // The value expected in the table afterwards. S/N is also what the order starts with, so
        // in the first and last case it means that nothing was written. The third case ensures
        // that the blanks around " S/N " do not reach the column.
        const char* gravado;
    } casos[] = {{"NULL", false, "000123", "S/N"},
                 {"63000", false, "000123", "000123"},
                 {"63000", false, " S/N ", "S/N"},
                 {"63000", true, "777", "S/N"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + c.numero);
        // The order is created anew for each case under the same number 63001. The previous one
        // and its invoices must go, or a case would begin with leftovers.
        exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 63001");
        exec("DELETE FROM ORVEX_MAT.NOTA_SAIDA");
        exec("DELETE FROM ORVEX_NFE.NOTA_FISCAL");
        if (c.notaAutorizada) {
            // The invoice is tied to the order in two steps: the outgoing note names order 63001,
            // and the fiscal document names that note. Status A makes it the authorised invoice
            // that stops the direct write.
            exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (63001, 63001)");
            exec(
                "INSERT INTO ORVEX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, TIPO_DOCUMENTO, SITUACAO) VALUES"
                " (63001, 63001, 1, 'A')");
        }
        abreCabecalho(
            [&](TF_DigitacaoPedidoDetalhe& d) {
                poe(d, "PEDIDO_CLIENTE", std::string(c.numero));
                d.DBEdit12Exit(d.DBEdit12);
            },
            {{"SEQUENCIAL_PEDIDO_ORIGEM", c.origem}, {"PEDIDO_CLIENTE", "'S/N'"}});
        // Asks the database and not the open form, where the typed number would be found whether
        // or not the exit had written it. The count is 1 when the stored number matches; leading
        // zeros matter, as 000123 is compared as text.
        EXPECT_EQ(
            numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 63001 AND PEDIDO_CLIENTE = '" +
                   std::string(c.gravado) + "'"),
            1);
    }
}

}  // namespace
