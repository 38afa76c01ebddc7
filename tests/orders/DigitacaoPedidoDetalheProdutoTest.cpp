// The order item form over the order form's item dataset: product entry and
// its checks, quantities, weights and stock, the proposed price and the
// commission rights, the buttons, and the window drawn with two items.
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"
#include "tests/orders/PedidoFormFixture.h"

#include "erp/demo/DemoData.h"

#include "framework/U_PesquisaGlobal5.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"

#include <algorithm>
#include <cstdlib>

namespace {

using orders_test::PedidoForm;

// Prepares one sale order, 64001, on price table 1 for agent 7, plus products that differ in the
// one trait a check looks at. Tests open the item form through comItem, which goes by way of the
// order form because the item dataset lives there. What a step does not save is discarded when it
// ends, so counts made after comItem see only what was really posted.
class ItemForm : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        exec("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'QUILOGRAMA')");
        exec("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
        exec(
            "INSERT INTO ORVEX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (64010, 'FRANGO', 'P')");
        exec("INSERT INTO ORVEX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (64011, 'CAIXA', 'P')");
        exec("INSERT INTO ORVEX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (64013, 'FRETE', 'S')");
        // The arguments after the key are the unit, the weight unit, the net weight, the unit
        // kind, the default shipping mode, the material and the line. 64010 is sold by the
        // kilogram, 64011 is a box weighing 2.5 kg, and 64013 has no weight unit and a material of
        // type S. Many expected numbers below rest on the 2.5.
        produto(64010, "KG", "NULL", 1, "P", "B", 64010, 640);
        produto(64011, "CX", "'KG'", 2.5, "U", "L", 64011, 640);
        produto(64012, "KG", "NULL", 1, "P", "L", 64010, 641);  // a line the agent does not sell
        produto(64013, "UN", "NULL", 1, "U", "L", 64013, 640);
        produto(64014, "KG", "NULL", 1, "P", "L", 64010, 640);  // not in the table
        // 64014 is left out on purpose, which makes it the product that the table check refuses.
        // The others cost 12, the price behind the totals checked further down.
        for (int p : {64010, 64011, 64012, 64013})
            exec(
                "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO,"
                " PRECO) VALUES (" +
                std::to_string(p) + ", 1, " + std::to_string(p) + ", 12)");
        exec(
            "INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA, COMISSAO) VALUES (7,"
            " 640, 3)");
        // The table's prices are proposed, not typed.
        exec(
            "INSERT INTO ORVEX_VEN.TIPO_TABELA (ID_TIPO_TABELA, DESCRICAO, PERMITIR_ALTERAR_PRECO) VALUES (64001,"
            " 'FIXA', 0)");
        exec("UPDATE ORVEX_VEN.TABELA_PRECO SET ID_TIPO_TABELA = 64001 WHERE SEQUENCIAL_TABELA_PRECO = 1");
        pedido(64001, "A", venda());
    }
    void produto(int seq, const char* unidade, const char* unidadePeso, double peso, const char* tipo,
                 const char* forma, int material, int linha) {
        // `unidade` is quoted here while `unidadePeso` goes into the statement as it is, so a
        // caller passes either NULL or a value with its own quotes, as "'KG'".
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA,"
            " CODIGO_UNIDADE_PESO, PESO_LIQUIDO, QUANTIDADE_EMBALAGEM, TIPO_UNIDADE_EXPEDICAO, FORMA_EXPEDICAO_PADRAO,"
            " CODIGO_MATERIAL, SEQUENCIAL_LINHA) VALUES (" +
            std::to_string(seq) + ", '" + std::to_string(seq) + "', 'PRODUTO " + std::to_string(seq) + "', '" +
            unidade + "', " + unidadePeso + ", " + std::to_string(peso) + ", 1, '" + tipo + "', '" + forma + "', " +
            std::to_string(material) + ", " + std::to_string(linha) + ")");
    }
    void itemDe(int seq, int produto, const char* tipo, double quantidade, double preco,
                const std::string& colunas = "", const std::string& valores = "") {
        // Extra columns go in after MODO_EMBARQUE, so both `colunas` and `valores` have to start
        // with a comma and list their entries in the same order. The item is written straight to
        // the table with mode L, without passing the form's checks, which lets a test start from
        // states that the form might refuse.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE" +
            colunas + ") VALUES (" + std::to_string(seq) + ", 64001, " + std::to_string(produto) + ", '" + tipo +
            "', " + std::to_string(quantidade) + ", " + std::to_string(preco) + ", 'L'" + valores + ")");
    }
    // Runs the item form on a new item of order 64001 (or on item `seq`).
    void comItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& passo, int seq = 0) {
        // The dataset is reopened on order 64001 once the order form is up, so that it holds the
        // rows the test has just inserted. Then the item form is opened on it, runs `passo` and
        // closes, all before this call returns.
        abrePedido(64001, [&](TF_DigitacaoPedidoDetalhe& d) {
            d.Q_Item_Pedido->close();
            d.Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
            d.Q_Item_Pedido->open();
            if (seq) {
                // The dataset has to stand on the item before the form opens, and modifica_item
                // tells that an existing item is meant and not a new one. If the item is missing,
                // the ASSERT leaves the callback before the item form is opened.
                ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(seq))}));
                d.modifica_item = true;
            }
            // The handler is registered before AbreDigitacaoItem, because that call shows the form
            // as a modal window and returns only when it has closed.
            ui.onModal("F_DigitacaoPedidoDetalheProduto", [&](forms::Form& f) {
                auto& form = static_cast<TF_DigitacaoPedidoDetalheProduto&>(f);
                passo(form);
                // A step that saved or left has closed the form by itself and skips this part.
                // Otherwise the row being edited is cancelled first, then the updates still held
                // are dropped, and the cancel result ends the modal window.
                if (form.visible()) {
                    db::Query& it = *d.Q_Item_Pedido;
                    if (it.editing()) it.cancel();
                    it.cancelUpdates();
                    form.setModalResult(forms::mrCancel);
                }
            });
            d.AbreDigitacaoItem();
            // Put back to false so that the flag of an altered item does not outlive the item
            // form.
            d.modifica_item = false;
        });
    }
    // The item form has no item dataset of its own: it edits the order form's, so field values set
    // here are the ones its handlers read.
    static db::Query& itemDo(TF_DigitacaoPedidoDetalheProduto& f) { return *f.pedido().Q_Item_Pedido; }
    // Types a product code and leaves the edit.
    static void digitaProduto(TF_DigitacaoPedidoDetalheProduto& f, const std::string& codigo) {
        // Both the field and the edit's text are set, as typing would leave them, and the exit
        // handler is then called directly. The checks therefore run at once, and a refusal reaches
        // the test as an exception.
        itemDo(f).fieldByName("CODIGO_PRODUTO").setAsString(codigo);
        f.Codigo_Produto->setText(codigo);
        f.Codigo_ProdutoExit(f.Codigo_Produto);
    }
    std::vector<std::string> textos() const {
        std::vector<std::string> t;
        for (const auto& m : ui.messages()) t.push_back(m.text);
        return t;
    }
};

// ---- Product entry

