// The order item's export tab and its link dialog: when the tab and the
// links show, the balance of an indirect-export item against its links, the
// inbound-invoice lookup with its balance, the invoice key exit and the
// link's own checks.
#include "tests/orders/ItemPedidoFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"

namespace {

using orders::AbaExportacao;
using orders_test::ItemAberto;
using Dialogo = TF_DigitacaoPedidoDetalheProdutoExportacao;

// Builds one inbound invoice that qualifies for export and three that fail for one reason each,
// plus orders whose links use up part of the good one. The tests run the export tab on top of this
// data, mostly through comAba.
class ItemExportacao : public orders_test::ItemPedido {
protected:
    void SetUp() override {
        // The base fixture comes first, since the inserts below go through the session it
        // prepares.
        ItemPedido::SetUp();
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, SUB_OPERACAO,"
            " VENDA_EXPORTACAO_INDIRETA) VALUES (66001, 'EXPORTAÇÃO INDIRETA', 'EXP', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, SUB_OPERACAO,"
            " VENDA_EXPORTACAO_INDIRETA) VALUES (66002, 'EXPORTAÇÃO DIRETA', 'EXP', 0)");
        // Only this order is explicitly open (FECHADO 0), which is when the links must add up to
        // the item. The other two exist to hold links to the same invoice.
        pedido(66001, "A", {{"SEQUENCIAL_CATEGORIA_PEDIDO", "66001"}, {"FECHADO", "0"}});
        pedido(66002, "A", {{"SEQUENCIAL_CATEGORIA_PEDIDO", "66001"}});
        pedido(66003, "C", {{"SEQUENCIAL_CATEGORIA_PEDIDO", "66001"}});
        // The material ties the product to the invoices: an invoice counts for the item only if it
        // brought in material 66501.
        produto(66001, ", CODIGO_MATERIAL", ", 66501");  // 2.5 kg per unit
        // 10 units of 2.5 kg make 25 kg, the figure the quantity tests rest on. The shipping mode
        // starts as 'L' so that a switch to 'B' can be seen.
        itemDe(66011, 66001, 66001, "U", 10, ", MODO_EMBARQUE", ", 'L'");
        itemDe(66021, 66002, 66001, "U", 4);
        itemDe(66031, 66003, 66001, "U", 2);
        exec("INSERT INTO ORVEX_MAT.FORNECEDOR (CODIGO_FORNECEDOR, NOME) VALUES (66601, 'FRIGORÍFICO PARCEIRO')");
        // Invoice 66701: 30 of the material (CFOP 1501.9); 10 linked to an open order, 5 to a cancelled one.
        // 66702: CFOP 5501; 66703: another material; 66704: used up by an issued export service invoice.
        const struct {
            int nota;
            const char* cfop;
            int material;
        } notas[] = {{66701, "1501.9", 66501}, {66702, "5501", 66501}, {66703, "2501", 66599}, {66704, "2501", 66501}};
        // One key serves for the invoice and its single item, and the invoice number is the key
        // less 66000, so 66701 has number 701. The CFOP goes into the SQL without quotes, as a
        // number.
        for (const auto& n : notas) {
            exec(
                "INSERT INTO ORVEX_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, ESPECIE,"
                " DATA_ENTRADA, CODIGO_FORNECEDOR) VALUES (" +
                std::to_string(n.nota) + ", " + std::to_string(n.nota - 66000) +
                ", '1', 'NFE', TO_DATE('01/12/2026', 'DD/MM/YYYY'), 66601)");
            exec(
                "INSERT INTO ORVEX_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,"
                " CODIGO_MATERIAL, QUANTIDADE, UNIDADE_MEDIDA, CFOP) VALUES (" +
                std::to_string(n.nota) + ", " + std::to_string(n.nota) + ", " + std::to_string(n.material) +
                ", 30, 'KG', " + n.cfop + ")");
        }
        // Item 66021 belongs to an active order and its 10 reduce the balance; item 66031 belongs
        // to the cancelled order 66003, so its 5 do not.
        link(66801, 66021, 66701, 10);
        link(66802, 66031, 66701, 5);
        // Three rows are needed to use up 66704: an outbound invoice in situation 'I', its service
        // item, and the export item that takes all 30 from the inbound invoice.
        exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SITUACAO) VALUES (66901, 'I')");
        exec(
            "INSERT INTO ORVEX_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA) VALUES"
            " (66901, 66901)");
        exec(
            "INSERT INTO ORVEX_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, SEQUENCIAL_ITEM_NOTA_SERVICO,"
            " SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE) VALUES (66901, 66901, 66704, 66501, 30)");
    }
    // Writes a link straight to the table, without the dialog's checks. The material is fixed at
    // 66501 and the registration number is made from the id, so each link has its own.
    void link(int id, int item, int nota, double quantidade) {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO,"
            " SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(item) + ", " + std::to_string(nota) + ", 66501, " +
            std::to_string(quantidade) + ", 'RE-" + std::to_string(id) + "')");
    }
    // Builds the tab object over the open item and configures it before the step runs. It lives on
    // the stack, so the step must not keep a reference to it. The links are not loaded here: a
    // test that needs them calls AtualizaExportacao or goes through a method that does.
    void comAba(int pedidoSeq, int item, const std::function<void(ItemAberto&, AbaExportacao&)>& passo) {
        comItem(pedidoSeq, item, [&](ItemAberto& i) {
            AbaExportacao aba(i.contexto, i.aba);
            aba.ConfiguraAbaExportacao();
            passo(i, aba);
        });
    }
};

