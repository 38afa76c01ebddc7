// The order form's save and leave, closing and reopening, the registry
// enabling with its reason prompt, and the card link after a close.
#include "tests/orders/PedidoFormFixture.h"

#include "framework/U_Login_Confirmacao.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/db/Convert.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"

#include <cstdlib>

namespace {

using orders_test::PedidoForm;

// Order 67001 of customer 10 passes the header's save checks, with one item
// worth 20.00; the user may reopen orders and enable them without registry.
class Fechamento : public PedidoForm {
protected:
    // The base fixture comes first because the rows below need its session. Later tests change
    // this one order with further UPDATEs instead of building their own.
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        // There is no WHERE, so each employee row present at this point gets both permissions.
        // Tests that need a refusal turn one of them off in the same way.
        exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1, LIBERA_PEDIDO_SEM_SINTEGRA = 1");
        pedido(67001, "A", venda({{"FECHADO", "0"}}));
        item(670011, 67001);
        // Errors raised inside a button click end up here instead of in the test body. db::Abort
        // is the silent cancel and is dropped, so an empty `erros` means no real error, not that
        // nothing was cancelled.
        forms::application().onException = [this](forms::Component*, const std::exception& e) {
            if (!dynamic_cast<const db::Abort*>(&e)) erros.push_back(e.what());
        };
        // CriarLinkPagamento is a replaceable global, so the current function is kept and TearDown
        // can put it back, even when a test swaps in a further one.
        anterior = digitacao_pedido::CriarLinkPagamento;
        // The stub reads FECHADO at the moment the link is requested. A recorded 1 therefore
        // proves that the close had already reached the database, and the size of `links` tells
        // how many requests were made.
        digitacao_pedido::CriarLinkPagamento = [this](const std::string& p, std::string&) {
            links.push_back(numero("SELECT FECHADO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + p));
            return std::string("OK");
        };
    }
    // Both hooks hold lambdas that capture this fixture, so they must be gone before it is
    // destroyed. Otherwise the next test's form would call into a dead object.
    void TearDown() override {
        digitacao_pedido::CriarLinkPagamento = anterior;
        forms::application().onException = nullptr;
        PedidoForm::TearDown();
    }
    // `c` is pasted in as an SQL expression, not just a column name. coluna("COUNT(*)") therefore
    // works too and gives 1 while the order exists and 0 once it is deleted.
    double coluna(const std::string& c, int p = 67001) {
        return numero("SELECT " + c + " FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p));
    }
    // Opens the order and runs `passo`; the form is left as the step leaves it.
    void abreFormulario(int seq, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        lista_pedido(seq);
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        F_DigitacaoPedidoDetalhe = d;
        // The handler is registered before AlteraRegistro because that call shows the form modally
        // and returns only after it closes. The lambda captures `passo` by reference, which holds
        // because it runs before this method returns.
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& form = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            // The order's category sends nothing on behalf of another party.
            form.tabRemessaContaOrdem->setTabVisible(false);
            passo(form);
            // A step that saved and left has already set a modal result and is not touched.
            // Otherwise the pending edit is cancelled, so that nothing typed is saved by accident,
            // and the flags let the form leave without a prompt. Anything a test later finds in
            // the database was therefore written by the step or by the form's own leaving.
            if (form.modalResult() == forms::mrNone) {
                if (form.MainTable->editing()) form.MainTable->cancel();
                form.exibeMensagem = false;
                form.permiteFechar = true;
                form.setModalResult(forms::mrCancel);
            }
        });
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }
    // The card kind of the acquirer's checkout for order 67001.
    void cartao() {
        // The kind must exist before the order and the customer refer to it. Tests that expect a
        // link, or the lack of one, call this first, so that an empty `links` means the form held
        // the request back for an order paid by card.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) VALUES"
            " (67001, 'CARTAO CIELO', 'CT', 1)");
        exec("UPDATE ORVEX_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 67001 WHERE SEQUENCIAL_PEDIDO = 67001");
        // The customer's own kind, so the header's proposal keeps it.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES"
            " (10, 67001, 1)");
    }

    // Texts of the exceptions that reached the application handler, without the silent aborts.
    std::vector<std::string> erros;
    std::vector<double> links;  // the order's FECHADO when its link was asked for
    // The link function in place before SetUp, put back by TearDown.
    std::function<std::string(const std::string&, std::string&)> anterior;
};

