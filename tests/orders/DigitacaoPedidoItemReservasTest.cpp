// The order item's box and pallet reservations: the group's totals, which
// boxes and pallets are offered, the bound search, marking the rows shown,
// reserving and removing.
#include "tests/orders/ItemPedidoFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "orders/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"

#include <set>

namespace {

using orders::AbaReservas;
using orders_test::ItemAberto;

// Sets up chambers and addresses, and gives the tests small builders for pallets, boxes and
// reservations. The tests then open the selection dialogs through the tab's buttons, mark rows in
// the dialog's query and compare the labels and tables afterwards.
class ItemReservas : public orders_test::ItemPedido {
protected:
    void SetUp() override {
        ItemPedido::SetUp();
        pedido(66001, "A");
        // The incubation time of 24 is in hours from the label time; a box is offered only after
        // it has run out.
        produto(66001, ", PRINCIPAL, TEMPO_INCUBACAO", ", 1, 24");
        produto(66002, ", PRINCIPAL", ", 0");  // not a main product
        itemDe(66011, 66001, 66001, "U", 10);
        // The separation chamber is named by the company's parameters and not by a column of the
        // chamber, so 66203 is kept out of the offer by this row alone.
        exec("UPDATE ORVEX_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 66203 WHERE CODIGO_EMPRESA = 1");
        exec(
            "INSERT INTO ORVEX_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (66100,"
            " 'FRIGORÍFICO', 1)");
        exec(
            "INSERT INTO ORVEX_PCP.CAMARA (ID_CAMARA, DESCRICAO, ID_ALMOXARIFADO, NAO_DISPONIVEL_VENDA) VALUES"
            " (66201, 'CAMARA 01', 66100, 0)");
        exec(
            "INSERT INTO ORVEX_PCP.CAMARA (ID_CAMARA, DESCRICAO, ID_ALMOXARIFADO, NAO_DISPONIVEL_VENDA) VALUES"
            " (66202, 'CAMARA 02', 66100, 1)");
        exec(
            "INSERT INTO ORVEX_PCP.CAMARA (ID_CAMARA, DESCRICAO, ID_ALMOXARIFADO) VALUES (66203, 'SEPARAÇÃO',"
            " 66100)");
        const struct {
            int id, camara;
            const char* descricao;
        } enderecos[] = {
            {66301, 66201, "A-01"}, {66302, 66201, "A-02"}, {66303, 66202, "B-01"}, {66304, 66203, "S-01"}};
        // The descriptions count: boxes of the same date are offered in the order of their
        // address, so A-01 comes before A-02 whatever the ids.
        for (const auto& e : enderecos)
            exec("INSERT INTO ORVEX_PCP.ENDERECO_CAMARA (ID_ENDERECO, ID_CAMARA, DESCRICAO) VALUES (" +
                 std::to_string(e.id) + ", " + std::to_string(e.camara) + ", '" + e.descricao + "')");
    }
    // 'C' is the default because such a pallet can be offered; a test that wants one left out
    // passes another situation or address.
    void pallet(int id, int endereco, const char* situacao = "C") {
        exec("INSERT INTO ORVEX_PCP.PALLET (ID_PALLET, SITUACAO, ID_ENDERECO) VALUES (" + std::to_string(id) + ", '" +
             situacao + "', " + std::to_string(endereco) + ")");
    }
    // A box labelled `dia` of December 2026 at 06:00.
    void caixa(int id, int palletId, int dia, const std::string& colunas = "", const std::string& valores = "",
               int produtoSeq = 66001) {
        // The extra columns and values are pasted into the statement, so both strings must begin
        // with a comma and match in number. The box number carries the id, as CX66501.
        exec(
            "INSERT INTO ORVEX_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_PALETE, SEQUENCIAL_PRODUTO,"
            " DATA_ETIQUETA" +
            colunas + ") VALUES (" + std::to_string(id) + ", 'CX" + std::to_string(id) + "', " +
            std::to_string(palletId) + ", " + std::to_string(produtoSeq) + ", TO_DATE('" + std::to_string(dia) +
            "/12/2026 06:00', 'DD/MM/YYYY HH24:MI')" + valores + ")");
    }
    // A pallet at address 66301 with `caixas` boxes labelled on the 10th.
    void palletCom(int id, int caixas, int primeira) {
        pallet(id, 66301);
        // The boxes get consecutive ids from `primeira`, so the ranges of two pallets in one test
        // must not overlap.
        for (int i = 0; i < caixas; ++i) caixa(primeira + i, id, 10);
    }
    // Writes the reservation for item 66011 directly, without the dialog; labels already loaded do
    // not change until AtualizaDadosReserva runs again.
    void reservaCaixa(int caixaId) {
        exec("INSERT INTO ORVEX_VEN.ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (66011, " +
             std::to_string(caixaId) + ")");
    }
    void comAba(const std::function<void(ItemAberto&, AbaReservas&)>& passo) {
        comItem(66001, 66011, [&](ItemAberto& i) {
            AbaReservas aba(i.contexto, i.aba);
            // Loads the reservations and the totals; the labels and the dialogs depend on the
            // missing units worked out here.
            aba.AtualizaDadosReserva();
            passo(i, aba);
        });
    }
    // The keys the dialog offers, in order, as the next modal run of `form` sees them.
    static std::vector<double> chaves(ReservaSelecaoBase& d, const char* chave) {
        std::vector<double> v;
        db::Query& q = *d.Q_Selecao;
        // Walks the whole query in the dialog's own order, so the result also tests the sorting.
        // The cursor is left past the last row.
        for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldByName(chave).asFloat());
        return v;
    }
    // Runs the dialog: `passo` marks rows; then "&Reservar" answered Yes.
    void reserva(const char* form, const std::function<void(ReservaSelecaoBase&)>& passo) {
        // The step is captured by value: the handler runs only later, when the dialog opens, and
        // by then the argument of this call may be gone.
        ui.onModal(form, [passo, this](forms::Form& f) {
            auto& d = static_cast<ReservaSelecaoBase&>(f);
            passo(d);
            // The question comes up inside the click, so its answer is queued just before it and
            // after the step, which may show messages of its own.
            ui.answer(forms::mrYes);
            d.B_Grava->click();
        });
    }
    static int numeroMarcadas(ReservaSelecaoBase& d) {
        int n = 0;
        db::Query& q = *d.Q_Selecao;
        // The comparison adds 1 or 0 for each row. Only rows that pass the query's filter are
        // counted, so a filter must be lifted first to count them all.
        for (q.first(); !q.eof(); q.next()) n += q.fieldByName("SELECIONADO").asFloat() == 1;
        return n;
    }
    static void marca(ReservaSelecaoBase& d, const char* chave, std::initializer_list<double> quais) {
        db::Query& q = *d.Q_Selecao;
        for (double k : quais) {
            // A key that is not on offer ends the method here, and the failure shows that key.
            ASSERT_TRUE(q.locate(chave, {db::Value(k)})) << k;
            q.edit();
            q.fieldByName("SELECIONADO").setAsFloat(1);
            // Each mark is posted before the next locate, since the reservation reads the marks
            // from the rows of this query.
            q.post();
        }
    }
};

