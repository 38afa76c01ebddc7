// The order item's dispatch tab: criteria with their quantity limit, the
// kind switch, the automatic-criterion refusals, the criterion dialog's
// checks, and the sales order and market destination exits.
#include "tests/orders/ItemPedidoFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QDate>

#include <algorithm>

namespace {

using orders::AbaCriterioExpedicao;
using orders_test::ItemAberto;
using Dialogo = TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao;

// Every test starts from the same order and three items, then adds its own criteria by SQL or
// through the dialog. Clicks run against a real session, so results are checked both on the tab's
// controls and in the stored rows.
class ItemCriterios : public orders_test::ItemPedido {
protected:
    void SetUp() override {
        ItemPedido::SetUp();
        pedido(66001, "A");
        produto(66001);
        produto(66002);  // made of two components, 1 and 3 of each unit
        exec(
            "INSERT INTO ORVEX_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES"
            " (66002, 66001, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES"
            " (66002, 66003, 3)");
        // Three items of quantity 10 that differ in one respect each: 66011 is a plain product
        // sold by unit, 66012 the composed product by unit, and 66013 the plain product with kind
        // "P", which has no quantity limit.
        itemDe(66011, 66001, 66001, "U", 10);
        itemDe(66012, 66001, 66002, "U", 10);
        itemDe(66013, 66001, 66001, "P", 10);
    }
    // Inserts a criterion straight into the table, past the dialog and its checks, so a test can
    // start from rows the dialog would not produce, such as an automatic one. Call it before
    // comAba, which reads the criteria when it opens the tab.
    void criterio(int id, int item, double quantidade, const char* tipo, int automatico = 0) {
        const bool lote = std::string(tipo) == "L";
        // Holds three column values in one string, in the order DATA_INICIAL, DATA_FINAL,
        // NUMERO_LOTE. The batch variant further down must supply three values in that order too.
        // Kind "L" gets batch L1 and no dates; any other kind gets 1 to 10 December 2026 and no
        // batch.
        const std::string datas = "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('10/12/2026', 'DD/MM/YYYY'), NULL";
        exec(
            "INSERT INTO ORVEX_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE,"
            " CRITERIO, AUTOMATICO, DATA_INICIAL, DATA_FINAL, NUMERO_LOTE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(item) + ", " + std::to_string(quantidade) + ", '" + tipo +
            "', " + std::to_string(automatico) + ", " + (lote ? "NULL, NULL, 'L1'" : datas) + ")");
    }
    // The tab on the item, with its criteria read as the item form's show does.
    void comAba(int item, const std::function<void(ItemAberto&, AbaCriterioExpedicao&)>& passo) {
        // The tab exists only while `passo` runs, inside comItem's own callback, so neither
        // reference may be kept after it returns.
        comItem(66001, item, [&](ItemAberto& i) {
            AbaCriterioExpedicao aba(i.contexto, i.aba);
            // The criteria have to be read before the kind is updated, because a stored criterion
            // decides which kind is shown and whether it can be changed.
            aba.AtualizaCriteriosExpedicao();
            aba.AtualizaTipoCriterio();
            passo(i, aba);
        });
    }
    // The next criterion dialog gets `preenche` run on it, then "Grava";
    // a refused save leaves the dialog, its criterion dropped.
    void noDialogo(const std::function<void(Dialogo&, db::Query&)>& preenche) {
        // Only registers the handler; it runs later, when a click opens the dialog. `preenche` is
        // captured by value because the caller's lambda is a temporary that is gone by then.
        ui.onModal("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao", [preenche](forms::Form& f) {
            auto& d = static_cast<Dialogo&>(f);
            preenche(d, *d.MainTable);
            d.B_Grava->click();
            // A result still at mrNone after the click means the save was refused. The pending row
            // is cancelled and the dialog closed by hand, so control gets back to the test; an
            // accepted save skips this block.
            if (d.modalResult() == forms::mrNone) {
                d.MainTable->cancel();
                d.setModalResult(forms::mrCancel);
            }
        });
    }
    // Reads one value back as text, for checks on character columns. The query has to yield a
    // single value.
    std::string texto(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return db::toText(onlyValue(session->execute(sql, none), sql));
    }
};

// The limit is the item's quantity times the units in its composition. Item 66011 has none and
// gives 10; 66012 gives 10 x (1 + 3) = 40; 66013 gives 0, which stands for no limit, as the
// kilogram test shows.
TEST_F(ItemCriterios, LimitCountsTheCompositionAndOnlyUnitItems) {
    const struct {
        int item;
        double limite;
    } casos[] = {{66011, 10}, {66012, 40}, {66013, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        comAba(c.item, [&](ItemAberto&, AbaCriterioExpedicao& aba) { EXPECT_EQ(aba.LimiteCriterios(), c.limite); });
    }
}

// The criterion being altered must not be counted with its old quantity. With 3 on the other row,
// 8 gives 11 and is refused, while 7 gives 10 and passes; counting the old 6 as well would refuse
// both.
TEST_F(ItemCriterios, AlteringACriterionCountsTheOthersAgainstTheLimit) {
    criterio(66101, 66011, 3, "L");
    criterio(66102, 66011, 6, "L");
    comAba(66011, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        // The alter button works on the current row, so the cursor has to be on 66102 first.
        ASSERT_TRUE(aba.Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {db::Value(66102.0)}));
        noDialogo([](Dialogo&, db::Query& c) { c.fieldByName("QUANTIDADE").setAsFloat(8); });
        ui.answer(forms::mrOk);
        aba.b_alteraClick(nullptr);
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text,
                  "Quantidade do critério(11) deve ser menor ou igual a quantidade do Pedido(10)!!\n\n"
                  "Obs: Aqui é considerado a quantidade da composição do produto.");
        EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = 66102"), 6);

        // Positions again instead of relying on where the refused alteration left the cursor.
        ASSERT_TRUE(aba.Q_CriterioExpedicao->locate("ID_CRITERIO_EXPEDICAO", {db::Value(66102.0)}));
        noDialogo([](Dialogo&, db::Query& c) { c.fieldByName("QUANTIDADE").setAsFloat(7); });
        aba.b_alteraClick(nullptr);
        // Still the one message from the refused attempt: reaching the limit exactly raises none.
        EXPECT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(numero("SELECT QUANTIDADE FROM ORVEX_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = 66102"), 7);
    });
}

