// The order header's tabs and smaller fields: discounts, delivery date and
// place, redelivery history, section, sales team, port, remittance customer,
// the tabs the category shows, the price-table statement and the rule that
// says whether an order may still be altered.
#include "tests/orders/CabecalhoFixture.h"

#include "orders/CabecalhoPedido.h"
#include "platform/forms/Render.h"
#include "tests/support/DemoSession.h"

#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"

namespace {

using orders_test::Cabecalho;

// Walks one open order through the sources of a discount, from none to Suframa, the agent's
// permission and the condition rows. The data is changed behind the form, and each call of
// Visualiza_Descontos must pick the change up.
TEST_F(Cabecalho, DiscountsTabHidesLocksAndTakesTheConditionsValues) {
    exec("INSERT INTO ORVEX_MAT.ESTADO (UF, CODIGO_REGIAO_UF, NOME) VALUES ('PR', 4, 'Paraná')");
    // The rate of 7 expected below comes from this row: the customer's state PR has region 4,
    // which is the destination here, and the order is of category 3.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, DESTINO,"
        " DESCONTO_SUFRAMA) VALUES (63001, 3, 4, 7)");
    // The callback runs while the form is open; the map after it overrides header columns and is
    // written to the order before the form opens.
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            // Nothing grants a discount: the tab is hidden.
            d.Visualiza_Descontos();
            EXPECT_FALSE(d.TabSheet1->tabVisible());
            // A valid Suframa registration: its rate, locked.
            exec(
                "UPDATE ORVEX_FIN.CLIENTE SET SUFRAMA = '2001', DATA_VALIDADE_SUFRAMA = TO_DATE('31/12/2026',"
                " 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 63011");
            d.Visualiza_Descontos();
            EXPECT_TRUE(d.TabSheet1->tabVisible());
            // The order was saved with 0, so the 7 was put there by the call, and the edit is
            // locked so that it can't be typed over.
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 7);
            EXPECT_FALSE(d.DBEdit2->enabled());
            EXPECT_TRUE(d.lblSuframa->visible());
            EXPECT_FALSE(d.DBEdit7->visible());
            // Expired before the emission it is ignored.
            exec("UPDATE ORVEX_FIN.CLIENTE SET DATA_VALIDADE_SUFRAMA = TO_DATE('01/12/2026', 'DD/MM/YYYY')");
            // With the registration expired nothing grants a discount any more, so the tab must
            // hide again instead of keeping its earlier state.
            d.Visualiza_Descontos();
            EXPECT_FALSE(d.TabSheet1->tabVisible());
            // The agent may grant them; the conditions' values win and lock.
            exec(
                "UPDATE ORVEX_FIN.REPRESENTANTE SET DESCONTO_PROMOCIONAL = 1, DESCONTO_CONCEDIDO = 1,"
                " DESCONTO_ESPECIAL = 1 WHERE CODIGO_REPRESENTANTE = 63007");
            exec("UPDATE ORVEX_FIN.CLIENTE SET PERMITIR_DESCONTO_ESPECIAL = 1 WHERE CODIGO_CLIENTE = 63011");
            // No condition row has been added yet, so a typed 9 must survive the call and its edit
            // stay open.
            d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").setAsFloat(9);
            d.Visualiza_Descontos();
            EXPECT_TRUE(d.DBEdit2->enabled());
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 9);
            // A row without a customer, the general condition. It also carries the upper limit of
            // the special discount, 10.
            exec(
                "INSERT INTO ORVEX_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCONTO_PROMOCIONAL,"
                " DESCONTO_FINANCEIRO, DESCONTO_ESPECIAL, DESCONTO_ESPECIAL_ATE) VALUES (63001, 2, 3, 4, 10)");
            // A row for this customer, which must win over the general one: 5 with a limit of 8,
            // against 2.
            exec(
                "INSERT INTO ORVEX_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, DESCONTO_PROMOCIONAL,"
                " DESCONTO_PROMOCIONAL_ATE) VALUES (63002, 63011, 5, 8)");
            d.Visualiza_Descontos();
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 5);  // the customer's row
            // The chosen row counts as a whole. The general row's financial discount of 3 doesn't
            // fill the gap left by the customer's row, so the field is 0.
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_DUPLICATA").asFloat(), 0);  // the customer's row has none
            EXPECT_FALSE(d.DBEdit2->enabled());
            // Locks go field by field: the customer's row fixes the promotional discount but gives
            // no financial one, so that edit stays open.
            EXPECT_TRUE(d.DBEdit8->enabled());
            EXPECT_EQ(d.promocional_ate, 8);
            // Without the customer's row the general one applies, and its 2, 3 and 4 replace the 5
            // and 0 left by the call before.
            exec("DELETE FROM ORVEX_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 63002");
            d.Visualiza_Descontos();
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 2);
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_DUPLICATA").asFloat(), 3);
            EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_ESPECIAL").asFloat(), 4);
            EXPECT_FALSE(d.DBEdit8->enabled());
            EXPECT_FALSE(d.DBEdit7->enabled());
            EXPECT_EQ(d.especial_ate, 10);
        },
        {{"DESCONTO_PROMOCIONAL", "0"}, {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}});
    // An invoiced order: the controls change, the values stay.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F', DESCONTO_PROMOCIONAL = 1 WHERE SEQUENCIAL_PEDIDO = 63001");
    // The list is loaded again so that the form opens on the invoiced row and not on the values
    // read before the update.
    lista_pedido(63001);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        d.Visualiza_Descontos();
        EXPECT_TRUE(d.TabSheet1->tabVisible());
        // The stored 1 differs from the 2 of the general condition, so finding 1 shows that the
        // call did not propose a value for an invoiced order.
        EXPECT_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 1);
        EXPECT_FALSE(d.DBEdit2->enabled());
    });
}

