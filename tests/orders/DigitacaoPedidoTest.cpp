/*
 * Runs the order list form and its stock window against a database and compares the grid, the
 * ORVEX.CLAUSULA_IN rows of key 2, button states and messages with expected orders. The first
 * fixture builds five small orders under a fixed clock and calls the form's handlers directly. The
 * demo fixtures open a generated database instead, and the mouse one sends real clicks to a shown
 * window. Dialog answers are queued in the scripted UI before the action that asks for them,
 * because the dialogs run inside that action. Orders are compared as sets of numbers, so row order
 * does not matter.
 */
#include "orders/U_DigitacaoPedido.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "tests/platform/export/WorkbookReader.h"
#include "tests/support/Dia.h"
#include "tests/support/ErpDatabase.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/oracle/Clock.h"

#include <QDate>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using testsupport::dia;

// Numbers come out of a db::Value as double or as int64, and both are brought to double so that
// they can be compared. Any other content, such as a null or a text, makes std::get throw, so call
// it only on columns known to hold a number.
double numero(const db::Value& v) {
    return std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v));
}

// Each test starts from the same five orders and a list form that has been shown but not yet
// searched. Orders differ in the one column that the tests look at, so adding an order for the
// fixed day changes the expected sets of several tests.
class DigitacaoPedido : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Freezes the time at 17/12/2026 09:36 (0.4 of a day). The orders are issued at 10:00 of
        // that day, later than the clock, so the search for today has to cover the whole day and
        // not stop at the present time.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', 1)");
        exec("INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO) VALUES (1, 'R')");
        // The test user may see and cancel orders. ButtonStatesAndRowColours withdraws the second
        // right later, and RightsAreReadForTheUserNameExactly reads it back.
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS, CANCELAR_PEDIDO)"
            " VALUES (1, 'ORVEX', 1, 1)");
        // pedido() writes customer 10 into each order, so this is the customer of all five.
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA) VALUES (10, 'Mercado Bom')");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (42, "
            "42, 'FRANGO', 1)");
        // Orders 1 to 4 today, 5 yesterday.
        pedido(1, "E", "FECHADO", "1");
        // Without an item, order 1 would not be the closed order with items whose colour
        // ButtonStatesAndRowColours expects.
        item(11, 1);
        pedido(2, "C", "FECHADO", "1");
        item(21, 2);
        // The load is marked as expedited and order 3 is tied to it through number 9. That is the
        // state in which the loading button has to be disabled.
        exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPEDIDO) VALUES (9, 1, 1)");
        pedido(3, "A", "SEQUENCIAL_ROMANEIO", "9");
        item(31, 3);
        pedido(4, "A", "ID_CONTRATO", "5");
        item(41, 4);
        item(42, 4);
        pedido(5, "A", "FECHADO", "1");
        // Subtracting 1 from an Oracle date takes off one day, so order 5 is issued on 16/12 at
        // 10:00 and shows up only when the period or the search field lets it in.
        exec("UPDATE ORVEX_VEN.PEDIDO SET DATA_EMISSAO = DATA_EMISSAO - 1 WHERE SEQUENCIAL_PEDIDO = 5");
        // Created without an owner, so TearDown has to delete it. The data is inserted first,
        // because the form reads its parameters and rights from these tables.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
    }
    void TearDown() override {
        // The form goes first, while the database it works on is still there. The clock is set
        // outside the fixture object, so it has to be cleared too, or later tests of the same run
        // would stay in December 2026.
        delete lista;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // Inserts an order of customer 10 issued at 10:00 on the fixed day, with one extra column
    // chosen by the caller. The names and values are pasted into the statement as they are, so a
    // caller can pass several at once: "ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA" with "5, 12" fills
    // two columns.
    void pedido(int seq, const char* situacao, const char* coluna, const char* valor) {
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " SITUACAO, DATA_EMISSAO, " +
            std::string(coluna) + ") VALUES (" + std::to_string(seq) + ", '" + std::to_string(seq) + "', 1, 10, '" +
            situacao + "', TO_DATE('17/12/2026 10:00', 'DD/MM/YYYY HH24:MI'), " + valor + ")");
    }
    // Adds 10 units of product 42 at 2 each, so an item is worth 20,00 in the grid. The unit 'P'
    // is what the expanded list shows as "Peso".
    void item(int seq, int pedido) {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(pedido) + ", 42, 'P', 10, 2)");
    }
    // Reads back the order numbers that the form left under key 2 for other statements to use. A
    // set drops order and repetition, so this proves which orders are there but not that each is
    // there once.
    std::set<double> chave2() {
        std::vector<db::BoundParam> none;
        std::set<double> r;
        for (const auto& row : session->execute("SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2", none).rows)
            r.insert(std::holds_alternative<double>(row[0]) ? std::get<double>(row[0])
                                                            : double(std::get<std::int64_t>(row[0])));
        return r;
    }
    // Reads the numbers from the grid rather than from MainTable, so the tests see what the user
    // sees. Two rows of one order would count once here; the footer check for "4 Pedidos" covers
    // the number of rows.
    std::set<double> listados() {
        std::set<double> r;
        for (int row = 0; row < lista->view_Pedido->rowCount(); ++row) {
            const db::Value v = lista->view_Pedido->value(row, "SEQUENCIAL_PEDIDO");
            r.insert(std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v)));
        }
        return r;
    }
    // Returns the orders whose tick is set. The tick may arrive as the text "1", as a double or as
    // an int64, and values of different types never compare equal, so each form is tested by
    // itself.
    std::set<double> marcados() {
        std::set<double> r;
        for (int row = 0; row < lista->view_Pedido->rowCount(); ++row)
            if (lista->view_Pedido->displayText(row, *lista->view_Pedido->columnByFieldName("SELECIONA")) == "1" ||
                db::Value(lista->view_Pedido->value(row, "SELECIONA")) == db::Value(1.0) ||
                db::Value(lista->view_Pedido->value(row, "SELECIONA")) == db::Value(std::int64_t(1))) {
                const db::Value v = lista->view_Pedido->value(row, "SEQUENCIAL_PEDIDO");
                r.insert(std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v)));
            }
        return r;
    }
    // Calls the handler directly, which works without a visible window. The mouse tests click the
    // button instead.
    void localiza() { lista->B_LocalizaClick(lista); }

    // Holds the answers to message boxes, file dialogs and modal windows, and records the messages
    // shown.
    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
};

