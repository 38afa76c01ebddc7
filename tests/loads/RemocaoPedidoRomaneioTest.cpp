// Taking orders off a load from the load form's cargo tab: the refusals in
// their order, the marked orders and the whole routed load, the history rows,
// the load's loose items, and an order with expedition batches stopping the
// walk.
#include "loads/U_InformarMotivoRemocaoPedido.h"
#include "loads/U_Login_Romaneio.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "tests/loads/LoadFormFixture.h"

namespace loads::test {
namespace {

// Drives the removal button of the load form and reads the result back from the database. SetUp
// grants the current user the right to remove and puts one loose item on load 5, while carga keeps
// that load's orders as the baseline. Answers and dialog handlers are queued before the click,
// because the question, the login and the reason dialog all run inside it. Results are judged by
// the orders left on the load, the history rows and the loose items, with messages checked while
// the form is open.
class RemocaoPedido : public LoadForm {
protected:
    void SetUp() override {
        LoadForm::SetUp();
        // Without this row every removal would stop at the permission refusal, which is why the
        // first test deletes it.
        exec("INSERT INTO ORVEX_VEN.PERMISSAO_REMOVER_PEDIDO_ROM (CODIGO_EMPRESA, USUARIO) VALUES (1, USER)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_ROMANEIO (ID_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, QUANTIDADE) VALUES (77, 5, "
            "3)");
        carga = pedidosDe(5);
        // Tests index up to carga[2], and a fatal failure here keeps the test body from running
        // with a shorter list.
        ASSERT_GE(carga.size(), 3u);
    }
    // Reads the stored orders, not the grid, sorted by key so that results compare directly with
    // carga.
    std::vector<int> pedidosDe(int romaneio) {
        std::vector<int> pedidos;
        auto rs = exec("SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = " +
                       std::to_string(romaneio) + " ORDER BY SEQUENCIAL_PEDIDO");
        for (const auto& r : rs.rows) pedidos.push_back(static_cast<int>(db::toInteger(r[0], "")));
        return pedidos;
    }
    int numero(const std::string& sql) { return std::stoi(text(sql)); }
    // The answers of one removal: Yes to the question, the login and the reason.
    void confirma(bool conecta = true, int motivo = 2) {
        // The Yes goes in first because answers are taken in the order they are queued; a test
        // that expects a later message queues its answer after calling this.
        ui.answer(forms::mrYes);
        ui.onModal("F_Login_Romaneio", [conecta](forms::Form& f) {
            auto& l = dynamic_cast<TF_Login_Romaneio&>(f);
            l.Connected = conecta;
            f.setModalResult(conecta ? forms::mrOk : forms::mrCancel);
        });
        // A login given up ends the removal, so no handler is queued for a reason dialog that
        // would not open.
        if (!conecta) return;
        ui.onModal("F_InformarMotivoRemocaoPedido", [motivo](forms::Form& f) {
            auto& m = dynamic_cast<TF_InformarMotivoRemocaoPedido&>(f);
            // The reason must be set before OK is clicked, since OK without one leaves the dialog
            // open.
            m.DBLKMotivo->setKeyValue(db::Value(std::int64_t(motivo)));
            m.B_OK->click();
        });
    }
    // A failed ASSERT returns only from this helper: the calling test goes on with the remaining
    // orders unmarked.
    void marca(TF_Romaneio_Detalhe& d, const std::vector<int>& pedidos) {
        for (int p : pedidos) {
            ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(p))})) << p;
            d.Q_Pedido.edit();
            d.Q_Pedido.fieldByName("MARCAR").setAsInteger(1);
            d.Q_Pedido.post();
        }
    }
    int historicos() { return numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_REMOCAO_PEDIDOS"); }
    int itensRomaneio() { return numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 5"); }

    std::vector<int> carga;
};

TEST_F(RemocaoPedido, NoRightRefusesBeforeAnyDialog) {
    exec("DELETE FROM ORVEX_VEN.PERMISSAO_REMOVER_PEDIDO_ROM");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        marca(d, {carga[0]});
        ui.answer(forms::mrOk);
        d.B_RemoverPedido->click();
        EXPECT_EQ(ui.lastMessage().text,
                  "Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as Permissões nos "
                  "Parâmetros Comerciais!");
    });
    // Only the load form itself ran as a modal, which proves that neither the login nor the reason
    // dialog was reached.
    EXPECT_EQ(ui.modalRuns(), std::vector<std::string>{"F_Romaneio_Detalhe"});
    EXPECT_EQ(pedidosDe(5), carga);
}

TEST_F(RemocaoPedido, NoMarkedOrderRemovesNothing) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        confirma();
        // Queued after confirma's Yes, so the Yes goes to the question and this OK to the warning.
        ui.answer(forms::mrOk);
        d.B_RemoverPedido->click();
        EXPECT_EQ(ui.lastMessage().text, "Não existe nenhum Pedido Selecionado, verifique!");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
    });
    EXPECT_EQ(pedidosDe(5), carga);
    EXPECT_EQ(historicos(), 0);
}