// Follows the address lines from the customer's own address to a chosen delivery place and back,
// then the delivery date and the refusal without a customer.
TEST_F(Cabecalho, DeliveryPlaceAddressLinesAndRedeliveryHistory) {
    // The district is left null on purpose, to see what its line shows when there is nothing to
    // print.
    exec(
        "UPDATE ORVEX_FIN.CLIENTE SET ENDERECO = 'RUA A, 10', BAIRRO = NULL, CIDADE = 'CURITIBA' WHERE CODIGO_CLIENTE"
        " = 63011");
    exec(
        "INSERT INTO ORVEX_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, BAIRRO, CIDADE, CEP,"
        " UF) VALUES (63001, 63011, 'RUA B, 20', 'CENTRO', 'PINHAIS', '83320-000', 'PR')");
    exec(
        "INSERT INTO ORVEX_VEN.MOTIVO_DEVOLUCAO_VENDA (ID_MOTIVO_DEVOLUCAO_VENDA, CODIGO_MOTIVO_DEVOLUCAO_VENDA,"
        " DESCRICAO) VALUES (63001, 12, 'AVARIA')");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO,"
        " ID_MOTIVO_DEVOLUCAO_VENDA, OBSERVACAO, DATA) VALUES (63001, 63001, 'R', 63001, 'FECHADO', SYSDATE - 2)");
    exec(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO_REENTREGA, USUARIO_INCLUSAO, DATA_INCLUSAO) VALUES (63001, 63001,"
        " 63001, 63005, 'ORVEX', SYSDATE - 1)");
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.lb_endereco_local_entrega->caption(), "Endereço: RUA A, 10");
            // A missing part leaves the whole line empty, without a lone "Bairro:" label.
            EXPECT_EQ(d.lb_bairro_local_entrega->caption(), "");
            EXPECT_EQ(d.lb_cidade_local_entrega->caption(), "Cidade: CURITIBA");
            // The redelivery history, newest first, with its reason.
            ASSERT_TRUE(d.TbS_HistoricoReentrega->tabVisible());
            // The text joins the reason's code 12, not its id 63001, to the description; it is
            // reached through the return report named by the delivery control row.
            EXPECT_EQ(d.Q_HistoricoReentrega->fieldByName("MOTIVO").asString(), "12 - AVARIA");
            EXPECT_EQ(d.Q_HistoricoReentrega->fieldByName("SEQUENCIAL_ROMANEIO").asFloat(), 63005);
            // Another place: picked in its lookup, its lines shown.
            d.check_outro->setChecked(true);
            // The click handler is called by hand once the box has its new state, because it is
            // the handler that the checks below are about.
            d.check_outroClick(d.check_outro);
            EXPECT_TRUE(d.DBLookupComboBox2->enabled());
            EXPECT_FALSE(d.check_enderecoprincipal->enabled());
            // The answer has to be registered before the click, since the lookup opens and closes
            // within that call. Accepting at once takes the row it stands on, the one place
            // inserted for this customer.
            ui.onModal("F_PesquisaGlobal5", [](forms::Form& w) { w.setModalResult(forms::mrOk); });
            d.B_Local_EntregaClick(d.B_Local_Entrega);
            EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").asFloat(), 63001);
            EXPECT_EQ(d.lb_bairro_local_entrega->caption(), "Bairro: CENTRO");
            EXPECT_EQ(d.lb_uf_local_entrega->caption(), "UF: PR");
            // Back to the main address: no place is kept.
            d.check_outro->setChecked(false);
            d.check_outroClick(d.check_outro);
            // Clearing the field matters as much as the captions: a place left behind would still
            // be the order's after the user went back to the main address.
            EXPECT_TRUE(d.MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull());
            EXPECT_EQ(d.lb_bairro_local_entrega->caption(), "");
            // Unchecking the date empties it.
            d.CheckBox1->setChecked(false);
            d.CheckBox1Click(d.CheckBox1);
            // The date starts as 20/12/2026 from the map below. The exit is run after the click to
            // check that leaving the edit does not bring it back and that the date's flag ends up
            // false.
            d.AdrockDBDateTimeEdit1Exit(d.AdrockDBDateTimeEdit1);
            EXPECT_TRUE(d.MainTable->fieldByName("DATA_ENTREGA").isNull());
            EXPECT_FALSE(d.DataEntrega_OK);
            // No customer, no place lookup.
            poe(d, "CODIGO_CLIENTE", db::Value());
            // recusa expects exactly one message and an Abort. This step comes last because it
            // takes the customer away from the order.
            EXPECT_EQ(recusa([&] { d.B_Local_EntregaClick(d.B_Local_Entrega); }), "É necessário informar o Cliente!");
        },
        {{"REENTREGA", "1"}, {"DATA_ENTREGA", "TO_DATE('20/12/2026', 'DD/MM/YYYY')"}});
}