// ---- Saving and leaving

TEST_F(Fechamento, SavingOutsideALoadOffersToCloseAndTheLinkFollowsTheClose) {
    cartao();
    // No: saved and still open, no link.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // A distinctive customer order number is typed so that the save can be told from the
        // close: the later count finds it in the table although FECHADO stays 0.
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-67");
        // Answers are queued before the click because the question opens, and is answered, while
        // click() is still running.
        ui.answer(forms::mrNo);
        d.B_Grava->click();
        EXPECT_EQ(ui.lastMessage().text, "Fechar o pedido?");
        // Answering No declines the close but not the save, so the form still leaves with a modal
        // result, and the saving flag must be down again by then.
        EXPECT_NE(d.modalResult(), forms::mrNone);
        EXPECT_FALSE(d.GravandoPedido);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = 'OC-67'"), 1);
    EXPECT_EQ(coluna("FECHADO"), 0);
    EXPECT_TRUE(links.empty());
    // Yes: closed by the database, then its card link asked for.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ui.answer(forms::mrYes);
        d.B_Grava->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
    });
    // After Yes both columns are read from the table, not from the form, so the close is checked
    // where it was stored.
    EXPECT_EQ(coluna("FECHADO"), 1);
    EXPECT_EQ(coluna("REVALIDAR_PEDIDO"), 0);
    // This checks two things at once: exactly one link was requested over both openings, and the
    // order was already closed when it was.
    EXPECT_EQ(links, std::vector<double>{1});
    EXPECT_TRUE(erros.empty());
}

TEST_F(Fechamento, AFailedLinkAfterTheCloseReachesTheErrorWindowWithTheOrderClosed) {
    cartao();
    // This replaces the recording stub of SetUp. Any text other than "OK" stands for a failure
    // here, and TearDown still restores the function saved at the start.
    digitacao_pedido::CriarLinkPagamento = [](const std::string&, std::string&) {
        return std::string("Pedido não foi encontrado, Verifique.");
    };
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The link is requested after the close, so its failure must not undo it: the caption has
        // turned to reopen and FECHADO stays 1 below.
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
    });
    // The handler puts its own prefix and a carriage return before the text the link function
    // returned, and the whole arrives as a single error.
    EXPECT_EQ(erros, std::vector<std::string>{"Erro ao comunicar com a Cielo \rPedido não foi encontrado, Verifique."});
    EXPECT_EQ(coluna("FECHADO"), 1);
}

TEST_F(Fechamento, AnOrderOnALoadIsNeverAskedAndIsClosedWhenSaved) {
    // What makes this an order on a load is its SEQUENCIAL_ROMANEIO. The load row itself is added
    // next, without plate or seal.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 67001 WHERE SEQUENCIAL_PEDIDO = 67001");
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (67001, 1)");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The message count is taken before the click, since opening the form may already have
        // shown something. An equal count afterwards proves that the save asked nothing.
        const std::size_t antes = ui.messages().size();
        d.B_Novo->click();
        EXPECT_EQ(ui.messages().size(), antes) << "neither the question nor the distribution messages";
        EXPECT_EQ(d.modalResult(), forms::mrNone) << "the form stays for the next order";
        // The save-and-new button has stored the old order and begun an empty record. The helper
        // then cancels that insert, so no second order is left behind.
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Insert);
        EXPECT_TRUE(lista->novo);
        EXPECT_EQ(d.realiza_consulta, 1);
    });
    EXPECT_EQ(coluna("FECHADO"), 1);
    EXPECT_TRUE(erros.empty());
}