// Showing the form lists nothing until a search is made. Each search must then leave key 2 with
// exactly the listed orders, replacing those of the search before: after the search for yesterday
// it holds 5 alone, not 1 to 5.
TEST_F(DigitacaoPedido, EmptyAfterShowThenTodayAndKey2HoldsTheListedOrders) {
    EXPECT_EQ(lista->origem, "CA");
    EXPECT_TRUE(lista->MainTable->isEmpty());
    localiza();
    EXPECT_EQ(listados(), (std::set<double>{1, 2, 3, 4}));
    EXPECT_EQ(chave2(), listados());
    // The footer is found through the column it belongs to, so the check does not depend on the
    // position of the column in the grid.
    const int rodape = lista->view_Pedido->footerItemFor(*lista->view_Pedido->columnByFieldName("NUMERO_PEDIDO"));
    EXPECT_EQ(lista->view_Pedido->footerText(rodape), "4 Pedidos");

    lista->ComboPeriodo->setItemIndex(1);  // "Ontem"
    localiza();
    EXPECT_EQ(listados(), (std::set<double>{5}));
    EXPECT_EQ(chave2(), listados());

    // Situations: only the cancelled one; then the order number ignores period and situations.
    lista->ComboPeriodo->setItemIndex(0);
    // Every situation box except the one for cancelled orders is cleared, which leaves order 2,
    // the only order stored with situation C.
    for (auto* c : {lista->cbIncompletos, lista->cbPendentes, lista->cbAprovados, lista->cbEmExpedicao,
                    lista->cbFaturados, lista->cbReprovados, lista->cbExpedidos})
        c->setChecked(false);
    localiza();
    EXPECT_EQ(listados(), (std::set<double>{2}));
    // The field combo is still on its first choice, the order number. Order 5 is neither of today
    // nor cancelled, so it can be found only if both filters are left out.
    lista->Word_Search->setText("5");
    localiza();
    EXPECT_EQ(listados(), (std::set<double>{5}));
    // The situation boxes have no effect on a search by number, and the form shows this by
    // disabling their group.
    EXPECT_FALSE(lista->gbSituacoes->enabled());
}