TEST_F(ItemCriterios, KilogramItemsTakeAnyQuantity) {
    comAba(66013, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        // 500 is far over the item's quantity of 10, so a limit applied to this kind would refuse
        // it.
        noDialogo([](Dialogo&, db::Query& c) { c.fieldByName("QUANTIDADE").setAsFloat(500); });
        aba.b_adicionaClick(nullptr);
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(numero("SELECT SUM(QUANTIDADE) FROM ORVEX_VEN.CRITERIO_EXPEDICAO WHERE SEQUENCIAL_ITEM_PEDIDO ="
                         " 66013"),
                  500);
    });
}

TEST_F(ItemCriterios, AutomaticCriteriaAndFifoCampaignsAreRefused) {
    // The two refusals have separate causes: the FIFO campaign on the item blocks adding, and the
    // automatic flag on the criterion blocks altering and deleting. One item carries both, so a
    // single opening of the tab covers all three buttons.
    criterio(66101, 66011, 3, "P", 1);
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = 5 WHERE SEQUENCIAL_ITEM_PEDIDO = 66011");
    comAba(66011, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        const struct {
            void (AbaCriterioExpedicao::*clique)(forms::Component*);
            const char* mensagem;
        } casos[] = {
            {&AbaCriterioExpedicao::b_adicionaClick,
             "Para a campanha FIFO o critério de Expedição será incluido automaticamente!"},
            {&AbaCriterioExpedicao::b_alteraClick,
             "Critério de Expedição incluido automaticamente, não será possível Alterar !"},
            {&AbaCriterioExpedicao::B_ExcluiClick,
             "Critério de Expedição incluido automaticamente, não será possível Excluir !"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            // With Yes as the answer, a deletion that merely asked for confirmation would go
            // through and be caught by the row count at the end.
            ui.answer(forms::mrYes);
            // The inner parentheses are required: a call binds tighter than `.*`, so without them
            // the expression would not compile.
            EXPECT_THROW((aba.*c.clique)(nullptr), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
        }
        // The refusal has to come before the criterion dialog opens, not when it saves.
        EXPECT_EQ(std::count(ui.modalRuns().begin(), ui.modalRuns().end(),
                             "F_DigitacaoPedidoDetalheProdutoCriterioExpedicao"),
                  0);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.CRITERIO_EXPEDICAO"), 1);
}

TEST_F(ItemCriterios, SavedCriterionGetsItsUserKindAndOnlyItsOwnFields) {
    comAba(66013, [&](ItemAberto& i, AbaCriterioExpedicao& aba) {
        // A new date criterion opens on today; a batch number typed with it is dropped.
        EXPECT_TRUE(aba.rbDataProducao->checked());
        // Date fields read as floats count days from 30 December 1899, so 1 January 1900 is 2.
        // Today is converted to the same scale for the comparison.
        const double hoje = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        noDialogo([hoje](Dialogo& d, db::Query& c) {
            EXPECT_TRUE(d.pnlData->visible());
            EXPECT_EQ(c.fieldByName("DATA_INICIAL").asFloat(), hoje);
            EXPECT_EQ(c.fieldByName("DATA_FINAL").asFloat(), hoje);
            c.fieldByName("NUMERO_LOTE").setAsString("L9");
            c.fieldByName("QUANTIDADE").setAsFloat(4);
        });
        // The kind has to be chosen before adding, since the new criterion takes it from the radio
        // buttons; validity is stored as "V".
        aba.rbDataValidade->click();
        aba.b_adicionaClick(nullptr);
        // NVL turns the dropped batch number into '-', so the whole row can be compared as one
        // string, here "V/-/" followed by the session's database user.
        EXPECT_EQ(texto("SELECT CRITERIO || '/' || NVL(NUMERO_LOTE, '-') || '/' || USUARIO_CRIACAO FROM"
                        " ORVEX_VEN.CRITERIO_EXPEDICAO"),
                  "V/-/" + texto("SELECT USER FROM DUAL"));
        // Adding a criterion also leaves the item itself in edit state.
        EXPECT_TRUE(i.item().editing());
        // The kind is now the stored criterion's, and the grid shows dates.
        EXPECT_FALSE(aba.rbDataProducao->enabled());
        EXPECT_TRUE(aba.rbDataValidade->checked());
        EXPECT_TRUE(aba.cxGridCriterio->columnByFieldName("DATA_INICIAL")->visible());
        EXPECT_FALSE(aba.cxGridCriterio->columnByFieldName("QUANTIDADE")->visible());
    });
}

TEST_F(ItemCriterios, BatchCriterionLeavesBothKindsUncheckedAndKeepsNoDates) {
    criterio(66101, 66013, 3, "L");
    comAba(66013, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        EXPECT_FALSE(aba.rbDataProducao->checked());
        EXPECT_FALSE(aba.rbDataValidade->checked());
        EXPECT_FALSE(aba.cxGridCriterio->columnByFieldName("DATA_FINAL")->visible());
        EXPECT_TRUE(aba.cxGridCriterio->columnByFieldName("QUANTIDADE")->visible());
        noDialogo([](Dialogo& d, db::Query& c) {
            EXPECT_FALSE(d.pnlData->visible());
            // The date panel is hidden for a batch criterion, but the field can still be set
            // through the dataset. Saving has to clear it.
            c.fieldByName("DATA_INICIAL").setValue(orders_test::dia(2026, 12, 1));
            c.fieldByName("NUMERO_LOTE").setAsString(" L7 ");
            c.fieldByName("QUANTIDADE").setAsFloat(2);
        });
        aba.b_adicionaClick(nullptr);
    });
    // The batch number is stored with its surrounding spaces, untrimmed. The seeded row has batch
    // L1, so only the new one can match.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.CRITERIO_EXPEDICAO WHERE CRITERIO = 'L' AND DATA_INICIAL IS NULL"
                     " AND DATA_FINAL IS NULL AND NUMERO_LOTE = ' L7 '"),
              1);
}

