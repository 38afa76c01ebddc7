// The order form's commercial windows: the price release of the current
// item (refusal, button rules, the hand-over over the demo releases), the
// card-payment link and history of the order, and the credit-limit request
// for the order's customer.
#include "commercial/U_HistoricoTransacaoPagamento.h"
#include "commercial/U_LiberacaoPreco.h"
#include "commercial/U_LiberacaoPrecoDetalhe.h"
#include "commercial/U_Solicita_Alteracao_Limite_Credito.h"
#include "commercial/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "erp/demo/DemoData.h"
#include "tests/orders/PedidoFormFixture.h"

#include "platform/db/Convert.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/QtTestApp.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using orders_test::PedidoForm;

// ---- Price release

TEST_F(PedidoForm, PriceReleaseButtonNeedsTheRightAnOpenOrderAndNoOriginOrder) {
    // Three orders of which only the first may be released: the second is closed and the third
    // comes from another order.
    pedido(1, "A");
    pedido(2, "A", {{"FECHADO", "1"}});
    pedido(3, "A", {{"SEQUENCIAL_PEDIDO_ORIGEM", "1"}});
    for (int p : {1, 2, 3}) item(p * 10, p);
    struct Caso {
        int direito;  // PERMITE_LIBERAR_PRECO_VENDA
        int pedido;
        bool visivel;
        bool habilitado;
    };
    // The two properties depend on different things. The employee's right decides whether the
    // button shows, and the order decides whether it is enabled; that is why the first case is
    // enabled although hidden.
    const Caso casos[] = {{0, 1, false, true}, {1, 1, true, true}, {1, 2, true, false}, {1, 3, true, false}};
    for (const Caso& c : casos) {
        // The right is changed before the order is opened, so that the form finds the new value
        // when it sets up its buttons.
        exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = " + std::to_string(c.direito));
        abrePedido(c.pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.btnLiberarPrecoVenda->visible(), c.visivel) << c.pedido;
            EXPECT_EQ(d.btnLiberarPrecoVenda->enabled(), c.habilitado) << c.pedido;
        });
    }
}

TEST_F(PedidoForm, PriceReleaseIsRefusedWhileTheMixQuantityRemainsAndNeedsAnItem) {
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
    // 100 are foreseen for the mix and the single item does not cover them, so a quantity remains;
    // the ASSERT below makes sure of that before the refusal is tested.
    pedido(1, "A", {{"QUANTIDADE_PREVISTA", "100"}});
    item(10, 1);
    pedido(2, "A");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_GT(d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
        ASSERT_NE(F_LiberacaoPreco, nullptr);
        ui.answer(forms::mrOk);
        d.btnLiberarPrecoVenda->click();
        EXPECT_EQ(ui.lastMessage().text,
                  "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    });
    // An order without items: nothing happens.
    const std::size_t mensagens = ui.messages().size();
    abrePedido(2, [](TF_DigitacaoPedidoDetalhe& d) { d.btnLiberarPrecoVenda->click(); });
    // Order 2 has no items, so the click must neither show a message nor open the release window.
    // The modal runs list nothing but the detail form, once for each order.
    EXPECT_EQ(ui.messages().size(), mensagens);
    EXPECT_EQ(ui.modalRuns(), std::vector<std::string>(2, "F_DigitacaoPedidoDetalhe"));
}

TEST_F(PedidoForm, PriceReleaseListLivesWithTheForm) {
    // The order form creates the release list hidden and owns it. Destroying the order form must
    // therefore destroy the list and set its global pointer back to null, or later code would
    // follow a dangling pointer.
    auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
    ASSERT_NE(F_LiberacaoPreco, nullptr);
    EXPECT_EQ(F_LiberacaoPreco->owner(), d);
    EXPECT_FALSE(F_LiberacaoPreco->visible());
    forms::Component::destroy(d);
    EXPECT_EQ(F_LiberacaoPreco, nullptr);
}

// ---- Card payment

class CartaoPedido : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        chamadas.clear();
        // The function that asks for the payment link is a global hook. It is kept here and
        // replaced by one that records the order's id and gives back whatever resposta holds at
        // the time of the call, so a test can change the reply later.
        anterior = digitacao_pedido::CriarLinkPagamento;
        digitacao_pedido::CriarLinkPagamento = [this](const std::string& id, std::string& retorno) {
            chamadas.push_back(id);
            retorno = "{}";
            return resposta;
        };
        // Four payment kinds that differ in type and integration: an integrated card, a card with
        // integration 0, a bank slip with integration 1 and a card whose integration is null. Only
        // the first combines both conditions for a link.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) VALUES"
            " (1, 'CARTAO CIELO', 'CT', 1)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) VALUES"
            " (2, 'CARTAO MANUAL', 'CT', 0)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) VALUES"
            " (3, 'BOLETO', 'BO', 1)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) VALUES"
            " (4, 'CARTAO SEM INTEGRACAO', 'CT', NULL)");
    }
    void TearDown() override {
        // The replacement captures this fixture, so it must not stay in the global hook after the
        // test.
        digitacao_pedido::CriarLinkPagamento = anterior;
        PedidoForm::TearDown();
    }
    std::vector<std::string> chamadas;
    std::string resposta = "OK";
    std::function<std::string(const std::string&, std::string&)> anterior;
};

