// The load list's day-planning tab: sectors with closed orders on no load,
// a load per chosen sector, orders moved into and out of the day's loads,
// the client-name switch, the user's own orders, and the list positioned
// on the planned load.
#include "platform/forms/CheckBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/grid/DisplayFormat.h"

#include <QScrollBar>
#include <QTableView>
#include "tests/loads/LoadFormFixture.h"

#include <map>

namespace loads::test {
namespace {

// Sector 900 with two customers, customer 9103 without sector, four closed
// orders on no load (9201, 9202, 9204 of sector 900, 9203 without sector),
// and today's load 9300 holding orders 9205 (position 4) and 9206 (5).
class Planejamento : public LoadForm {
protected:
    // The base fixture comes first, as it provides the session and the load list used here. The
    // planning tab is activated last, so that its queries already find the rows inserted before
    // it.
    void SetUp() override {
        LoadForm::SetUp();
        exec(
            "INSERT INTO ORVEX_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_EMPRESA, CODIGO_SETOR_ENTREGA, DESCRICAO, "
            "ATIVO) VALUES (900, 1, 'S9', 'SETOR NOVE', 1)");
        // Customers 9101 and 9102 belong to sector 900. For 9103 the word NULL is written into the
        // statement, which makes it the customer without a sector.
        for (int c : {9101, 9102, 9103})
            exec(
                "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, ID_SETOR_ENTREGA) VALUES "
                "(" +
                std::to_string(c) + ", 'RAZAO " + std::to_string(c) + "', 'FANTASIA " + std::to_string(c) + "', " +
                (c == 9103 ? "NULL" : "900") + ")");
        pedido(9201, 9101, "NULL", 0, "'BRUNO'");
        pedido(9202, 9102, "NULL", 0, "'ANA'");
        pedido(9203, 9103, "NULL", 0, "'BRUNO'");
        pedido(9204, 9101, "NULL", 0, "'BRUNO'");
        // The added 0.4 of a day is 09:36. With a time in the date, the load belongs to today only
        // if the queries compare by day.
        exec(
            "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, OBSERVACOES) VALUES "
            "(9300, 1, TRUNC(SYSDATE) + 0.4, 'A', 'CARGA PLANEJADA')");
        pedido(9205, 9101, "9300", 4, "'BRUNO'");
        pedido(9206, 9102, "9300", 5, "'BRUNO'");
        list->PageControl1->setActivePage(list->tabPlanejamentoDia);
        list->PageControl1Change(list->PageControl1);
    }
    // Inserts a closed, open-status order of company 1, issued today and delivered tomorrow,
    // together with its single item. romaneio and usuario go into the statement as SQL text, so
    // callers pass NULL or a number for the load and put quotes around a user name themselves.
    void pedido(int n, int cliente, const char* romaneio, int ordem, const char* usuario) {
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, "
            "FECHADO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, USUARIO_DIGITACAO) VALUES "
            "(" +
            std::to_string(n) + ", " + std::to_string(n) + ", 1, " + std::to_string(cliente) +
            ", 'A', 1, TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, " + romaneio + ", " + std::to_string(ordem) + ", " +
            usuario + ")");
        // Every order gets the same item, 10 of product 11 at a price of 5, so each is worth 50.
        // The item takes the order's number as its key, which keeps the keys apart as long as the
        // order numbers differ.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (" +
            std::to_string(n) + ", " + std::to_string(n) + ", 11, 10, 5, 'P')");
    }
    // Returns whether the sector is listed, so tests can also check that one is absent. Id 0 finds
    // the row that stands for customers without a sector.
    bool focaSetor(int id) { return list->Q_SetorEntrega.locate("ID_SETOR_ENTREGA", {db::Value(std::int64_t(id))}); }
    // Ticks orders through the dataset, as the grid's check box would. It stops at the first order
    // that is not listed and prints its number; the orders before it stay marked.
    void marca(db::Query& q, const std::vector<int>& pedidos) {
        for (int p : pedidos) {
            ASSERT_TRUE(q.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(p))})) << p;
            q.edit();
            q.fieldByName("SELECIONADO").setAsInteger(1);
            q.post();
        }
    }
    // Gives load and position as stored, for example "9300/6". An order on no load with position 0
    // reads "0/0".
    std::string ordemDe(int pedido) {
        return text(
            "SELECT NVL(SEQUENCIAL_ROMANEIO, 0) || '/' || ORDEM_CARREGAMENTO FROM ORVEX_VEN.PEDIDO WHERE "
            "SEQUENCIAL_PEDIDO = " +
            std::to_string(pedido));
    }
    // Lists the orders in the sequence the query returns them, so comparisons check the sorting
    // too. The walk leaves the cursor past the last row; tests that need a certain order must
    // locate it again.
    std::vector<int> disponiveis() {
        std::vector<int> v;
        db::Query& q = list->Q_PedidoDisponivel;
        for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
        return v;
    }
};