// The question answered No, or the login given up, ends without change.
TEST_F(RemocaoPedido, NoOrFailedLoginEndsQuietly) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        marca(d, {carga[0]});
        ui.answer(forms::mrNo);
        // This click ends at the question; the second one gets a Yes and ends at the login, so
        // both exits are covered with an order marked.
        d.B_RemoverPedido->click();
        confirma(false);
        d.B_RemoverPedido->click();
    });
    EXPECT_EQ(pedidosDe(5), carga);
    EXPECT_EQ(historicos(), 0);
}

// Marked orders leave the load, each with its history row; the load's loose
// items go only with its last order.
TEST_F(RemocaoPedido, MarkedOrdersLeaveWithHistory) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // The order between these two stays unmarked, so the test also shows that the removal
        // skips it.
        marca(d, {carga[0], carga[2]});
        // Reason 3 differs from the helper's default of 2, so the history query below proves that
        // the chosen key is stored.
        confirma(true, 3);
        d.B_RemoverPedido->click();
        EXPECT_FALSE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(carga[0]))}))
            << "the grid is refreshed";
    });
    std::vector<int> resto = carga;
    // Index 2 is erased before index 0, because erasing the front first would shift the rest: {a,
    // b, c} becomes {a, b}, then {b}.
    resto.erase(resto.begin() + 2);
    resto.erase(resto.begin());
    EXPECT_EQ(pedidosDe(5), resto);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_REMOCAO_PEDIDOS WHERE ROMANEIO = 5 AND "
                     "ID_MOTIVO_REMOCAO_ROM = 3 AND USUARIO = USER AND DATA IS NOT NULL AND SEQUENCIAL_PEDIDO IN (" +
                     std::to_string(carga[0]) + ", " + std::to_string(carga[2]) + ")"),
              2);
    EXPECT_EQ(itensRomaneio(), 1);

    open(5, [&](TF_Romaneio_Detalhe& d) {
        d.b_SelecionarTodos->click();
        confirma();
        d.B_RemoverPedido->click();
    });
    EXPECT_TRUE(pedidosDe(5).empty());
    // Both rounds add up: with three orders, two rows from the first removal and one from the
    // second.
    EXPECT_EQ(historicos(), static_cast<int>(carga.size()));
    EXPECT_EQ(itensRomaneio(), 0);
}

// An order with expedition batches stops the walk: orders before it stay removed.
TEST_F(RemocaoPedido, BatchesStopTheWalk) {
    std::vector<int> grade;  // the walk follows the grid
    open(5, [&](TF_Romaneio_Detalhe& d) {
        for (d.Q_Pedido.first(); !d.Q_Pedido.eof(); d.Q_Pedido.next())
            grade.push_back(d.Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
        // The batch goes on the second grid row, known only once the form is open, so exactly one
        // order comes before it.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
            "VALUES (99001, " +
            std::to_string(grade[1]) + ", 11)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (99001, "
            "99001)");
        d.b_SelecionarTodos->click();
        confirma();
        ui.answer(forms::mrOk);
        d.B_RemoverPedido->click();
        EXPECT_EQ(ui.lastMessage().text,
                  "Não é possível concluir a operação, pois existem Pedidos com Itens Expedidos para esse Romaneio!");
    });
    // With a grid of {a, b, c}, a is removed, b stops the walk and c is never reached, leaving b
    // and c. They are sorted because pedidosDe returns key order, not grid order.
    std::vector<int> resto(grade.begin() + 1, grade.end());
    std::sort(resto.begin(), resto.end());
    EXPECT_EQ(pedidosDe(5), resto);
    EXPECT_EQ(historicos(), 1);
}

// A routed load: the reason dialog asks for the whole load; No removes
// nothing, Yes removes every order with its history and the loose items.
TEST_F(RemocaoPedido, RoutedLoadGoesWhole) {
    // A single order with a routing row is enough to make the whole load count as routed.
    exec(
        "INSERT INTO ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, SEQUENCIAL_PEDIDO) "
        "VALUES (9001, " +
        std::to_string(carga[0]) + ")");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // The marked order is not the one with the routing row, so the question about the whole
        // load does not depend on which order is marked.
        marca(d, {carga[1]});
        confirma();
        ui.answer(forms::mrNo);
        d.B_RemoverPedido->click();
        EXPECT_NE(ui.lastMessage().text.find("roteirizado automaticamente"), std::string::npos);
    });
    EXPECT_EQ(pedidosDe(5), carga);
    // Nothing is marked this time, yet every order goes: a routed load does not need marks.
    open(5, [&](TF_Romaneio_Detalhe& d) {
        confirma();
        ui.answer(forms::mrYes);
        d.B_RemoverPedido->click();
        EXPECT_TRUE(d.Q_Pedido.isEmpty());
    });
    EXPECT_TRUE(pedidosDe(5).empty());
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.HISTORICO_REMOCAO_PEDIDOS WHERE ROMANEIO = 5"),
              static_cast<int>(carga.size()));
    EXPECT_EQ(itensRomaneio(), 0);
}