TEST_F(CartaoPedido, OnlyAnIntegratedCardSpeciesAsksForALinkAtEveryCall) {
    struct Caso {
        int pedido;
        const char* especie;
        int chamadas;
    };
    // The third column is the number of links expected after two calls: two for the integrated
    // card and none for the others, including an order without a payment kind.
    const Caso casos[] = {{1, "1", 2}, {2, "2", 0}, {3, "3", 0}, {4, "4", 0}, {5, "NULL", 0}};
    for (const Caso& c : casos) {
        pedido(c.pedido, "A", venda({{"ID_ESPECIE_COBRANCA", c.especie}}));
        // The record is emptied for each case, so that calls made for an earlier order are not
        // counted.
        chamadas.clear();
        abrePedido(c.pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
            // The payment panel follows the card type alone, so it also shows for the cards
            // without integration; the bank slip and the order without a kind hide it. Comparing
            // the first character is enough, as the text for a missing kind starts with N.
            EXPECT_EQ(d.pnlSituacaoPagamento->visible(),
                      c.especie[0] == '1' || c.especie[0] == '2' || c.especie[0] == '4')
                << c.especie;
            d.GeraSuperLinkCartao();
            d.GeraSuperLinkCartao();  // a second save asks for a new link again
            // The order must be back in edit mode after the calls, so that the user can go on
            // working in the form.
            EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        });
        EXPECT_EQ(int(chamadas.size()), c.chamadas) << c.especie;
        if (!chamadas.empty()) {
            // The link is asked for by the order's sequence number, passed as text.
            EXPECT_EQ(chamadas.front(), "1");
        }
    }
}

TEST_F(CartaoPedido, AFailedLinkRaisesTheCauseWithTheOrderSaved) {
    pedido(1, "A", venda({{"ID_ESPECIE_COBRANCA", "1"}}));
    struct Caso {
        const char* resposta;  // "" : the call itself throws
        const char* pedidoCliente;
        const char* mensagem;
    };
    // A failure may come back as a reply other than OK or as an exception from the call. Both must
    // reach the caller as one error, with the same prefix before the cause.
    const Caso casos[] = {
        {"Pedido não foi encontrado, Verifique.", "OC-1",
         "Erro ao comunicar com a Cielo \rPedido não foi encontrado, Verifique."},
        {"", "OC-2", "Erro ao comunicar com a Cielo \rtempo esgotado"},
    };
    for (const Caso& c : casos) {
        resposta = c.resposta;
        // An empty reply marks the case in which the hook is swapped for one that throws. It is
        // the last case, so the swap does not disturb another one.
        if (resposta.empty())
            digitacao_pedido::CriarLinkPagamento = [](const std::string&, std::string&) -> std::string {
                throw std::runtime_error("tempo esgotado");
            };
        abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
            // A pending change is left in the form before the link is asked for. Each case uses
            // its own text, so the query below can tell which one was saved.
            d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString(c.pedidoCliente);
            try {
                d.GeraSuperLinkCartao();
                ADD_FAILURE() << "the failure must reach the caller";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.mensagem);
            }
        });
        // The form closes without saving by itself, so finding the text in the table shows that
        // the order was saved before the link was requested, and that the failure did not undo it.
        EXPECT_EQ(numero(std::string("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = '") +
                         c.pedidoCliente + "'"),
                  1);
    }
    // The card module itself, without a connection of its own to open here.
    digitacao_pedido::CriarLinkPagamento = anterior;
    // The hook kept by SetUp is in place again, so this call goes through the card module itself.
    abrePedido(1, [](TF_DigitacaoPedidoDetalhe& d) {
        try {
            d.GeraSuperLinkCartao();
            ADD_FAILURE() << "no connection, no link";
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 tests for a prefix. Only the prefix is compared,
            // as the cause after it is the module's own.
            EXPECT_EQ(std::string(e.what()).rfind("Erro ao comunicar com a Cielo \r", 0), 0u) << e.what();
        }
    });
}