TEST_F(ItemReservas, GroupShowsTheItemAndWhatIsMissing) {
    palletCom(66401, 4, 66501);
    const struct {
        int reservadas;
        // The label shows 10 less the reserved rows, with two digits, so 6 appears as "06"; when
        // nothing is missing it is a single "0".
        const char* faltam;
    } casos[] = {{0, "10"}, {4, "06"}, {10, "0"}};
    // Kept outside the loop, because reservations are only added: the second case adds 4 and the
    // third 6 more, to reach 10.
    int feitas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reservadas);
        // There are only four boxes, so the remainder makes the ids go round and the same box is
        // reserved more than once. The total counts reservation rows, so ten rows cover the item.
        for (; feitas < c.reservadas; ++feitas) reservaCaixa(66501 + feitas % 4);
        comAba([&](ItemAberto&, AbaReservas& aba) {
            EXPECT_EQ(aba.lblTotalItem->caption(), "10");
            EXPECT_EQ(aba.lblFaltam->caption(), c.faltam);
        });
    }
}

TEST_F(ItemReservas, OnlyFreeBoxesOfMainProductsInSaleChambersAreOffered) {
    pallet(66401, 66302);  // offered, address A-02
    pallet(66402, 66301);  // offered, address A-01
    pallet(66403, 66303);  // chamber not for sale
    pallet(66404, 66304);  // the company's separation chamber
    pallet(66405, 66301, "E");  // pallet neither closed nor in stock
    pallet(66406, 66301);  // open separation occurrence
    pallet(66407, 66301);  // reserved whole
    pallet(66408, 66301);  // separation occurrence undone: offered
    exec(
        "INSERT INTO ORVEX_VEN.LOTE_SEPARACAO_OCORRENCIA (ID_LOTE_SEPARACAO_OCORRENCIA, ID_PALLET) VALUES (66601,"
        " 66406)");
    exec(
        "INSERT INTO ORVEX_VEN.LOTE_SEPARACAO_OCORRENCIA (ID_LOTE_SEPARACAO_OCORRENCIA, ID_PALLET, DATA_ESTORNO)"
        " VALUES (66602, 66408, SYSDATE)");
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) VALUES"
        " (66011, 66407, 1)");
    caixa(66501, 66401, 10);  // offered: produced on the 10th, A-02
    caixa(66502, 66402, 10);  // offered: same day, A-01 sorts first
    // By its label of the 9th this box would come first; the printed date of the 12th takes
    // precedence and puts it after box 66610 of the 11th.
    caixa(66503, 66402, 9, ", DATA_IMPRESSA", ", TO_DATE('12/12/2026', 'DD/MM/YYYY')");  // printed date counts
    caixa(66504, 66402, 16);  // labelled 16/12 06:00: incubated 24 h by now (17/12 09:36)
    // Labelled on 17/12 at 06:00, so its 24 hours end on 18/12 at 06:00, after the present time of
    // the test.
    caixa(66505, 66402, 17);  // labelled today: still incubating
    caixa(66506, 66402, 10, ", EXPEDIDO", ", 1");
    caixa(66507, 66402, 10, ", CANCELADO", ", 1");
    caixa(66508, 66402, 10);  // reserved alone
    reservaCaixa(66508);
    caixa(66509, 66402, 10, "", "", 66002);  // not a main product
    // One box on each pallet that must not be offered, with ids 66603 to 66607 taken from the
    // pallet's last two digits. Each box would qualify by itself, so only its pallet can keep it
    // out.
    for (int p : {66403, 66404, 66405, 66406, 66407}) caixa(66600 + p % 100, p, 10);
    caixa(66610, 66408, 11);
    comAba([&](ItemAberto&, AbaReservas& aba) {
        std::vector<double> oferecidas;
        ui.onModal("F_DigitacaoPedidoDetalheReservaCaixa", [&](forms::Form& f) {
            oferecidas = chaves(static_cast<ReservaSelecaoBase&>(f), "ID_LOTE_ENTRADA");
            f.setModalResult(forms::mrCancel);
        });
        aba.btnAdicionaCaixaClick(nullptr);
        // Oldest first, then by address: the 10th at A-01 and at A-02, the 11th, the printed 12th
        // and the 16th. A whole list is compared, so one box too many fails as well as a wrong
        // order.
        EXPECT_EQ(oferecidas, (std::vector<double>{66502, 66501, 66610, 66503, 66504}));
    });
}

