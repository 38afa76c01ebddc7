// The load assembly dialog over a small company: the candidate lists and
// their per-order columns, holidays, colours, the routing guard and the
// caption, the criteria and the billing-preference filter.
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "tests/loads/MontagemCargaFixture.h"

#include <algorithm>

namespace loads::test {
namespace {

using Montagem = MontagemFixture;

// Opens the load assembly dialog on a small company and checks what it shows before any order is
// attached. A test inserts orders and items with pedido() and item(), opens the dialog with
// mostra(), changes a tab, criterion or setting, and calls the event handler itself, since those
// handlers refresh the lists. It then reads the datasets back through pedidos() and coluna(), or
// looks at the grids and captions directly. Rows and parameters must be in the database before the
// opening or refresh that reads them. The colour rule is a plain function and is tested without a
// dialog.
TEST_F(Montagem, ListsTheCandidatesOfEachTab) {
    pedido(1001, 1);
    item(1, 1001, 100, 10, 20, 10);
    pedido(1002, 2);
    item(2, 1002, 101, 5, 100, 5);
    // Orders 1004 to 1006 each differ from a plain candidate in one thing: another load, category
    // 9, or the platform mark. Only 1004 is seen again, on the assembled tab; 1005 and 1006 stay
    // off both the available and the assembled list.
    pedido(1004, 1, "51");
    item(3, 1004, 100, 1, 1, 1);
    pedido(1005, 1);
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9 WHERE SEQUENCIAL_PEDIDO = 1005");
    item(4, 1005, 100, 1, 1, 1);
    pedido(1006, 1, "NULL", ", PEDIDO_PLATAFORMA", ", 1");
    item(5, 1006, 100, 1, 1, 1);
    pedido(1007, 1);  // no items: method D
    pedido(1008, 1, "50");
    item(6, 1008, 100, 2, 3, 2);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // The first opening: orders with items and no load, newest arrival first.
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(pedidos(d.Q_Carga), (std::vector<int>{1008}));
    // The available tab adds item-less orders under method D.
    d.PageControl2Change(d.PageControl2);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001, 1002, 1007}));
    // One dataset, Q_Pedido_Disponivel, serves both the available and the assembled tab. The
    // active page must therefore be set before the handler runs, as it decides which orders the
    // dataset holds afterwards.
    d.PageControl2->setActivePage(d.tabMontados);
    d.PageControl2Change(d.PageControl2);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1004}));
    EXPECT_EQ(d.Q_Pedido_Disponivel.fieldByName("ROMANEIO").asString(), "51");
    d.PageControl1->setActivePage(d.tabSetor);
    d.PageControl1Change(d.PageControl1);
    // One row for each delivery city, Cascavel for customer 1 and Toledo for customer 2, however
    // many orders each of them has.
    EXPECT_EQ(d.Q_Pedido_Setor.recordCount(), 2);
    // No order of load 50 was integrated by the routing planner, so the caption ends with the
    // load's number.
    EXPECT_EQ(d.caption(), "Montagem do Romaneio 50");
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

using MontagemColunas = MontagemFixture;