TEST_F(CartaoPedido, PaymentHistoryOfTheOrderIsShownAndFreed) {
    pedido(1, "A", {{"ID_ESPECIE_COBRANCA", "1"}});
    exec(
        "INSERT INTO ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO,"
        " DATA, VALOR, STATUS) VALUES (1, 1, 'A', SYSDATE, 20, 1)");
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(d.btnSituacaoPagamento->hint(), "Consultar Histórico das Transações de Pagamento");
        // The window must be owned by the order form and loaded with order 1, so that it lists the
        // one transaction inserted above.
        ui.onModal("F_HistoricoTransacaoPagamento", [&](forms::Form& f) {
            auto& h = static_cast<TF_HistoricoTransacaoPagamento&>(f);
            EXPECT_EQ(h.owner(), &d);
            EXPECT_EQ(h.VSequencialPedido, 1);
            EXPECT_EQ(h.Q_HistoricoTransacaoPagamento.recordCount(), 1);
            h.close();
        });
        // An equal number of components before and after the click shows that the history window
        // was freed and does not pile up on the form with each click.
        const std::size_t componentes = d.componentCount();
        d.btnSituacaoPagamento->click();
        EXPECT_EQ(d.componentCount(), componentes);
    });
    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_DigitacaoPedidoDetalhe", "F_HistoricoTransacaoPagamento"}));
}

// ---- Credit-limit request

TEST_F(PedidoForm, CreditRequestStartsARequestOfOriginPdForTheOrdersCustomer) {
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    exec(
        "INSERT INTO ORVEX_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, CODIGO_EMPRESA, SOLICITAR_CREDITO) VALUES ('ORVEX',"
        " 1, 1)");
    // The request is written by a program of its own, so the user needs its insert right besides
    // the permission to request credit.
    exec(
        "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 9085, 1,"
        " 1, 1)");
    exec("UPDATE ORVEX_FIN.CLIENTE SET RAZAO_SOCIAL = 'MERCADO BOM LTDA', TIPO_PESSOA = 'J' WHERE CODIGO_CLIENTE = 10");
    pedido(1, "A");
    pedido(2, "A", {{"CODIGO_ENTIDADE_CLIENTE", "NULL"}});
    abrePedido(1, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The request window opens already inserting, with origin and customer taken from the
        // order; the code field is locked, and only the amount is typed before saving.
        ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
            auto& s = static_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe&>(f);
            EXPECT_EQ(s.MainTable->state(), db::DatasetState::Insert);
            EXPECT_EQ(s.DBT_Origem->caption(), "Pedido Desktop");
            EXPECT_FALSE(s.DBE_Codigo->enabled());
            forms::testing::typeText(*s.DBE_LimiteSolicitado, "2500");
            s.B_Grava->click();
        });
        d.B_SolicitaCredito->click();
        // Both windows of the request are reached through global pointers, which must be null
        // again once the click returns.
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);  // released after the request
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito_Detalhe, nullptr);
    });
    // The origin shown as "Pedido Desktop" is stored as 'PD', and the new request waits in
    // situation 'P' with the amount that was typed.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_FIN.LIMITE_SOLICITACAO WHERE ORIGEM = 'PD' AND CODIGO_CLIENTE = 10"
                     " AND VALOR_SOLICITADO = 2500 AND SITUACAO = 'P'"),
              1);

    // Without a customer on the order nothing is started (showing such an
    // order, the payment kind check cannot read its customer: the error
    // window shows first).
    ui.answer(forms::mrOk);
    abrePedido(2, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(ui.lastMessage().text, "'' não é um valor numérico válido");
        ui.answer(forms::mrOk);
        // The missing customer is reported first and db::Abort then ends the click, so no request
        // window has to be handled here.
        EXPECT_THROW(d.B_SolicitaCreditoClick(d.B_SolicitaCredito), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "É Necessário Selecionar um Cliente Para Solicitar Crédito");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);
    });
    // Still the one request from order 1.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_FIN.LIMITE_SOLICITACAO"), 1);
}

