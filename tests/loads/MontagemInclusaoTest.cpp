// Adding orders to load 50 and removing them: the messages of each tab, the
// overdue-customer check with its supervisor, the routing guard, the
// expedition warning and the renumbering of the loading order.
#include "framework/U_Login_Confirmacao.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/db/DatasetError.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"
#include "tests/loads/MontagemCargaFixture.h"

namespace loads::test {
namespace {

// Checks what reaches the database when orders are put on load 50 or taken off it. A test selects
// rows in the active tab's grid, queues the answers and window handlers the click will need, calls
// b_adicionaClick or b_removeClick, and then reads the PEDIDO table as well as the dialog's lists.
// The queueing must come before the click, because the messages and the login window appear inside
// it. A second fixture starts with a filled load for removal and renumbering, and one test calls
// the package's routines without the dialog.
class MontagemInclusao : public MontagemFixture {
protected:
    void SetUp() override {
        MontagemFixture::SetUp();
        // Each order has an item, so that it is listed, and a customer of its own, so that the
        // overdue one can be refused without touching the other two.
        pedido(1001, 1);
        item(1, 1001, 100, 10, 20, 10);
        pedido(1002, 2);
        item(2, 1002, 100, 5, 10, 5);
        pedido(1003, 3);  // the overdue customer
        item(3, 1003, 100, 5, 10, 5);
    }
    std::string romaneio(int seq) {
        // TO_CHAR comes first because NVL converts its second argument to the type of the first,
        // and '-' is no number. An order without a load thus reads as "-".
        return text("SELECT NVL(TO_CHAR(SEQUENCIAL_ROMANEIO), '-') FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                    std::to_string(seq));
    }
    std::string carimbo(int seq) {
        // The user recorded when the order was put on its load, or "-" while nobody has been.
        return text("SELECT NVL(USUARIO_INCLUSAO_ROMANEIO, '-') FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                    std::to_string(seq));
    }
    // Replaces the current selection with the rows of the given orders. Keys are compared as text.
    // An order that the grid does not list is passed over in silence, so a test has to have the
    // right tab loaded first.
    void seleciona(grid::TableView& grade, std::initializer_list<int> seqs) {
        grade.clearSelection();
        for (int s : seqs)
            for (int r = 0; r < grade.rowCount(); ++r)
                if (db::toText(grade.value(r, "SEQUENCIAL_PEDIDO")) == std::to_string(s)) grade.selectRow(r);
    }
    // The supervisor logs on in the re-login window (or cancels it).
    void supervisor(const std::string& usuario) {
        // Only registers the handler, so it must be called before the click that opens the window.
        // The name is captured by copy because the handler runs after this method has returned. An
        // empty name stands for a cancelled login: conectou stays false and the result is
        // mrCancel.
        ui.onModal("F_Login_Confirmacao", [usuario](forms::Form& f) {
            auto& login = static_cast<TF_Login_Confirmacao&>(f);
            login.conectou = !usuario.empty();
            login.Usuario->setText(usuario);
            f.setModalResult(usuario.empty() ? forms::mrCancel : forms::mrOk);
        });
    }
};

TEST_F(MontagemInclusao, NothingSelectedShowsTheTabsMessage) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // interna is null for the sector tab, which has no inner page to activate; there the handler
    // of the outer page control loads the list.
    struct Caso {
        forms::TabSheet* externa;
        forms::TabSheet* interna;
        const char* inicio;
    };
    // The assembled and the re-delivery tab share one message. Each expected text stops at the
    // first \r, so only the opening line of the message is fixed here.
    const Caso casos[] = {
        {d.tabAvulso, d.tabDisponiveis, "Selecione pelo menos 1 Pedido Disponível para ser adicionado a carga!\r"},
        {d.tabAvulso, d.tabMontados, "Selecione pelo menos 1 Pedido Montado para ser adicionado a carga!\r"},
        {d.tabAvulso, d.tabReentregas, "Selecione pelo menos 1 Pedido Montado para ser adicionado a carga!\r"},
        {d.tabSetor, nullptr, "Selecione pelo menos 1 Pedido Disponível!\r"},
    };
    for (const Caso& c : casos) {
        d.PageControl1->setActivePage(c.externa);
        if (c.interna) {
            d.PageControl2->setActivePage(c.interna);
            d.PageControl2Change(nullptr);
        } else {
            d.PageControl1Change(nullptr);
        }
        ui.answer(forms::mrOk);
        // After the warning the click ends with db::Abort, before any order is attached; the check
        // after the loop finds 1001 still without a load.
        EXPECT_THROW(d.b_adicionaClick(nullptr), db::Abort);
        EXPECT_EQ(ui.lastMessage().caption, ".:: ATENÇÃO ::.");
        // Searching backwards from position 0 can only match at the very start, so this tests how
        // the message begins.
        EXPECT_EQ(ui.lastMessage().text.rfind(c.inicio, 0), 0u) << ui.lastMessage().text;
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
    }
    EXPECT_EQ(romaneio(1001), "-");
}

TEST_F(MontagemInclusao, AddsTheSelectedOrdersStampedWithTheUser) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    seleciona(*d.View_Disponiveis, {1001, 1002});
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1001), "50");
    EXPECT_EQ(romaneio(1002), "50");
    // In an ordinary addition the stamp is the database user of the session, so the expected name
    // is asked from the database too.
    EXPECT_EQ(carimbo(1001), text("SELECT USER FROM DUAL"));
    // Customers 1 and 2 have nothing overdue, so the click must finish without a single question.
    EXPECT_EQ(ui.messages().size(), 0u);
    EXPECT_EQ(pedidos(d.Q_Carga), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(d.View_Disponiveis->selectedRowCount(), 0);
    // Two orders were attached, yet the counter stands at 1: the weight is refreshed once for the
    // click, not once for each order.
    EXPECT_EQ(pesoAtualizado, 1);
    EXPECT_TRUE(d.b_remove->enabled());
}

TEST_F(MontagemInclusao, OverdueCustomerAsksAndASupervisorLetsItIn) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // No: skipped, the other order still goes.
    seleciona(*d.View_Disponiveis, {1001, 1003});
    // Only customer 3 raises the question, so one answer is enough. A No skips that order alone,
    // and the rest of the selection is still attached.
    ui.answer(forms::mrNo);
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1001), "50");
    EXPECT_EQ(romaneio(1003), "-");
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().caption, ".:Aviso:.");
    EXPECT_EQ(ui.lastMessage().text,
              "O cliente \"3 - GAMA LTDA\" possui título vencido desde 10/01/2020. Confirma a inclusão deste pedido "
              "no Romaneio?");

    // Yes, and a user without the right: refused with its message.
    seleciona(*d.View_Disponiveis, {1003});
    // Three steps are prepared in the order in which they occur: Yes to the question, the login of
    // ANA, and OK for the refusal. The login itself succeeds, so it is the missing right that
    // keeps the order off the load.
    ui.answer(forms::mrYes);
    supervisor("ANA");
    ui.answer(forms::mrOk);
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1003), "-");
    EXPECT_EQ(ui.lastMessage().text,
              "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);

    // Yes, and the re-login cancelled.
    seleciona(*d.View_Disponiveis, {1003});
    // Only the Yes is queued. Unlike the refusal above, no OK is prepared for a closing message
    // after the cancelled login.
    ui.answer(forms::mrYes);
    supervisor("");
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1003), "-");

    // Yes, and a supervisor with the right: stamped with the typed user.
    seleciona(*d.View_Disponiveis, {1003});
    ui.answer(forms::mrYes);
    supervisor("BRUNO");
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1003), "50");
    // The order carries the name of the supervisor who let it in, not that of the session's user
    // as in an ordinary addition.
    EXPECT_EQ(carimbo(1003), "BRUNO");
    // The global pointer is null again after the click, so no later code can reach the finished
    // login window through it.
    EXPECT_EQ(F_Login_Confirmacao, nullptr);
}

