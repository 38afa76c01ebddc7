// The order item's invoicing criterion: the billing product, the billing
// unit checked against the considered product's conversions, the billing
// total, and the remark.
#include "tests/orders/ItemPedidoFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoFaturamento.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"

namespace {

using orders::AbaCriterioFaturamento;
using orders_test::ItemAberto;

// Two products with one allowed unit each, CX for the one sold and PC for the one billed, so that
// the unit accepted tells which product was considered. The tab works on the fields of the open
// item, and its exit handlers are called directly.
class ItemFaturamento : public orders_test::ItemPedido {
protected:
    void SetUp() override {
        ItemPedido::SetUp();
        pedido(66001, "A");
        produto(66001, ", CODIGO_MATERIAL", ", 66501");  // sold: may be invoiced in CX
        produto(66002, ", CODIGO_MATERIAL", ", 66502");  // billing product: in PC
        exec("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
        exec("INSERT INTO ORVEX_MAT.UNIDADE_MEDIDA (UNIDADE_MEDIDA, DESCRICAO) VALUES ('PC', 'PEÇA')");
        exec(
            "INSERT INTO ORVEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (66501, 'CX')");
        exec(
            "INSERT INTO ORVEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (66502, 'PC')");
        itemDe(66011, 66001, 66001, "U", 10);
    }
    // The tab object takes a second container besides its own sheet, here a bare panel created
    // under the item form. As in the other fixtures, the object lives only while the step runs.
    void comAba(const std::function<void(ItemAberto&, AbaCriterioFaturamento&)>& passo) {
        comItem(66001, 66011, [&](ItemAberto& i) {
            auto* obs = new forms::Panel(&i.itemForm, &i.itemForm, "tabObs");
            AbaCriterioFaturamento aba(i.contexto, i.aba, obs);
            passo(i, aba);
        });
    }
};

TEST_F(ItemFaturamento, BillingUnitMustBeAConversionOfTheConsideredProduct) {
    const char* recusa =
        "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do"
        " cadastro de produto.";
    const struct {
        const char* produtoFaturamento;
        const char* unidade;
        // The billing product, when there is one, replaces the sold product in the check. CX is
        // accepted without it, through material 66501, but refused with 66002, whose material
        // 66502 converts only to PC.
        const char* descricao;  // nullptr: refused
    } casos[] = {
        {"", "CX", "CAIXA"},  // without a billing product: the sold product's units
        {"", "PC", nullptr},      {"66002", "PC", "PEÇA"},  // with one: the billing product's
        {"66002", "CX", nullptr}, {"", "", ""},  // emptied: no message, no description
    };
    // One tab object and one open item serve all the cases, so each case sets every field it
    // depends on.
    comAba([&](ItemAberto& i, AbaCriterioFaturamento& aba) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.produtoFaturamento) + "/" + c.unidade);
            db::Query& item = i.item();
            // An old description is put in first, so that a handler which left the field alone
            // would be noticed both when it should fill it and when it should clear it.
            item.fieldByName("DESC_UNIDADE_MEDIDA_FAT").setAsString("ANTERIOR");
            item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setAsString(c.produtoFaturamento);
            item.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString(c.unidade);
            // Messages pile up over the cases, so the accepted ones compare with the count taken
            // just before the call.
            const std::size_t mensagens = ui.messages().size();
            if (c.descricao) {
                aba.DBEdit6Exit(nullptr);
                EXPECT_EQ(item.fieldByName("DESC_UNIDADE_MEDIDA_FAT").asString(), c.descricao);
                EXPECT_EQ(ui.messages().size(), mensagens);
            } else {
                ui.answer(forms::mrOk);
                EXPECT_THROW(aba.DBEdit6Exit(nullptr), db::Abort);
                EXPECT_EQ(ui.lastMessage().text, recusa);
                // The description is cleared before the abort, so a refused unit does not keep the
                // text of an earlier one.
                EXPECT_TRUE(item.fieldByName("DESC_UNIDADE_MEDIDA_FAT").isNull());
            }
        }
    });
}

TEST_F(ItemFaturamento, UnitLookupOffersTheConsideredProductsUnits) {
    comAba([&](ItemAberto& i, AbaCriterioFaturamento& aba) {
        i.item().fieldByName("CODIGO_PRODUTO_FATURAMENTO").setAsString("66002");
        std::vector<std::string> oferecidas;
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& f) {
            auto& q = static_cast<TF_PesquisaGlobal5&>(f).Query;
            // The second column holds the unit. Only the units of the considered product may be
            // listed, so CX must not turn up.
            for (q.first(); !q.eof(); q.next()) oferecidas.push_back(q.field(1).asString());
            // The loop leaves the query past its last row. It goes back to the first because the
            // row under the cursor is the one taken when the dialog closes with OK.
            q.first();
            f.setModalResult(forms::mrOk);
        });
        aba.btnUnidade->click();
        EXPECT_EQ(oferecidas, std::vector<std::string>{"PC"});
        EXPECT_EQ(i.item().fieldByName("UNIDADE_MEDIDA_FATURAMENTO").asString(), "PC");
        EXPECT_EQ(i.item().fieldByName("DESC_UNIDADE_MEDIDA_FAT").asString(), "PEÇA");
    });
}

TEST_F(ItemFaturamento, BillingProductNameAndTotal) {
    comAba([&](ItemAberto& i, AbaCriterioFaturamento& aba) {
        db::Query& item = i.item();
        item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setAsString("66002");
        aba.DBEdit4Exit(nullptr);
        EXPECT_EQ(item.fieldByName("NOME_PRODUTO_FATURAMENTO").asString(), "PRODUTO 66002");
        // An unknown code clears the name but is let through without a message, unlike an unknown
        // unit, which aborts.
        item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setAsString("66999");  // unknown: no refusal
        aba.DBEdit4Exit(nullptr);
        EXPECT_TRUE(item.fieldByName("NOME_PRODUTO_FATURAMENTO").isNull());

        item.fieldByName("QUANTIDADE_FATURAMENTO").setAsFloat(12.5);
        item.fieldByName("VALOR_UNITARIO_FATURAMENTO").setAsFloat(4);
        // 12.5 x 4 = 50. The total is worked out from the two fields on request, so both are set
        // before the call.
        aba.CalculaValorFaturamento();
        EXPECT_EQ(item.fieldByName("VALOR_TOTAL_FATURAMENTO").asFloat(), 50);

        // Saving the item for a dialog stores the remark and keeps the item in edit.
        item.fieldByName("OBSERVACAO").setAsString("ENTREGAR PELA MANHÃ");
        // Dialogs that write rows tied to the item need it stored first, while the user goes on
        // editing it; so it is saved and put back in edit.
        orders::GravaItemEmEdicao(i.contexto);
        EXPECT_TRUE(item.editing());
    });
    // Checked in the table after the form has closed, which shows that the save reached the
    // database and not only the open item.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 66011"
                     " AND OBSERVACAO = 'ENTREGAR PELA MANHÃ'"),
              1);
}

}  // namespace