// One order per item rule: its value, gross weight and volumes.
TEST_F(MontagemColunas, PerOrderValueWeightAndVolumeFollowTheItemRules) {
    struct Caso {
        const char* nome;
        int produto;  // 100 weight product (KG, gross 1.1, net 1), 101 box of 10 (CX, gross 20)
        int expedido;
        const char* tipo;
        double quantidade, faturar, peso, expedida;
        double valor, pesoBruto, volume;  // expected; unit value 2
    };
    // The first rows show which quantity is priced: 12 weighed give 12 x 2 = 24, and with no
    // weighing the ordered 10 give 20. For boxes under type U, 20 to invoice in packs of 10 make 2
    // volumes, and 2 x 20 gross make 40. Under type P the quantity to invoice is itself the gross
    // weight: 40 stays 40, and at 20 a box that is 2 volumes; 30 would be 1.5 boxes and is
    // expected as 2.
    const Caso casos[] = {
        {"shipped U KG weighed", 100, 1, "U", 10, 10, 12, 0, 24, 11, 10},
        {"shipped U KG not weighed", 100, 1, "U", 10, 10, 0, 0, 20, 11, 10},
        {"shipped U other unit", 101, 1, "U", 10, 20, 0, 4, 8, 40, 2},
        {"shipped U other unit none shipped", 101, 1, "U", 10, 20, 0, 0, 20, 40, 2},
        {"shipped P weighed", 101, 1, "P", 10, 40, 7.5, 0, 15, 40, 2},
        {"not shipped U KG", 100, 0, "U", 10, 10, 5, 0, 20, 11, 10},
        {"not shipped P", 101, 0, "P", 10, 30, 5, 0, 20, 30, 2},
        // A product packed by 0 counts as packed by 1 (the list would fail dividing by zero).
        {"packed by zero", 102, 0, "U", 3, 3, 0, 0, 6, 60, 3},
    };
    // Product 102 exists only for the last case. With its packing of 0 taken as 1, 3 to invoice
    // make 3 volumes and 3 x 20 = 60 of gross weight.
    exec(
        "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, "
        "QUANTIDADE_EMBALAGEM) VALUES (102, 'P102', 'CX', 20, 0)");
    int seq = 2000;
    for (const Caso& c : casos) {
        // One number serves as both order key and item key. The UPDATE below can thus reach the
        // item through seq, and the second loop finds each order again by counting from 2000 in
        // the same way.
        ++seq;
        pedido(seq, 1);
        item(seq, seq, c.produto, c.quantidade, 2, c.faturar, ", QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO",
             ", " + std::to_string(c.peso) + ", " + std::to_string(c.expedida));
        exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET EXPEDIDO = " + std::to_string(c.expedido) + ", TIPO_UNIDADE_MEDIDA = '" +
             c.tipo + "' WHERE SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(seq));
    }
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    auto valor = coluna(d.Q_Pedido_Disponivel, "VALOR_TOTAL");
    auto peso = coluna(d.Q_Pedido_Disponivel, "PESO_BRUTO");
    auto volume = coluna(d.Q_Pedido_Disponivel, "TOTAL_VOLUME");
    seq = 2000;
    for (const Caso& c : casos) {
        ++seq;
        SCOPED_TRACE(c.nome);
        // Each order is looked up by its key, so the check does not depend on how the list is
        // sorted.
        d.Q_Pedido_Disponivel.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(seq))});
        EXPECT_DOUBLE_EQ(d.Q_Pedido_Disponivel.fieldByName("VALOR_TOTAL").asFloat(), c.valor);
        // Weights come from products such as 10 x 1.1, which binary floating point cannot hold
        // exactly, hence the small tolerance.
        EXPECT_NEAR(d.Q_Pedido_Disponivel.fieldByName("PESO_BRUTO").asFloat(), c.pesoBruto, 1e-9);
        EXPECT_NEAR(d.Q_Pedido_Disponivel.fieldByName("TOTAL_VOLUME").asFloat(), c.volume, 1e-9);
    }
    // The maps are keyed by order, so a size equal to the number of cases shows that no order
    // dropped out of the list.
    EXPECT_EQ(valor.size(), std::size(casos));
    EXPECT_EQ(peso.size(), volume.size());
}