TEST_F(MontagemInclusao, ACompanyNotValidatingAsksNothing) {
    // Switches the check off before the dialog opens. The overdue customer then passes like any
    // other, with the session's user as the stamp.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 0");
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    seleciona(*d.View_Disponiveis, {1003});
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1003), "50");
    EXPECT_EQ(carimbo(1003), text("SELECT USER FROM DUAL"));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MontagemInclusao, ASectorRowGoesOnlyWhenEveryOverdueCustomerIsConfirmed) {
    // Already on load 50 before the click. It must not count in the Cascavel row, whose two orders
    // are 1001 and 1003, and at the end it shows how far the stamping reaches.
    pedido(1010, 1, "50");
    item(10, 1010, 100, 1, 1, 1);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl1->setActivePage(d.tabSetor);
    d.PageControl1Change(nullptr);
    ASSERT_EQ(d.Q_Pedido_Setor.recordCount(), 2);  // Cascavel (customers 1 and 3), Toledo (customer 2)
    ASSERT_TRUE(d.Q_Pedido_Setor.locate("NOME_CIDADE", {db::Value(std::string("CASCAVEL"))}));
    EXPECT_EQ(d.Q_Pedido_Setor.fieldByName("TOTAL_ENTREGAS").asInteger(), 2);
    EXPECT_EQ(d.Q_Pedido_Setor.fieldByName("QUANTIDADE").asInteger(), 2);
    EXPECT_EQ(d.Q_Pedido_Setor.fieldByName("ORDEM").asInteger(), 3);
    // The locate above moved the dataset to the Cascavel row and the grid's focus went with it, so
    // the row number has to be taken after that call.
    const int cascavel = d.View_PedidosDisponiveis->focusedRow();

    d.View_PedidosDisponiveis->selectRow(cascavel);
    ui.answer(forms::mrNo);  // customer 3 refused: the row stays
    d.b_adicionaClick(nullptr);
    // A refusal holds back the whole row here, unlike on the tab of single orders: 1001 belongs to
    // customer 1, who is not overdue, and still stays off the load.
    EXPECT_EQ(romaneio(1001), "-");
    EXPECT_EQ(romaneio(1003), "-");

    d.View_PedidosDisponiveis->selectRow(cascavel);
    ui.answer(forms::mrYes);
    supervisor("BRUNO");
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1001), "50");
    EXPECT_EQ(romaneio(1003), "50");
    EXPECT_EQ(romaneio(1002), "-");
    // Every order of the load is stamped, the one already there too.
    EXPECT_EQ(carimbo(1010), "BRUNO");
    // With both its orders on the load, the Cascavel row is gone from the list; the row left is
    // Toledo with 1002.
    EXPECT_EQ(d.Q_Pedido_Setor.recordCount(), 1);
}