TEST_F(ItemReservas, SearchBindsTheTextAndMarkingTouchesOnlyTheRowsShown) {
    palletCom(66401, 3, 66501);
    // A fourth box, whose id shares only its first digits with the others, so that a search can
    // pick it out.
    caixa(66511, 66401, 10);
    comAba([&](ItemAberto&, AbaReservas& aba) {
        ui.onModal("F_DigitacaoPedidoDetalheReservaCaixa", [&](forms::Form& f) {
            auto& d = static_cast<ReservaSelecaoBase&>(f);
            // Bound as a value, this text is just something that no box number contains, so the
            // list is empty. Were it joined to the SQL, it would become part of the condition.
            d.edtPesquisa->setText("' OR 1=1 --");
            d.btnPesquisarClick(nullptr);
            EXPECT_TRUE(d.Q_Selecao->isEmpty());
            // The spaces around the text are dropped and a part of the number is enough: 6651 is
            // found in 66511 but not in 66501 to 66503.
            d.edtPesquisa->setText(" 6651 ");
            d.btnPesquisarClick(nullptr);
            EXPECT_EQ(chaves(d, "ID_LOTE_ENTRADA"), (std::vector<double>{66511}));
            // An empty text lifts the search, and all four boxes are back for the marking below.
            d.edtPesquisa->setText("");
            d.btnPesquisarClick(nullptr);
            ASSERT_EQ(d.Q_Selecao->recordCount(), 4);
            // The grid narrowed to two boxes: "Selecionar Todos" marks those two.
            d.Q_Selecao->setFilter("ID_LOTE_ENTRADA > 66501");
            d.Q_Selecao->setFiltered(true);
            d.btnSelecionarTodos->click();
            // The filter is lifted before the marks are read, so that a mark wrongly set on the
            // hidden row would be seen too.
            d.Q_Selecao->setFiltered(false);
            std::set<double> marcadas;
            for (d.Q_Selecao->first(); !d.Q_Selecao->eof(); d.Q_Selecao->next())
                if (d.Q_Selecao->fieldByName("SELECIONADO").asFloat() == 1)
                    marcadas.insert(d.Q_Selecao->fieldByName("ID_LOTE_ENTRADA").asFloat());
            // The filter hid only box 66501, so the other three are marked and it is not.
            EXPECT_EQ(marcadas, (std::set<double>{66502, 66503, 66511}));
            d.btnDesmarcarTodos->click();
            EXPECT_EQ(numeroMarcadas(d), 0);
            f.setModalResult(forms::mrCancel);
        });
        aba.btnAdicionaCaixaClick(nullptr);
    });
}