// Each exit is driven the same way: poe writes the code as if typed, the exit handler is called,
// and the columns it fills are read back.
TEST_F(Cabecalho, SectionTeamPortAndRemittanceCustomerExits) {
    exec("INSERT INTO ORVEX_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (63001, 'ATACADO')");
    exec("INSERT INTO ORVEX_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (63002, 'VAREJO')");
    // Only section 63001 is tied to the customer, and the tie names price table 63001. Section
    // 63002 exists but has no such row.
    exec(
        "INSERT INTO ORVEX_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO)"
        " VALUES (63001, 63011, 63001)");
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (63001, 63001,"
        " 'Equipe Cab')");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (63001, 'ORVEX')");
    exec("INSERT INTO ORVEX_VEN.PORTO (SEQUENCIAL_PORTO, DESCRICAO, UF) VALUES (63001, 'PARANAGUÁ', 'PR')");
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        poe(d, "ID_SECAO_COMERCIAL", 63002.0);  // not the customer's: nothing changes
        d.DBEdit9Exit(d.DBEdit9);
        EXPECT_FALSE(d.Secao_OK);
        poe(d, "ID_SECAO_COMERCIAL", 63001.0);
        d.DBEdit9Exit(d.DBEdit9);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_SECAO_COMERCIAL").asString(), "ATACADO");
        // The section brings its price table along, which is why one exit settles both flags.
        EXPECT_EQ(d.MainTable->fieldByName("NUMERO_TABELA").asFloat(), 63001);
        EXPECT_TRUE(d.Secao_OK && d.TabelaPreco_OK);

        poe(d, "CODIGO_EQUIPE_VENDA", 63001.0);
        d.dbEquipeVendaExit(d.dbEquipeVenda);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "Equipe Cab");
        EXPECT_EQ(d.MainTable->fieldByName("ID_EQUIPE_VENDA").asFloat(), 63001);
        // No team has this code. The id must go back to null, or the order would keep team 63001
        // under another code.
        poe(d, "CODIGO_EQUIPE_VENDA", 63009.0);
        d.dbEquipeVendaExit(d.dbEquipeVenda);
        EXPECT_TRUE(d.MainTable->fieldByName("ID_EQUIPE_VENDA").isNull());

        poe(d, "SEQUENCIAL_PORTO", 63001.0);
        d.DBEdit14Exit(d.DBEdit14);
        EXPECT_EQ(d.MainTable->fieldByName("DESCRICAO_PORTO").asString(), "PARANAGUÁ");

        // The field takes the entity code 63010, not the client code 63011 of the same customer.
        poe(d, "CODIGO_CLIENTE_REMESSA", 63010.0);
        d.DBEdit15Exit(d.DBEdit15);
        EXPECT_EQ(d.MainTable->fieldByName("RAZAO_CLIENTE_REMESSA").asString(), "Cliente Cabeçalho");
        // Another agent's customer is cleared with a message, without refusing the exit.
        poe(d, "CODIGO_CLIENTE_REMESSA", 10.0);
        // The reply is queued before the exit because the message is shown inside it.
        ui.answer(forms::mrOk);
        EXPECT_NO_THROW(d.DBEdit15Exit(d.DBEdit15));
        EXPECT_EQ(ui.lastMessage().text, "Cliente não Encontrado");
        EXPECT_TRUE(d.MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").isNull());
        // Code and name are emptied together, so no name is left standing beside a blank code.
        EXPECT_TRUE(d.MainTable->fieldByName("RAZAO_CLIENTE_REMESSA").isNull());
    });
}