TEST_F(Fechamento, AConsultationLeavesAnOpenOrderOfALoadOpen) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 67001 WHERE SEQUENCIAL_PEDIDO = 67001");
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (67001, 1)");
    // With origin "CO" the list only consults. The close button is disabled, and calling the
    // automatic close directly must also leave the order open.
    lista->origem = "CO";
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.B_FecharPedido->enabled());
        d.ValidaFecharAutomatico();
    });
    EXPECT_EQ(coluna("FECHADO"), 0);
    lista->origem = "CA";
    // The step is empty on purpose: nothing is clicked, so the close found below can only come
    // from the form's own leaving, with the order still on its load and the origin now "CA".
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe&) {});
    EXPECT_EQ(coluna("FECHADO"), 1) << "an editing entry closes it on leaving";
}

TEST_F(Fechamento, LeavingAReinvoicingOrderWithAnUnpricedItemDeletesItWhole) {
    // A unit price of zero is what triggers the warning on leaving. The rows added next depend on
    // the order or its item, so the deletion has to reach them too.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 670011");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, "
        "SEQUENCIAL_PEDIDO)"
        " VALUES (67001, 1, 67001)");
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO)"
        " VALUES (67001, 670011)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES"
        " (67001, 670011)");
    lista->origem = "BO";
    const std::string pergunta =
        "Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja continuar?";
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        bool pode = true;
        ui.answer(forms::mrNo);
        // The handler is called directly, with `pode` as its in and out argument, so that the
        // refusal can be seen without closing the window. After No the order row must still be
        // there.
        d.FormCloseQuery(&d, pode);
        EXPECT_FALSE(pode);
        EXPECT_EQ(ui.lastMessage().text, pergunta);
        EXPECT_EQ(coluna("COUNT(*)"), 1);
        ui.answer(forms::mrYes);
        // `pode` is still false from the refused attempt, so the true checked next was written by
        // the handler and is not left over from the start.
        d.FormCloseQuery(&d, pode);
        EXPECT_TRUE(pode);
    });
    // The first entry carries its own WHERE clause, while the other tables are counted whole. Each
    // name is simply appended to the SELECT, so a remaining child row of the order would show as a
    // count above 0.
    for (const char* tabela : {"PEDIDO WHERE SEQUENCIAL_PEDIDO = 67001", "ITEM_PEDIDO", "BOLETIM_PEDIDO_REFATURADO",
                               "PEDIDO_DISTRIBUICAO_REDE", "ITEM_PEDIDO_EXPORTACAO"})
        EXPECT_EQ(numero(std::string("SELECT COUNT(*) FROM ORVEX_VEN.") + tabela), 0) << tabela;
}

TEST_F(Fechamento, ClosedOrderLeavesOnlyWhenTheChecksAllowAndInvoicedMemosAreReadOnly) {
    // FECHADO makes the order closed and DATA_FATURAMENTO makes it invoiced. The first matters for
    // leaving, the second for the memos checked at the end.
    exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 1, DATA_FATURAMENTO = SYSDATE WHERE SEQUENCIAL_PEDIDO = 67001");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        bool pode = true;
        // With permiteFechar down the handler refuses to leave but still raises `sair`. Setting
        // the flag again is enough for the second call to allow it.
        d.permiteFechar = false;
        d.FormCloseQuery(&d, pode);
        EXPECT_FALSE(pode);
        EXPECT_TRUE(d.sair);
        d.permiteFechar = true;
        d.FormCloseQuery(&d, pode);
        EXPECT_TRUE(pode);
        for (forms::TabSheet* aba : {d.TabSheet1, d.Tab_Produto}) {
            // The change handler is run by hand for both tabs, since switching pages must not give
            // the memos of an invoiced order back to the user.
            d.PageControl1->setActivePage(aba);
            d.PageControl1Change(d.PageControl1);
            EXPECT_FALSE(d.DBMemo5->enabled());
            EXPECT_FALSE(d.DBMemoCorpoNota->enabled());
        }
    });
}

// ---- Closing