// The load's list: invoice value less the order's discounts, the working
// situation and the re-delivery column.
TEST_F(MontagemColunas, LoadListInvoiceValueAndWorkingSituation) {
    // The minimum of 100 is stored for the pair of agent 7 and ID_ESPECIE_COBRANCA 1. Only 3003
    // names both, so it is the one order held against it.
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (7, 1, 100)");
    // The three order discounts are added up, 10 + 5 + 5 = 20 %, and taken off once. Applied one
    // after another they would leave 80 x 0.9 x 0.95 x 0.95 = 64.98 instead of 64.
    pedido(3001, 1, "50", ", DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_ESPECIAL", ", 10, 5, 5");
    item(1, 3001, 100, 10, 20, 8, ", DESCONTO", ", 50");  // to invoice: 8 x 10 = 80, less 20 % = 64
    pedido(3002, 1, "50");  // item-less under method D
    pedido(3003, 1, "50", ", CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA", ", 7, 1");
    item(2, 3003, 100, 1, 50, 1);  // 50 below the minimum of 100
    pedido(3004, 1, "50", ", SITUACAO_SINTEGRA", ", 'N'");
    item(3, 3004, 100, 1, 500, 1);
    // Same customer and same item values as 3004, but without 'N' in SITUACAO_SINTEGRA. The pair
    // shows that this column alone turns the working situation from A to P.
    pedido(3005, 1, "50");
    item(4, 3005, 100, 1, 500, 1);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    EXPECT_EQ(coluna(d.Q_Carga, "SITUACAO_TRABALHO"),
              (std::map<int, std::string>{{3001, "A"}, {3002, "P"}, {3003, "P"}, {3004, "P"}, {3005, "A"}}));
    d.Q_Carga.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(3001))});
    EXPECT_NEAR(d.Q_Carga.fieldByName("VALOR_TOTAL_FATURAR").asFloat(), 64, 1e-9);
    EXPECT_EQ(d.Q_Carga.fieldByName("DESCRICAO_REENTREGA").asString(), "Não");
}

// Holidays count by day and month in the departure's year, within the
// delivery window; a delivery place's city wins over the customer's.
TEST_F(MontagemColunas, HolidaysAtTheDeliveryCityWithinTheWindow) {
    exec(
        "INSERT INTO ORVEX_VEN.FERIADO_CIDADE (ID_FERIADO_CIDADE, CODIGO_CIDADE, DATA, DESCRICAO) VALUES (1, 4104808, "
        "TO_DATE('31/12/2019', 'DD/MM/YYYY'), 'RÉVEILLON')");
    // Moved to the departure's year this holiday becomes 02/01/2026, long before the departure on
    // 30/12/2026. It must not count, although the next 2 January is only three days after the
    // departure.
    exec(
        "INSERT INTO ORVEX_VEN.FERIADO_CIDADE (ID_FERIADO_CIDADE, CODIGO_CIDADE, DATA, DESCRICAO) VALUES (2, 4104808, "
        "TO_DATE('02/01/2019', 'DD/MM/YYYY'), 'DIA SEGUINTE')");
    pedido(4001, 1);  // Cascavel
    item(1, 4001, 100, 1, 1, 1);
    pedido(4002, 2, "NULL", ", SEQUENCIAL_LOCAL_ENTREGA", ", 20");  // Toledo customer delivered in Cascavel
    item(2, 4002, 100, 1, 1, 1);
    pedido(4003, 2);  // Toledo
    item(3, 4003, 100, 1, 1, 1);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // The departure is changed after the opening, so the list has to run again for the holiday
    // column to use it. The stored 31/12/2019 becomes 31/12/2026, one day after the departure, and
    // counts.
    d.carga.DATA_SAIDA = dataDe("TO_DATE('30/12/2026', 'DD/MM/YYYY')");
    d.b_executaClick(nullptr);
    EXPECT_EQ(coluna(d.Q_Pedido_Disponivel, "FERIADO_CIDADE"),
              (std::map<int, std::string>{{4001, "1"}, {4002, "1"}, {4003, "0"}}));
    EXPECT_EQ(coluna(d.Q_Pedido_Disponivel, "CIDADE"),
              (std::map<int, std::string>{{4001, "CASCAVEL"}, {4002, "CASCAVEL"}, {4003, "TOLEDO"}}));
    EXPECT_EQ(coluna(d.Q_Pedido_Disponivel, "ENDERECO")[4002], "AV BRASIL 500");
    EXPECT_EQ(coluna(d.Q_Pedido_Disponivel, "ORDEM")[4003], "4");

    // The holidays window lists them in the current year.
    ui.onModal("F_Romaneio_Detalhe_Pedido_Romaneio_Feriado", [](forms::Form& f) { f.setModalResult(forms::mrOk); });
    d.b_FeriadosClick(nullptr);
    ASSERT_EQ(d.Q_Feriado.recordCount(), 1);
    EXPECT_EQ(d.Q_Feriado.fieldByName("FERIADO").asString(), "RÉVEILLON");
    EXPECT_EQ(db::toText(d.Q_Feriado.fieldByName("CIDADE").value()), "CASCAVEL");
    // Only the day and month of the stored 31/12/2019 are kept. The year comes from the database
    // clock here, not from the departure set above.
    EXPECT_EQ(d.Q_Feriado.fieldByName("DATA").value(),
              value("SELECT TO_DATE('31/12/' || TO_CHAR(SYSDATE, 'YYYY'), 'DD/MM/YYYY') FROM DUAL"));
}