TEST_F(ItemForm, TheProductCodesChecksRefuseInOrder) {
    // Released on the 1st and blocked on the 10th, so 64011 is blocked on the order's day. 64010
    // below has the same two dates the other way round, which shows that the date decides and not
    // the mere existence of a block.
    exec(
        "INSERT INTO ORVEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
        " VALUES (64001, 64011, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'L')");
    exec(
        "INSERT INTO ORVEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
        " VALUES (64002, 64011, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'B')");
    // Blocked and later released: the latest row counts.
    exec(
        "INSERT INTO ORVEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
        " VALUES (64003, 64010, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'B')");
    exec(
        "INSERT INTO ORVEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO, CODIGO_MATERIAL, DATA, TIPO)"
        " VALUES (64004, 64010, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'L')");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        // Outside the item's table: refused before anything else, code and name emptied.
        ui.answer(forms::mrOk);
        // The answer is queued before the step that asks, since the message appears and is
        // answered inside the call. The same pattern is used wherever a message is expected.
        EXPECT_THROW(digitaProduto(f, "64014"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Este produto não pertence à tabela de preço selecionada ! ");
        EXPECT_TRUE(it.fieldByName("CODIGO_PRODUTO").isNull());
        // Outside the agent's lines: a two-line warning, the code emptied, no abort.
        ui.answer(forms::mrOk);
        // Unlike the other two refusals this one returns normally, so code after the exit handler
        // goes on running. The emptied code and the missing price are what show that the product
        // was not taken.
        EXPECT_NO_THROW(digitaProduto(f, "64012"));
        EXPECT_EQ(ui.lastMessage().text,
                  "Este produto pertence a uma linha que não está liberada para o agente.\n"
                  "Verifique as preferências do cadastro do agente.");
        EXPECT_TRUE(it.fieldByName("CODIGO_PRODUTO").isNull());
        EXPECT_TRUE(it.fieldByName("VALOR_UNITARIO").isNull());
        // A blocked material.
        ui.answer(forms::mrOk);
        EXPECT_THROW(digitaProduto(f, "64011"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Não é possível realizar esta operação com um material bloqueado");
        EXPECT_EQ(ui.lastMessage().caption, "Material bloqueado");
        // Released again: accepted, with its data and the table's price.
        const auto vistas = ui.messages().size();
        // The count of messages is compared, not the last text, because the refusals above have
        // already left messages behind.
        digitaProduto(f, "64010");
        EXPECT_EQ(ui.messages().size(), vistas);
        EXPECT_EQ(it.fieldByName("NOME").asString(), "PRODUTO 64010");
        EXPECT_EQ(it.fieldByName("VALOR_UNITARIO").asFloat(), 12);
        EXPECT_EQ(f.sequencial_produto, 64010);
        // The product's line is also passed on to the order form, not kept in the item form alone.
        EXPECT_EQ(f.pedido().sequencial_linha, 640);
    });
}

TEST_F(ItemForm, TheLookupsOfferTheAgentsProductsOfTheTableAndTheCampaignsOfTheProduct) {
    F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    // The search form is a global that the buttons' handlers use. The guard clears the pointer
    // before the form is destroyed and runs however the test ends, so no later test finds a
    // dangling form.
    auto libera = core::onScopeExit([] { forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr)); });
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
        " DATA_VIGENCIA_FINAL) VALUES (64501, 1, 'QUEIMA', TO_DATE('01/12/2026', 'DD/MM/YYYY'),"
        " TO_DATE('31/12/2026', 'DD/MM/YYYY'))");
    // This campaign ended in November, before the order's day, and is the one that the lookup has
    // to leave out. Both campaigns price 64011, so the dates are the only difference that counts.
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
        " DATA_VIGENCIA_FINAL) VALUES (64502, 1, 'PASSADA', TO_DATE('01/11/2026', 'DD/MM/YYYY'),"
        " TO_DATE('30/11/2026', 'DD/MM/YYYY'))");
    for (int c : {64501, 64502})
        exec("INSERT INTO ORVEX_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO, PRECO) VALUES (" +
             std::to_string(c) + ", 64011, 9)");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        std::vector<std::string> oferecidos;
        std::string titulo;
        auto escolhe = [&](int coluna, const std::string& valor) {
            // The handler runs after `escolhe` has returned, so the column and the value are
            // captured by copy while the results go to the outer variables. It first collects
            // everything the lookup offers, then walks again to stop on the wanted row; OK takes
            // the row the query stands on.
            ui.onModal("F_PesquisaGlobal5", [&, coluna, valor](forms::Form& p) {
                titulo = p.caption();
                auto& q = static_cast<TF_PesquisaGlobal5&>(p).Query;
                oferecidos.clear();
                for (q.first(); !q.eof(); q.next()) oferecidos.push_back(q.field(coluna).asString());
                for (q.first(); !q.eof() && q.field(coluna).asString() != valor;) q.next();
                p.setModalResult(forms::mrOk);
            });
        };
        escolhe(1, "64011");
        f.B_ProdutoClick(f.B_Produto);
        // 64012 is missing for its line and 64014 for having no price in the table. The code check
        // applies the same two rules to a typed product.
        EXPECT_EQ(oferecidos, (std::vector<std::string>{"64010", "64011", "64013"}));
        EXPECT_EQ(itemDo(f).fieldByName("NOME").asString(), "PRODUTO 64011");
        escolhe(0, "64501");
        f.B_CampanhaClick(f.B_Campanha);
        EXPECT_EQ(titulo, "Pesquisa Campanha FIFO");
        EXPECT_EQ(oferecidos, (std::vector<std::string>{"64501"}));
        // The search form is shared, so its caption has to be back to the general one after the
        // campaign lookup. The title was read inside the handler because it differs only while the
        // window is open.
        EXPECT_EQ(F_PesquisaGlobal5->caption(), "Pesquisa");
        EXPECT_EQ(itemDo(f).fieldByName("DESCRICAO_CAMPANHA").asString(), "QUEIMA");
    });
}

// Four earlier items try to mislead the search: an older order's code, another customer's code in
// a later order, and an item of the latest order without a code. The right answer is the code of
// the newest order of this customer that has one.
TEST_F(ItemForm, TheCustomersCodeComesFromItsLatestOrderOfTheProduct) {
    pedido(64002, "F", venda());
    pedido(64003, "F", venda());
    pedido(64004, "F", venda({{"CODIGO_CLIENTE", "11"}}));
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " CODIGO_PRODUTO_CLIENTE) VALUES (64201, 64002, 64010, 'ANTIGO')");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " CODIGO_PRODUTO_CLIENTE) VALUES (64202, 64003, 64010, 'RECENTE')");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " CODIGO_PRODUTO_CLIENTE) VALUES (64203, 64004, 64010, 'OUTRO CLIENTE')");
    // This item has the highest key of the customer's own and no code. Taking simply the last item
    // would give an empty code in place of RECENTE.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO)"
        " VALUES (64204, 64003, 64010)");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        digitaProduto(f, "64010");
        EXPECT_TRUE(itemDo(f).fieldByName("CODIGO_PRODUTO_CLIENTE").isNull());  // not asked of this customer
        // The flag belongs to the order form and is read when the product is entered, so the same
        // product has to be typed again for it to take effect.
        f.pedido().vExigeInfPedidoCompraXML = 1;
        digitaProduto(f, "64010");
        EXPECT_EQ(itemDo(f).fieldByName("CODIGO_PRODUTO_CLIENTE").asString(), "RECENTE");
    });
}

TEST_F(ItemForm, ANewItemTakesTheProductsShippingData) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        struct Caso {
            const char* codigo;
            const char* modo;
            const char* tipo;
        };
        // 64011 and 64010 take the shipping mode they are registered with. 64013, whose material
        // is of type S, is registered with L and still ends with B.
        for (const Caso& c : {Caso{"64011", "L", "U"}, Caso{"64010", "B", "P"}, Caso{"64013", "B", "U"}}) {
            SCOPED_TRACE(c.codigo);
            // The remembered product is emptied and the shipping mode enabled again, so each round
            // starts as a first entry and not from what the product before it left behind.
            f.Old_produto = "";
            f.dbRgFormaExpedicao->setEnabled(true);
            digitaProduto(f, c.codigo);
            EXPECT_EQ(it.fieldByName("MODO_EMBARQUE").asString(), c.modo);
            EXPECT_EQ(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), c.tipo);
        }
        // The last product entered was 64013, whose unit is UN.
        EXPECT_EQ(it.fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), "UN");
    });
}

// The two buttons differ on an empty item: "Novo" stays silent and keeps the row in insert, while
// "Grava" shows a message and aborts. In both cases the form stays open and nothing reaches the
// table.
TEST_F(ItemForm, NovoWithoutAProductOnlyFocusesAndGravaRefuses) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        f.B_NovoClick(f.B_Novo);
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(itemDo(f).state(), db::DatasetState::Insert);
        ui.answer(forms::mrOk);
        EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Informe os dados antes de gravar !");
        EXPECT_TRUE(f.visible());
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 0);
}