// ---- Over the demo database: the hand-over of an order line and the picture

class PedidoComercialDemo : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        // The database has a name of its own, different from that of the item demo, so the two
        // fixtures do not share data within one process. The owner session keeps it alive while
        // BRUNO's session works on it.
        const std::string uri = "file:orders_form_comercial_demo?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        session = oracle::openEmbedded({uri, "BRUNO", "Senha-Mista9"});
        executa(*session, "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        executa(*session, "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
        database.setHandle(session.get());
        // An order of client 101 through agent 60, table 51 and condition "28",
        // paid by card, with one line of product 6000 at 68.00.
        executa(*owner, "UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1 WHERE USERNAME = 'BRUNO'");
        // The order carries both the customer code 101 and the customer's entity 1001. The codes
        // are kept different on purpose of the check below, where the release must receive the
        // entity.
        executa(
            *owner,
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " CODIGO_ENTIDADE_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,"
            " ID_ESPECIE_COBRANCA, CARTAO_SITUACAO, SITUACAO, FECHADO, DATA_EMISSAO) VALUES (9700, '9700', 1, 101,"
            " 1001, 60, 51, 50, 700, 'P', 'A', 0, TRUNC(SYSDATE))");
        executa(*owner,
                "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
                " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (9701, 9700, 6000, 'P', 20, 68)");
        // Agent 60, known to the form by its entity 900, sells by card.
        executa(*owner,
                "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (900,"
                " 700)");
        // The list is created and searched only after the order exists, since the search has to
        // find exactly that one row.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText("9700");
        lista->B_LocalizaClick(lista);
    }
    void TearDown() override {
        // The form is deleted while the database still has its session; clearing the handle first
        // would leave its queries without a connection.
        delete lista;
        database.setHandle(nullptr);
    }
    static void executa(db::SqlSession& s, const std::string& sql) {
        std::vector<db::BoundParam> none;
        s.execute(sql, none);
    }
    // Reads through the owner's session rather than the form's, so it sees what was really stored.
    // A query without rows throws through at().
    double numero(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return db::toFloat(owner->execute(sql, none).rows.at(0).at(0), sql);
    }
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        // Without exactly one order in the list, the click below could open the wrong order or
        // none.
        ASSERT_EQ(lista->MainTable->recordCount(), 1);
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            passo(d);
            // A step may leave the order in edit mode; the edit is dropped so that closing saves
            // nothing.
            if (d.MainTable->editing()) d.MainTable->cancel();
            d.setModalResult(forms::mrCancel);
        });
        lista->B_AlteraClick(lista->B_Altera);
    }

    // Members are destroyed from the last to the first, so the database object goes before the
    // sessions, and the user session before the owner.
    forms::testing::ScriptedUi ui;
    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    TF_DigitacaoPedido* lista = nullptr;
};