// The customer, team and region look-ups of the strip, through the shared
// look-up window as the library's start creates it: the row picked becomes
// the search text with its name beside it, and the search lists its orders;
// a cancelled look-up leaves text, name and list as they were.
TEST_F(DigitacaoPedido, LookupsFillTheSearchAndCancelChangesNothing) {
    exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA) VALUES (20, 'Padaria Boa')");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (5, 12, 'Sul')");
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (6, 13, 'Oeste')");
    // Team 14 exists but is not linked to the user below, so it must be missing from the rows
    // offered. The expected list is 13, 12, which is the order of the names Oeste and Sul and not
    // of the codes.
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (7, 14, 'Norte')");
    for (int equipe : {5, 6})
        exec(
            "INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) VALUES (" +
            std::to_string(equipe) + ", 'ORVEX', 1)");
    exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (7, 'SUL')");
    exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (8, 'NORTE')");
    // The order carries both the team's key 5 and its code 12. The look-up has to put the code
    // into the search text, so 12 is what the search must find it by.
    pedido(6, "E", "ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA", "5, 12");
    pedido(7, "E", "SEQUENCIAL_REGIAO_VENDA", "7");
    pedido(8, "E", "FECHADO", "1");
    // pedido() can only create orders of customer 10, so order 8 is moved to customer 20
    // afterwards.
    exec("UPDATE ORVEX_VEN.PEDIDO SET CODIGO_CLIENTE = 20 WHERE SEQUENCIAL_PEDIDO = 8");

    // The look-up buttons use this global window, so it has to exist before the first click.
    F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    // Clears the global pointer before the window is destroyed, so nothing can reach a dead form
    // through it. The guard also runs when a failed ASSERT leaves the test early.
    auto freeLookup = core::onScopeExit([] { forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr)); });

    struct Caso {
        // Index of the field in ComboCampo, which decides the look-up button that appears.
        int campo;
        forms::SpeedButton* botao;
        forms::Label* nome;
        std::vector<std::string> titulos;
        std::vector<double> oferecidos;  // codes of the rows offered, in order
        double escolhido;
        const char* texto;
        const char* rotulo;
        std::set<double> listados;
    } casos[] = {
        {3,
         lista->btnPesquisaCliente,
         lista->lbCliente,
         {"Código", "Nome Fantasia"},
         {10, 20},
         20,
         "20",
         "Padaria Boa",
         {8}},
        {5, lista->btnPesqEquipeVendas, lista->lbEquipeVendas, {"Código", "Descrição"}, {13, 12}, 12, "12", "Sul", {6}},
        {6, lista->btnPesqRegiaoVenda, lista->lbRegiaoVenda, {"Código", "Nome"}, {0, 7, 8}, 7, "7", "SUL", {7}},
    };
    lista->show();  // the field's close-up focuses the search edit
    // For each field the look-up is cancelled first and then answered. The first pass proves that
    // nothing changes, and it is the baseline for the second.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        lista->ComboCampo->setItemIndex(c.campo);
        lista->ComboCampoCloseUp(lista);
        ASSERT_TRUE(c.botao->visible());
        localiza();
        // The list before any pick, searched with an empty text. In the second and third rounds
        // this also needs the change of field to have removed the text picked in the round before.
        const std::set<double> todos = listados();

        // The handler is queued before the click, because the click returns only when the modal
        // window has closed.
        ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) { f.setModalResult(forms::mrCancel); });
        c.botao->click();
        EXPECT_EQ(lista->Word_Search->text(), "");
        EXPECT_EQ(c.nome->caption(), "");
        EXPECT_EQ(listados(), todos);

        std::vector<std::string> titulos;
        std::vector<double> oferecidos;
        // Plays the user inside the look-up: it notes the column titles and the offered codes,
        // then leaves the query on the wanted row before answering OK. The row under the cursor is
        // the one picked, so the last loop must stop on it; if the code is missing, it stops at
        // the end of the query.
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& f) {
            auto& q = static_cast<TF_PesquisaGlobal5&>(f).Query;
            for (int i = 0; i < q.fieldCount(); ++i) titulos.push_back(q.field(i).fieldName());
            for (q.first(); !q.eof(); q.next()) oferecidos.push_back(q.field(0).asFloat());
            for (q.first(); !q.eof() && q.field(0).asFloat() != c.escolhido;) q.next();
            f.setModalResult(forms::mrOk);
        });
        c.botao->click();
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(oferecidos, c.oferecidos);
        EXPECT_EQ(lista->Word_Search->text(), c.texto);
        EXPECT_EQ(c.nome->caption(), c.rotulo);
        EXPECT_EQ(listados(), todos);  // the pick only fills the strip
        localiza();
        EXPECT_EQ(listados(), c.listados);
    }
}