TEST_F(Fechamento, ClosingChecksInOrderAndAPackageRefusalKeepsTheOrderSavedButOpen) {
    exec("UPDATE ORVEX_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
    // `prepara` runs inside the open form just before the close button is clicked, so each case
    // spoils one condition of an order that would otherwise pass. `nome` only labels failures and
    // selects the extra forecast checks.
    struct Caso {
        const char* nome;
        std::function<void(TF_DigitacaoPedidoDetalhe&)> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"remittance customer", [](TF_DigitacaoPedidoDetalhe& d) { d.tabRemessaContaOrdem->setTabVisible(true); },
         "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique."},
        {"items", [&](TF_DigitacaoPedidoDetalhe&) { exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO"); },
         "Atenção! É Necessário informar os itens do pedido."},
        {"mix forecast",
         [](TF_DigitacaoPedidoDetalhe& d) {
             // Typed on an order opened without a forecast; the edit was not left.
             d.QuantidadePrevista_OK = false;
             // The order's one item has quantity 10, so a forecast of 10.5 leaves 10.5 - 10 = 0.5
             // unmet, which is enough to refuse the close.
             d.MainTable->fieldByName("QUANTIDADE_PREVISTA").setAsFloat(10.5);
         },
         "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista para"
         " realizar o Fechamento do Pedido!"},
    };
    for (const Caso& c : casos) {
        abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
            c.prepara(d);
            ui.answer(forms::mrOk);
            // A refused check must leave no trace of a started close: the caption still offers to
            // close and FechandoPedido is down again, or the next attempt would begin in the wrong
            // state.
            d.B_FecharPedido->click();
            EXPECT_EQ(ui.lastMessage().text, c.mensagem) << c.nome;
            EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar") << c.nome;
            EXPECT_FALSE(d.FechandoPedido) << c.nome;
            // The forecast's exit ran before the mix check.
            if (std::string(c.nome) == "mix forecast") {
                // The case set the flag to false, so true shows that the click itself ran the
                // field's exit logic, which also worked out the remaining 0.5.
                EXPECT_TRUE(d.QuantidadePrevista_OK);
                EXPECT_EQ(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0.5);
            }
        });
        EXPECT_EQ(coluna("FECHADO"), 0) << c.nome;
        // The item is rebuilt after each case because the "items" case deleted it. Deleting first
        // keeps the insert from meeting the same key after the cases that left it alone.
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO");
        item(670011, 67001);
    }
    // The package refuses an unpriced item: its text reaches the error
    // window, the order saved but open and without a link.
    cartao();
    item(670012, 67001);
    // One item keeps its price and the other drops to zero, so the refusal comes from a single bad
    // item in an order that has valid ones too.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 670012");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The typed number shows how far the click got: it is found in the table below with
        // FECHADO = 0, so the save was kept although the close that followed it failed.
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-67");
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
    });
    // This is an ASSERT because the next line reads erros[0], which would be out of range if no
    // error had arrived.
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0], "ORA-20001: O pedido 67001 possui item com valor unitário zerado.");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = 'OC-67' AND FECHADO = 0"), 1);
    EXPECT_TRUE(links.empty());
    // Priced, it closes from the button: the forecast becomes the items'
    // total, the form closes and the link follows.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 2");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // Two items of 10 give 20, which reaches a forecast of 12, so the mix check passes this
        // time. After the close the stored forecast is 20, the items' total, and no longer the 12
        // typed here.
        d.MainTable->fieldByName("QUANTIDADE_PREVISTA").setAsFloat(12);
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
        EXPECT_FALSE(d.btnCalcular->enabled());
        EXPECT_FALSE(d.btnLiberarPrecoVenda->enabled());
        EXPECT_NE(d.modalResult(), forms::mrNone);
    });
    EXPECT_EQ(coluna("FECHADO"), 1);
    EXPECT_EQ(coluna("QUANTIDADE_PREVISTA"), 20);
    // The vector covers the whole test, so the earlier refusals and the failed package call
    // requested no link, and the successful close requested one.
    EXPECT_EQ(links, std::vector<double>{1});
}