// Three runs of the same button: the first inserts a release for the order line, the second finds
// that release and alters it, and the third fails inside the editor. The hand-over list must be
// empty after each of them.
TEST_F(PedidoComercialDemo, ItemPriceIsReleasedNewThenTheItemsOwnReleaseIsAltered) {
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.btnLiberarPrecoVenda->visible());
        ASSERT_TRUE(d.btnLiberarPrecoVenda->enabled());
        // The editor belongs to the release list and is reused by the three runs, so this
        // reference stays valid throughout.
        TF_LiberacaoPrecoDetalhe& editor = *F_LiberacaoPreco->F_LiberacaoPrecoDetalhe;
        ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& f) {
            ASSERT_EQ(editor.vLiberacaoTelaPedido.size(), 1u);
            // The hand-over translates the order's keys into the codes the release uses: agent 60
            // becomes entity 900, product 6000 becomes code 1010 and payment condition 50 becomes
            // "28". Price and line number are passed as they are.
            const TLiberacaoTelaPedido& r = editor.vLiberacaoTelaPedido.front();
            EXPECT_EQ(r.CODIGO_CLIENTE, 1001);
            EXPECT_EQ(r.CODIGO_REPRESENTANTE, 900);
            EXPECT_EQ(r.NUMERO_TABELA, 51);
            EXPECT_EQ(r.CODIGO_PRODUTO, 1010);
            EXPECT_EQ(r.PRECO_LIBERADO, 68);
            EXPECT_EQ(r.PESO_MINIMO_LIBERACAO, 0);  // the table negotiates no quantity
            EXPECT_EQ(r.SEQUENCIAL_ITEM_PEDIDO, 9701);
            EXPECT_EQ(r.CODIGO_CONDICAO_PAGAMENTO, "28");
            EXPECT_EQ(editor.MainTable->state(), db::DatasetState::Insert);
            editor.B_Grava->click();
            f.close();
        });
        d.btnLiberarPrecoVenda->click();
        // An entry left behind would be taken up by the next release, so the list is emptied as
        // soon as the editor returns.
        EXPECT_TRUE(editor.vLiberacaoTelaPedido.empty());
        EXPECT_TRUE(d.Q_Item_Pedido->active());
        EXPECT_EQ(numero("SELECT PRECO_LIBERADO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_ITEM_PEDIDO = 9701"),
                  68);

        // The line's own release now comes first: only the released price changes.
        executa(*owner, "UPDATE ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 69 WHERE SEQUENCIAL_ITEM_PEDIDO = 9701");
        // The price was changed by another session, so the query is closed and opened again to
        // bring the 69 into the form.
        d.Q_Item_Pedido->close();
        d.Q_Item_Pedido->open();
        ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& f) {
            // Edit instead of Insert shows that the release already tied to this line was found.
            EXPECT_EQ(editor.MainTable->state(), db::DatasetState::Edit);
            EXPECT_EQ(editor.MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 9701);
            editor.B_Grava->click();
            f.close();
        });
        d.btnLiberarPrecoVenda->click();
        EXPECT_TRUE(editor.vLiberacaoTelaPedido.empty());

        // A failing editor still empties the hand-over and shows the items again.
        ui.onModal("F_LiberacaoPrecoDetalhe", [](forms::Form&) { throw std::runtime_error("falha no editor"); });
        // The click handler is called directly and must let the editor's exception through, yet
        // still clean up on the way out.
        EXPECT_THROW(d.btnLiberarPrecoVendaClick(d.btnLiberarPrecoVenda), std::runtime_error);
        EXPECT_TRUE(editor.vLiberacaoTelaPedido.empty());
        EXPECT_TRUE(d.Q_Item_Pedido->active());
    });
    EXPECT_EQ(numero("SELECT PRECO_LIBERADO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_ITEM_PEDIDO = 9701"), 69);
    // One row with the price 69 proves that the second run changed the first release instead of
    // adding another.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_ITEM_PEDIDO = 9701"), 1);
}

// Shows the form with everything the card order brings into view: the payment panel, the release
// button and the credit request. The picture itself is written only when ORVEX_SCREENS is set.
TEST_F(PedidoComercialDemo, CardOrderWithTheReleaseButtonDrawnToAPicture) {
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_TRUE(d.pnlSituacaoPagamento->visible());
        EXPECT_TRUE(d.btnLiberarPrecoVenda->visible());
        EXPECT_TRUE(d.B_SolicitaCredito->visible());
        if (const char* dir = std::getenv("ORVEX_SCREENS"))
            forms::renderToPng(d, std::string(dir) + "/TF_DigitacaoPedidoDetalhe_Cartao.png");
    });
}

}  // namespace