TEST_F(MontagemInclusao, AnOrderFromAnotherLoadKeepsItAsItsPreviousLoad) {
    pedido(1020, 1, "51");
    item(20, 1020, 100, 1, 1, 1);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2->setActivePage(d.tabMontados);
    d.PageControl2Change(nullptr);
    seleciona(*d.View_PedidosMontados, {1020});
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1020), "50");
    // Attaching overwrites the order's load number, so the load it came from, 51, is kept in a
    // column of its own.
    EXPECT_EQ(text("SELECT SEQUENCIAL_ROMANEIO_ANTERIOR FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1020"), "51");
    // 1020 was the only order on another load, so the list must be empty once it has been loaded
    // again.
    EXPECT_TRUE(d.Q_Pedido_Disponivel.isEmpty());
}

TEST_F(MontagemInclusao, ARedeliveryGoesOnWithAPendingControlAndComesOffAgain) {
    // Being on load 51 is not enough to make 1030 a re-delivery. The SITUACAO 'F' and the
    // occurrence row 77 with operation 'R', both written below, put it on that tab.
    pedido(1030, 1, "51");
    item(30, 1030, 100, 1, 1, 1);
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 1030");
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, OPERACAO, "
        "SEQUENCIAL_PEDIDO) VALUES (77, 1, 'R', 1030)");
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2->setActivePage(d.tabReentregas);
    d.PageControl2Change(nullptr);
    ASSERT_EQ(pedidos(d.Q_Reentregas), (std::vector<int>{1030}));
    // The test selects nothing explicitly; the click takes the only row of the re-delivery list.
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1030), "50");
    // Three columns are read as one text: P for pending, 51 for the load the order came from and
    // 50 for the load that now delivers it again.
    EXPECT_EQ(text("SELECT SITUACAO || '/' || SEQUENCIAL_ROMANEIO_ANTERIOR || '/' || SEQUENCIAL_ROMANEIO_REENTREGA "
                   "FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS WHERE ID_BOLETIM_OCORRENCIA_DEV = 77"),
              "P/51/50");
    EXPECT_TRUE(d.Q_Reentregas.isEmpty());
    d.Q_Carga.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(1030))});
    EXPECT_EQ(d.Q_Carga.fieldByName("DESCRICAO_REENTREGA").asString(), "Sim");
    EXPECT_EQ(d.Q_Carga.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").asString(), "77");

    seleciona(*d.View_Carga, {1030});
    d.b_removeClick(nullptr);
    // Taking a re-delivery off puts the order back on load 51 instead of leaving it without a
    // load. Its control row is deleted with it, so nothing stays pending for bulletin 77.
    EXPECT_EQ(romaneio(1030), "51");
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS"), "0");
}