TEST_F(ItemForm, EnterOnAnEmptyCodeClosesWithoutAQuestion) {
    bool fechou = false;
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        // With a quantity typed the row does hold unsaved data, so closing without a message shows
        // that an empty product code alone decides.
        itemDo(f).fieldByName("QUANTIDADE").setAsFloat(3);  // something typed, no product
        forms::Key enter = forms::keys::enter;
        f.Codigo_Produto->onKeyDown(f.Codigo_Produto, enter, {});
        // Either sign counts as closed: the window already hidden, or a modal result set that will
        // end it. The value is kept in an outer variable because the form no longer exists when it
        // is checked.
        fechou = !f.visible() || f.modalResult() != forms::mrNone;
    });
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ItemForm, EnterMovesOnAsTabAndNumbersTakeNoLetters) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        digitaProduto(f, "64010");
        f.DBEdit2->setFocus();
        ASSERT_EQ(f.activeControl(), f.DBEdit2);
        forms::testing::pressKey(f, forms::keys::enter);
        // The focus goes from the quantity to the shipping mode and then leaves that too, so a
        // radio group does not hold Enter back.
        EXPECT_EQ(f.activeControl(), f.dbRgFormaExpedicao);
        forms::testing::pressKey(f, forms::keys::enter);
        EXPECT_NE(f.activeControl(), f.dbRgFormaExpedicao);
        // A quantity or price takes no letters.
        for (forms::DBEdit* e : {f.DBEdit2, f.DBEdit3}) {
            e->setFocus();
            e->setText("");
            // The letters are dropped one by one and the decimal comma is kept, so "1a2,5x" leaves
            // "12,5" and does not reject the text as a whole.
            forms::testing::typeText(*e, "1a2,5x");
            EXPECT_EQ(e->text(), "12,5");
        }
    });
}

// Two items are entered in a row. The first is saved and makes room for an empty one; the second
// passes the form's checks and then fails in the database, which must come out as DatabaseError
// and not as the silent Abort of a refused check.
TEST_F(ItemForm, NovoSavesTheItemAndStartsTheNext) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        // The keys are given by hand so that the saved row can be found by 64101 afterwards.
        it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(64101);
        it.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        digitaProduto(f, "64010");
        it.fieldByName("QUANTIDADE").setAsFloat(4);
        f.B_NovoClick(f.B_Novo);
        EXPECT_EQ(it.state(), db::DatasetState::Insert);
        EXPECT_TRUE(it.fieldByName("CODIGO_PRODUTO").isNull());
        EXPECT_FALSE(f.Gravou);  // the next item is not saved yet
        // A failure that is no check's refusal reaches the error window.
        it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(64102);
        it.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        digitaProduto(f, "64011");
        it.fieldByName("QUANTIDADE").setAsFloat(2);  // passes the item checks, fails in the database
        // The session fails on the statement that matches this text. It has to be cleared once the
        // error is seen, so that the steps which discard the item and close the form do not run
        // with it.
        session->failOn = "INSERT /*PRG#270*/ INTO ORVEX_VEN.ITEM_PEDIDO";
        EXPECT_THROW(f.B_NovoClick(f.B_Novo), db::DatabaseError);
        session->failOn.clear();
        EXPECT_FALSE(f.Gravou);
    });
    // 4 kg at the table's 12 make 48. The count of 1 below shows that the failed second item left
    // no row.
    EXPECT_EQ(numero("SELECT QUANTIDADE * VALOR_UNITARIO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO ="
                     " 64101"),
              48);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 1);
}

// The form is opened on a stored item, which takes another path than a new one: the product can no
// longer be changed, the stored unit kind is kept, and Quantidade starts with the 10 already
// saved.
TEST_F(ItemForm, AnExistingItemOpensWithItsStoredUnitKind) {
    itemDe(64101, 64010, "P", 10, 2);
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            db::Query& it = itemDo(f);
            EXPECT_EQ(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P");
            EXPECT_EQ(f.vUnidadeMedida, "KG");
            EXPECT_FALSE(f.Codigo_Produto->enabled());
            EXPECT_EQ(f.Quantidade, 10);
            it.fieldByName("QUANTIDADE").setAsFloat(11);
            f.B_GravaClick(f.B_Grava);
        },
        64101);
    EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), 11);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE TIPO_UNIDADE_MEDIDA = 'P'"), 1);
}

// Each refusal is cured by one insert before the next is looked for, so the sequence of messages
// gives the order of the checks: payment condition, blocked table, then owner. A check moved ahead
// of another would show its text too early.
TEST_F(ItemForm, PerItemPriceTablesAreCheckedInOrder) {
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO)"
        " VALUES (64002, 64002, 1, 'CA')");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        f.Q_TabelaPreco->close();
        // The statement behind the table list is replaced so that its one row is table 64002. The
        // dataset is closed before the text changes and opened after, which leaves it standing on
        // the table to be checked.
        f.Q_TabelaPreco->sql().setText(
            "SELECT SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA FROM ORVEX_VEN.TABELA_PRECO WHERE"
            " SEQUENCIAL_TABELA_PRECO = 64002");
        f.Q_TabelaPreco->open();
        // Queues the answer, expects the abort and compares the text, so each call stands for one
        // refused check.
        auto falha = [&](const char* texto) {
            ui.answer(forms::mrOk);
            EXPECT_THROW(f.validaTabelaPrecoItem(nullptr), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, texto);
        };
        falha(
            "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada "
            "neste Item !");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO)"
            " VALUES (64002, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO,"
            " SITUACAO, DATA) VALUES (64001, 64002, 'B', TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
        falha("Não é possível realizar esta operação com uma Tabela Bloqueada!");
        // The release of the 5th comes after the block of the 1st and lifts it, as the latest
        // occurrence counts.
        exec(
            "INSERT INTO ORVEX_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO,"
            " SITUACAO, DATA) VALUES (64002, 64002, 'L', TO_DATE('05/12/2026', 'DD/MM/YYYY'))");
        falha("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO) VALUES"
            " (7, 64002)");
        // With the condition registered, the block lifted and the table given to agent 7, all
        // three checks pass.
        EXPECT_TRUE(f.validaTabelaPrecoItem(nullptr));
        // The customer's own table takes the agent's place.
        exec("INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (10, 1)");
        falha("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    });
}

TEST_F(ItemForm, ThePriceTableListIsTheOrdersStatementFilteredByItsVariation) {
    // With this setting on, each item may have its own price table, and the form fills its list.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET MULTI_TABELA_APP_PEDIDO = 1");
    const struct {
        int seq;
        const char* variacao;
        const char* tipo;
    } tabelas[] = {{64002, "0", "NULL"}, {64003, "1", "'I'"}, {64004, "NULL", "NULL"}, {64005, "1", "'P'"}};
    for (const auto& t : tabelas)
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
            " VARIACAO_UNIDADE_VENDIDA, TIPO_QTDE_NEGOCIADA) VALUES (" +
            std::to_string(t.seq) + ", " + std::to_string(t.seq) + ", 1, 'UN', " + t.variacao + ", " + t.tipo + ")");
    // 64004 is not given to the agent, so it stays out of the first list and appears only once the
    // customer gets it as its own.
    for (int t : {64002, 64003, 64005})
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO) VALUES"
            " (7, " +
            std::to_string(t) + ")");
    auto listadas = [&] {
        std::vector<double> seqs;
        // The item form is opened afresh for each reading, so the list is built again from the
        // rows as they are then. The keys are sorted because the order of the list is not what is
        // tested.
        comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
            for (f.Q_TabelaPreco->first(); !f.Q_TabelaPreco->eof(); f.Q_TabelaPreco->next())
                seqs.push_back(f.Q_TabelaPreco->fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat());
            std::sort(seqs.begin(), seqs.end());
        });
        return seqs;
    };
    // The agent's tables of the order's kind; a table without the variation
    // flag is a plain one, as the order's own table 1.
    EXPECT_EQ(listadas(), (std::vector<double>{1, 64002}));
    // A customer with tables of its own gets only those.
    exec("INSERT INTO ORVEX_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (10, 64004)");
    EXPECT_EQ(listadas(), (std::vector<double>{64004}));
    // An order on a table that varies by units sold lists the tables
    // negotiated the same way.
    exec("DELETE FROM ORVEX_FIN.CLIENTE_TABELA_PRECO");
    exec(
        "UPDATE ORVEX_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1, TIPO_QTDE_NEGOCIADA = 'I' WHERE"
        " SEQUENCIAL_TABELA_PRECO = 1");
    // 64005 varies too but is negotiated as P, and 64002 is plain, so both drop out. Table 1 stays
    // because it now carries the same flag and kind as the order asks for.
    EXPECT_EQ(listadas(), (std::vector<double>{1, 64003}));
}