TEST_F(ItemExportacao, TabAndLinksShowByConfigurationAndCategory) {
    // The cast gives auto the type of the base control, so that the panel created in each case can
    // be assigned to it.
    auto* forma = static_cast<forms::Control*>(nullptr);
    const struct {
        int utilizaExportacao;
        const char* categoria;
        // The tab needs UTILIZA_EXPORTACAO at 0 and an export category; the links also need the
        // category to be indirect export. Category 66002 therefore shows the tab without links,
        // and a setting of 1 hides both even for 66001.
        bool aba, links;
    } casos[] = {
        {0, "66001", true, true}, {0, "66002", true, false}, {0, "3", false, false}, {1, "66001", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.utilizaExportacao) + "/" + c.categoria);
        exec("UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_EXPORTACAO = " + std::to_string(c.utilizaExportacao));
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = ") + c.categoria +
             " WHERE SEQUENCIAL_PEDIDO = 66001");
        // comItem is used here and not comAba, because formaExpedicao has to be set before
        // ConfiguraAbaExportacao, which enables or disables it.
        comItem(66001, 66011, [&](ItemAberto& i) {
            AbaExportacao aba(i.contexto, i.aba);
            // A plain panel is enough for this control, as the test reads only whether it is
            // enabled.
            forma = new forms::Panel(&i.itemForm, &i.itemForm, "dbRgFormaExpedicao");
            aba.formaExpedicao = forma;
            aba.ConfiguraAbaExportacao();
            EXPECT_EQ(aba.abaVisivel(), c.aba);
            EXPECT_EQ(aba.GroupBoxExp->visible(), c.links);
            // An item with links is forced to 'B' and the control is locked so that it stays so.
            // The second case reads 'L' again after the first one saw 'B', so configuring the tab
            // must change only the open item and not the stored row.
            EXPECT_EQ(i.item().fieldByName("MODO_EMBARQUE").asString(), c.links ? "B" : "L");
            EXPECT_EQ(forma->enabled(), !c.links);
        });
    }
}

TEST_F(ItemExportacao, TabShowsTheItemsQuantityInKilograms) {
    // Unit 'P' means the quantity is already in kilograms, so no unit weight enters into it.
    itemDe(66012, 66001, 66001, "P", 7.5);
    const struct {
        int item;
        const char* titulo;
        // 10 units at 2.5 kg give 25,000, while the 7.5 kg are shown as they stand. The title
        // keeps the item's own unit, although the figure is in kilograms in both cases.
        const char* valor;
    } casos[] = {{66011, "Unidade", "25,000"}, {66012, "Quilos", "7,500"}};
    for (const auto& c : casos) {
        comAba(66001, c.item, [&](ItemAberto&, AbaExportacao& aba) {
            // The label is filled when the page changes. No page is changed here, so the handler
            // is called directly.
            aba.PageControl1Change(nullptr);
            EXPECT_EQ(aba.lblTituloQuantidade->caption(), c.titulo);
            EXPECT_EQ(aba.lblQuantidade->caption(), c.valor);
        });
    }
}