// corPedido() receives the current moment as its last argument, so the test can fix the clock and
// needs neither a dialog nor a database.
TEST(MontagemCores, RowColoursByHolidayPreferenceAndEarlyInvoicing) {
    // A day number; a fraction added to it is the time of day. Whole days are compared, not
    // moments: with the clock at 46000.4, a preference at 46000.9 is still today and stays black,
    // while 46001.5 is tomorrow and turns green.
    const double hoje = 46000;
    struct Caso {
        const char* nome;
        db::Value feriado, preferencia, antecipado;
        bool usaAntecipado;
        QColor cor;
    };
    // The first row also meets the conditions for green and still comes out red, which fixes the
    // precedence. The fourth and fifth rows differ only in usaAntecipado, which decides between
    // blue and black. A text that is no date raises no error.
    const Caso casos[] = {
        {"holiday wins", std::int64_t(1), db::DateTime{hoje + 1}, std::string("1"), true, QColor(255, 0, 0)},
        {"preference tomorrow with early invoicing is green", std::int64_t(0), db::DateTime{hoje + 1.5},
         std::string("1"), true, QColor(0, 128, 0)},
        {"preference today", std::int64_t(0), db::DateTime{hoje + 0.9}, std::string("0"), true, QColor(0, 0, 0)},
        {"early invoicing", std::int64_t(0), db::Value{}, std::string("1"), true, QColor(0, 0, 255)},
        {"early invoicing ignored on the load list", std::int64_t(0), db::Value{}, std::string("1"), false,
         QColor(0, 0, 0)},
        {"not a date counts as today", db::Value{}, std::string("amanhã"), std::string("0"), true, QColor(0, 0, 0)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TF_Romaneio_Detalhe_Pedido_Romaneio::corPedido(c.feriado, c.preferencia, c.antecipado,
                                                                 c.usaAntecipado, hoje + 0.4),
                  c.cor)
            << c.nome;
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

class MontagemCriterios : public MontagemFixture {
protected:
    // The four orders are mixed so that one criterion leaves several of them and two together
    // leave one: agent 7 gives 1001 and 1002, and with customer 1 added only 1001 remains.
    void SetUp() override {
        MontagemFixture::SetUp();
        exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (7, 'CARLOS')");
        exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (8, 'MARIA')");
        // 1001 customer 1 (Cascavel) agent 7, preference tomorrow; 1002 customer 2 (Toledo,
        // delivered in Cascavel) agent 7; 1003 customer 2 without delivery place, agent 8;
        // 1004 customer 1, agent 8, preference in ten days.
        pedido(1001, 1, "NULL", ", CODIGO_REPRESENTANTE, PREFERENCIA_FATURAMENTO", ", 7, TRUNC(SYSDATE) + 1");
        pedido(1002, 2, "NULL", ", CODIGO_REPRESENTANTE, SEQUENCIAL_LOCAL_ENTREGA", ", 7, 20");
        pedido(1003, 2, "NULL", ", CODIGO_REPRESENTANTE", ", 8");
        pedido(1004, 1, "NULL", ", CODIGO_REPRESENTANTE, PREFERENCIA_FATURAMENTO", ", 8, TRUNC(SYSDATE) + 10");
        // Each order needs an item, otherwise the first opening would leave it out.
        for (int i = 1; i <= 4; ++i) item(i, 1000 + i, 100, 1, 1, 1);
    }
    // Chooses a criterion by caption and its value by key.
    static void escolhe(TF_Romaneio_Detalhe_Pedido_Romaneio& d, int criterio, const std::string& item,
                        const db::Value& chave) {
        forms::ComboBox& combo = criterio == 1 ? *d.Criterio1 : *d.Criterio2;
        const auto itens = combo.items();
        // The caption must match an entry exactly. For an unknown one std::find returns the end,
        // which gives an index one past the last entry.
        combo.setItemIndex(int(std::find(itens.begin(), itens.end(), item) - itens.begin()));
        // The handlers run in the order of a user's actions. The click opens the value list of the
        // chosen criterion, so the key is set only after it, and the close-up comes last, when the
        // key is already there.
        criterio == 1 ? d.Criterio1Click(nullptr) : d.Criterio2Click(nullptr);
        forms::DBLookupComboBox& valor = criterio == 1 ? *d.LookupValor1 : *d.LookupValor2;
        valor.setKeyValue(chave);
        criterio == 1 ? d.LookupValor1CloseUp(nullptr) : d.LookupValor2CloseUp(nullptr);
    }
};

TEST_F(MontagemCriterios, ItemListsFollowTheTypingFilter) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    const std::vector<std::string> e = {
        "Região Venda",     "Agente de Vendas", "Pedido",           "Cliente",
        "Nome Fantasia",    "Cidade",           "Categoria Pedido", "Data Preferência Faturamento",
        "Setor de Entrega", "< Nenhum >"};
    EXPECT_EQ(d.Criterio1->items(), e);
    // Index 9 is "< Nenhum >", the last entry and the starting choice; with it no value list is in
    // use.
    EXPECT_EQ(d.Criterio2->itemIndex(), 9);
    EXPECT_FALSE(d.LookupValor1->enabled() && d.Q_Valor1.active());
    // The changed parameter is picked up by opening the dialog again. With 'R', "Setor de Venda"
    // comes in ahead of "< Nenhum >", which moves from index 9 to 10, so the position of the empty
    // choice depends on this parameter.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
    TF_Romaneio_Detalhe_Pedido_Romaneio& r = mostra();
    ASSERT_EQ(r.Criterio1->items().size(), 11u);
    EXPECT_EQ(r.Criterio1->items()[9], "Setor de Venda");
    EXPECT_EQ(r.Criterio1->items()[10], "< Nenhum >");
    EXPECT_EQ(r.Criterio1->itemIndex(), 10);
}

TEST_F(MontagemCriterios, EveryValueListOpens) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // Indexes 0 to 8 are the real criteria. Index 9, "< Nenhum >", is tried at the end of the
    // test, where it has to close the value list and disable the lookup.
    for (int i = 0; i < 9; ++i) {
        d.Criterio1->setItemIndex(i);
        d.Criterio1Click(nullptr);
        EXPECT_TRUE(d.Q_Valor1.active()) << i;
        EXPECT_TRUE(d.LookupValor1->enabled());
    }
    d.Criterio1->setItemIndex(5);
    d.Criterio1Click(nullptr);
    // Cities of the customers and of their delivery places.
    EXPECT_EQ(d.Q_Valor1.recordCount(), 2);
    // The four orders hold two different preference dates, tomorrow and in ten days. The two
    // orders without a preference add no entry of their own.
    d.Criterio1->setItemIndex(7);
    d.Criterio1Click(nullptr);
    ASSERT_EQ(d.Q_Valor1.recordCount(), 2);
    d.Q_Valor1.first();
    const std::string rotulo = d.Q_Valor1.fieldByName("DESCRICAO").asString();
    // The label opens with the date, ten characters as DD/MM/YYYY, followed by a dash and more
    // text. Tomorrow is expected first because it is the earlier of the two dates.
    EXPECT_EQ(rotulo.substr(0, 10), text("SELECT TO_CHAR(SYSDATE + 1, 'DD/MM/YYYY') FROM DUAL")) << rotulo;
    EXPECT_NE(rotulo.find(" - "), std::string::npos);
    d.Criterio1->setItemIndex(9);
    d.Criterio1Click(nullptr);
    EXPECT_FALSE(d.Q_Valor1.active());
    EXPECT_FALSE(d.LookupValor1->enabled());
}