TEST_F(Planejamento, SectorsWithOrdersThenEveryActiveSector) {
    db::Query& s = list->Q_SetorEntrega;
    ASSERT_TRUE(focaSetor(900));
    // Three orders but two deliveries: 9201 and 9204 go to the same customer, 9101. The weight is
    // 3 x 10 = 30.
    EXPECT_EQ(s.fieldByName("QTDE_PEDIDO").asInteger(), 3);
    EXPECT_EQ(s.fieldByName("TOTAL_ENTREGAS").asInteger(), 2);
    EXPECT_DOUBLE_EQ(s.fieldByName("PESO_BRUTO").asFloat(), 30);
    // Reads the orders of the focused sector, so the sector has to be located before this call.
    list->AbrePedidosDisponiveis();
    EXPECT_EQ(disponiveis(), (std::vector<int>{9201, 9202, 9204}));

    exec(
        "INSERT INTO ORVEX_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_EMPRESA, CODIGO_SETOR_ENTREGA, DESCRICAO, "
        "ATIVO) "
        "VALUES (901, 1, 'S10', 'SETOR VAZIO', 1)");
    exec(
        "INSERT INTO ORVEX_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_EMPRESA, CODIGO_SETOR_ENTREGA, DESCRICAO, "
        "ATIVO) "
        "VALUES (902, 1, 'S11', 'SETOR INATIVO', 0)");
    list->AbreSetoresEntrega();
    // Under the initial filter a sector without waiting orders is not listed, even though 901 is
    // active.
    EXPECT_FALSE(focaSetor(901));
    // The second choice lists the active sectors with or without orders. 901 then appears with a
    // count of 0, while 902 stays out because it is inactive.
    list->rgdplanFiltroSetorEntrega->setItemIndex(1);
    list->rgdplanFiltroSetorEntregaPropertiesChange(nullptr);
    ASSERT_TRUE(focaSetor(901));
    EXPECT_EQ(s.fieldByName("QTDE_PEDIDO").asInteger(), 0);
    EXPECT_FALSE(focaSetor(902));

    // A load for the empty sector and one for the customers without sector.
    for (int id : {901, 0}) {
        ASSERT_TRUE(focaSetor(id)) << id;
        s.edit();
        s.fieldByName("SELECIONADO").setAsInteger(1);
        s.post();
    }
    // Other loads may already be dated today, so the test checks the growth by two and not a fixed
    // number.
    const int cargasDoDia = list->Q_RomaneioPlanejado.recordCount();
    // A single Yes is queued although two sectors are marked: the question comes once for all the
    // loads to be made.
    ui.answer(forms::mrYes);
    list->btnAdicionarRomaneio->click();
    // The new load's remark is built from the sector's code and description, and serves here to
    // find the load, whose number is not known beforehand.
    EXPECT_EQ(text("SELECT LIBERADO || '/' || NVL(ID_SETOR_ENTREGA, 0) FROM ORVEX_VEN.ROMANEIO WHERE OBSERVACOES = "
                   "'S10 - SETOR VAZIO'"),
              "1/901");
    // The group without a sector has no code, so its remark starts with the separator. The load
    // refers to no sector, which the query reads as 0.
    EXPECT_EQ(
        text("SELECT NVL(ID_SETOR_ENTREGA, 0) FROM ORVEX_VEN.ROMANEIO WHERE OBSERVACOES = ' - Sem Setor Definido'"),
        "0");
    EXPECT_EQ(list->Q_RomaneioPlanejado.recordCount(), cargasDoDia + 2) << "the new loads are dated now, today";
    EXPECT_EQ(s.fieldByName("SELECIONADO").asInteger(), 0) << "the marks go as the loads are made";
}