TEST_F(Fechamento, AChainOrderClosedByTheButtonTellsWhatBecameOfItsDistribution) {
    exec("UPDATE ORVEX_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 67001");
    exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA) VALUES (67011, 'LOJA UM')");
    // One store, 67011, takes 4 of the order's item. This row is what the distribution turns into
    // a store order once the order is approved.
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
        " SEQUENCIAL_PEDIDO, CODIGO_CLIENTE_1, QUANTIDADE_1) VALUES (67001, 670011, 67001, 67011, 4)");
    struct Caso {
        const char* situacao;
        forms::MsgKind tipo;
        const char* mensagem;
    };
    // "E" comes before "A" because only the approved pass generates the distribution and cancels
    // the order. The other way round, the second pass would start from an order already
    // distributed.
    const Caso casos[] = {
        {"E", forms::MsgKind::warning,
         "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no momento da aprovação"
         " a distribuição será gerada automativamente!"},
        {"A", forms::MsgKind::information,
         "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado."},
    };
    for (const Caso& c : casos) {
        // The previous pass closed the order, so it is opened again in its new situation before
        // the form loads it.
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0, SITUACAO = '") + c.situacao +
             "' WHERE SEQUENCIAL_PEDIDO = 67001");
        abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
            ui.answer(forms::mrOk);
            d.B_FecharPedido->click();
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            EXPECT_EQ(ui.lastMessage().kind, c.tipo);
            EXPECT_NE(d.modalResult(), forms::mrNone);
        });
        EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros[0]);
    }
    // The cancellation the distribution wrote is not saved over.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67001 AND SITUACAO = 'C'"
                     " AND DATA_CANCELAMENTO IS NOT NULL"),
              1);
    // The count is taken after both passes, so 1 also shows that the unapproved pass created no
    // store order.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 67001"), 1);
}

// ---- Reopening

TEST_F(Fechamento, ReopeningIsRefusedInOrderAndNeverShowsAnOpenOrderTheDatabaseKeepsClosed) {
    cartao();
    // All obstacles are set up together: a pre-authorized card, a transfer order, a sealed load
    // and a user without permission. The message shown then reveals which check comes first.
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 1, CARTAO_SITUACAO = 'P', SEQUENCIAL_ROMANEIO = 67001"
        " WHERE SEQUENCIAL_PEDIDO = 67001");
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, NUMERO_LACRE) VALUES"
        " (67001, 1, 'AAA1A11', 'L-67')");
    exec(
        "INSERT INTO ORVEX_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_SEQUENCIAL_PEDIDO) VALUES (67001,"
        " 67001)");
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
    // Each pair holds the statement that lifts an obstacle and the message expected while it still
    // stands. Every pass lifts one more, so the array order is the order of the form's checks and
    // cannot be rearranged freely.
    const std::pair<std::string, std::string> passos[] = {
        {"UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1",
         "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"},
        {"UPDATE ORVEX_VEN.PEDIDO SET CARTAO_SITUACAO = NULL",
         "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de"
         " Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!"},
        {"DELETE FROM ORVEX_PCP.ORDEM_TRANSFERENCIA",
         "Operação não permitida! O Pedido 67001 é proveniente de uma transferência e não pode ser alterado nesta"
         " tela."},
        {"UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL",
         "Operação não permitida! O Pedido 67001 já teve seu romaneio encerrado ao receber o lacre."},
    };
    for (const auto& [libera, mensagem] : passos) {
        // An order of a transfer order is shown read-only, with a message.
        if (numero("SELECT COUNT(*) FROM ORVEX_PCP.ORDEM_TRANSFERENCIA") > 0) ui.answer(forms::mrOk);
        abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
            // The caption is set by hand so that the handler takes its reopening branch, whatever
            // state the form gave the button for this order.
            d.B_FecharPedido->setCaption("&Reabrir");
            ui.answer(forms::mrOk);
            // The handler is called directly because a click would hand the Abort to the
            // application handler, which drops it. Here the test has to see it.
            EXPECT_THROW(d.B_FecharPedidoClick(d.B_FecharPedido), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, mensagem);
            EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir") << mensagem;
        });
        EXPECT_EQ(coluna("FECHADO"), 1) << mensagem;
        // The obstacle is removed only after the refusal has been checked and the form is gone, so
        // the next opening loads the changed rows.
        exec(libera);
    }
    // The flag is cleared first, so that the 1 expected at the end is known to come from the
    // reopening.
    exec("UPDATE ORVEX_VEN.PEDIDO SET REVALIDAR_PEDIDO = 0");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
        // The reopened order is ready for typing at once. The helper then cancels this edit, so
        // the FECHADO = 0 found afterwards was stored by the reopening itself and did not wait for
        // a save.
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        EXPECT_TRUE(d.exibeMensagem);
        EXPECT_TRUE(d.DBEdit12->enabled());
    });
    EXPECT_EQ(coluna("FECHADO"), 0);
    EXPECT_EQ(coluna("REVALIDAR_PEDIDO"), 1);
    EXPECT_TRUE(erros.empty());
}