TEST_F(ItemCriterios, DialogRefusesMissingDatesOrBatchAndWritesNothing) {
    criterio(66101, 66011, 1, "L");  // item 66011 takes batch criteria
    const struct {
        int item;
        // A default db::Value is null. It has to be written explicitly because a new date
        // criterion opens with both dates on today, and leaving a field alone would not make it
        // missing.
        db::Value inicial, final;
        const char* lote;
        const char* mensagem;
    } casos[] = {
        {66013, db::Value(), orders_test::dia(2026, 12, 1), "", "Data Inicial Deve Ser Preenchida."},
        {66013, orders_test::dia(2026, 12, 1), db::Value(), "", "Data Final Deve Ser Preenchida."},
        {66013, orders_test::dia(2026, 12, 2), orders_test::dia(2026, 12, 1), "",
         "Data Inicial Deve Ser Menor Que a Data Final"},
        {66011, db::Value(), db::Value(), "   ", "Número do Lote dev ser Preenchido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        comAba(c.item, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
            noDialogo([&](Dialogo&, db::Query& q) {
                q.fieldByName("DATA_INICIAL").setValue(c.inicial);
                q.fieldByName("DATA_FINAL").setValue(c.final);
                q.fieldByName("NUMERO_LOTE").setAsString(c.lote);
                q.fieldByName("QUANTIDADE").setAsFloat(1);
            });
            ui.answer(forms::mrOk);
            aba.b_adicionaClick(nullptr);
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);
        });
    }
    // The one row left is the seeded batch criterion; none of the four refused saves added
    // anything.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.CRITERIO_EXPEDICAO"), 1);
    // Equal dates are accepted.
    comAba(66013, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        noDialogo([](Dialogo&, db::Query& q) {
            q.fieldByName("DATA_INICIAL").setValue(orders_test::dia(2026, 12, 1));
            q.fieldByName("DATA_FINAL").setValue(orders_test::dia(2026, 12, 1));
            q.fieldByName("QUANTIDADE").setAsFloat(1);
        });
        aba.b_adicionaClick(nullptr);
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.CRITERIO_EXPEDICAO"), 2);
}