TEST_F(ItemForm, TheItemsToolbarFollowsWhetherTheOrderMayBeAltered) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        // The list form's origin decides whether the order may be altered. It is put back before
        // the step ends, so that the closing of both forms runs under the origin they were opened
        // with.
        const std::string origem = lista->origem;
        for (const auto& [o, altera] : {std::pair{"CA", true}, std::pair{"CO", false}}) {
            SCOPED_TRACE(o);
            lista->origem = o;
            f.AplicaPermissoesPedido();
            EXPECT_EQ(f.B_Grava->enabled(), altera);
            EXPECT_EQ(f.B_Novo->enabled(), altera);
            // Leaving has to be possible in both cases, or a user could not get out of an item
            // that may only be looked at.
            EXPECT_TRUE(f.B_Sair->enabled());
        }
        lista->origem = origem;
    });
}

TEST_F(ItemForm, PerItemTablesAreListedAndChangingOneEmptiesTheProduct) {
    exec("UPDATE ORVEX.CONFIG_ORVEX SET MULTI_TABELA_APP_PEDIDO = 1");
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
        " DESCRICAO) VALUES (64002, 64002, 1, 'UN', 'ATACADO')");
    // This table varies by units sold while the order's table 1 does not, so it is left out of the
    // list although the agent has it. That leaves tables 1 and 64002, the 2 records expected
    // below.
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
        " DESCRICAO, VARIACAO_UNIDADE_VENDIDA) VALUES (64003, 64003, 1, 'UN', 'MIX', 1)");
    for (int t : {64002, 64003})
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO) VALUES"
            " (7, " +
            std::to_string(t) + ")");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        EXPECT_TRUE(f.pnlTabelaPreco->visible());
        EXPECT_TRUE(f.cmbTabelaPreco->enabled());
        EXPECT_EQ(f.Q_TabelaPreco->recordCount(), 2);  // the order's kind of table only
        EXPECT_EQ(it.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat(), 1);
        EXPECT_EQ(f.vSequencialTabelaPreco, 1);
        digitaProduto(f, "64010");
        // Setting the key alone does not run the form's handler, so the close-up is called after
        // it, as picking a row would do. The product was accepted under table 1, so it is emptied
        // and has to be entered again for the new table.
        f.cmbTabelaPreco->setKeyValue(db::Value(64002.0));
        f.cmbTabelaPrecoCloseUp(f.cmbTabelaPreco);
        EXPECT_EQ(f.vSequencialTabelaPreco, 64002);
        EXPECT_TRUE(it.fieldByName("CODIGO_PRODUTO").isNull());
        EXPECT_EQ(it.fieldByName("SEQUENCIAL_TABELA_PRECO").asFloat(), 64002);
    });
}

TEST_F(ItemForm, AnEnteredPriceSavesTheItemAndStartsTheNext) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(64101);
        it.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        digitaProduto(f, "64010");
        it.fieldByName("QUANTIDADE").setAsFloat(5);
        // Leaving the price works as "Novo" does once there is a quantity: the item is posted and
        // an empty one starts.
        f.DBEdit3Exit(f.DBEdit3);
        EXPECT_EQ(it.state(), db::DatasetState::Insert);
        EXPECT_TRUE(it.fieldByName("CODIGO_PRODUTO").isNull());
        // Without a quantity the item stays.
        it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(64102);
        it.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        digitaProduto(f, "64011");
        f.DBEdit3Exit(f.DBEdit3);
        // The product is still in the row, which shows that no new item was started. The count of
        // 1 after the form closes shows that it was not saved either.
        EXPECT_EQ(it.fieldByName("CODIGO_PRODUTO").asString(), "64011");
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 1);
    // 5 kg at the proposed 12 make 60.
    EXPECT_EQ(numero("SELECT VALOR_UNITARIO * QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), 60);
}

TEST_F(ItemForm, CampaignsAreRefusedWhenUnknownOrOutOfDate) {
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DESCRICAO, DATA_VIGENCIA_INICIAL,"
        " DATA_VIGENCIA_FINAL) VALUES (64501, 1, 'QUEIMA', TO_DATE('01/12/2026', 'DD/MM/YYYY'),"
        " TO_DATE('10/12/2026', 'DD/MM/YYYY'))");
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO, PRECO) VALUES (64501, 64010,"
        " 9)");
    // The campaign is tied to the order's agent and price table, so neither can be the reason for
    // a refusal and the end date of the 10th is left as the sole obstacle.
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO_REPRESENTANTE (ID_CAMPANHA_FIFO, CODIGO_REPRESENTANTE) VALUES (64501, 7)");
    exec(
        "INSERT INTO ORVEX_VEN.CAMPANHA_FIFO_TABELA_PRECO (ID_CAMPANHA_FIFO, SEQUENCIAL_TABELA_PRECO) VALUES (64501,"
        " 1)");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        digitaProduto(f, "64010");
        it.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(64999);
        ui.answer(forms::mrOk);
        EXPECT_THROW(f.edtI_CamanhaFIFOExit(nullptr), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Não foi localizado Campanha. Por favor verifique.");
        // An unknown campaign is emptied from the item, so the wrong number cannot be saved later.
        EXPECT_TRUE(it.fieldByName("ID_CAMPANHA_FIFO").isNull());
        it.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(64501);
        ui.answer(forms::mrOk);
        EXPECT_THROW(f.edtI_CamanhaFIFOExit(nullptr), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "Data de vigência da campanha 64501 está fora da data de emissão deste pedido!");
        exec("UPDATE ORVEX_VEN.CAMPANHA_FIFO SET DATA_VIGENCIA_FINAL = TO_DATE('31/12/2026', 'DD/MM/YYYY')");
        // The number is not typed again, so the refusal by date left 64501 in the field, where the
        // unknown number was emptied. Extending the end to the 31st is enough for the same entry
        // to pass.
        f.edtI_CamanhaFIFOExit(nullptr);
        EXPECT_EQ(it.fieldByName("DESCRICAO_CAMPANHA").asString(), "QUEIMA");
    });
}

// ---- Quantities, weights and stock

TEST_F(ItemForm, AQuantityBelowTheShippedOneIsRefused) {
    itemDe(64101, 64010, "P", 10, 2, ", QUANTIDADE_PESO", ", 2500.5");
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            db::Query& it = itemDo(f);
            it.fieldByName("QUANTIDADE").setAsFloat(2500);
            // The refusal carries its text in the exception itself and not in a message window, so
            // it is caught here to compare the wording and the figure, written with a thousands
            // point and three decimals.
            try {
                f.VerificaExpedicao();
                ADD_FAILURE() << "accepted";
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(),
                             "Este Item está Expedido. Somente quantidades maiores do que a expedida (2.500,500) serão "
                             "aceitas.");
            }
            // The limit itself is accepted: 2500.5 passes, though the message speaks of greater
            // quantities, and 2500 does not.
            it.fieldByName("QUANTIDADE").setAsFloat(2500.5);
            EXPECT_NO_THROW(f.VerificaExpedicao());
            it.fieldByName("QUANTIDADE").setAsFloat(1);
            // With the origin "BO" the check is skipped, so even 1 against 2500.5 shipped is
            // accepted. The origin is emptied again before the form closes.
            lista->origem = "BO";
            EXPECT_NO_THROW(f.VerificaExpedicao());
            lista->origem = "";
        },
        64101);
}