// A text that is no number is refused with a message naming the chosen field, and the rows of the
// last good search stay. A number that matches nothing is no error: customer 11 simply gives an
// empty list.
TEST_F(DigitacaoPedido, NonNumericSearchIsRefusedAndTheListStays) {
    localiza();
    lista->ComboCampo->setItemIndex(3);
    lista->Word_Search->setText("dez");
    ui.answer(forms::mrOk);
    localiza();
    EXPECT_NE(ui.lastMessage().text.find("\"Cliente\""), std::string::npos) << ui.lastMessage().text;
    EXPECT_EQ(listados(), (std::set<double>{1, 2, 3, 4}));

    // The same field with a valid number must work right after the refusal. All four orders of the
    // day belong to customer 10, so the set does not change.
    lista->Word_Search->setText("10");
    localiza();
    EXPECT_EQ(listados(), (std::set<double>{1, 2, 3, 4}));
    lista->Word_Search->setText("11");
    localiza();
    EXPECT_TRUE(lista->MainTable->isEmpty());
}

// Marking follows the rows that the filter lets through, and printing writes the orders to be
// printed to key 2. With ticks, those are the ticked orders; with none, it is the order under the
// cursor.
TEST_F(DigitacaoPedido, SelectionTouchesOnlyShownRowsAndPrintUsesKey2) {
    localiza();
    // Only orders 1 and 2 pass this filter, so marking all must leave 3 and 4 unmarked.
    lista->MainTable->onFilterRecord = [](db::Dataset& d) { return d.fieldByName("SEQUENCIAL_PEDIDO").asFloat() <= 2; };
    lista->MainTable->setFiltered(true);
    lista->MarcaSelecaoPedidos(1);
    EXPECT_FALSE(lista->vSelecao);
    // The filter is lifted before the ticks are read, since otherwise the hidden orders could not
    // be seen to be unmarked.
    lista->MainTable->setFiltered(false);
    EXPECT_EQ(marcados(), (std::set<double>{1, 2}));
    // With the filter gone the inversion reaches all four rows, turning 1 and 2 off and 3 and 4
    // on.
    lista->InverteSelecaoPedidos();
    EXPECT_EQ(marcados(), (std::set<double>{3, 4}));
    EXPECT_EQ(lista->QuantidadePedidosSelecionados(), 2);

    std::string filtro;
    // Replacing this callback catches the filter text that the print window would receive, so the
    // test needs no print window.
    lista->AbreImpressaoPedidos = [&](const std::string& f) { filtro = f; };
    lista->B_PrintClick(lista);
    // The search had left 1 to 4 under key 2, so finding only 3 and 4 shows that printing rewrites
    // it.
    EXPECT_EQ(chave2(), (std::set<double>{3, 4}));
    EXPECT_NE(filtro.find("CHAVE = 2"), std::string::npos);

    lista->MarcaSelecaoPedidos(0);
    EXPECT_TRUE(marcados().empty());
    // With no tick left, the cursor decides what is printed. It must still be on order 1 after
    // printing.
    lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(1.0)});
    lista->B_PrintClick(lista);
    EXPECT_EQ(chave2(), (std::set<double>{1}));
    EXPECT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1);
}

// Expanded, every order shows its own items beneath it, in the grid itself;
// collapsing removes them, and so does printing.
TEST_F(DigitacaoPedido, ExpandedOrdersShowTheirItemsBeneathThem) {
    // Changes item 42 of order 4, not product 42. The two items of the order then differ: 10 x
    // 2,00 = 20,00 and 3 x 2,50 = 7,50.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 3, VALOR_UNITARIO = 2.5 WHERE SEQUENCIAL_ITEM_PEDIDO = 42");
    localiza();
    auto* grade = lista->view_Pedido;
    // Finds the grid row of an order at the moment of the call, and gives -1 when it is not
    // listed.
    auto linhaDe = [&](double pedido) {
        for (int row = 0; row < grade->rowCount(); ++row)
            if (numero(grade->value(row, "SEQUENCIAL_PEDIDO")) == pedido) return row;
        return -1;
    };
    // The item table under an order, as drawn: one line of texts per item.
    auto itens = [&](double pedido) {
        std::vector<std::string> linhas;
        QTableWidget* tabela = grade->detailWidget(linhaDe(pedido));
        if (!tabela) return linhas;
        for (int row = 0; row < tabela->rowCount(); ++row) {
            std::string linha;
            for (int c = 0; c < tabela->columnCount(); ++c)
                linha += (c ? "|" : "") + tabela->item(row, c)->text().toStdString();
            linhas.push_back(linha);
        }
        return linhas;
    };
    EXPECT_FALSE(lista->itensExpandidos());
    EXPECT_TRUE(itens(4).empty());

    lista->b_Expandir->click();
    EXPECT_TRUE(lista->itensExpandidos());
    EXPECT_EQ(itens(4), (std::vector<std::string>{"42|FRANGO|10,000|10,000|Peso|2,00|20,00|",
                                                  "42|FRANGO|3,000|3,000|Peso|2,50|7,50|"}));
    EXPECT_EQ(itens(1), (std::vector<std::string>{"42|FRANGO|10,000|10,000|Peso|2,00|20,00|"}));
    QTableWidget* tabela = grade->detailWidget(linhaDe(4));
    EXPECT_EQ(tabela->horizontalHeaderItem(1)->text(), "Descrição");
    // Order 4 has two items and order 1 has one, so its row has to be the taller.
    EXPECT_GT(grade->tableWidget()->rowHeight(linhaDe(4)), grade->tableWidget()->rowHeight(linhaDe(1)))
        << "the row makes room for its items";

    lista->b_Retrair->click();
    EXPECT_FALSE(lista->itensExpandidos());
    EXPECT_TRUE(itens(4).empty());

    // Expanded again so that the collapse below can only come from printing.
    lista->b_Expandir->click();
    lista->AbreImpressaoPedidos = [](const std::string&) {};
    lista->B_PrintClick(lista);
    EXPECT_FALSE(lista->itensExpandidos());
    EXPECT_TRUE(itens(4).empty());
}