TEST_F(ItemCriterios, SalesOrderAndDestinationExitsRefuseWhatIsNotRegistered) {
    exec("INSERT INTO ORVEX_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (66201, 'CONTRATO SUL')");
    // ATIVO left null counts as active, while 0 makes the destination inactive. EUROPA is
    // therefore accepted and CHINA refused, although both are registered.
    exec(
        "INSERT INTO ORVEX_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, SIGLA, ATIVO) VALUES (66301, 'EUROPA',"
        " 'UE', NULL)");
    exec(
        "INSERT INTO ORVEX_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, SIGLA, ATIVO) VALUES (66302, 'CHINA',"
        " 'CN', 0)");
    comAba(66011, [&](ItemAberto& i, AbaCriterioExpedicao& aba) {
        // The two refused codes fail differently: sales order 66299 has no row at all, while
        // destination 66302 exists but is inactive.
        const struct {
            const char* campo;
            const char* descricao;
            void (AbaCriterioExpedicao::*saida)(forms::Component*);
            double conhecido, recusado;
            const char* texto;
            const char* mensagem;
        } casos[] = {
            {"ID_ORDEM_VENDA", "DESC_ORDEM_VENDA", &AbaCriterioExpedicao::DBEdit9Exit, 66201, 66299, "CONTRATO SUL",
             "Ordem de Venda não cadastrada!"},
            {"ID_DESTINO_ABATE", "DESCRICAO_DESTINO_ABATE", &AbaCriterioExpedicao::dbedtDestinoAbateExit, 66301, 66302,
             "EUROPA", "Destino Abate não cadastrado ou inativo!"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo);
            // The accepted code goes first so that its description is filled in. The refused code
            // then has to clear both fields, leaving no description from the earlier choice.
            i.item().fieldByName(c.campo).setAsFloat(c.conhecido);
            (aba.*c.saida)(nullptr);
            EXPECT_EQ(i.item().fieldByName(c.descricao).asString(), c.texto);
            i.item().fieldByName(c.campo).setAsFloat(c.recusado);
            ui.answer(forms::mrOk);
            EXPECT_THROW((aba.*c.saida)(nullptr), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            EXPECT_TRUE(i.item().fieldByName(c.campo).isNull());
            EXPECT_TRUE(i.item().fieldByName(c.descricao).isNull());
        }
    });
}

TEST_F(ItemCriterios, DeletingTheLastCriterionFreesTheKind) {
    criterio(66101, 66011, 3, "V");
    comAba(66011, [&](ItemAberto&, AbaCriterioExpedicao& aba) {
        EXPECT_FALSE(aba.rbDataProducao->enabled());
        // Yes answers the deletion's confirmation.
        ui.answer(forms::mrYes);
        aba.B_Exclui->click();
        EXPECT_TRUE(aba.Q_CriterioExpedicao->isEmpty());
        EXPECT_TRUE(aba.rbDataProducao->enabled());
        // The kind is freed but not reset: it stays on validity, the kind of the deleted
        // criterion, and does not go back to the production date a new item opens with.
        EXPECT_TRUE(aba.rbDataValidade->checked());
    });
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.CRITERIO_EXPEDICAO"), 0);
}

TEST_F(ItemCriterios, LookupsOfferTheProductsSalesOrdersAndActiveDestinations) {
    exec("INSERT INTO ORVEX_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (66201, 'CONTRATO SUL')");
    exec("INSERT INTO ORVEX_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (66202, 'CONTRATO NORTE')");
    // A sales order is offered through its items: 66201 holds product 66001, the one on item
    // 66011, while 66202 holds only 66002 and must not appear.
    exec(
        "INSERT INTO ORVEX_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO) VALUES"
        " (66201, 66201, 66001)");
    exec(
        "INSERT INTO ORVEX_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO) VALUES"
        " (66202, 66202, 66002)");
    exec("INSERT INTO ORVEX_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (66301, 'EUROPA', NULL)");
    exec("INSERT INTO ORVEX_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (66302, 'CHINA', 0)");
    comAba(66011, [&](ItemAberto& i, AbaCriterioExpedicao& aba) {
        const struct {
            forms::SpeedButton* botao;
            const char* campo;
            const char* descricao;
            double oferecido;
            const char* texto;
        } casos[] = {{aba.b_OrdemVenda, "ID_ORDEM_VENDA", "DESC_ORDEM_VENDA", 66201, "CONTRATO SUL"},
                     {aba.btnDestinoAbate, "ID_DESTINO_ABATE", "DESCRICAO_DESTINO_ABATE", 66301, "EUROPA"}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo);
            std::vector<double> oferecidos;
            ui.onModal("F_PesquisaGlobal5", [&](forms::Form& f) {
                auto& q = static_cast<TF_PesquisaGlobal5&>(f).Query;
                // Collects the first column of every row offered, so a row that should have been
                // filtered out fails the test even if it would not be chosen.
                for (q.first(); !q.eof(); q.next()) oferecidos.push_back(q.field(0).asFloat());
                // The loop stops past the last row. Going back to the first puts the cursor on a
                // real row before OK confirms the choice.
                q.first();
                f.setModalResult(forms::mrOk);
            });
            c.botao->click();
            // The braces build a list of one element with that code, not a vector of that size, so
            // exactly one row may be offered.
            EXPECT_EQ(oferecidos, std::vector<double>{c.oferecido});
            EXPECT_EQ(i.item().fieldByName(c.campo).asFloat(), c.oferecido);
            EXPECT_EQ(i.item().fieldByName(c.descricao).asString(), c.texto);
        }
    });
}

TEST_F(ItemCriterios, SwitchingOffTheSalesOrderValidationEmptiesAndLocksIt) {
    exec("INSERT INTO ORVEX_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (66201, 'CONTRATO SUL')");
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET ID_ORDEM_VENDA = 66201 WHERE SEQUENCIAL_ITEM_PEDIDO = 66011");
    comAba(66011, [&](ItemAberto& i, AbaCriterioExpedicao& aba) {
        // The item opens with validation on, so the first click switches it off and the second on
        // again. The second unlocks the field and its button; whether the emptied sales order
        // returns is not checked.
        aba.DBCheckBox2->click();
        EXPECT_TRUE(i.item().fieldByName("ID_ORDEM_VENDA").isNull());
        EXPECT_FALSE(aba.DBEdit9->enabled());
        EXPECT_FALSE(aba.b_OrdemVenda->enabled());
        aba.DBCheckBox2->click();
        EXPECT_TRUE(aba.DBEdit9->enabled());
        EXPECT_TRUE(aba.b_OrdemVenda->enabled());
    });
}

}  // namespace