TEST_F(ItemForm, TheAverageShowsUnitsOfAKilogramItemAndTheWeightOfAUnitItem) {
    itemDe(64101, 64011, "P", 7, 2);
    itemDe(64102, 64013, "U", 4, 2);
    itemDe(64103, 64011, "U", 4, 2, ", EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO", ", 1, 10, 4");
    struct Caso {
        int seq;
        double quantidade;
        const char* caption;
        const char* valor;
    };
    // For a kilogram item the boxes are the weight over 2.5: 7 kg give 2.8, shown as 3, and 1 kg
    // gives 0.4, shown as 1 where rounding to the nearest would show 0. Item 64102 has no weight
    // unit and shows no weight. The shipped item 64103 has 10 kg in 4 boxes, which is 2.500.
    for (const Caso& c : {Caso{64101, 7, "Unidade Média :", "3"}, Caso{64101, 1, "Unidade Média :", "1"},
                          Caso{64102, 4, "Peso Médio :", "0,000"}, Caso{64103, 4, "Peso Médio :", "2,500"}}) {
        SCOPED_TRACE(c.seq);
        comItem(
            [&](TF_DigitacaoPedidoDetalheProduto& f) {
                itemDo(f).fieldByName("QUANTIDADE").setAsFloat(c.quantidade);
                f.CalculaPesoMedio();
                EXPECT_EQ(f.lbDescMedia->caption(), c.caption);
                EXPECT_EQ(f.lbMedia->caption(), c.valor);
            },
            c.seq);
    }
}

TEST_F(ItemForm, WithReservedStockTheStocksAverageWeightCounts) {
    // Both settings are needed: the first turns reserved stock on, the second names the warehouse
    // that the balance below is stored under.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET UTILIZA_ESTOQUE_RESERVADO = 1, ALMOXARIFADO_PADRAO = 64001");
    exec("INSERT INTO ORVEX_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO) VALUES (64001, 'CAMARA 1')");
    itemDe(64101, 64011, "U", 4, 2);
    itemDe(64102, 64010, "U", 4, 2);
    exec(
        "INSERT INTO ORVEX_MAT.SALDO_ESTOQUE_PRODUTO (ID_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO,"
        " QUANTIDADE, PESO) VALUES (64001, 64011, 64011, 10, 24)");
    // 24 kg in 10 boxes give 2.4, which differs from the registered 2.5, so the value can only
    // have come from the stock.
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) { EXPECT_NEAR(f.xPeso, 2.4, 1e-9); }, 64101);
    // Nothing of it in stock: its net weight, and the weight basis is the whole quantity's.
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            // 64010 has no balance row, so its net weight of 1 is used, and 4 units at 1 make the
            // basis of 4.
            EXPECT_EQ(f.xPeso, 1);
            EXPECT_EQ(f.MediaPeso, 4);
        },
        64102);
}

TEST_F(ItemForm, LeavingTheQuantityRepricesOnlyWhenItChanged) {
    itemDe(64101, 64010, "P", 10, 2);
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            db::Query& it = itemDo(f);
            // The emptied price works as a marker: had the exit priced the item again, it would no
            // longer be null.
            it.fieldByName("VALOR_UNITARIO").clear();
            f.DBEdit2Enter(nullptr);
            f.DBEdit2Exit(nullptr);
            EXPECT_TRUE(it.fieldByName("VALOR_UNITARIO").isNull());
            // Entering the edit remembers the quantity and leaving compares against it, so the new
            // value has to be set between the two calls. With 20 the price of 12 returns and the
            // total becomes 20 x 12 = 240.
            f.DBEdit2Enter(nullptr);
            it.fieldByName("QUANTIDADE").setAsFloat(20);
            f.DBEdit2Exit(nullptr);
            EXPECT_EQ(it.fieldByName("VALOR_UNITARIO").asFloat(), 12);
            EXPECT_EQ(it.fieldByName("VALOR_TOTAL").asFloat(), 240);
        },
        64101);
}

TEST_F(ItemForm, TheShippingModeMayChangeAsTheCompanyAndOrderAllow) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Dataset& cabecalho = *lista->MainTable;
        struct Caso {
            int empresa;
            bool listado;
            int pedido;
            bool permite;
        };
        // The block may come from the company or from the order, and either is enough. A user on
        // the company's list gets past both, as the last case shows with the two blocks on at
        // once.
        for (const Caso& c :
             {Caso{0, false, 0, true}, Caso{0, false, 1, false}, Caso{1, false, 0, false}, Caso{1, true, 1, true}}) {
            SCOPED_TRACE(std::to_string(c.empresa) + std::to_string(c.listado) + std::to_string(c.pedido));
            // The settings change while the form is open, so the method has to look them up on
            // each call for the four cases to differ.
            exec("UPDATE ORVEX_VEN.PARAMETROS SET BLOQUEIA_FORMA_EXPEDICAO = " + std::to_string(c.empresa));
            exec("DELETE FROM ORVEX_VEN.USUARIO_FORMA_EXPEDICAO");
            if (c.listado)
                exec("INSERT INTO ORVEX_VEN.USUARIO_FORMA_EXPEDICAO (CODIGO_EMPRESA, USUARIO) VALUES (1, 'orvex')");
            cabecalho.fieldByName("BLOQUEIA_FORMA_EXPEDICAO").setAsFloat(c.pedido);
            EXPECT_EQ(f.PermiteAlterarFormaExpedicao(), c.permite);
            f.HabilitaFormaExpedicao();
            EXPECT_EQ(f.dbRgFormaExpedicao->enabled(), c.permite);
        }
    });
}

TEST_F(ItemForm, TheCommercialStockIsTheDefaultWarehousesForTheShippingDay) {
    exec("INSERT INTO ORVEX_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO) VALUES (64001, 'CAMARA 1')");
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ALMOXARIFADO_PADRAO = 64001");
    exec(
        "INSERT INTO ORVEX_MAT.SALDO_ESTOQUE_PRODUTO (ID_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO,"
        " QUANTIDADE, PESO, QUANTIDADE_RESERVADA, PESO_RESERVADO, QUANTIDADE_PRODUCAO, PESO_PRODUCAO) VALUES (64001,"
        " 64011, 64011, 100, 250, 10, 25, 4, 10)");
    itemDe(64101, 64011, "U", 4, 2);
    struct Caso {
        int versao;
        double caixas, peso;
    };
    // Version 1 counts what is in production and version 2 does not: 100 - 10 + 4 = 94 boxes
    // against 100 - 10 = 90, and 250 - 25 + 10 = 235 kg against 225.
    for (const Caso& c : {Caso{1, 94, 235}, Caso{2, 90, 225}}) {
        SCOPED_TRACE(c.versao);
        // The version is set before the form opens because the stock is queried while it opens;
        // the step itself does nothing but read the result.
        exec("UPDATE ORVEX.CONFIG_ORVEX SET VERSAO_ESTOQUE_COMERCIAL = " + std::to_string(c.versao));
        comItem(
            [&](TF_DigitacaoPedidoDetalheProduto& f) {
                ASSERT_TRUE(f.gbEstoqueVirtual->visible());
                db::Query& estoque = *f.Q_Estoque_venda;
                ASSERT_TRUE(estoque.active());
                EXPECT_EQ(estoque.fieldByName("DISPONIVEL_CAIXA").asFloat(), c.caixas);
                EXPECT_EQ(estoque.fieldByName("DISPONIVEL_PESO").asFloat(), c.peso);
                EXPECT_EQ(estoque.fieldByName("UNIDADE_MEDIDA").asString(), "KG");
                // No shipping or delivery date: the server's day.
                EXPECT_EQ(estoque.paramByName("DATA_EMBARQUE").asFloat(), orders_test::dia(2026, 12, 17).days);
            },
            64101);
    }
}

TEST_F(ItemForm, TheQuotaIsWhatTheRegionMayStillSell) {
    exec(
        "INSERT INTO ORVEX_VEN.COTA_ESTOQUE_PRODUTO (ID_COTA_ESTOQUE_PRODUTO, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO,"
        " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE) VALUES (64001, 1, 64011, 1, 400)");
    exec(
        "INSERT INTO ORVEX_VEN.COTA_ESTOQUE_PRODUTO (ID_COTA_ESTOQUE_PRODUTO, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO,"
        " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE) VALUES (64002, 1, 64011, 2, 999)");  // another region's
    itemDe(64101, 64011, "U", 4, 2);
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            db::Query& cota = *f.Q_Disponibilidade;
            ASSERT_TRUE(cota.active());
            // The 4 boxes of this very item are already counted as sold: 400 - 4 = 396, and 396 x
            // 2.5 = 990 kg. The quota of region 2 would change the figure if the region were
            // ignored.
            EXPECT_EQ(cota.fieldByName("DISPONIVEL").asFloat(), 396);
            EXPECT_EQ(cota.fieldByName("DISPONIVEL_PESO").asFloat(), 990);
            EXPECT_EQ(cota.fieldByName("DISPONIVEL").displayText(), "396,000");
        },
        64101);
}