TEST_F(MontagemInclusao, RoutedLoadWithoutTheRightRefusesWithThePlannersName) {
    pedido(1040, 1, "50");
    item(40, 1040, 100, 1, 1, 1);
    // A planner's row with SITUACAO 'R' for an order on load 50 makes the load a routed one. The
    // caption, the buttons and the click itself all follow from it.
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 1040, "
        "'R')");
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    EXPECT_EQ(d.caption(), "Montagem do Romaneio 50- Integrado peLo Roteirizador");
    EXPECT_FALSE(d.b_adiciona->enabled());
    EXPECT_FALSE(d.b_remove->enabled());
    EXPECT_FALSE(d.B_Itens->enabled());
    ui.answer(forms::mrOk);
    // The button is disabled, but the handler checks the right as well. A direct call therefore
    // shows the message, ends with db::Abort and leaves the order where it was.
    EXPECT_THROW(d.b_removeClick(nullptr), db::Abort);
    EXPECT_EQ(ui.lastMessage().text,
              "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no "
              "Roteirizador! Verifique!");
    EXPECT_EQ(romaneio(1040), "50");
    // With the right, the load may change.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_ALTERAR_ROM_INTEGRADO = 1 WHERE USERNAME = USER");
    // AtualizaBotoes() reads the right again, so granting it takes effect in the open dialog. The
    // UPDATE above finds the employee of the session through USERNAME = USER.
    d.AtualizaBotoes();
    EXPECT_TRUE(d.b_remove->enabled());
}

// Starts from a filled load and has no candidates without a load. Tests open the dialog with
// mostra(), take orders off with remove() and compare the positions that ordens() reads back from
// the database.
class MontagemRemocao : public MontagemFixture {
protected:
    // Six active orders on load 50 at positions 1 to 6 (orders 101 to 106).
    void SetUp() override {
        MontagemFixture::SetUp();
        for (int i = 1; i <= 6; ++i) {
            pedido(100 + i, 1, "50", ", ORDEM_CARREGAMENTO", ", " + std::to_string(i));
            // The item gets the order's number as its key, which lets the expedition test give
            // orders 102 and 103 a lot by naming items 102 and 103.
            item(100 + i, 100 + i, 100, 1, 1, 1);
        }
    }
    std::string ordens() {
        std::string r;
        // Builds a text such as "101=1 102=2 ", with a space after each pair, the last one too.
        // Only load 50 is read, so removed orders vanish from it and an empty load gives an empty
        // text; "-" marks an order without a position.
        for (const auto& row : exec("SELECT NUMERO_PEDIDO || '=' || NVL(TO_CHAR(ORDEM_CARREGAMENTO), '-') FROM "
                                    "ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 50 ORDER BY NUMERO_PEDIDO")
                                   .rows)
            r += db::toText(row[0]) + " ";
        return r;
    }
    void remove(std::initializer_list<int> seqs) {
        // Works on the dialog opened last, so mostra() must have been called before. With an empty
        // list the selection is cleared and the click runs with nothing selected.
        TF_Romaneio_Detalhe_Pedido_Romaneio& d = *dialog;
        d.View_Carga->clearSelection();
        for (int s : seqs)
            for (int r = 0; r < d.View_Carga->rowCount(); ++r)
                if (db::toText(d.View_Carga->value(r, "SEQUENCIAL_PEDIDO")) == std::to_string(s))
                    d.View_Carga->selectRow(r);
        d.b_removeClick(nullptr);
    }
};