TEST_F(Fechamento, ReopeningADistributedOrderUndoesItsStoreOrders) {
    // This is the state a distribution leaves behind: the source order closed, cancelled and
    // dated, with order 67002 below pointing back to it as its origin.
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE,"
        " DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 67001");
    pedido(67002, "A", {{"SEQUENCIAL_PEDIDO_ORIGEM", "67001"}, {"FECHADO", "1"}});
    item(670021, 67002);
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // A cancelled order must still offer the reopening when it was distributed, and the rest
        // of the step makes no sense if the button is disabled.
        ASSERT_TRUE(d.B_FecharPedido->enabled());
        EXPECT_TRUE(d.PossuiPedidosDistribuidos());
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
        // If the form still held the old situation and cancellation date, this save would write
        // them back over the reopened row. The first count below would then be 0.
        d.Grava();  // a later save keeps what the reopening wrote
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67001 AND FECHADO = 0"
                     " AND SITUACAO = 'A' AND DATA_CANCELAMENTO IS NULL"),
              1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67002"), 0);
    // The store order's items are checked separately, since removing the order alone could leave
    // them behind.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 67002"), 0);
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros[0]);
}

TEST_F(Fechamento, AReturnReportOrderMarksItsReportAndReopensWhateverItsLoad) {
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    // Two reports refer to the same order, so that marking the latest one can be told from marking
    // both.
    for (int b : {67001, 67002})
        exec("INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO) VALUES (" +
             std::to_string(b) + ", 67001)");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO) SELECT ID_BOLETIM_OCORRENCIA_DEV, ID_BOLETIM_OCORRENCIA_DEV, 67001 FROM"
        " ORVEX_VEN.BOLETIM_OCORRENCIA_DEV");
    // The load has a plate and a seal but is not yet linked to the order, so the close runs first
    // without it.
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, NUMERO_LACRE) VALUES"
        " (67001, 1, 'AAA1A11', 'L-67')");
    lista->origem = "BO";
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.gbAdicionaItensBO->visible());
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
    });
    // Each flag is multiplied by its report's id, so the sum names the marked one. Only the latest
    // gives 67002, only the older would give 67001, and both would give 134003. NVL counts an
    // unset flag as 0.
    EXPECT_EQ(numero("SELECT SUM(NVL(PENDENTE_REFATURAMENTO, 0) * ID_BOLETIM_OCORRENCIA_DEV) FROM"
                     " ORVEX_VEN.BOLETIM_OCORRENCIA_DEV"),
              67002)
        << "only the latest report";
    // On a sealed load, the return report's order still reopens.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 67001 WHERE SEQUENCIAL_PEDIDO = 67001");
    // The list's origin is still "BO". A sealed load refuses an ordinary order in the refusal test
    // above, so this reopening shows the exception for return reports.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
    });
    EXPECT_EQ(coluna("FECHADO"), 0);
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros[0]);
}

TEST_F(Fechamento, LeavingFollowsTheListsOrigin) {
    for (const char* origem : {"CA", "BO", "CO"}) {
        lista->origem = origem;
        abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
            // The flag is lowered first so that a true afterwards comes from FormClose. The
            // handler is called directly to look at its effects while the form still exists.
            d.sair = false;
            forms::CloseAction acao = forms::CloseAction::hide;
            d.exibeMensagem = false;
            d.FormClose(&d, acao);
            const bool edita = std::string(origem) != "CO";
            // "CA" and "BO" are editing origins and raise `sair`. "CO" leaves it down and sets
            // mrCancel instead, while DBEdit4 is enabled for "CA" alone.
            EXPECT_EQ(d.sair, edita) << origem;
            EXPECT_EQ(d.DBEdit4->enabled(), std::string(origem) == "CA") << origem;
            EXPECT_EQ(d.modalResult() == forms::mrCancel, !edita) << origem;
        });
    }
}