TEST_F(DigitacaoPedido, ButtonStatesAndRowColours) {
    localiza();
    // One line per order: the state of the cancel, loading and alter buttons while the order has
    // the focus, and the colour of its text while it has not.
    struct Caso {
        double pedido;
        bool cancela, carregamento, altera;
        QColor cor;
    } casos[] = {
        {1, true, true, true, QColor(30, 144, 255)},  // pending: closed with items
        {2, false, false, true, QColor(140, 0, 140)},  // cancelled
        {3, true, false, true, QColor(255, 0, 0)},  // open (not closed), in an expedited load
        {4, true, true, false, QColor(255, 0, 0)},  // open (not closed), with a contract
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(c.pedido)}));
        // Called directly so that the button states are worked out for the order just located.
        lista->view_PedidoFocusedRecordChanged();
        EXPECT_EQ(lista->B_Cancela->enabled(), c.cancela) << c.pedido;
        EXPECT_EQ(lista->B_Carregamento->enabled(), c.carregamento) << c.pedido;
        EXPECT_EQ(lista->B_Altera->enabled(), c.altera) << c.pedido;
    }
    // Colours of the rows not focused (the focused row is drawn white on dark blue).
    auto* colSit = lista->view_Pedido->columnByFieldName("SITUACAO_PED");
    // Counts the rows whose colour was compared. The loop above ends on order 4, which keeps the
    // focus, so three are left; without the count a loop that compared nothing would pass.
    int verificadas = 0;
    for (int row = 0; row < lista->view_Pedido->rowCount(); ++row) {
        const db::Value v = lista->view_Pedido->value(row, "SEQUENCIAL_PEDIDO");
        const double n = std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v));
        const auto style = lista->view_Pedido->cellStyle(row, *colSit);
        if (row == lista->view_Pedido->focusedRow()) {
            EXPECT_EQ(style.textColor, QColor(Qt::white));
            continue;
        }
        for (const auto& c : casos)
            if (c.pedido == n) {
                EXPECT_EQ(style.textColor, c.cor) << n;
                ++verificadas;
            }
    }
    EXPECT_EQ(verificadas, 3);
    // The right is withdrawn while the list is open. Order 1 could be cancelled a moment ago, so
    // the disabled button shows that the right is read again when the focus changes.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 0");
    ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(1.0)}));
    lista->view_PedidoFocusedRecordChanged();
    EXPECT_FALSE(lista->B_Cancela->enabled());
}

TEST_F(DigitacaoPedido, RightsAreReadForTheUserNameExactly) {
    // "_" would match any one character under LIKE: it must not select ORVEX's row.
    auto& q = *lista->Q_VerificaPermissao;
    // The query is closed before its parameter changes, so that opening it runs it with the new
    // name. ORV_X has the five characters of ORVEX with "_" in place of the E, so a pattern match
    // would find the row and an equality does not.
    q.close();
    q.paramByName("USUARIO").setAsString("ORV_X");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    // Runs the same query again for the user logged on, which replaces the empty result above.
    lista->BuscaPermissaoUsuario();
    EXPECT_EQ(q.fieldByName("CANCELAR_PEDIDO").asInteger(), 1);
}