// Leaving the remittance customer's edit of a saved order (as the close does
// after its save) finds the name there and leaves the order in browse.
TEST_F(Cabecalho, RemittanceCustomerExitOfASavedOrderChangesNothing) {
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            // Puts the order in the state it has after a save, so that the exit starts from
            // browse.
            if (d.MainTable->editing()) d.MainTable->cancel();
            EXPECT_NO_THROW(d.DBEdit15Exit(d.DBEdit15));
            // Writing a field needs edit state, so a dataset still in browse shows that the exit
            // did not reopen the saved order for change.
            EXPECT_EQ(d.MainTable->state(), db::DatasetState::Browse);
            EXPECT_EQ(d.MainTable->fieldByName("RAZAO_CLIENTE_REMESSA").asString(), "Cliente Cabeçalho");
        },
        {{"CODIGO_CLIENTE_REMESSA", "63010"}});
}

// Opens an order whose category shows both tabs, then switches to category 3, which shows neither,
// and checks that hiding a tab also empties what it held.
TEST_F(Cabecalho, CategoryShowsTheExportAndRemittanceTabs) {
    // One category turns on both tabs: SUB_OPERACAO 'EXP' stands for the export one and
    // GERAR_NOTA_REMESSA 1 for the remittance one.
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, SUB_OPERACAO,"
        " GERAR_NOTA_REMESSA) VALUES (63004, 'EXPORTAÇÃO', 1, 'EXP', 1)");
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_TRUE(d.Tab_Exp->tabVisible());
            EXPECT_TRUE(d.tabRemessaContaOrdem->tabVisible());
            // Filled by hand so that its clearing can be seen; the port and the remittance
            // customer come filled from the map below.
            lista->Q_Observacoes->fieldByName("OBSERVACAO_NOTA_REMESSA").setAsString("Por conta e ordem");
            poe(d, "SEQUENCIAL_CATEGORIA_PEDIDO", 3.0);
            // Called directly because poe only writes the field and runs no exit of the category's
            // edit.
            d.ConfiguraAbasCategoria();
            EXPECT_FALSE(d.Tab_Exp->tabVisible());
            EXPECT_FALSE(d.tabRemessaContaOrdem->tabVisible());
            // Values of a hidden tab must not stay in the order, where the user could neither see
            // nor correct them.
            EXPECT_TRUE(d.MainTable->fieldByName("SEQUENCIAL_PORTO").isNull());
            EXPECT_TRUE(d.MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").isNull());
            EXPECT_TRUE(lista->Q_Observacoes->fieldByName("OBSERVACAO_NOTA_REMESSA").isNull());
        },
        {{"SEQUENCIAL_CATEGORIA_PEDIDO", "63004"}, {"SEQUENCIAL_PORTO", "1"}, {"CODIGO_CLIENTE_REMESSA", "63010"}});
}