TEST_F(ItemForm, TheOrdersStateLocksTheItem) {
    itemDe(64101, 64010, "P", 10, 2);
    itemDe(64102, 64011, "U", 4, 2);
    exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 1");
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            // The list type is written out because the controls are of different classes and have
            // to be held as pointers to their common base.
            for (forms::Control* c : std::initializer_list<forms::Control*>{f.Codigo_Produto, f.DBEdit2, f.DBEdit3,
                                                                            f.dbRgTipoUnidadeMedida, f.B_Produto})
                EXPECT_FALSE(c->enabled()) << c->name();
        },
        64101);
    // Re-invoiced: the product stays locked; the shipped quantity is asked for kilogram items only.
    exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0");
    // The order becomes a re-invoicing by being linked to a return made for another order, 64900.
    // It has to be open again first, or the closed state would lock the quantity as well.
    exec("INSERT INTO ORVEX_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (64001, 64900)");
    exec(
        "INSERT INTO ORVEX_VEN.DEVOLUCAO_PEDIDO_REFATURADO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (64001,"
        " 64001)");
    // The second name of the pair is copied into the lambda under the same name, because C++17
    // does not let a lambda capture a structured binding directly.
    for (auto [seq, painel] : {std::pair{64101, true}, std::pair{64102, false}})
        comItem(
            [&, painel = painel](TF_DigitacaoPedidoDetalheProduto& f) {
                EXPECT_FALSE(f.Codigo_Produto->enabled());
                EXPECT_TRUE(f.DBEdit2->enabled());
                EXPECT_EQ(f.pnlRefaturamento->visible(), painel);
            },
            seq);
}

// ---- The item's posting rules that read the item form

// A refused post puts the focus back on the item (the product code while
// inserting); the billing unit may not be the unit the item is sold in; the
// user's commission rights and the item's own price table are checked.
TEST_F(ItemForm, PostingChecksReadTheItemForm) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(64101);
        it.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        digitaProduto(f, "64010");
        // The focus is moved away from the product code first, so finding it back there shows that
        // the refused post moved it.
        f.DBEdit2->setFocus();
        ui.answer(forms::mrOk);
        EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
        // No quantity was entered, and an empty one is checked and reported as 0.
        EXPECT_EQ(ui.lastMessage().text, "Valor inválido para o campo quantidade.\rValor informado: 0");
        EXPECT_EQ(f.activeControl(), f.Codigo_Produto);
    });
    exec("UPDATE ORVEX_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1");
    // The material needs a conversion to KG for that unit to be one it can be billed in; the
    // refusal is then about KG being the unit the item is sold in.
    exec("INSERT INTO ORVEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (64010, 'KG')");
    // The key 64101 is free again because the post above was refused and its row discarded.
    itemDe(64101, 64010, "P", 10, 12);
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            itemDo(f).fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("KG");
            ui.answer(forms::mrOk);
            EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
            EXPECT_EQ(ui.lastMessage().text,
                      "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida "
                      "informada no folder geral opção \"Tipo de Medida\".");
        },
        64101);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE UNIDADE_MEDIDA_FATURAMENTO IS NOT NULL"), 0);

    // A commission the user may not raise refuses the post of an altered item.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 0");
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET COMISSAO = 3");
    // Mode 1 allows a commission to go down but not up, so raising 3 to 4 is refused.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1, MODO_ALTERACAO_COMISSAO = 1");
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            // The comparison is made with OldComissao, so it is given the stored 3 before the
            // field is changed.
            f.OldComissao = 3;
            itemDo(f).fieldByName("COMISSAO").setAsFloat(4);
            ui.answer(forms::mrOk);
            EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, "Usuário não possui permissão para aumentar o percentual de comissão!");
        },
        64101);
    EXPECT_EQ(numero("SELECT COMISSAO FROM ORVEX_VEN.ITEM_PEDIDO"), 3);

    // An item of its own price table is checked against that table.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 0");
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO)"
        " VALUES (64002, 64002, 1, 'CA')");
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET SEQUENCIAL_TABELA_PRECO = 64002");
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            f.Q_TabelaPreco->close();
            f.Q_TabelaPreco->sql().setText(
                "SELECT SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA FROM ORVEX_VEN.TABELA_PRECO WHERE"
                " SEQUENCIAL_TABELA_PRECO = 64002");
            f.Q_TabelaPreco->open();
            // The quantity is changed so that the item has something to post. The stored 10,
            // checked after the form closes, shows that the refusal came before the write.
            itemDo(f).fieldByName("QUANTIDADE").setAsFloat(11);
            ui.answer(forms::mrOk);
            EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
            EXPECT_EQ(ui.lastMessage().text,
                      "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço "
                      "informada neste Item !");
        },
        64101);
    EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), 10);
}

// With automatic cuts, a reader-shipped item typed beyond the stock (none
// here, plus what the item held when the form opened it) is noticed and
// still saved; raising a shipped item's quantity makes it unshipped again.
TEST_F(ItemForm, AfterAPostTheStockShortfallIsNoticedAndARaisedItemIsNoLongerShipped) {
    exec("UPDATE ORVEX_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
    // The list form may hold the parameters from before the update, so its dataset is closed to
    // have the new setting read.
    lista->Q_Parametros->close();
    itemDe(64101, 64010, "P", 10, 12, ", EXPEDIDO, QUANTIDADE_PESO", ", 1, 8");
    // The 8 kg read by the scanner back the shipped quantity on the item, so the case of 9 stays
    // above what has been shipped and is not refused for that.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE) VALUES"
        " (64101, 64101, 8)");
    const char* aviso = "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!";
    struct Caso {
        double quantidade;
        bool avisa;
        double expedido;
    } casos[] = {{9, false, 1}, {12, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // The round before has saved its own quantity, so the item goes back to 10 and shipped;
        // otherwise 12 would be compared with 9.
        exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 10, EXPEDIDO = 1");
        const std::size_t antes = ui.messages().size();
        comItem(
            [&](TF_DigitacaoPedidoDetalheProduto& f) {
                itemDo(f).fieldByName("QUANTIDADE").setAsFloat(c.quantidade);
                if (c.avisa) ui.answer(forms::mrOk);
                f.B_GravaClick(f.B_Grava);
            },
            64101);
        EXPECT_EQ(ui.messages().size(), antes + (c.avisa ? 1 : 0));
        if (c.avisa) {
            EXPECT_EQ(ui.lastMessage().text, aviso);
        }
        // The new quantity is stored in both cases: the notice informs and does not stop the save.
        EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.ITEM_PEDIDO"), c.quantidade);
        EXPECT_EQ(numero("SELECT EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO"), c.expedido);
    }
}

// ---- The detail tabs on the item form

// The dispatch tab follows the item: a shipped item's criteria are locked,
// the market destination shows for "CCO" products only, and the sales-order
// switch for users who may use it.
TEST_F(ItemForm, TheDispatchTabFollowsTheItemAndAShippedItemLocksItsCriteria) {
    exec("UPDATE ORVEX_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE SEQUENCIAL_PRODUTO = 64010");
    // The two rights make the dispatch tab and the switch visible for both items, so what differs
    // between the cases comes from the item and its product.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_DESATIVAR_VALIDACAO = 1, VISUALIZA_CRITERIO_EXPEDICAO = 1");
    itemDe(64101, 64010, "P", 10, 12);
    itemDe(64102, 64011, "U", 4, 12);
    // a box read for the first
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE) VALUES"
        " (64101, 64101, 5)");
    struct Caso {
        int item;
        // `livre` tells whether the criteria may be edited and `destino` whether the market
        // destination shows. Item 64101 is not flagged as shipped, so the box read for it is
        // enough to lock it.
        bool livre, destino;
    } casos[] = {{64101, false, true}, {64102, true, false}};
    for (const Caso& c : casos)
        comItem(
            [&](TF_DigitacaoPedidoDetalheProduto& f) {
                SCOPED_TRACE(c.item);
                orders::AbaCriterioExpedicao& t = *f.criterios;
                EXPECT_TRUE(f.TabSheet2->tabVisible());
                EXPECT_TRUE(t.pnlDesativarValidacaoOrdemVenda->visible());
                for (forms::Control* b : std::initializer_list<forms::Control*>{
                         t.DBCheckBox1, t.DBEdit9, t.b_OrdemVenda, t.dbedtDestinoAbate, t.btnDestinoAbate, t.b_adiciona,
                         t.b_altera, t.B_Exclui})
                    EXPECT_EQ(b->enabled(), c.livre) << b->name();
                EXPECT_EQ(t.dbedtDestinoAbate->visible(), c.destino);
                EXPECT_EQ(t.lblDestinoAbate->visible(), c.destino);
            },
            c.item);
}