TEST_F(DigitacaoPedido, SituationPreferenceIsSavedAndReloaded) {
    lista->cbFaturados->setChecked(false);
    // Clearing one situation must also clear the box that stands for all of them.
    lista->cbSituacaoClick(lista->cbFaturados);
    EXPECT_FALSE(lista->cbSituacoes->checked());
    ui.answer(forms::mrYes);
    lista->cxButton1Click(lista);
    EXPECT_EQ(ui.lastMessage().text, "Deseja salvar as personalização de filtros da tela?");

    // A second form with its own name, since the first is still alive. Creating it leaves the box
    // ticked and only FormShow applies the saved choice, so a form that is never shown keeps the
    // defaults.
    auto* outra = forms::Form::create<TF_DigitacaoPedido>(nullptr, "F_DigitacaoPedido2");
    EXPECT_TRUE(outra->cbFaturados->checked());
    outra->FormShow(outra);
    EXPECT_FALSE(outra->cbFaturados->checked());
    EXPECT_TRUE(outra->cbPendentes->checked());
    delete outra;
}

TEST_F(DigitacaoPedido, ExportsTheGridToXlsx) {
    localiza();
    QTemporaryDir dir;
    const std::string arquivo = dir.filePath("pedidos.xlsx").toStdString();
    // The export asks for a file name and then shows a message. Both answers have to be queued
    // before the click handler runs.
    ui.answerSaveFile(arquivo);
    ui.answer(forms::mrOk);
    lista->btnExportaExcelClick(lista);
    const exporttest::ReadWorkbook book = exporttest::readWorkbook(arquivo);
    // Rows and columns count from 0: row 0 holds the titles, column 1 the order number, and the
    // orders follow in rows 1 to 4.
    EXPECT_EQ(book.at(0, 1).value, "Nº Pedido");
    std::set<std::string> numeros;
    for (int r = 1; r <= 4; ++r) numeros.insert(book.at(r, 1).value);
    EXPECT_EQ(numeros, (std::set<std::string>{"1", "2", "3", "4"}));
}

// The form can serve as a source of order data without being shown. With origin CO the caller puts
// its own conditions into the query, and FormShow, which is not called here, has no chance to
// change the origin.
TEST_F(DigitacaoPedido, UnseenFromALoadWithOrigemCO) {
    auto* f = forms::Form::create<TF_DigitacaoPedido>(nullptr, "F_DigitacaoPedidoCO");
    f->origem = "CO";
    // The marker in the statement is replaced by a condition that brings in the parameter :DATA,
    // and the next line does the same for the order number. Both must be done before the
    // parameters get their values.
    SubstituiTextoSQL(*f->MainTable, "/*FILTRO_DATA*/", " AND PEDIDO.DATA_EMISSAO = :DATA ");
    SubstituiTextoSQL(*f->MainTable, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
    auto& q = *f->MainTable;
    q.paramByName("SOMENTE_AGUARDANDO_LIBERACAO").setAsFloat(0);
    q.paramByName("REGIAO_VENDA").setAsFloat(0);
    q.paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(0);
    q.paramByName("CONSULTA").setAsFloat(1);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(3);
    // The condition compares the issue date for equality, time included, so the value must be
    // exactly the 10:00 (10/24 of a day) that pedido() stores.
    q.paramByName("DATA").setAsDateTime(db::DateTime{dia(2026, 12, 17).days + 10.0 / 24});
    q.paramByName("DATA_FINAL").setAsDateTime(db::DateTime{dia(2026, 12, 17).days + 10.0 / 24});
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(f->origem, "CO");
    delete f;
}

TEST_F(DigitacaoPedido, StockWindowShowsProductAndRegion) {
    exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (7, 'SUL')");
    exec(
        "INSERT INTO ORVEX_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA)"
        " VALUES (1, 1, TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
    exec(
        "INSERT INTO ORVEX_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA,"
        " CODIGO_PRODUTO) VALUES (1, 1, 42)");
    // These amounts give the expected figures: 100 at the start plus 20 reallocated makes a stock
    // of 120, and 30 sold leaves 90 available.
    exec(
        "INSERT INTO ORVEX_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, ID_DISPONIBILIDADE_PRODUTO,"
        " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 1, 7, 100, 20, 30)");
    // The stock window gets its region from the search strip of the list, so the field and the
    // text are set there before the window is created.
    lista->ComboCampo->setItemIndex(6);
    lista->Word_Search->setText("7");
    auto* f = forms::Form::create<TF_DigitacaoPedidoConsultaSaldo>(lista);
    f->FormShow(f);
    auto& q = *f->Q_ConsultaEstoqueR;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("DESCRICAO_PRODUTO").asString(), "000042-FRANGO");
    EXPECT_EQ(q.fieldByName("REGIAO_VENDA").asString(), "007 - SUL");
    EXPECT_EQ(q.fieldByName("Estoque").asFloat(), 120);
    EXPECT_EQ(q.fieldByName("Disponivel").asFloat(), 90);
    delete f;

    // A region must be a whole number. With "7,5" the window shows a message naming the field and
    // does not open its query.
    lista->Word_Search->setText("7,5");
    ui.answer(forms::mrOk);
    auto* g = forms::Form::create<TF_DigitacaoPedidoConsultaSaldo>(lista);
    g->FormShow(g);
    EXPECT_NE(ui.lastMessage().text.find("Região de Venda"), std::string::npos);
    EXPECT_FALSE(g->Q_ConsultaEstoqueR->active());
    delete g;
}

}  // namespace