// Checks the text of the price-table statement for an agent, then runs it with a key missing, and
// last for a customer that has tables of its own.
TEST_F(Cabecalho, PriceTableStatementOfTheAgentOrTheCustomer) {
    exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Filial')");
    exec(
        "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, NOME_FANTASIA) VALUES (15, 63070, "
        "'QUINZE')");
    exec(
        "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, TABELA_PRECO_DESCENTRALIZADA)"
        " VALUES (2, 'R', 1)");
    abreCabecalho(
        [&](TF_DigitacaoPedidoDetalhe& d) {
            // Company 2 of decentralised tables, the list's company row unread.
            poe(d, "CODIGO_EMPRESA", 2.0);
            lista->Q_Empresa->close();
            std::string sql;
            d.alimentaSqlTabelaPreco("L", sql);
            lista->Q_Empresa->open();
            // The whole text is compared, spaces and comment included, so even a change of layout
            // in the builder fails here. Agent 15 and company 2 are written into it as literals.
            EXPECT_EQ(sql,
                      "SELECT /*PRG#270*/ T.descricao \"Descrição\", T.Numero_Tabela \"Número\" FROM "
                      "ORVEX_VEN.Tabela_Preco T, ORVEX_VEN.Tabela_Preco_Representante TR WHERE "
                      "TR.Sequencial_Tabela_preco = T.Sequencial_Tabela_preco   AND TR.Codigo_Representante = 15 AND "
                      "T.Cancelado <> 1 AND T.Codigo_Empresa = 2");
            // Without customer or without agent the statement is valid and lists nothing.
            exec(
                "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO)"
                " VALUES (15, 63001)");
            db::Query q;
            for (const char* campo : {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE"}) {
                // The value is kept and put back at the end of the pass, so that each pass lacks
                // one field only.
                const db::Value antes = d.MainTable->fieldByName(campo).value();
                poe(d, campo, db::Value());
                d.alimentaSqlTabelaPreco("P", sql);
                orders::cabecalho::prepara(q, sql);
                // A blank key must still give SQL that parses, so the lookup opens empty instead
                // of failing with a database error.
                EXPECT_NO_THROW(q.open()) << campo;
                EXPECT_TRUE(q.isEmpty()) << campo;
                poe(d, campo, antes);
            }
            // With the agent blank, the tables found from here on can only come through the
            // customer.
            poe(d, "CODIGO_REPRESENTANTE", db::Value());
            // A customer with tables of its own: its statement for both kinds, by number.
            exec(
                "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA,"
                " DESCRICAO) VALUES (63009, 63009, 9, 'NOVE')");
            // Inserted with the higher number first, so that the ascending result below shows a
            // real sort and not the order of insertion.
            for (int t : {63009, 63001})
                exec(
                    "INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES"
                    " (63011, " +
                    std::to_string(t) + ")");
            for (const char* tipo : {"L", "P"}) {
                d.alimentaSqlTabelaPreco(tipo, sql);
                EXPECT_TRUE(orders_test::contem(sql, "C.CODIGO_CLIENTE = 63011")) << sql;
                // The alias is expected with its plain letters in upper case and ç and ã still in
                // lower case.
                EXPECT_TRUE(orders_test::contem(sql, "\"DESCRIçãO\"")) << sql;
                orders::cabecalho::prepara(q, sql);
                q.open();
                std::vector<double> tabelas;
                for (q.first(); !q.eof(); q.next()) tabelas.push_back(q.fieldByName("NUMERO_TABELA").asFloat());
                // The tables belong to companies 1 and 9 while the order is of company 2, so the
                // customer's own list is not narrowed by company.
                EXPECT_EQ(tabelas, (std::vector<double>{63001, 63009}));
            }
        },
        {{"CODIGO_REPRESENTANTE", "15"}});
}

// Runs alterarPedido over a table of cases, each of which departs from an order that may be
// altered, and then checks the exception for distributed orders.
TEST_F(Cabecalho, OrderMayBeAlteredOnlyWhenEveryRuleHolds) {
    // A null campo changes no field, so such a case tests the list's origin alone: "CA" allows the
    // change and "CO" refuses it.
    struct Caso {
        const char* campo;
        db::Value valor;
        const char* origem;
        bool altera;
    } casos[] = {
        {nullptr, {}, "CA", true},
        {"SEQUENCIAL_PEDIDO_ORIGEM", 63000.0, "CA", false},
        {"FECHADO", 1.0, "CA", false},
        {"SITUACAO_PED", std::string("Faturado"), "CA", false},
        {"PEDIDO_REFATURADO", 1.0, "CA", false},
        {"PEDIDO_REFATURADO", 1.0, "BO", true},
        {"CONDICAO_PEDIDO", std::string("FATURADO"), "CA", false},
        {"CONDICAO_PEDIDO", std::string("CANCELADO"), "CA", false},
        {nullptr, {}, "CO", false},
        {"NUMERO_LACRE", std::string("L-1"), "CA", false},
    };
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        // The origin belongs to the list, which outlives this form, so it is kept here and put
        // back at the end.
        const std::string origem = lista->origem;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.campo ? c.campo : "-") + " " + c.origem);
            // Every field a case may set is reset first. Otherwise a refusal could come from the
            // case before: FECHADO left at 1 would refuse the refaturado order under "BO", which
            // must pass.
            for (const char* campo : {"SEQUENCIAL_PEDIDO_ORIGEM", "FECHADO", "PEDIDO_REFATURADO", "NUMERO_LACRE"})
                poe(d, campo, db::Value());
            poe(d, "SITUACAO_PED", std::string("Aberto"));
            poe(d, "CONDICAO_PEDIDO", std::string("ABERTO"));
            if (c.campo) poe(d, c.campo, c.valor);
            lista->origem = c.origem;
            EXPECT_EQ(d.alterarPedido(), c.altera);
        }
        // A cancelled chain-distribution source with distributed orders may still be altered.
        poe(d, "NUMERO_LACRE", db::Value());
        poe(d, "CONDICAO_PEDIDO", std::string("CANCELADO"));
        poe(d, "DISTRIBUICAO_REDE", 1.0);
        lista->origem = "CA";
        // DISTRIBUICAO_REDE alone is not enough; there must be an order that names this one as its
        // source.
        EXPECT_FALSE(d.PossuiPedidosDistribuidos());
        // Order 63002 points back to 63001. The answer turns true on the next call, so the method
        // looks the orders up each time and keeps no earlier result.
        pedido(63002, "A", {{"SEQUENCIAL_PEDIDO_ORIGEM", "63001"}});
        EXPECT_TRUE(d.PossuiPedidosDistribuidos());
        // CANCELADO was refused in the table above; here the distributed order lifts that refusal.
        EXPECT_TRUE(d.alterarPedido());
        lista->origem = origem;
    });
}

}  // namespace