TEST_F(MontagemRemocao, ClosesTheGapLeftInTheLoadingOrder) {
    struct Caso {
        const char* nome;
        std::initializer_list<int> removidos;
        const char* depois;
    };
    // With 3 and 5 gone, numbering resumes at the first gap: 101 and 102 keep 1 and 2, 104 moves
    // from 4 to 3 and 106 from 6 to 4. With 101 gone, the others keep 2 to 6.
    const Caso casos[] = {
        {"3 and 5 of six", {103, 105}, "101=1 102=2 104=3 106=4 "},
        {"position 1 numbers from 2", {101}, "102=2 103=3 104=4 105=5 106=6 "},
        {"all orders: no renumbering", {101, 102, 103, 104, 105, 106}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the six orders are put back on the load with their
        // positions before each case. The dialog is opened after that, so that its grid holds all
        // six again.
        for (int i = 1; i <= 6; ++i)
            exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 50, ORDEM_CARREGAMENTO = " + std::to_string(i) +
                 " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(100 + i));
        mostra();
        remove(c.removidos);
        EXPECT_EQ(ordens(), c.depois);
    }
}

TEST_F(MontagemRemocao, AnUnpositionedOrderRenumbersFromOne) {
    // Removing 104 alone would number from position 4. An order without a position in the
    // selection makes the numbering start at 1, so the four orders left become 1 to 4, with 105
    // taking 4.
    exec("UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = NULL WHERE SEQUENCIAL_PEDIDO = 106");
    mostra();
    remove({106, 104});
    EXPECT_EQ(ordens(), "101=1 102=2 103=3 105=4 ");
}

TEST_F(MontagemRemocao, ExpeditionWarningNoChangesNothing) {
    // A lot on an item is what makes its order count as being in expedition. Orders 102 and 103
    // get one and 104 does not, so the message speaks of 2 orders although 3 are selected.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, LOTE) VALUES (1, 102, "
        "'L1')");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, LOTE) VALUES (2, 103, "
        "'L2')");
    mostra();
    ui.answer(forms::mrNo);
    remove({102, 103, 104});
    EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
    EXPECT_EQ(ui.lastMessage().text,
              "Existem 2 pedidos selecionados com situação \"expedido/em expedição\".\rPedidos => 102, 103\rDeseja "
              "remover esses pedidoS desse romaneio?\r\rOBSERVAÇÃO: Retirar esses pedidos não anulará a expedição dos "
              "mesmos que já se encontra baixado no estoque.");
    // The No covers the whole selection: 104 stays on the load too, although the warning does not
    // name it.
    EXPECT_EQ(ordens(), "101=1 102=2 103=3 104=4 105=5 106=6 ");
    ui.answer(forms::mrYes);
    remove({102, 103, 104});
    // After the Yes all three leave, and the gap from 2 to 4 closes: 105 moves from 5 to 2 and 106
    // from 6 to 3.
    EXPECT_EQ(ordens(), "101=1 105=2 106=3 ");
}

TEST_F(MontagemRemocao, NothingSelectedWarns) {
    mostra();
    ui.answer(forms::mrOk);
    // The warning is followed by db::Abort, so remove() never returns normally here. The OK has to
    // be queued beforehand, since the message appears within the call.
    EXPECT_THROW(remove({}), db::Abort);
    EXPECT_EQ(ui.lastMessage().text.rfind("Selecione pelo menos 1 pedido para ser removido da carga!\r", 0), 0u);
    EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

// A procedure failing on the second order: its error reaches the caller
// (the error window) and the first order stays attached.
TEST_F(MontagemInclusao, AFailingProcedureKeepsTheOrdersDoneBefore) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    seleciona(*d.View_Disponiveis, {1001, 1002});
    // Deleted only after the rows were selected: the grid still offers 1002, while the procedure
    // no longer finds it.
    exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1002");
    try {
        d.b_adicionaClick(nullptr);
        FAIL() << "the missing order was attached";
    } catch (const db::DatabaseError& e) {
        // Oracle leaves the codes from -20999 to -20000 to errors raised by application code, so
        // -20001 is the routine's own refusal. The text is searched for within what(), which may
        // carry more than the message.
        EXPECT_EQ(e.code(), -20001);
        EXPECT_NE(std::string(e.what()).find("Pedido 1002 não encontrado."), std::string::npos) << e.what();
    }
    // The orders are attached one after another, and the failure of 1002 does not undo what was
    // done for 1001.
    EXPECT_EQ(romaneio(1001), "50");
}