#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "platform/oracle/Embedded.h"

namespace {

// The demo database, logged on as the supervisor BRUNO in company 1.
class DigitacaoPedidoDemo : public testing::Test {
protected:
    void SetUp() override {
        // The packages are registered before the database is created and before SET_EMPRESA is
        // called below.
        erp::registerPackages();
        const std::string uri = "file:orders_demo?mode=memory&cache=shared";
        // An in-memory database with a shared cache lives only while a connection to it is open.
        // The owner's session keeps it alive, and BRUNO's session then joins the same data through
        // the same address.
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        session = oracle::openEmbedded({uri, "BRUNO", "Senha-Mista9"});
        std::vector<db::BoundParam> none;
        session->execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
        // The forms reach the data through this object, which only borrows the session. TearDown
        // takes the handle back before the session is destroyed.
        database.setHandle(session.get());
    }
    void TearDown() override { database.setHandle(nullptr); }

    forms::testing::ScriptedUi ui;
    // Declared before the user's session, so it is destroyed after it.
    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

// Walks the demo data through both windows: today's orders with their situations, a month back,
// and then the two layouts compared with their pictures.
TEST_F(DigitacaoPedidoDemo, TodayListsRealOrdersInEverySituation) {
    auto* lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
    lista->FormShow(lista);
    lista->B_LocalizaClick(lista);
    std::set<std::string> situacoes;
    for (int row = 0; row < lista->view_Pedido->rowCount(); ++row) {
        situacoes.insert(std::get<std::string>(lista->view_Pedido->value(row, "SITUACAO_PED")));
        // Every order of the day shows its customer and its delivery date.
        const std::string numero =
            lista->view_Pedido->displayText(row, *lista->view_Pedido->columnByFieldName("NUMERO_PEDIDO"));
        const db::Value nome = lista->view_Pedido->value(row, "NOME_CLIENTE");
        EXPECT_TRUE(!db::isNull(nome) && !std::get<std::string>(nome).empty()) << numero;
        EXPECT_FALSE(db::isNull(lista->view_Pedido->value(row, "DATA_ENTREGA"))) << numero;
    }
    EXPECT_EQ(situacoes.size(), 8u);
    lista->ComboPeriodo->setItemIndex(6);  // the last month
    // Moves only the start of the period, to 31 days before its end, so the interval follows
    // whatever day the form proposes.
    lista->Data->setDate(db::DateTime{lista->DataFinal->date().days - 31});
    lista->B_LocalizaClick(lista);
    EXPECT_GE(lista->MainTable->recordCount(), 35);

    // Brings the period back to a single day before today is chosen again for the picture.
    lista->Data->setDate(lista->DataFinal->date());
    {
        lista->ComboPeriodo->setItemIndex(0);
        lista->B_LocalizaClick(lista);
        lista->MainTable->first();
        // The second order has the focus in the picture, and all orders are expanded.
        lista->MainTable->next();
        lista->b_ExpandirClick(lista);
        forms::testing::checkLayout(*lista, "TF_DigitacaoPedido.png");
        lista->ComboCampo->setItemIndex(6);
        lista->Word_Search->setText("7");
        auto* saldo = forms::Form::create<TF_DigitacaoPedidoConsultaSaldo>(lista);
        saldo->FormShow(saldo);
        EXPECT_GT(saldo->Q_ConsultaEstoqueR->recordCount(), 0);
        forms::testing::checkLayout(*saldo, "TF_DigitacaoPedidoConsultaSaldo.png");
        delete saldo;
    }
    delete lista;
}

// The list of today's demo orders, shown, as a user finds it.
class DigitacaoPedidoDemoMouse : public DigitacaoPedidoDemo {
protected:
    void SetUp() override {
        DigitacaoPedidoDemo::SetUp();
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->setBounds(0, 0, 1180, 700);
        lista->show();
        QTest::mouseClick(lista->B_Localiza->widget(), Qt::LeftButton);
        // The tests click rows 0 to 2, so three are needed. A failed ASSERT in SetUp keeps the
        // test body from running.
        ASSERT_GE(lista->view_Pedido->rowCount(), 3);
    }
    void TearDown() override {
        delete lista;
        DigitacaoPedidoDemo::TearDown();
    }
    std::string celula(int row, const char* campo) {
        return lista->view_Pedido->displayText(row, *lista->view_Pedido->columnByFieldName(campo));
    }
    // Clicks where the row's Imprime check is drawn.
    void marca(int row) {
        // The clickable spot is asked from the widget's style instead of being a fixed offset, so
        // the click meets the box under any style.
        const grid::GridColumn& imprime = *lista->view_Pedido->columnByFieldName("SELECIONA");
        QRect rect;
        QWidget* widget = lista->view_Pedido->cellWidget(row, imprime, rect);
        ASSERT_FALSE(rect.isEmpty()) << "Imprime is out of sight";
        QStyleOptionViewItem option;
        option.initFrom(widget);
        option.rect = rect;
        // Without this flag the style reserves no room for a check box and the rectangle below
        // would be empty.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        QTest::mouseClick(
            widget, Qt::LeftButton, {},
            widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget).center());
    }
    TF_DigitacaoPedido* lista = nullptr;
};