TEST_F(MontagemCriterios, BothCriteriaAndThePreferenceHoldTogether) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2Change(nullptr);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel).size(), 4u);
    escolhe(d, 1, "Agente de Vendas", std::int64_t(7));
    d.b_executaClick(nullptr);
    EXPECT_EQ(coluna(d.Q_Pedido_Disponivel, "CODIGO_REPRESENTANTE"),
              (std::map<int, std::string>{{1001, "7"}, {1002, "7"}}));
    // The second criterion is added to the first and does not replace it: of agent 7's orders 1001
    // and 1002, only 1001 belongs to customer 1.
    escolhe(d, 2, "Cliente", std::int64_t(1));
    d.b_executaClick(nullptr);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001}));
    // The chosen values are bound, never written into the statement.
    const std::string sql = d.Q_Pedido_Disponivel.sql().text();
    EXPECT_NE(sql.find("V.CODIGO_REPRESENTANTE = :VALOR1"), std::string::npos);
    EXPECT_NE(sql.find("V.CODIGO_CLIENTE = :VALOR2"), std::string::npos);
    // The candidate query is wrapped as V and the criteria are placed on the outside. The
    // condition 1 = 1 is true for every row, so the statement stays valid whether or not a
    // criterion follows it.
    EXPECT_NE(sql.find(") V Where 1 = 1"), std::string::npos);

    // "A Vencer": preference after the load's date; agent 8 and customer 1 leave 1004.
    escolhe(d, 1, "Agente de Vendas", std::int64_t(8));
    // The second criterion still holds customer 1 from above. CheckBox2 switches the preference
    // filter on, and the radio buttons then choose which side of the date is listed.
    d.CheckBox2->setChecked(true);
    d.CheckBox2Click(nullptr);
    d.RadioButton2->setChecked(true);
    d.RadioButton2Click(nullptr);
    // The two buttons exclude each other, so checking one has to clear the other before the list
    // runs.
    EXPECT_FALSE(d.RadioButton1->checked());
    d.b_executaClick(nullptr);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1004}));
    // "Vencidas": none of those.
    d.RadioButton1->setChecked(true);
    // Agent 8 and customer 1 still apply, and the preference of 1004 lies ten days ahead, so no
    // order is left on this side of the date.
    d.RadioButton1Click(nullptr);
    d.b_executaClick(nullptr);
    EXPECT_TRUE(d.Q_Pedido_Disponivel.isEmpty());
}