using PacotePedido = MontagemFixture;

// The package's attach and detach routines refuse unknown orders and loads,
// and the order values it computes.
TEST_F(PacotePedido, RoutinesNameWhatIsMissingAndComputeTheValues) {
    pedido(1, 1);
    item(1, 1, 100, 10, 3, 4, ", DESCONTO", ", 25");
    // Each block names one thing that does not exist, either order 99 or load 99. The other values
    // are valid where the routine might check them first, as with order 1 in the second block.
    const std::pair<const char*, const char*> recusas[] = {
        {"BEGIN ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO(99, 50); END;", "Pedido 99 não encontrado."},
        {"BEGIN ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO(1, 99); END;", "Romaneio 99 não encontrado."},
        {"BEGIN ORVEX_VEN.PKG_PEDIDO.DESFAZ_ATRIBUI_ROMANEIO(99); END;", "Pedido 99 não encontrado."},
        {"BEGIN ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_SETOR(1, 1, 10, 99); END;", "Romaneio 99 não encontrado."},
    };
    for (const auto& [bloco, texto] : recusas) {
        try {
            exec(bloco);
            // ADD_FAILURE records the miss and goes on, so one routine that fails to refuse does
            // not hide the results of the others.
            ADD_FAILURE() << bloco;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), -20001) << bloco;
            EXPECT_NE(std::string(e.what()).find(texto), std::string::npos) << e.what();
        }
    }
    // The order's value is quantity times unit value, 10 x 3 = 30, without the item's discount.
    // The value to invoice takes the 4 to invoice and the 25 % off: 4 x 3 x 0.75 = 9.
    EXPECT_EQ(text("SELECT ORVEX_VEN.VALOR_PEDIDO(1) FROM DUAL"), "30");
    EXPECT_EQ(text("SELECT ORVEX_VEN.VALOR_PEDIDO_FATURAR(1) FROM DUAL"), "9");
    // There is no order 2: the function answers 0 for it, neither null nor an error.
    EXPECT_EQ(text("SELECT ORVEX_VEN.VALOR_PEDIDO_FATURAR(2) FROM DUAL"), "0");
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

// A post-dated cheque returned by the bank makes its customer overdue too.
TEST_F(MontagemInclusao, AReturnedChequeAsksLikeAnOverdueReceivable) {
    exec("INSERT INTO ORVEX_FIN.MOTIVO_DEVOLUCAO (CODIGO_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES (11, 'SEM FUNDOS')");
    // The cheque belongs to customer 1, whose order is otherwise added without a question. The
    // movement row that follows links it to reason 11, and together they make the customer count
    // as overdue.
    exec(
        "INSERT INTO ORVEX_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_CLIENTE, CODIGO_EMPRESA_LOCAL, NUMERO_CHEQUE, "
        "VENCIMENTO, VALOR) VALUES (1, 1, 1, 4455, TO_DATE('05/02/2021', 'DD/MM/YYYY'), 300)");
    exec(
        "INSERT INTO ORVEX_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_CHEQUE_PRE, SEQUENCIAL_CHEQUE_PRE, TIPO, "
        "CODIGO_MOTIVO_DEVOLUCAO) VALUES (1, 1, 2, 11)");
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    seleciona(*d.View_Disponiveis, {1001});
    // The No leaves 1001 without a load, just as it does for an overdue receivable.
    ui.answer(forms::mrNo);
    d.b_adicionaClick(nullptr);
    EXPECT_EQ(romaneio(1001), "-");
    // The date in the question is the due date of the cheque, 05/02/2021.
    EXPECT_EQ(ui.lastMessage().text,
              "O cliente \"1 - ALFA LTDA\" possui título vencido desde 05/02/2021. Confirma a inclusão deste pedido "
              "no Romaneio?");
}

}  // namespace
}  // namespace loads::test