TEST_F(ItemReservas, ReservedBoxesTakeTheDatabasesTimeAndUser) {
    palletCom(66401, 3, 66501);
    comAba([&](ItemAberto&, AbaReservas& aba) {
        reserva("F_DigitacaoPedidoDetalheReservaCaixa", [](ReservaSelecaoBase& d) {
            // Marked in the reverse of the order on offer, so that the ids checked at the end can
            // tell which of the two orders the inserts followed.
            marca(d, "ID_LOTE_ENTRADA", {66503, 66501});
        });
        aba.btnAdicionaCaixaClick(nullptr);
        EXPECT_EQ(ui.lastMessage().text, "Deseja incluir as Caixas selecionados na reserva?");
        // Two of ten units are reserved, so "08" are missing. The label is read right after the
        // click, which shows that the tab reloads its totals once the dialog closes.
        EXPECT_EQ(aba.lblFaltam->caption(), "08");
        EXPECT_EQ(aba.Q_ReservaCaixa->recordCount(), 2);
    });
    // The date is compared for equality with SYSDATE, so this relies on the database time standing
    // still between the insert and the count.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_RESERVA_CAIXA WHERE SEQUENCIAL_ITEM_PEDIDO = 66011"
                     " AND DATA_RESERVA = SYSDATE AND USUARIO_RESERVA = USER"),
              2);
    // In the selection's order (oldest first), not in the order they were checked.
    EXPECT_EQ(
        numero("SELECT ID_ITEM_RESERVA_CAIXA FROM ORVEX_VEN.ITEM_RESERVA_CAIXA WHERE ID_LOTE_ENTRADA = 66503"),
        numero("SELECT ID_ITEM_RESERVA_CAIXA FROM ORVEX_VEN.ITEM_RESERVA_CAIXA WHERE ID_LOTE_ENTRADA = 66501") + 1);
}

TEST_F(ItemReservas, PalletsReserveWhatTheItemStillMisses) {
    palletCom(66401, 6, 66501);
    palletCom(66402, 8, 66511);
    palletCom(66403, 3, 66521);
    caixa(66530, 66403, 10);
    reservaCaixa(66530);  // reserved alone: out of its pallet's offer, and counts as reserved
    comAba([&](ItemAberto&, AbaReservas& aba) {
        EXPECT_EQ(aba.lblFaltam->caption(), "09");
        // Going back to no reservations makes the group show 10 missing, the figure the pallet
        // dialog works with below.
        exec("DELETE FROM ORVEX_VEN.ITEM_RESERVA_CAIXA");
        aba.AtualizaDadosReserva();
        reserva("F_DigitacaoPedidoDetalheReservaPallet", [](ReservaSelecaoBase& d) {
            // The handler runs only when the button is clicked below, after box 66530 is reserved
            // again. The pallet has four boxes by then, and 3 are free.
            EXPECT_EQ(db::toFloatOrZero(d.Q_Selecao->lookup("ID_PALLET", {db::Value(66403.0)}, "DISPONIVEL")), 3);
            marca(d, "ID_PALLET", {66401, 66402, 66403});
        });
        reservaCaixa(66530);  // the pallet dialog reads the missing units as the group last showed them
        // The 10 missing units are shared out in the order of the pallets: 66401 gives its 6,
        // 66402 only 4 of its 8, and nothing is left for 66403, which gets no row although it was
        // marked.
        aba.btnAdicionaPalletClick(nullptr);
        EXPECT_EQ(ui.lastMessage().text, "Deseja incluir os Pallet's selecionados na reserva?");
        // With box 66530 the reservations now come to 6 + 4 + 1 = 11 for 10 units; the label stops
        // at 0 and does not go negative.
        EXPECT_EQ(aba.lblFaltam->caption(), "0");
        // Fully reserved: nothing more is written.
        reserva("F_DigitacaoPedidoDetalheReservaPallet", [](ReservaSelecaoBase&) {});
        aba.btnAdicionaPalletClick(nullptr);
    });
    // Still two rows after the second run, so neither the marked pallet that was not needed nor
    // the dialog opened on a full item wrote anything.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_RESERVA_PALLET"), 2);
    EXPECT_EQ(numero("SELECT QUANTIDADE_RESERVADA FROM ORVEX_VEN.ITEM_RESERVA_PALLET WHERE ID_PALLET = 66401"), 6);
    EXPECT_EQ(numero("SELECT QUANTIDADE_RESERVADA FROM ORVEX_VEN.ITEM_RESERVA_PALLET WHERE ID_PALLET = 66402"), 4);
}