TEST_F(MontagemCriterios, CityMatchesThroughDeliveryPlaces) {
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2Change(nullptr);
    // The criterion looks at the customer's delivery places, not just at the place named in the
    // order: 1003 names none and is found all the same.
    escolhe(d, 1, "Cidade", std::int64_t(4104808));
    d.b_executaClick(nullptr);
    // Customer 2 has a delivery place in Cascavel: both its orders are listed.
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001, 1002, 1003, 1004}));
    // A city that no order matches empties the list; the criterion is not dropped for want of a
    // match.
    escolhe(d, 1, "Cidade", std::int64_t(4127700));
    d.b_executaClick(nullptr);
    EXPECT_TRUE(d.Q_Pedido_Disponivel.isEmpty());
}

TEST_F(MontagemCriterios, AnotherTypingFilterAppliesNoCriterion) {
    // With 'X' as typing filter the agent can still be chosen, but adds no condition: all four
    // orders stay listed although agent 7 has only two.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'X'");
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2Change(nullptr);
    escolhe(d, 1, "Agente de Vendas", std::int64_t(7));
    d.b_executaClick(nullptr);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel).size(), 4u);
    // "F&iltro" unchecked: the list without conditions, criteria disabled.
    d.CheckBox1->setChecked(false);
    // No b_executaClick follows. The handler of the check box has to disable the criteria and
    // leave the full list by itself.
    d.CheckBox1Click(nullptr);
    EXPECT_FALSE(d.Criterio1->enabled());
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel).size(), 4u);
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