// ---- Enabling without registry clearance

class Habilitacao : public Fechamento {
protected:
    // "N" is the situation from which the order can be enabled. The update has to follow the base
    // SetUp, which inserts the order.
    void SetUp() override {
        Fechamento::SetUp();
        exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 67001");
    }
    // The confirmation window is scripted without typing a user or password: the script sets
    // `conectou` and the modal result itself. `conecta` is captured by value because the script
    // runs after this method has returned.
    void login(bool conecta) {
        ui.onModal("F_Login_Confirmacao", [conecta](forms::Form& f) {
            static_cast<TF_Login_Confirmacao&>(f).conectou = conecta;
            f.setModalResult(conecta ? forms::mrOk : forms::mrCancel);
        });
    }
    // An empty text means that the prompt is cancelled, any other text is confirmed with the Ok
    // button. The text is copied into the lambda, which outlives the argument.
    void motivo(const std::string& texto) {
        ui.onModal("F_MotivoSintegra", [texto](forms::Form& f) {
            auto& m = static_cast<TF_MotivoSintegra&>(f);
            m.Memo1->setText(texto);
            (texto.empty() ? m.B_Cancelar : m.B_Sair)->click();
        });
    }
    // Customer, kind and text are all part of the condition, so a count of 1 also confirms what
    // the row contains.
    double ocorrencias() {
        return numero(
            "SELECT COUNT(*) FROM ORVEX_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 10 AND TIPO_CONSULTA ="
            " 'O' AND HISTORICO = 'Consulta fora do ar'");
    }
};

TEST_F(Habilitacao, RefusalsAskNoLoginAndChangeNothing) {
    for (const char* s : {"B", "H", "F"}) {
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SINTEGRA = '") + s + "'");
        abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
            ui.answer(forms::mrOk);
            d.btnHabilitaPedidoClick(d.btnHabilitaPedido);
            // The end of the message is taken from the form's own label, so the test checks that
            // both agree without repeating the wording for each situation.
            EXPECT_EQ(ui.lastMessage().text,
                      "Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                          d.txtSituacaoConsultaSefaz->caption());
        });
    }
    // The situation goes back to "N" so that the missing permission is the only thing left to
    // refuse. This refusal raises Abort, while those for the situation simply return.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N'");
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0");
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.btnHabilitaPedidoClick(d.btnHabilitaPedido), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Usuário sem permissão para Habilitar o Pedido");
    });
    // Three situations plus the permission case open the order form four times. A login window
    // would have added another name to the list.
    EXPECT_EQ(ui.modalRuns(), std::vector<std::string>(4, "F_DigitacaoPedidoDetalhe")) << "no login shown";
}

TEST_F(Habilitacao, EnabledWithAReasonSavedWithoutOneOrNothingWithoutLogin) {
    // Login cancelled: nothing.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The typed value marks this attempt. With the login cancelled the handler saves nothing,
        // the helper cancels the edit, and the value never reaches the table.
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-1");
        login(false);
        d.btnHabilitaPedidoClick(d.btnHabilitaPedido);
        EXPECT_TRUE(d.btnHabilitaPedido->enabled());
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = 'OC-1'"), 0);
    // Reason cancelled: saved, still "N", no occurrence.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-2");
        login(true);
        // Both windows are scripted before the click because the handler opens them one after the
        // other: the login, then the reason prompt.
        motivo("");
        d.btnHabilitaPedidoClick(d.btnHabilitaPedido);
        // The order was saved before the prompt was cancelled, which the next count confirms, and
        // the record is in edit state again so that the user can go on.
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = 'OC-2' AND SITUACAO_SINTEGRA = 'N'"),
              1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_FIN.OCORRENCIA_CLIENTE"), 0);
    // A reason: label, "F", one occurrence row, saved, button off.
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        login(true);
        motivo("Consulta fora do ar");
        d.btnHabilitaPedidoClick(d.btnHabilitaPedido);
        EXPECT_EQ(d.txtSituacaoConsultaSefaz->caption(), "HABILITADO PELO USUÁRIO");
        EXPECT_FALSE(d.btnHabilitaPedido->enabled());
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        // Both window globals must be null again once the handler is done, since they would
        // otherwise point to windows already closed.
        EXPECT_EQ(F_Login_Confirmacao, nullptr);
        EXPECT_EQ(F_MotivoSintegra, nullptr);
    });
    EXPECT_EQ(coluna("COUNT(*)", 67001), 1);
    // Situation and occurrence are read from the database in separate queries because they are
    // separate writes, and the enabling needs both.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SITUACAO_SINTEGRA = 'F'"), 1);
    EXPECT_EQ(ocorrencias(), 1);
}