// An indirect-export item must have its links add up before it is saved,
// but "Sair" always leaves (the item is discarded, nothing is asked).
TEST_F(ItemForm, AnIndirectExportItemIsCheckedOnSaveButSairAlwaysLeaves) {
    exec(
        "UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', VENDA_EXPORTACAO_INDIRETA = 1"
        " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3");
    // The item is of 10 kg and has no export links, so the linked quantity falls short of it and
    // the save is refused.
    itemDe(64101, 64010, "P", 10, 12);
    bool fechou = false;
    comItem(
        [&](TF_DigitacaoPedidoDetalheProduto& f) {
            EXPECT_TRUE(f.TabSheetExport->tabVisible());
            EXPECT_TRUE(f.exportacao->GroupBoxExp->visible());
            ui.answer(forms::mrOk);
            EXPECT_THROW(f.B_GravaClick(f.B_Grava), db::Abort);
            EXPECT_NE(ui.lastMessage().text.find("menor que a quantidade do item do Pedido"), std::string::npos)
                << ui.lastMessage().text;
            // The count is taken after the refused save, so the click on "Sair" is measured alone
            // and any question it asked would show.
            const std::size_t mensagens = ui.messages().size();
            f.B_Sair->click();
            EXPECT_EQ(ui.messages().size(), mensagens);
            fechou = f.modalResult() != forms::mrNone;
        },
        64101);
    EXPECT_TRUE(fechou);
}

// ---- Price, total and commission

TEST_F(ItemForm, TheProposedPriceFollowsReleaseAgreementPromotionThenMinimum) {
    // A release, an agreement and a promotion exist at once for the same product, at 10, 9 and 8
    // against a table price of 12. They are removed from the first to the last, so each price
    // found is the next in rank. The rank decides and not the lowest price, since 10 is chosen
    // while 8 is on offer.
    exec(
        "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
        " SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, PRECO_LIBERADO, DATA_VENCIMENTO) VALUES (64001,"
        " 10, 7, 1, 64010, 1, 10, TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    exec(
        "INSERT INTO ORVEX_VEN.ACORDO_COMERCIAL_PRECO (ID_ACORDO_COMERCIAL_PRECO, CODIGO_CLIENTE, SEQUENCIAL_PRODUTO,"
        " PRECO_ACORDO) VALUES (64001, 10, 64010, 9)");
    exec(
        "INSERT INTO ORVEX_VEN.PROMOCAO_PRECO (ID_PROMOCAO_PRECO, CODIGO_EMPRESA, SEQUENCIAL_TABELA_PRECO,"
        " SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, PRECO_PROMOCAO) VALUES (64001, 1, 1, 64010,"
        " TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('31/12/2026', 'DD/MM/YYYY'), 8)");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        digitaProduto(f, "64010");
        EXPECT_EQ(itemDo(f).fieldByName("VALOR_UNITARIO").asFloat(), 10);
        // The stand-in's minimum price is the released one.
        EXPECT_EQ(f.lb_descricao_preco->caption(), "(*Preço Liberado*) - Valor Tabela: 10,0000");
        exec("DELETE FROM ORVEX_VEN.LIBERACAO_PRECO");
        // From here the price method is called directly, which also writes the caption that tells
        // where the price came from. With no special price left the caption is emptied, so an old
        // origin does not stay on the screen.
        EXPECT_EQ(f.RetornaPrecoTabela("64010"), 9);
        EXPECT_EQ(f.lb_descricao_preco->caption(), "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000");
        exec("DELETE FROM ORVEX_VEN.ACORDO_COMERCIAL_PRECO");
        EXPECT_EQ(f.RetornaPrecoTabela("64010"), 8);
        EXPECT_EQ(f.lb_descricao_preco->caption(), "(*Preço Promocional*) - Valor Tabela: 12,0000");
        exec("DELETE FROM ORVEX_VEN.PROMOCAO_PRECO");
        EXPECT_EQ(f.RetornaPrecoTabela("64010"), 12);
        EXPECT_EQ(f.lb_descricao_preco->caption(), "");
    });
}

TEST_F(ItemForm, ThePriceIsChosenAmongThePricesOfTheTableFunctionsRow) {
    struct Caso {
        double minimo, tabela, liberado, acordo, promocao;
        double preco;
        const char* origem;
    };
    const Caso casos[] = {
        {0, 12, 10, 9, 8, 10, "(*Preço Liberado*) - Valor Tabela: 12,0000"},
        {0, 12, 0, 9, 8, 9, "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000"},
        {0, 12, 0, 0, 8, 8, "(*Preço Promocional*) - Valor Tabela: 12,0000"},
        {11, 12, 0, 0, 0, 11, ""},
        {0, 1.03125, 0, 0, 0, 1.0312, ""},  // to 4 places, ties to even
    };
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& precos = *f.pedido().Q_PPL_TABELA_PRECO;
        // Takes the argument list out of the real statement, 17 being the length of the text
        // searched for. The last 2 characters, which close the call, are cut off further down, so
        // the statement has to go on ending in exactly that way.
        const std::string parametros = precos.sql().text().substr(precos.sql().text().find("PPL_TABELA_PRECO(") + 17);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.preco);
            // The row the price function would give, the order's values still bound.
            precos.close();
            // The row is made of constants, while the arguments stay inside a condition that is
            // true whatever they hold. The form can thus go on binding its parameters by name. The
            // numbers are written with six decimals, enough to carry 1.03125 whole to the
            // rounding.
            precos.sql().setText("SELECT " + std::to_string(c.minimo) + " PRECO_MINIMO, " + std::to_string(c.tabela) +
                                 " PRECO_TABELA, " + std::to_string(c.liberado) + " PRECO_LIBERADO, " +
                                 std::to_string(c.acordo) + " PRECO_ACORDO, " + std::to_string(c.promocao) +
                                 " PRECO_PROMOCAO FROM DUAL WHERE COALESCE(" +
                                 parametros.substr(0, parametros.size() - 2) + ", 0) IS NOT NULL");
            EXPECT_NEAR(f.RetornaPrecoTabela("64010"), c.preco, 1e-9);
            EXPECT_EQ(f.lb_descricao_preco->caption(), c.origem);
        }
    });
}

TEST_F(ItemForm, PricingWeighsAUnitItemByItsAverageWeightWhateverItsSize) {
    // A box of 1500 kg makes the average weight show as "1.500,000", with a thousands point. The
    // weight of 2 x 1500 = 3000 handed to the price query shows that the size of the number does
    // not upset the pricing.
    produto(64015, "CX", "'KG'", 1500, "U", "L", 64011, 640);
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO,"
        " PRECO) VALUES (64015, 1, 64015, 12)");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        digitaProduto(f, "64015");
        itemDo(f).fieldByName("QUANTIDADE").setAsFloat(2);
        // The average has to be worked out for the quantity just set, before the price is asked
        // for.
        f.CalculaPesoMedio();
        EXPECT_EQ(f.lbMedia->caption(), "1.500,000");
        f.RetornaPrecoTabela("64015");
        EXPECT_EQ(f.pedido().Q_PPL_TABELA_PRECO->paramByName("PESO").asFloat(), 3000);
        // A unit item of a product not weighed in kilograms counts its units.
        digitaProduto(f, "64013");
        itemDo(f).fieldByName("QUANTIDADE").setAsFloat(2);
        f.RetornaPrecoTabela("64013");
        // 64013 has no weight unit, so the 2 units go to the price query as they are.
        EXPECT_EQ(f.pedido().Q_PPL_TABELA_PRECO->paramByName("PESO").asFloat(), 2);
    });
}