namespace {

// The demo's export order 63001 with a complete header, drawn on each of its tabs.
TEST(CabecalhoDemo, CompleteHeaderDrawnOnEachTab) {
    testsupport::DemoSession demo("orders_cabecalho_demo");
    demo.run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
    forms::testing::ScriptedUi ui;
    auto* lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
    lista->FormShow(lista);
    lista->ComboCampo->setItemIndex(0);
    lista->ComboOperador->setItemIndex(3);
    lista->Word_Search->setText("63001");
    lista->B_LocalizaClick(lista);
    // Also places the list on the row that B_AlteraClick opens, so there is no point in going on
    // without it.
    ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(63001.0)}));
    std::vector<std::string> abas;
    // Registered ahead of the click further down, which opens the window and runs this code before
    // it returns.
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        db::Query& p = *d.MainTable;
        EXPECT_EQ(p.fieldByName("NOME_FANTASIA_REPRESENTANTE").asString(), "PAULO AGENTE");
        EXPECT_EQ(p.fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA EMPÓRIO");
        // The amount is text in Brazilian format, with a point for thousands and a comma for
        // decimals.
        EXPECT_EQ(p.fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "1.234,50");
        EXPECT_EQ(p.fieldByName("RAZAO_CLIENTE_REMESSA").asString(), "AÇOUGUE SEM TABELA ME");
        EXPECT_EQ(p.fieldByName("DESCONTO_DUPLICATA").asFloat(), 2.5);
        EXPECT_TRUE(d.check_outro->checked());
        EXPECT_EQ(d.Q_HistoricoReentrega->fieldByName("MOTIVO").asString(), "12 - CLIENTE FECHADO NA ENTREGA");
        for (forms::TabSheet* aba :
             {d.Tab_Produto, d.TabSheet1, d.Tab_LocalEntrega, d.TabFretes, d.Tab_Exp, d.tabRemessaContaOrdem}) {
            // A hidden tab is skipped here without failing; its name is then missing from abas,
            // and the comparison at the end reports it.
            if (!aba->tabVisible()) continue;
            abas.push_back(aba->name());
            d.PageControl1->setActivePage(aba);
            // Pictures are written only when ORVEX_SCREENS names a folder; the checks are the same
            // without it.
            if (const char* dir = std::getenv("ORVEX_SCREENS"))
                forms::renderToPng(d,
                                   std::string(dir) + "/TF_DigitacaoPedidoDetalhe_Cabecalho_" + aba->name() + ".png");
        }
        // The history is a page of the inner control, so both controls must be set before it can
        // be drawn.
        d.PgC_LocalEntrega->setActivePage(d.TbS_HistoricoReentrega);
        d.PageControl1->setActivePage(d.Tab_LocalEntrega);
        if (const char* dir = std::getenv("ORVEX_SCREENS"))
            forms::renderToPng(d, std::string(dir) + "/TF_DigitacaoPedidoDetalhe_Cabecalho_Reentrega.png");
        // Drops a pending edit before the window closes, so that drawing the demo order doesn't
        // change it.
        if (p.editing()) p.cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_AlteraClick(lista->B_Altera);
    // A new order typed from its customer alone: agent, region, category, table and condition proposed.
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        d.B_Adiciona->onClick = nullptr;  // the item form is not this window's
        db::Query& p = *d.MainTable;
        d.DBEdit4Enter(d.DBEdit4);
        p.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(63001);
        // The entity code is the only thing typed. This exit has to propose everything checked
        // below, from the agent down to the kind of charge.
        d.DBEdit4Exit(d.DBEdit4);
        EXPECT_EQ(p.fieldByName("NOME_FANTASIA_REPRESENTANTE").asString(), "PAULO AGENTE");
        EXPECT_EQ(p.fieldByName("REGIAO_VENDA").asString(), "SUL");
        EXPECT_EQ(p.fieldByName("DESCRICAO_CATEGORIA").asString(), "VENDA EXPORTAÇÃO POR CONTA E ORDEM");
        EXPECT_EQ(p.fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA EMPÓRIO");
        EXPECT_FALSE(d.B_TabelaPreco->enabled());
        EXPECT_EQ(p.fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString(), "63AV");  // the situation's main one
        EXPECT_EQ(p.fieldByName("DESCRICAO_ESPECIE_COBRANCA").asString(), "BOLETO BANCÁRIO");
        if (const char* dir = std::getenv("ORVEX_SCREENS"))
            forms::renderToPng(d, std::string(dir) + "/TF_DigitacaoPedidoDetalhe_Cabecalho_Novo.png");
        p.cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
    // Compared outside the window's code on purpose: had the window never opened, abas would be
    // empty and the test would fail here.
    EXPECT_EQ(abas, (std::vector<std::string>{"Tab_Produto", "TabSheet1", "Tab_LocalEntrega", "TabFretes", "Tab_Exp",
                                              "tabRemessaContaOrdem"}));
    delete lista;
}

}  // namespace