TEST_F(MontagemColunas, AssembledOrdersAreGroupedByTheirLoad) {
    // Load 52 is added for this test, so that the assembled tab has two loads to group: 5001 and
    // 5002 go to load 51, and 5003 to the new one.
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SITUACAO) VALUES (52, 1, 'A')");
    for (int i = 0; i < 3; ++i) {
        pedido(5001 + i, 1, i < 2 ? "51" : "52");
        item(i + 1, 5001 + i, 100, 1, 1, 1);
    }
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    d.PageControl2->setActivePage(d.tabMontados);
    d.PageControl2Change(nullptr);
    // groupHeading() takes a row number. The heading belongs to the first row of a group, so rows
    // 0 and 2 have one, while row 1, the second order of load 51, gives an empty text. The
    // brackets hold the number of orders in the group.
    EXPECT_EQ(d.View_PedidosMontados->groupHeading(0), "Romaneio: 51 (2)");
    EXPECT_EQ(d.View_PedidosMontados->groupHeading(1), "");
    EXPECT_EQ(d.View_PedidosMontados->groupHeading(2), "Romaneio: 52 (1)");
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

// The load form's settings: loading order from the highest position down
// under its own caption, and the receiving hours beside the delivery sector.
TEST_F(MontagemColunas, LoadFormSettingsOrderTheLoadAndPlaceTheColumns) {
    for (int i = 1; i <= 3; ++i) {
        pedido(6000 + i, 1, "50", ", ORDEM_CARREGAMENTO", ", " + std::to_string(i));
        item(i, 6000 + i, 100, 1, 1, 1);
    }
    // Opened with 0, the dialog lists the load by ascending position and calls the column "Ordem
    // Embarque". Opened with 1 further down, it turns both the order and the caption around.
    TF_Romaneio_Detalhe_Pedido_Romaneio& a = mostra(0);
    EXPECT_EQ(pedidos(a.Q_Carga), (std::vector<int>{6001, 6002, 6003}));
    EXPECT_EQ(a.View_Carga->columnByFieldName("ORDEM_CARREGAMENTO")->caption(), "Ordem Embarque");
    // Compares positions in the grid: the receiving hours must stand directly to the right of the
    // given column.
    auto depoisDe = [](grid::TableView& g, const std::string& campo) {
        return g.columnByFieldName("HORARIO_RECEBIMENTO")->index() == g.columnByFieldName(campo)->index() + 1;
    };
    EXPECT_TRUE(depoisDe(*a.View_Carga, "REPRESENTANTE"));
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra(1);
    // The dialog is closed before the setting is changed and shown again after it, so the checks
    // below see an opening made with the setting on.
    d.close();
    d.carga.v_obriga_inf_horario_recebimento = 1;
    d.show();
    EXPECT_EQ(pedidos(d.Q_Carga), (std::vector<int>{6003, 6002, 6001}));
    EXPECT_EQ(d.View_Carga->columnByFieldName("ORDEM_CARREGAMENTO")->caption(), "Ordem Carregamento");
    EXPECT_EQ(d.View_Carga->columnByFieldName("ORDEM_CARREGAMENTO")->width(), 100);
    // The load's list names its sector field SETOR_ENTREGA, the two candidate lists
    // DESCRICAO_SETOR_ENTREGA, so the neighbour to look for depends on the grid.
    for (grid::TableView* g : {d.View_Carga, d.View_Disponiveis, d.View_Reentregas})
        EXPECT_TRUE(depoisDe(*g, g == d.View_Carga ? "SETOR_ENTREGA" : "DESCRICAO_SETOR_ENTREGA")) << g->name();
}

}  // namespace
}  // namespace loads::test