TEST_F(ItemForm, TheItemTotalRoundsToEvenCentsOutsideTheForeignCurrency) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        db::Query& it = itemDo(f);
        digitaProduto(f, "64010");
        it.fieldByName("QUANTIDADE").setAsFloat(1);
        // 10.125 lies exactly between two cents and can be held exactly, so the result of 10.12
        // shows a tie going to the even cent, where rounding up would give 10.13.
        it.fieldByName("VALOR_UNITARIO").setAsFloat(10.125);
        f.Valor_Total();
        EXPECT_EQ(it.fieldByName("VALOR_TOTAL").asFloat(), 10.12);
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860, MOEDA_ESTRANGEIRA1 = 64003");
        // The order's currency has to match the configured foreign one for the total to stay
        // unrounded. The variable is global, so it is set back to 0 right after the call and does
        // not change the totals that follow.
        digitacao_pedido::vIndiceDolar = 64003;
        f.Valor_Total();
        digitacao_pedido::vIndiceDolar = 0;
        EXPECT_EQ(it.fieldByName("VALOR_TOTAL").asFloat(), 10.125);
        // A unit item weighed in KG counts its average weight.
        digitaProduto(f, "64011");
        it.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
        it.fieldByName("QUANTIDADE").setAsFloat(10);
        it.fieldByName("VALOR_UNITARIO").setAsFloat(4);
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 1058");
        f.Valor_Total();
        // 10 boxes of 2.5 kg at 4 make 100; counting the boxes alone would give 40.
        EXPECT_EQ(it.fieldByName("VALOR_TOTAL").asFloat(), 100);
    });
}

TEST_F(ItemForm, TheUsersCommissionModeDecidesWhichWayItMayChange) {
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        struct Caso {
            const char* modo;
            double valor;
            bool aceito;
            const char* mensagem;
        };
        // Against an old commission of 3, mode 1 accepts going down and refuses going up, mode 0
        // does the reverse, and mode 2 lets it fall to 0.
        const Caso casos[] = {
            {"1", 4, false, "Usuário não possui permissão para aumentar o percentual de comissão!"},
            {"1", 2, true, nullptr},
            {"0", 2, false, "Usuário não possui permissão para reduzir o percentual de comissão!"},
            {"0", 4, true, nullptr},
            {"2", 0, true, nullptr},
        };
        f.OldComissao = 3;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.valor));
            exec(std::string("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1,"
                             " MODO_ALTERACAO_COMISSAO = ") +
                 c.modo);
            // The user's rights are held in this dataset, so it is closed after each update to
            // make the next check read the new mode.
            f.Q_Parametro_Funcionario->close();
            const auto antes = ui.messages().size();
            if (c.mensagem) ui.answer(forms::mrOk);
            EXPECT_EQ(f.ValidaPermissaoUsuario(c.valor), c.aceito);
            if (c.mensagem) {
                EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            } else {
                EXPECT_EQ(ui.messages().size(), antes);
            }
        }
        exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 0");
        f.Q_Parametro_Funcionario->close();
        // A user who may not see commissions is not held to any mode, so even 99 passes.
        EXPECT_TRUE(f.ValidaPermissaoUsuario(99));
    });
}

TEST_F(ItemForm, TheCommissionIsProposedFromTheAgentsLine) {
    // The settings open the commission to be changed on the item, keep it off the order, and give
    // the user the right to see it. The percentage itself comes from the agent's line, the 3
    // registered in the set-up.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1");
    exec("UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_COMISSAO_PEDIDO = 0");
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1, MODO_ALTERACAO_COMISSAO = 0");
    exec("INSERT INTO ORVEX_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (64001, 'P')");
    exec("UPDATE ORVEX_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 64001 WHERE CODIGO_REPRESENTANTE = 7");
    comItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        digitaProduto(f, "64010");
        EXPECT_EQ(itemDo(f).fieldByName("COMISSAO").asFloat(), 3);
        // The proposed value also becomes the one that later changes are compared with, so
        // accepting the proposal is neither a raise nor a cut.
        EXPECT_EQ(f.OldComissao, 3);
        EXPECT_TRUE(f.DBEdit1->visible());
        // No percentage for the line while the agent's commission type is composed: the configuration is wrong.
        exec("UPDATE ORVEX_VEN.LINHA_REPRESENTANTE SET COMISSAO = NULL");
        ui.answer(forms::mrOk);
        EXPECT_THROW(digitaProduto(f, "64010"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Verifique a configuração do Tipo de Comissão do Agente: !");
        // With the other composition a line without a percentage is no error, so the same product
        // is accepted with the same empty commission.
        exec("UPDATE ORVEX_FIN.TIPO_COMISSAO SET COMPOSICAO = 'R'");
        EXPECT_NO_THROW(digitaProduto(f, "64010"));
    });
}

// ---- The window

// The item form over the demo database: order 2002's kilogram item (2003)
// and unit item of a box weighed in kilograms (2004), drawn and checked.
class ItemFormDemo : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        // The database lives in memory and is shared by name among connections, and it is dropped
        // when the last one closes. The owner's connection is therefore kept open for the whole
        // test although the forms use the user's.
        const std::string uri = "file:orders_item_form_demo?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        session = oracle::openEmbedded({uri, "BRUNO", "Senha-Mista9"});
        std::vector<db::BoundParam> none;
        // The company and the program belong to the session and are set before any form opens, as
        // the forms' queries run under them.
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;", none);
        database.setHandle(session.get());
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        // The list is not shown as a window here, so the handler that would run on showing is
        // called by hand.
        lista->FormShow(lista);
    }
    void TearDown() override {
        // The list goes first, while the database it uses still has its session; the handle is
        // cleared only after that.
        delete lista;
        database.setHandle(nullptr);
    }

    // Members are destroyed in reverse order, so the user's session closes before the owner's, and
    // the database object goes before both.
    std::unique_ptr<db::SqlSession> owner, session;
    db::Database database{"Data_Base"};
    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
};

TEST_F(ItemFormDemo, DrawnWithAUnitItemAndAKilogramItem) {
    lista->ComboCampo->setItemIndex(0);
    lista->ComboOperador->setItemIndex(3);
    lista->Word_Search->setText("2002");
    lista->B_LocalizaClick(lista);
    // The order has to be the current row, because the order form is opened below on whatever row
    // the list stands on.
    ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(2002.0)}));
    struct Caso {
        int item;
        const char* unidade;
        const char* media;
        const char* total;
    };
    // The same label shows units for the kilogram item (174) and kilograms for the unit item
    // (18,000), so the two rows cover both ways of drawing it.
    const Caso casos[] = {{2003, "QUILOS", "174", "2.940,60"}, {2004, "UNIDADE", "18,000", "64.800,00"}};
    auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
    // The global pointer is set as the program would set it, for code that reaches the order form
    // by that name.
    F_DigitacaoPedidoDetalhe = d;
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
        auto& pedido = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.item);
            ASSERT_TRUE(pedido.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(c.item))}));
            pedido.modifica_item = true;
            // A handler is registered in each round, before the item form is opened, and carries
            // the expectations of that round's item.
            ui.onModal("F_DigitacaoPedidoDetalheProduto", [&](forms::Form& fi) {
                auto& item = static_cast<TF_DigitacaoPedidoDetalheProduto&>(fi);
                EXPECT_EQ(item.DBTextUnidade->caption(), c.unidade);
                EXPECT_EQ(item.lbMedia->caption(), c.media);
                EXPECT_EQ(item.DBTextTotalItem->caption(), c.total);
                EXPECT_TRUE(item.gbEstoqueVirtual->visible());
                forms::testing::checkLayout(item, "item_pedido_demo_" + std::to_string(c.item) + ".png");
                // The edit is cancelled before the window closes, so the next item can be located
                // without a half-edited row in the dataset.
                pedido.Q_Item_Pedido->cancel();
                item.setModalResult(forms::mrCancel);
            });
            pedido.AbreDigitacaoItem();
        }
        pedido.modifica_item = false;
        // AlteraRegistro may have left the order in edit. Cancelling it lets the form close
        // without saving anything and without asking.
        if (pedido.MainTable->editing()) pedido.MainTable->cancel();
        pedido.setModalResult(forms::mrCancel);
    });
    d->AlteraRegistro(*lista->MainTable);
    // The order form is destroyed here, before TearDown deletes the list form it was created on.
    delete d;
}

}  // namespace