// Ticking Imprime marks the order and nothing more: the header checks, which
// would refuse most demo orders, do not run, and the row is posted at once.
TEST_F(DigitacaoPedidoDemoMouse, TickingImprimeMarksTheOrderOnly) {
    marca(1);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(lista->MainTable->state(), db::DatasetState::Browse);
    EXPECT_FALSE(lista->vSelecao);
    EXPECT_EQ(lista->QuantidadePedidosSelecionados(), 1);
    EXPECT_EQ(numero(lista->view_Pedido->value(1, "SELECIONA")), 1);
    // Ticks a second order and unticks the first. The count is 1 again, and the next check shows
    // that it is row 2 which stays ticked.
    marca(2);
    marca(1);
    EXPECT_EQ(lista->QuantidadePedidosSelecionados(), 1);
    EXPECT_EQ(numero(lista->view_Pedido->value(2, "SELECIONA")), 1);
}

// A double click on an order opens it, also when the alter button is
// disabled (an order with a contract).
TEST_F(DigitacaoPedidoDemoMouse, DoubleClickOpensTheOrderEvenWithAlteraDisabled) {
    // The order is remembered by number, because the search after the update may place it in
    // another row.
    const std::string numeroPedido = celula(0, "NUMERO_PEDIDO");
    std::vector<db::BoundParam> none;
    session->execute("UPDATE ORVEX_VEN.PEDIDO SET ID_CONTRATO = 7 WHERE NUMERO_PEDIDO = '" + numeroPedido + "'", none);
    // The contract was written straight to the database, so the list has to be read again to know
    // of it.
    QTest::mouseClick(lista->B_Localiza->widget(), Qt::LeftButton);
    int row = 0;
    while (row < lista->view_Pedido->rowCount() && celula(row, "NUMERO_PEDIDO") != numeroPedido) ++row;
    QRect rect;
    QWidget* widget =
        lista->view_Pedido->cellWidget(row, *lista->view_Pedido->columnByFieldName("NUMERO_PEDIDO"), rect);
    // A single click first gives the order the focus, and with it the disabled alter button that
    // the double click has to get past.
    QTest::mouseClick(widget, Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(lista->B_Altera->enabled());
    // The order window is modal and runs inside the double click, so the handler that leaves it
    // through B_Sair is queued beforehand.
    ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
        QTest::mouseClick(dynamic_cast<forms::Control&>(*f.findComponent("B_Sair")).widget(), Qt::LeftButton);
    });
    QTest::mouseDClick(widget, Qt::LeftButton, {}, rect.center());
    // Exactly one run: the double click must not open the order twice.
    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_DigitacaoPedidoDetalhe"}));
}

}  // namespace