TEST_F(ItemReservas, AFailedReservationClosesOnlyThePalletDialog) {
    palletCom(66401, 2, 66501);
    const struct {
        const char* form;
        const char* chave;
        const char* insercao;
        // Whether the dialog has closed itself after the failed insert. The two dialogs share a
        // base class but differ in this.
        bool fecha;
    } casos[] = {
        {"F_DigitacaoPedidoDetalheReservaCaixa", "ID_LOTE_ENTRADA", "INTO orvex_ven.item_reserva_caixa", false},
        {"F_DigitacaoPedidoDetalheReservaPallet", "ID_PALLET", "INTO orvex_ven.item_reserva_pallet", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.form);
        comAba([&](ItemAberto&, AbaReservas& aba) {
            ui.onModal(c.form, [&](forms::Form& f) {
                auto& d = static_cast<ReservaSelecaoBase&>(f);
                d.MarcaTodos(1);
                // Makes the statement that contains this text fail. It is set inside the dialog,
                // after its list has loaded, so only the reservation itself is hit.
                session->failOn = c.insercao;
                ui.answer(forms::mrYes);
                // The handler is called directly, so the exception comes straight to the check.
                EXPECT_THROW(d.ReservarClick(nullptr), db::DatabaseError);
                // Cleared at once, because the session is shared and the rest of the run must work
                // normally again.
                session->failOn.clear();
                EXPECT_EQ(d.modalResult() != forms::mrNone, c.fecha);
                // The box dialog is still open at this point and would go on waiting, so the test
                // closes it; the pallet dialog already has its result.
                if (d.modalResult() == forms::mrNone) d.setModalResult(forms::mrCancel);
            });
            if (std::string(c.chave) == "ID_PALLET") aba.btnAdicionaPalletClick(nullptr);
            else aba.btnAdicionaCaixaClick(nullptr);
        });
    }
}

TEST_F(ItemReservas, RemovingAsksFirst) {
    palletCom(66401, 2, 66501);
    reservaCaixa(66501);
    // Box 66501 is reserved alone and its pallet whole. Through the dialogs one would shut out the
    // other, but here each table just needs one row to remove.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) VALUES"
        " (66011, 66401, 2)");
    comAba([&](ItemAberto&, AbaReservas& aba) {
        const struct {
            forms::SpeedButton* botao;
            const char* pergunta;
            const char* tabela;
        } casos[] = {{aba.btnExcluiCaixa, "Deseja excluir a Caixa da reserva?", "ITEM_RESERVA_CAIXA"},
                     {aba.btnExcluiPallet, "Deseja excluir o Pallet da reserva?", "ITEM_RESERVA_PALLET"}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.tabela);
            const std::string conta = std::string("SELECT COUNT(*) FROM ORVEX_VEN.") + c.tabela;
            // Answered No first: the question has to come up and the row has to stay. The same
            // button with Yes then removes it.
            ui.answer(forms::mrNo);
            c.botao->click();
            EXPECT_EQ(ui.lastMessage().text, c.pergunta);
            EXPECT_EQ(numero(conta), 1);
            ui.answer(forms::mrYes);
            c.botao->click();
            EXPECT_EQ(numero(conta), 0);
        }
        // Both reservations are gone and the whole item is missing again, without a call to
        // AtualizaDadosReserva in the test: removing reloads the totals.
        EXPECT_EQ(aba.lblFaltam->caption(), "10");
    });
}

}  // namespace