// A re-delivered order goes back to the load it was delivered on and never
// takes the load's loose items with it.
TEST_F(RemocaoPedido, ReDeliveryKeepsTheLoadsItems) {
    // Leaves the re-delivered order alone on load 5. Removing a load's last order normally takes
    // the loose items too, so their survival below comes from the re-delivery.
    for (int p : carga)
        if (p != carga[0])
            exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 6 WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p));
    exec("UPDATE ORVEX_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = " + std::to_string(carga[0]));
    // Links the order's first delivery on load 3 to its re-delivery on load 5; the removal must
    // put it back on 3.
    exec(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV, SITUACAO) VALUES (91, " +
        std::to_string(carga[0]) + ", 3, 5, 44, 'P')");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        marca(d, {carga[0]});
        confirma();
        d.B_RemoverPedido->click();
    });
    EXPECT_EQ(
        text("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(carga[0])),
        "3");
    EXPECT_EQ(historicos(), 1);
    EXPECT_EQ(itensRomaneio(), 1);
}

// OK without a reason says so and stays; Cancel then ends without change.
TEST_F(RemocaoPedido, ReasonIsRequired) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        marca(d, {carga[0]});
        // The answers are queued by hand because confirma would pick a reason.
        ui.answer(forms::mrYes);
        ui.onModal("F_Login_Romaneio", [](forms::Form& f) {
            dynamic_cast<TF_Login_Romaneio&>(f).Connected = true;
            f.setModalResult(forms::mrOk);
        });
        // Answers the missing-reason message, which appears while the reason dialog is still open.
        ui.answer(forms::mrOk);
        ui.onModal("F_InformarMotivoRemocaoPedido", [&](forms::Form& f) {
            auto& m = dynamic_cast<TF_InformarMotivoRemocaoPedido&>(f);
            EXPECT_EQ(m.Q_MotivoRemocaoPedido.recordCount(), 3);
            m.B_OK->click();
            EXPECT_EQ(ui.lastMessage().text, "Por favor, informe o Motivo do Cancelamento!");
            // A modal result of mrNone keeps the dialog open, so Cancel is needed to end it.
            EXPECT_EQ(f.modalResult(), forms::mrNone);
            m.B_Cancela->click();
        });
        d.B_RemoverPedido->click();
    });
    EXPECT_EQ(pedidosDe(5), carga);
    EXPECT_EQ(historicos(), 0);
}

TEST_F(RemocaoPedido, CancelledLoadIsRefused) {
    // The list has to show cancelled loads before load 4 can be opened from it.
    list->RB_Cancelados->setChecked(true);
    list->B_LocalizaClick(nullptr);
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 4 WHERE SEQUENCIAL_PEDIDO = " + std::to_string(carga[0]));
    open(4, [&](TF_Romaneio_Detalhe& d) {
        ui.answer(forms::mrOk);
        // Calls the handler directly, so the refusal is tested whatever the button's enabled
        // state.
        d.B_RemoverPedidoClick(nullptr);
        EXPECT_EQ(ui.lastMessage().text, "Não é possível fazer alterações de em Romaneios cancelados!");
    });
    EXPECT_EQ(historicos(), 0);
}

TEST_F(RemocaoPedido, DialogsDrawnToPictures) {
    exec(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV, SITUACAO) VALUES (90, 1006, 5, "
        "7, 33, 'A')");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        d.PageControl1->setActivePage(d.TabSheet2);
        marca(d, {carga[1]});
        // Marking moved the cursor, so it returns to the first row to keep the picture's focused
        // row fixed.
        d.Q_Pedido.first();
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_CargaBotoes.png");
        ui.answer(forms::mrYes);
        ui.onModal("F_Login_Romaneio", [&](forms::Form& f) {
            forms::testing::checkLayout(f, "TF_Login_Romaneio.png");
            // Cancelling the login ends the removal before the reason dialog, which is therefore
            // built and shown separately below.
            f.setModalResult(forms::mrCancel);
        });
        d.B_RemoverPedido->click();
        TF_InformarMotivoRemocaoPedido motivo(&d);
        ui.onModal("F_InformarMotivoRemocaoPedido", [&](forms::Form& f) {
            // Sets the reason on the local object, the same dialog that MotivoRemocao shows, so
            // the picture has a filled field.
            motivo.DBLKMotivo->setKeyValue(db::Value(std::int64_t(1)));
            forms::testing::checkLayout(f, "TF_InformarMotivoRemocaoPedido.png");
            f.setModalResult(forms::mrCancel);
        });
        motivo.MotivoRemocao();
    });
}

}  // namespace
}  // namespace loads::test