TEST_F(ItemExportacao, LinksMustAddUpToTheItemWhileTheOrderIsOpen) {
    // The text is compared whole, so the number format is part of the check: decimal comma, no
    // trailing zeros and a full stop right after the order's quantity.
    const char* maior =
        "Atenção! Na aba exportação, a quantidade informada que será exportada está maior que a quantidade do item do"
        " Pedido! Quantidade exportada:25,001, Quantidade do pedido:25.  Por Favor verifique!";
    const char* menor =
        "Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a quantidade do item do"
        " Pedido! Quantidade exportada:0, Quantidade do pedido:25.  Por Favor verifique!";
    const struct {
        const char* caso;
        // The quantities are compared to three decimals. 25.0004 linked against 25 passes, and so
        // does an average of 2.50004, which makes 10 units weigh 25.0004; a difference of 0.001 is
        // refused.
        double links;  // 0: none
        const char* pesoProduto;  // the product's stock average
        int fechado;
        const char* mensagem;  // nullptr: accepted
    } casos[] = {
        {"no links", 0, "NULL", 0, menor},       {"exact", 25, "NULL", 0, nullptr},
        {"above", 25.001, "NULL", 0, maior},     {"average with more decimals", 25, "2.50004", 0, nullptr},
        {"closed order", 0, "NULL", 1, nullptr}, {"links with more decimals", 25.0004, "NULL", 0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database, so the link left by the case before is removed first;
        // otherwise the sums would pile up.
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = 66011");
        if (c.links > 0) link(66803, 66011, 66701, c.links);
        // With NULL as stock average the item still weighs 25 kg, by the 2.5 kg per unit; a value
        // here takes its place in the calculation.
        exec(std::string("UPDATE ORVEX_VEN.PRODUTO SET PESO_MEDIO_ESTOQUE = ") + c.pesoProduto +
             " WHERE SEQUENCIAL_PRODUTO = 66001");
        exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = " + std::to_string(c.fechado) + " WHERE SEQUENCIAL_PEDIDO = 66001");
        comAba(66001, 66011, [&](ItemAberto&, AbaExportacao& aba) {
            int focos = 0;
            // Counts how often the tab asks for the focus to go back to the edit; a refusal must
            // ask once, after the message.
            aba.focaEditAposMensagem = [&focos] { ++focos; };
            if (!c.mensagem) {
                // An accepted case ends here. No answer is queued for it, since no message may
                // come up.
                EXPECT_NO_THROW(aba.validaQuantidadeExpIndireta());
                return;
            }
            // Queued ahead of the call, because the message box opens inside it and the exception
            // leaves it straight after.
            ui.answer(forms::mrOk);
            EXPECT_THROW(aba.validaQuantidadeExpIndireta(), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
            EXPECT_EQ(focos, 1);
            // Leaving with "Sair" drops the item's changes: no check.
            aba.descartandoItem = true;
            // The links are as wrong as they were a moment ago, so only the flag can make the
            // check pass.
            EXPECT_NO_THROW(aba.validaQuantidadeExpIndireta());
        });
    }
}

TEST_F(ItemExportacao, LookupOffersQualifyingInvoicesWithTheirBalance) {
    comAba(66001, 66011, [&](ItemAberto& i, AbaExportacao& aba) {
        aba.AtualizaExportacao();
        // A link is under insertion while the lookup's SQL is built, as it is when the user opens
        // the lookup for a new link.
        aba.Q_ItemPedidoExportacao->insert();
        auto oferecidas = [&] {
            // Columns are read by position: 0 is the invoice key and 8 the balance. A change to
            // the column list of sqlNotasEntrada has to be followed here.
            std::vector<std::pair<double, double>> linhas;  // key, balance
            db::ResultSet rs;
            std::vector<db::BoundParam> none;
            // The SQL is built and run again on each call, so every check below sees the links and
            // the item as they are at that moment.
            rs = session->execute(aba.dialogo->sqlNotasEntrada(), none);
            for (const auto& r : rs.rows) linhas.emplace_back(db::toFloatOrZero(r[0]), db::toFloatOrZero(r[8]));
            return linhas;
        };
        // 30 less the 10 of the open order; the cancelled order's 5 do not count.
        EXPECT_EQ(oferecidas(), (std::vector<std::pair<double, double>>{{66701, 20}}));
        aba.Q_ItemPedidoExportacao->cancel();
        // 66701 was the only invoice on offer, so with this link in place the list must be empty,
        // although 19 of its balance would be left.
        link(66803, 66011, 66701, 1);  // already linked to this item: left out
        EXPECT_TRUE(oferecidas().empty());
        // With the link gone 66701 would be offered again, so the empty list below can only come
        // from the missing product.
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO WHERE ID_ITEM_PEDIDO_EXPORTACAO = 66803");
        i.item().fieldByName("CODIGO_PRODUTO").clear();  // no product: nothing
        EXPECT_TRUE(oferecidas().empty());
    });
}

TEST_F(ItemExportacao, InvoiceKeyExitDemandsWhatTheLookupOffers) {
    // 30 received less the 10 of the active order and these 20 leave a balance of 0.
    link(66803, 66011, 66701, 20);  // takes the rest of 66701
    comAba(66001, 66011, [&](ItemAberto&, AbaExportacao& aba) {
        db::Query& links = *aba.Q_ItemPedidoExportacao;
        const char* recusa =
            "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor verifique!";
        // A new link: 66701 has no balance left, and is already linked to the item.
        links.insert();
        // One key for each reason to refuse: no balance left, a CFOP that does not qualify,
        // another material, quantity used up by a service invoice, and an invoice that does not
        // exist. All of them get the same message.
        for (double nota : {66701.0, 66702.0, 66703.0, 66704.0, 66799.0}) {
            SCOPED_TRACE(nota);
            links.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setAsFloat(nota);
            ui.answer(forms::mrOk);
            EXPECT_THROW(aba.dialogo->edtNotaEntradaExit(nullptr), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, recusa);
        }
        links.cancel();
        // Altering the link itself counts its own quantity back.
        ASSERT_TRUE(links.locate("ID_ITEM_PEDIDO_EXPORTACAO", {db::Value(66803.0)}));
        // In edit, the link's own 20 go back to the balance, 0 + 20 = 20, and the link does not
        // shut out its own invoice. Without that, no saved link could be altered.
        links.edit();
        // Cleared so that the 701 expected below can only have been filled in by the exit handler.
        links.fieldByName("NOTA_ENTRADA").clear();
        aba.dialogo->edtNotaEntradaExit(nullptr);
        EXPECT_EQ(links.fieldByName("NOTA_ENTRADA").asFloat(), 701);
        EXPECT_EQ(links.fieldByName("SERIE").asString(), "1");
        EXPECT_EQ(links.fieldByName("FORNECEDOR").asString(), "66601-FRIGORÍFICO PARCEIRO");
        links.cancel();
    });
}

TEST_F(ItemExportacao, LinkIsSavedOnlyWithItsRegistrationAndAPositiveQuantity) {
    // Each refused case breaks one rule and keeps the other: a registration of a single space
    // counts as not informed, and a quantity of 0 is refused with a valid registration. The last
    // case meets both.
    const struct {
        const char* re;
        double quantidade;
        const char* mensagem;
    } casos[] = {
        {" ", 25, "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!"},
        {"RE-1", 0, "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!"},
        {"RE-1", 25, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        comAba(66001, 66011, [&](ItemAberto&, AbaExportacao& aba) {
            ui.onModal("F_DigitacaoPedidoDetalheProdutoExportacao", [&](forms::Form& f) {
                auto& d = static_cast<Dialogo&>(f);
                db::Query& l = *d.MainTable;
                l.fieldByName("NUMERO_RE").setAsString(c.re);
                l.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setAsFloat(66701);
                // Called by hand, since setting the key from code leaves no edit. The invoice has
                // to be accepted here before the rules of the save are reached.
                d.edtNotaEntradaExit(nullptr);
                l.fieldByName("QUANTIDADE_EXPORTADA").setAsFloat(c.quantidade);
                // Only a refusal shows a message, so the accepted case must not leave an unused
                // answer in the queue.
                if (c.mensagem) ui.answer(forms::mrOk);
                d.B_Grava->click();
                // After a refused save the dialog stays open with its link still being inserted.
                // The test drops the link and closes the dialog itself, or the modal run would not
                // end.
                if (d.modalResult() == forms::mrNone) {
                    l.cancel();
                    d.setModalResult(forms::mrCancel);
                }
            });
            aba.btnIncluiExpClick(nullptr);
            if (c.mensagem) {
                EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            }
            // The refused link must not stay behind in the tab's list, which starts empty for this
            // item.
            EXPECT_EQ(aba.Q_ItemPedidoExportacao->recordCount(), c.mensagem ? 0 : 1);
        });
    }
    // Read from the table after all the cases, so it also proves that the refused ones wrote
    // nothing. The test never sets CODIGO_MATERIAL: the dialog fills it.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = 66011"
                     " AND CODIGO_MATERIAL = 66501 AND QUANTIDADE_EXPORTADA = 25 AND NUMERO_RE = 'RE-1'"),
              1);
}

}  // namespace