// A click on a sector's cell reads that sector's orders again, also when
// the sector was already focused.
TEST_F(Planejamento, SectorCellClickReopensItsOrders) {
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    // Added behind the window's back for a customer of sector 900. The list still shows three
    // orders afterwards, which proves that only the click below reads them again.
    pedido(60207, 9102, "NULL", 0, "'ANA'");
    EXPECT_EQ(disponiveis(), (std::vector<int>{9201, 9202, 9204}));
    QTableView* t = list->cxGridPlanSetorEntregaDBTV->tableWidget();
    // Sends the table's own clicked signal for a cell of the row already focused. The focused
    // sector does not change, so the new order can appear only if the click itself reopens the
    // list.
    emit t->clicked(t->model()->index(list->cxGridPlanSetorEntregaDBTV->focusedRow(), 2));
    EXPECT_EQ(disponiveis(), (std::vector<int>{9201, 9202, 9204, 60207}));
}

TEST_F(Planejamento, AttachAfterTheHighestPositionAndDetachLeavesGaps) {
    db::Query& r = list->Q_RomaneioPlanejado;
    ASSERT_TRUE(r.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // For a planned load this field holds the highest position among its orders, here the 5 of
    // order 9206. The value is two orders of 50 each.
    EXPECT_EQ(r.fieldByName("ORDEM_CARREGAMENTO").asInteger(), 5);
    EXPECT_EQ(r.fieldByName("QUANTIDADE_TOTAL").asInteger(), 2);
    EXPECT_DOUBLE_EQ(r.fieldByName("VALOR_TOTAL").asFloat(), 100);
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    marca(list->Q_PedidoDisponivel, {9201, 9202, 9204});
    // Numbering goes on from the highest position 5 in the order of the list: 9201 gets 6, 9202
    // gets 7 and 9204 gets 8.
    list->btnAdicionarPedidosRomaneioClick(nullptr);
    EXPECT_EQ(ordemDe(9201), "9300/6");
    EXPECT_EQ(ordemDe(9202), "9300/7");
    EXPECT_EQ(ordemDe(9204), "9300/8");

    list->cxPageControl1->setActivePage(list->tabPedidoRomaneioPlanejamento);
    // The load is focused again before the page's change handler runs, because that handler reads
    // the orders of the focused load. It then holds its first 2 orders and the 3 just added.
    ASSERT_TRUE(r.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    list->cxPageControl1Change(nullptr);
    EXPECT_EQ(list->Q_PedidoRomaneioPlanejado.recordCount(), 5);
    marca(list->Q_PedidoRomaneioPlanejado, {9206, 9202});
    list->btnRemoverPedidosRomaneio->click();
    // A detached order loses its load and its position goes back to 0. Those that stay are not
    // renumbered, so 4, 6 and 8 remain with gaps between them.
    EXPECT_EQ(ordemDe(9206), "0/0");
    EXPECT_EQ(ordemDe(9202), "0/0");
    EXPECT_EQ(ordemDe(9205), "9300/4");
    EXPECT_EQ(ordemDe(9201), "9300/6");
    EXPECT_EQ(ordemDe(9204), "9300/8");
}

// An order that fails to attach shows its error and the others go on; its
// position stays unused. Here the second order meets a unique index on the
// load, the position and a link number it shares with a cancelled order
// (not counted in the highest position) already holding position 7.
TEST_F(Planejamento, AFailingOrderLeavesItsPositionUnused) {
    // The cancelled order is placed at position 7 of load 9300, the number that the second marked
    // order is about to receive.
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9300, ORDEM_CARREGAMENTO = 7, SITUACAO = 'C' "
        "WHERE SEQUENCIAL_PEDIDO = 9203");
    exec("UPDATE ORVEX_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'L1' WHERE SEQUENCIAL_PEDIDO IN (9202, 9203)");
    // With the shared link, 9202 would become (9300, 7, 'L1'), which 9203 already holds. 9201 and
    // 9204 have no link number and go to positions 6 and 8, so neither meets that entry.
    exec(
        "CREATE UNIQUE INDEX ORVEX_VEN.UX_PEDIDO_POSICAO ON ORVEX_VEN.PEDIDO (SEQUENCIAL_ROMANEIO, "
        "ORDEM_CARREGAMENTO, ORDER_NUMBER_LINK)");
    list->AbreRomaneiosPlanejados();
    ASSERT_TRUE(list->Q_RomaneioPlanejado.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // The whole scenario rests on this 5: numbering must start at 6 for 9202 to meet position 7.
    ASSERT_EQ(list->Q_RomaneioPlanejado.fieldByName("ORDEM_CARREGAMENTO").asInteger(), 5);
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    marca(list->Q_PedidoDisponivel, {9201, 9202, 9204});
    // The count taken before the click lets the test prove that exactly one message appeared, for
    // the one order that failed.
    const size_t antes = ui.messages().size();
    ui.answer(forms::mrOk);
    list->btnAdicionarPedidosRomaneioClick(nullptr);
    EXPECT_EQ(ordemDe(9201), "9300/6");
    EXPECT_EQ(ordemDe(9202), "0/0");
    // 9204 gets 8 and not 7: the position advances for the failed order too.
    EXPECT_EQ(ordemDe(9204), "9300/8");
    ASSERT_EQ(ui.messages().size(), antes + 1);
    // ORA-00001 is Oracle's error for a violated unique constraint; the database's own text
    // reaches the user.
    EXPECT_NE(ui.lastMessage().text.find("ORA-00001"), std::string::npos) << ui.lastMessage().text;
    ASSERT_TRUE(list->Q_RomaneioPlanejado.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // The load's first two orders plus 9201 and 9204 make 4. The cancelled 9203 is on the load but
    // does not count.
    EXPECT_EQ(list->Q_RomaneioPlanejado.fieldByName("QUANTIDADE_TOTAL").asInteger(), 4)
        << "the day's loads are read again after the error";
}

// The day's loads weigh, value and measure a load as the load form's totals do,
// box products included.
TEST_F(Planejamento, DaysLoadTotalsMatchTheLoadForm) {
    // The unit product and the box product below share material 94. Only the unit product has
    // weights and a volume, so the box's figures have to be derived from it.
    exec(
        "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "QUANTIDADE_CAIXA, "
        "PESO_BRUTO, PESO_LIQUIDO, VOLUME) VALUES (9401, 9401, 'UNIDADE', 94, 1, 2, 1.8, 0.01)");
    exec(
        "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "QUANTIDADE_CAIXA) "
        "VALUES (9402, 9402, 'CAIXA COM 4', 94, 4)");
    // Ten units of a box of 4 split into 10 / 4 = 2 whole boxes with 2 units left over. The
    // expected gross weight is 2 x 2 = 4 for the boxes, 2 x 0.5 = 1 for the loose units and 20 for
    // the two weight items, 25 in all.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "QUANTIDADE_FATURAR, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (94021, 9205, 9402, 10, 10, 3, 'U')");
    // Fixes the quantity to invoice of both orders' weight items at 10, so that each adds 10 kg to
    // the load.
    exec(
        "UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAR = 10, QUANTIDADE_PESO = 0 WHERE SEQUENCIAL_PEDIDO IN "
        "(9205, 9206)"
        " AND SEQUENCIAL_PRODUTO = 11");
    list->AbreRomaneiosPlanejados();
    db::Query& r = list->Q_RomaneioPlanejado;
    ASSERT_TRUE(r.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // 10 of a box of 4: two whole boxes and two units at the unit product's
    // weights, and 2 x 10 kg of weight items.
    EXPECT_NEAR(r.fieldByName("PESO_BRUTO").asFloat(), 2 * 2 + 2 * (2.0 / 4) + 20, 1e-9);
    const char* const campos[] = {"PESO_BRUTO", "PESO_LIQUIDO", "VOLUME_M3", "VALOR_TOTAL", "CAPACIDADE_CARGA"};
    // The planned figures are copied out before the tab is left, to be compared with the load form
    // opened afterwards from the load list.
    std::map<std::string, double> planejado;
    for (const char* campo : campos) planejado[campo] = r.fieldByName(campo).asFloat();
    list->PageControl1->setActivePage(list->tabRomaneios);
    // The list is searched again after the tab change, so that load 9300 can be opened from it.
    list->B_LocalizaClick(nullptr);
    open(9300, [&](TF_Romaneio_Detalhe& d) {
        for (const char* campo : campos)
            EXPECT_NEAR(planejado[campo], d.Q_Peso.fieldByName(campo).asFloat(), 1e-9) << campo;
    });
}

TEST_F(Planejamento, AttachWithoutADaysLoadIsRefused) {
    // The orders go before the load they refer to.
    exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9300");
    // Clears every load dated today and not just 9300, as any other one left would be focused and
    // could take the order.
    exec("DELETE FROM ORVEX_VEN.ROMANEIO WHERE TRUNC(DATA) = TRUNC(SYSDATE)");
    list->AbreRomaneiosPlanejados();
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    marca(list->Q_PedidoDisponivel, {9201});
    // The refusal is a message that has to be answered; the order then stays as it was, on no
    // load.
    ui.answer(forms::mrOk);
    list->btnAdicionarPedidosRomaneioClick(nullptr);
    EXPECT_EQ(ui.lastMessage().text, "Selecione um romaneio para antes de adicionar o pedido!");
    EXPECT_EQ(ordemDe(9201), "0/0");
}

TEST_F(Planejamento, ALoadWithAnInvoicedOrderLeavesTheDaysLoads) {
    EXPECT_TRUE(list->Q_RomaneioPlanejado.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // One invoiced order is enough to take the whole load off the day's list, although 9206 on the
    // same load is still open.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 9205");
    list->AbreRomaneiosPlanejados();
    EXPECT_FALSE(list->Q_RomaneioPlanejado.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
}

// The day's loads are listed by day; the load's orders show the customer's
// postal code and receiving hours and the order's charge kind.
TEST_F(Planejamento, DaysLoadsByDayAndTheLoadsOrderColumns) {
    db::Query& r = list->Q_RomaneioPlanejado;
    ASSERT_TRUE(r.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    // floor() leaves the day at midnight, the form in which the list is expected to give the
    // load's date.
    const db::DateTime hoje{std::floor(list->edtplanDataBase->date().days)};
    EXPECT_EQ(r.fieldByName("DATA").dataType(), db::DataType::DateTime);
    EXPECT_EQ(r.fieldByName("DATA").value(), db::Value(hoje)) << "the load is dated 09:36, listed by its day";
    grid::TableView* cargas = list->cxGridPlanRomaneioDBTV;
    // The cell must show the day alone, so its text is compared with the same day put through the
    // grid's own date format.
    EXPECT_EQ(cargas->displayText(cargas->focusedRow(), *cargas->columnByFieldName("DATA")),
              grid::formatDateTime(hoje, "dd/mm/yyyy"));

    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (60001, 'BOLETO')");
    exec(
        "UPDATE ORVEX_FIN.CLIENTE SET CEP = '89800-000', HORARIO_RECEBIMENTO = '08:00 as 12:00' WHERE "
        "CODIGO_CLIENTE = 9101");
    // The charge kind and the customer's data are stored before the page changes below, because
    // that is when the load's orders are read.
    exec("UPDATE ORVEX_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 60001 WHERE SEQUENCIAL_PEDIDO = 9205");
    list->cxPageControl1->setActivePage(list->tabPedidoRomaneioPlanejamento);
    list->cxPageControl1Change(nullptr);
    ASSERT_TRUE(list->Q_PedidoRomaneioPlanejado.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(9205))}));
    grid::TableView* g = list->cxGridPlanPedidosRomaneioDBTV;
    // Texts are collected by column title, so the titles are checked as well: a missing title
    // yields an empty text and its comparison fails.
    std::map<std::string, std::string> porTitulo;
    for (grid::GridColumn* c : g->columns()) porTitulo[c->caption()] = g->displayText(g->focusedRow(), *c);
    EXPECT_EQ(porTitulo["CEP"], "89800-000");
    EXPECT_EQ(porTitulo["Horário de Entrega"], "08:00 as 12:00");
    // The charge kind column joins the number and the description in one text.
    EXPECT_EQ(porTitulo["Espécie de Cobrança"], "60001 - BOLETO");
}

TEST_F(Planejamento, ClientNameSwitchAndOwnOrders) {
    // Tells whether the column bound to a field is shown. The column must exist in the grid, as
    // the pointer is used directly.
    const auto visivel = [&](grid::TableView* g, const char* campo) { return g->columnByFieldName(campo)->visible(); };
    for (grid::TableView* g : {list->cxGridPlanPedidosDBTV, list->cxGridPlanPedidosRomaneioDBTV}) {
        EXPECT_TRUE(visivel(g, "FANTASIA"));
        EXPECT_FALSE(visivel(g, "RAZAO_SOCIAL_CLIENTE"));
    }
    // The second choice switches from the trade name to the company name. The loops before and
    // after check both order grids, since one switch governs the two.
    list->rgdFiltroIdentificarClientes->setItemIndex(1);
    list->rgdFiltroIdentificarClientesClick(nullptr);
    for (grid::TableView* g : {list->cxGridPlanPedidosDBTV, list->cxGridPlanPedidosRomaneioDBTV}) {
        EXPECT_FALSE(visivel(g, "FANTASIA"));
        EXPECT_TRUE(visivel(g, "RAZAO_SOCIAL_CLIENTE"));
    }

    // A user who sees only his own orders.
    exec(
        "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZA_PEDIDOS_USUARIO) VALUES "
        "(9001, 'OPERADOR', USER, 1)");
    // The sector has three waiting orders, but only this one now carries the connected user's
    // name, so it is the only one left in the list.
    exec("UPDATE ORVEX_VEN.PEDIDO SET USUARIO_DIGITACAO = USER WHERE SEQUENCIAL_PEDIDO = 9202");
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    EXPECT_EQ(disponiveis(), std::vector<int>{9202});
}

TEST_F(Planejamento, AlterFindsThePlannedLoadWideningThePeriod) {
    // Nine days ahead puts the load on a day with no other load and, as the check at the end
    // shows, makes the list's period grow to reach it.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET DATA = TRUNC(SYSDATE) + 9.4 WHERE SEQUENCIAL_ROMANEIO = 9300");
    const double hoje = std::floor(list->edtplanDataBase->date().days);
    list->edtplanDataBase->setDate({hoje + 9});
    // Leaving the date box reads the loads of the chosen day; the handler is called directly
    // because the test moves no focus.
    list->edtplanDataBaseExit(nullptr);
    ASSERT_EQ(list->Q_RomaneioPlanejado.recordCount(), 1);
    ui.onModal("F_Romaneio_Detalhe", [&](forms::Form& f) {
        EXPECT_EQ(q().fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 9300);
        // The load opens in edit, so the edit is cancelled before the form is left and the load
        // stays unchanged.
        dynamic_cast<TF_Romaneio_Detalhe&>(f).MainTable->cancel();
        f.setModalResult(forms::mrCancel);
    });
    list->B_Altera->click();
    // The search period of the load list was extended to the load's day, so the list can be
    // positioned on it.
    EXPECT_EQ(std::floor(list->AdrockDateTimeEdit2->date().days), hoje + 9);

    exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9300");
    exec("DELETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9300");
    // Reading the day again leaves the planning grid empty, so B_Altera has no load to open and
    // answers with a message instead.
    list->AbreRomaneiosPlanejados();
    ui.answer(forms::mrOk);
    list->B_Altera->click();
    EXPECT_EQ(ui.lastMessage().text, "Selecione um romaneio para realizar esta operação!");
}

TEST_F(Planejamento, TabDrawnToPictures) {
    // A fixed window size keeps the pictures' layout the same from run to run.
    list->setBounds(0, 0, 1400, 760);
    ASSERT_TRUE(focaSetor(900));
    list->AbrePedidosDisponiveis();
    // One order is marked so that the picture also shows a ticked row.
    marca(list->Q_PedidoDisponivel, {9202});
    forms::testing::checkLayout(*list, "TF_Romaneio_Planejamento.png");
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (60001, 'BOLETO')");
    exec(
        "UPDATE ORVEX_FIN.CLIENTE SET CEP = '89800-000', HORARIO_RECEBIMENTO = '08:00 as 12:00' WHERE CODIGO_CLIENTE > "
        "9100");
    // The postal code, receiving hours and charge kind are filled in before the page is opened, so
    // that those columns are not drawn empty.
    exec("UPDATE ORVEX_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 60001 WHERE SEQUENCIAL_ROMANEIO = 9300");
    ASSERT_TRUE(list->Q_RomaneioPlanejado.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(9300))}));
    list->cxPageControl1->setActivePage(list->tabPedidoRomaneioPlanejamento);
    list->cxPageControl1Change(nullptr);
    forms::testing::checkLayout(*list, "TF_Romaneio_Planejamento_Pedidos.png");
    // The grid is scrolled to its right end for a third picture, which shows the last columns of
    // the load's orders.
    QScrollBar* rolagem = list->cxGridPlanPedidosRomaneioDBTV->tableWidget()->horizontalScrollBar();
    rolagem->setValue(rolagem->maximum());
    forms::testing::checkLayout(*list, "TF_Romaneio_Planejamento_Pedidos_Direita.png");
}

}  // namespace
}  // namespace loads::test