TEST_F(Habilitacao, AFailedOccurrenceUndoesTheEnablingAndShowsTheError) {
    // Statements on this table now fail, which breaks the enabling at its occurrence row, after
    // the login and the reason were accepted.
    session->failOn = "ORVEX_FIN.OCORRENCIA_CLIENTE";
    abreFormulario(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        const std::string legenda = d.txtSituacaoConsultaSefaz->caption();
        login(true);
        motivo("Consulta fora do ar");
        // The error is expected here because the handler is called directly. Label, field and
        // button must all show the state from before the attempt, or the form would display an
        // enabling the database does not have.
        EXPECT_THROW(d.btnHabilitaPedidoClick(d.btnHabilitaPedido), db::DatabaseError);
        EXPECT_EQ(d.txtSituacaoConsultaSefaz->caption(), legenda);
        EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "N");
        EXPECT_TRUE(d.btnHabilitaPedido->enabled());
        // The simulated failure ends before the form leaves, so that closing it and the counts
        // below run normally.
        session->failOn.clear();
        ui.answer(forms::mrNo);  // leaving: the change is not saved
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SITUACAO_SINTEGRA = 'N'"), 1);
    EXPECT_EQ(ocorrencias(), 0);
}

TEST_F(Habilitacao, ReasonPromptKeepsAnEmptyReasonOpen) {
    // The window has no owner, so the test deletes it at the end. One instance serves both
    // showings, which also checks that `ok` does not keep its old value.
    auto* m = forms::Form::create<TF_MotivoSintegra>(nullptr);
    EXPECT_EQ(m->caption(), "Motivo para Liberação do Pedido");
    EXPECT_EQ(m->B_Sair->caption(), "&Ok");
    EXPECT_EQ(m->B_Sair->hint(), "Ok e Fechar a tela");
    int passos = 0;
    // Two scripts are queued for one showModal. The first leaves the window without a result, so
    // the modal loop goes on and the second one runs. `passos` reaching 2 proves that the window
    // stayed open.
    ui.onModal("F_MotivoSintegra", [&](forms::Form&) {
        ++passos;
        ui.answer(forms::mrOk);
        m->B_Sair->click();  // empty: refused, stays open
    });
    ui.onModal("F_MotivoSintegra", [&](forms::Form&) {
        ++passos;
        EXPECT_EQ(ui.lastMessage().text, "Informe um Motivo!");
        EXPECT_FALSE(m->ok);
        m->Memo1->setText("Cliente regular");
        m->B_Sair->click();
    });
    m->showModal();
    EXPECT_EQ(passos, 2);
    EXPECT_TRUE(m->ok);
    // Cancelled with nothing typed: no message.
    const std::size_t antes = ui.messages().size();
    ui.onModal("F_MotivoSintegra", [&](forms::Form&) {
        // The text typed in the first showing is still in the memo, so it is cleared to test a
        // cancel with nothing typed.
        m->Memo1->setText("");
        m->B_Cancelar->click();
    });
    m->showModal();
    EXPECT_FALSE(m->ok);
    EXPECT_EQ(ui.messages().size(), antes);
    delete m;
}

}  // namespace