namespace {

using orders_test::Cabecalho;

// Pairs each code edit with its lookup button and counts the clicks that key presses in the edit
// cause.
TEST_F(Cabecalho, F3OpensTheLookupOfEachCodeEditWhileItsButtonIsEnabled) {
    abreCabecalho([&](TF_DigitacaoPedidoDetalhe& d) {
        // sempre marks the pair whose lookup opens even while its button is disabled, which is the
        // remittance customer's.
        struct Caso {
            forms::DBEdit* edit;
            forms::SpeedButton* botao;
            bool sempre;
        } casos[] = {{d.DBEdit1, d.b_representante, false},
                     {d.DBEdit4, d.B_Cliente, false},
                     {d.DBEdit3, d.B_Categoria, false},
                     {d.DBEdit5, d.B_TabelaPreco, false},
                     {d.DBEdit6, d.B_CondicaoPagamento, false},
                     {d.DBEdit11, d.B_EspeciePagamento, false},
                     {d.DBEdit9, d.b_secao, false},
                     {d.dbEquipeVenda, d.b_EquipeVenda, false},
                     {d.DBEdit14, d.b_porto, false},
                     {d.DBEdit15, d.SpeedButton4, true}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.edit->name());
            int cliques = 0;
            // A counter takes the place of the real handler, so no lookup window opens during the
            // test.
            c.botao->onClick = [&](forms::Component*) { ++cliques; };
            for (bool habilitado : {true, false}) {
                c.botao->setEnabled(habilitado);
                forms::Key f3 = forms::keys::f3, outra = forms::keys::f2;
                // F2 goes first and must do nothing; if it clicked too, the count would be too
                // high.
                c.edit->onKeyDown(c.edit, outra, {});
                c.edit->onKeyDown(c.edit, f3, {});
            }
            // F3 is pressed once with the button enabled and once disabled: 1 + 0 = 1 for the
            // usual pair, 1 + 1 = 2 for the one marked sempre.
            EXPECT_EQ(cliques, c.sempre ? 2 : 1);
            // The handler holds a reference to cliques, which ends with this pass, so it must not
            // stay on the button.
            c.botao->onClick = nullptr;
        }
    });
}

}  // namespace
