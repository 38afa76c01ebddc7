// The add-orders windows and the load picker, over an in-memory database
// with an order list open.
#include "loads/U_Adiciona_Pedido_Romaneio.h"
#include "loads/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "loads/U_DigitacaoPedidoSelecionaRomaneio.h"

#include "tests/support/Dia.h"
#include "tests/support/ErpDatabase.h"

#include "dbutil/U_Global_Library.h"
#include "framework/NumEdit.h"
#include "orders/PedidoSql.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Clock.h"

#include <QDate>
#include <QVariant>

#include <map>
#include <set>

namespace {

using testsupport::dia;

// Exercises the building of a load from orders: which orders are offered, what adding and removing
// write, and when sending is allowed. The fixture seeds six orders under a fixed clock and opens
// the order list, whose filters, rights and parameters the add-orders window draws on. A test then
// opens one of the two window types through their common base, selects rows in DBGrid1, calls the
// click handlers and reads the tables back. Answers to dialogs are queued before the action that
// raises them. A demo-database test and a derived fixture with further rules follow.
class AdicionaPedido : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // The clock stands at 17 December 2026, 09:36 (0.4 of a day), before any SYSDATE is
        // evaluated. The deliveries seeded below for the next day therefore fall on the 18th.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', 1)");
        // The default freight of 3 differs from the freights 1 and 2 on the orders, so a test can
        // tell where a load's freight came from.
        exec(
            "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO,"
            " UTILIZA_ORDEM_ENTREGA) VALUES (1, 'R', 3, 0)");
        // The user starts without the right to alter orders, which makes an add create a load
        // without asking; tests that need the question grant the right.
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS, ALTERAR_PEDIDOS,"
            " PERMITE_GERAR_ROM_TELA_PEDIDO) VALUES (1, 'ORVEX', 1, 0, 1)");
        exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (7, 'OESTE')");
        exec("INSERT INTO ORVEX_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (7, 'ORVEX')");
        exec(
            "INSERT INTO ORVEX_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (1, 'MARCHANT', "
            "'R')");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, RAZAO_SOCIAL) VALUES (10, 'MERCADO', 'M "
            "LTDA')");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, ID_ENTIDADE) VALUES (11, 'MARCHANT', 500)");
        // Representative 21 and customer 11 share entity 500, and 21 has the Marchant commission
        // type. Orders 4 and 5 name both, which is what the Marchant rules look at.
        exec(
            "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (21, "
            "500, 1)");
        // A net weight of 1 with the quantity of 10 in each order makes 10 kg per order.
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO)"
            " VALUES (42, '42', 'FRANGO', 1)");
        // 1, 2, 3 ordinary orders (1 with freight 2, 2 without); 4 and 5 Marchant orders; 6 of last week.
        pedido(1, 10, "2", "NULL", "SYSDATE");
        pedido(2, 10, "NULL", "NULL", "SYSDATE");
        pedido(3, 10, "1", "NULL", "SYSDATE");
        pedido(4, 11, "1", "21", "SYSDATE");
        pedido(5, 11, "1", "21", "SYSDATE");
        pedido(6, 10, "1", "NULL", "SYSDATE - 7");
        // The list is shown and searched before any window opens, because the window takes its
        // period and search from it.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->B_LocalizaClick(lista);
        LimpaClausulaIn(2);  // as for a list that hands over no orders: the window takes its own period
    }
    void TearDown() override {
        // The window goes before the list it reads from. Deleting a null pointer does nothing, so
        // a test that opened no window is fine too.
        delete janela;
        delete lista;
        // The empty function removes the fixed clock, which would otherwise carry over into later
        // tests of the same process.
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    db::Value valor(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return onlyValue(session->execute(sql, none), sql);
    }
    // NULL becomes -1, so an expected 0 means a stored zero and not an empty column.
    double numero(const std::string& sql) {
        const db::Value v = valor(sql);
        return db::isNull(v) ? -1 : db::toFloat(v, "n");
    }
    // The freight, representative and issue date are pasted in as SQL text: "NULL" gives an empty
    // column and "SYSDATE - 7" is evaluated by the database.
    void pedido(int seq, int cliente, const char* frete, const char* representante, const char* emissao) {
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " CODIGO_REPRESENTANTE, CODIGO_MODALIDADE_FRETE, SEQUENCIAL_REGIAO_VENDA, SITUACAO, FECHADO,"
            " DATA_EMISSAO, DATA_ENTREGA) VALUES (" +
            std::to_string(seq) + ", '" + std::to_string(seq) + "', 1, " + std::to_string(cliente) + ", " +
            representante + ", " + frete + ", 7, 'A', 1, " + emissao + ", TRUNC(SYSDATE) + 1)");
        // The item id is ten times the order number, so order 2 gets item 20 and no two orders
        // share an id.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq * 10) + ", " + std::to_string(seq) + ", 42, 'P', 10, 2)");
    }
    // Opens a window and makes it the current one. An earlier window must be deleted by the test
    // first, since the tear-down deletes just the last one stored here.
    template <class Janela>
    Janela* abre(const std::string& filtro = "") {
        auto* j = forms::Form::create<Janela>(nullptr);
        janela = j;
        j->vFiltro_digitacao_pedido = "R";
        // The filter has to be in the SQL before FormShow, which loads the orders.
        if (!filtro.empty()) SubstituiTextoSQL(j->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", filtro);
        j->FormShow(j);
        return j;
    }
    // A set hides repeated rows; a test that cares about duplicates compares the grid's row count
    // as well.
    std::set<double> disponiveis() {
        std::set<double> r;
        for (int row = 0; row < janela->DBGrid1->rowCount(); ++row)
            r.insert(db::toFloat(janela->DBGrid1->value(row, "SEQUENCIAL_PEDIDO"), "p"));
        return r;
    }
    // Replaces the selection with these orders and focuses the first one named. The list must not
    // be empty, because front() needs an element. The order of the numbers decides the focus
    // alone: {2, 1} focuses order 2 while the rows keep their grid order.
    void seleciona(std::vector<int> pedidos) {
        janela->DBGrid1->clearSelection();
        for (int row = 0; row < janela->DBGrid1->rowCount(); ++row)
            for (int p : pedidos)
                if (db::toFloat(janela->DBGrid1->value(row, "SEQUENCIAL_PEDIDO"), "p") == p)
                    janela->DBGrid1->selectRow(row);
        janela->Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {db::Value(double(pedidos.front()))});
    }
    // Orders of a load with their positions.
    std::map<double, double> carga(double romaneio) {
        std::vector<db::BoundParam> none;
        std::map<double, double> r;
        for (const auto& row : session
                                   ->execute("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM ORVEX_VEN.PEDIDO"
                                             " WHERE SEQUENCIAL_ROMANEIO = " +
                                                 QString::number(romaneio).toStdString(),
                                             none)
                                   .rows)
            r[db::toFloat(row[0], "p")] = db::toFloat(row[1], "o");
        return r;
    }
    // Gives 0 while no load exists, because the id text is then empty.
    double romaneio() const { return QString::fromStdString(janela->sequencial_romaneio).toDouble(); }

    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
    // Both windows are created without an owner, so these raw pointers own them and the tear-down
    // deletes them.
    TF_AdicionaPedidoRomaneioBase* janela = nullptr;
};

TEST_F(AdicionaPedido, AvailableOrdersFollowKey2OrThePeriod) {
    abre<TF_AdicionaPedidoRomaneio>();
    EXPECT_EQ(disponiveis(), (std::set<double>{1, 2, 3, 4, 5}));  // the list's period: today
    delete janela;
    // Key 2 is a shared list of ids that outlives a window, so it is emptied before new ids go in.
    LimpaClausulaIn(2);
    // Order 6 is a week old and outside the period, which shows that key 2 replaces the period
    // rather than narrowing it.
    for (int p : {2, 6}) InsereClausulaIn(2, QVariant(double(p)));
    abre<TF_AdicionaPedidoRomaneio>(orders::kFiltroClausulaIn2);
    EXPECT_EQ(disponiveis(), (std::set<double>{2, 6}));  // key 2, whatever the period
    ui.answer(forms::mrOk);
    janela->DBGrid1->clearSelection();
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
}

TEST_F(AdicionaPedido, RegionFamilyKeepsCustomersWithoutAMatchingSituation) {
    exec("INSERT INTO ORVEX_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'ATIVO')");
    exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA) VALUES (12, 'SEM SITUACAO')");
    // No situation 99 exists, so an inner join would lose the orders of customer 10. Together with
    // a customer without a situation and an unregistered one, this covers the three ways the
    // lookup can miss.
    exec("UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 99 WHERE CODIGO_CLIENTE = 10");
    exec("UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 1 WHERE CODIGO_CLIENTE = 11");
    pedido(7, 12, "1", "NULL", "SYSDATE");  // a customer whose situation is not set at all
    pedido(8, 13, "1", "NULL", "SYSDATE");  // a customer that is not registered
    abre<TF_AdicionaPedidoRomaneio>();
    EXPECT_EQ(disponiveis(), (std::set<double>{1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(janela->DBGrid1->rowCount(), 7);  // each order once
}

TEST_F(AdicionaPedido, NewLoadWithoutTheQuestionForUsersWhoCannotAlterOrders) {
    abre<TF_AdicionaPedidoRomaneio>();
    seleciona({2, 1});  // focused: order 2, without a freight modality
    janela->b_AdicionaClick(janela);
    ASSERT_FALSE(janela->sequencial_romaneio.empty());
    EXPECT_TRUE(ui.messages().empty());
    const std::string r = QString::number(romaneio()).toStdString();
    // The focused order 2 has no freight, so the load gets the company default of 3.
    EXPECT_EQ(numero("SELECT CODIGO_MODALIDADE_FRETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r), 3);
    EXPECT_EQ(numero("SELECT SEQUENCIAL_REGIAO_VENDA FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r), 7);
    // Positions follow the grid and not the order in which the numbers were given: 1 comes first
    // although 2 was named first.
    EXPECT_EQ(carga(romaneio()), (std::map<double, double>{{1, 1}, {2, 2}}));
    EXPECT_EQ(std::get<std::string>(valor("SELECT USUARIO_INCLUSAO_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE"
                                          " SEQUENCIAL_PEDIDO = 1")),
              "ORVEX");
    EXPECT_EQ(janela->Label4->caption(), "2");
    // Two orders of 10 kg each; the comma is the decimal mark, so this reads twenty kilos.
    EXPECT_EQ(janela->Label5->caption(), "20,000 KG");
    EXPECT_EQ(janela->GroupBox2->caption(), " Romaneio Número - " + r);
    // Leaving is blocked while an unsent load holds orders, and sending becomes possible at the
    // same moment.
    EXPECT_FALSE(janela->B_Sair->enabled());
    EXPECT_TRUE(janela->b_enviar->enabled());
    EXPECT_EQ(disponiveis(), (std::set<double>{3, 4, 5}));

    // The freight of a company without sales parameters is "0".
    exec("DELETE FROM ORVEX_VEN.PARAMETROS");
    // Emptying deletes the load as well, so the next add has to create a new one and look up the
    // freight again.
    janela->b_Remove_TodosClick(janela);
    seleciona({2});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(numero("SELECT CODIGO_MODALIDADE_FRETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                     janela->sequencial_romaneio),
              0);
}

TEST_F(AdicionaPedido, ChosenLoadThroughThePicker) {
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
    lista->BuscaPermissaoUsuario();  // the rights as the list last loaded them
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA,"
        " USUARIO_VISTO) VALUES (900, 1, SYSDATE - 2, 7, 'ORVEX')");
    // Order 6 already stands at position 4, so the orders added later must continue at 5 and not
    // at 1.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 900, ORDEM_CARREGAMENTO = 4 WHERE SEQUENCIAL_PEDIDO = 6");
    abre<TF_AdicionaPedidoRomaneio>();
    // Cancelled picker: nothing added, no load made.
    const double romaneiosAntes = numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO");
    // With the right to alter orders the window asks whether to make a new load; No leads to the
    // picker.
    ui.answer(forms::mrNo);
    ui.onModal("F_DigitacaoPedidoSelecionaRomaneio",
               [](forms::Form& f) { dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio&>(f).SpeedButton3Click(&f); });
    seleciona({1, 3});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), romaneiosAntes);
    // An inactive load query shows that the window did not open a load after the cancel.
    EXPECT_FALSE(janela->Q_Pedido_Romaneio.active());

    ui.answer(forms::mrNo);
    ui.onModal("F_DigitacaoPedidoSelecionaRomaneio", [](forms::Form& f) {
        auto& p = dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio&>(f);
        p.NumEdit1->SetValue(900);
        p.B_SairClick(&p);
    });
    // The selection made before the cancelled try is still there and is used again.
    janela->b_AdicionaClick(janela);
    EXPECT_TRUE(janela->existe_romaneio);
    EXPECT_EQ(janela->sequencial_romaneio, "900");
    EXPECT_EQ(carga(900), (std::map<double, double>{{1, 5}, {3, 6}, {6, 4}}));  // after the highest, in list order
}

TEST_F(AdicionaPedido, MarchantRules) {
    abre<TF_AdicionaPedidoRomaneio>();
    ui.answer(forms::mrOk);
    // With nothing but Marchant orders selected and more than one of them, the whole add is
    // refused and no load is made.
    seleciona({4, 5});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    EXPECT_TRUE(janela->sequencial_romaneio.empty());

    ui.answer(forms::mrOk);
    // In a mixed selection the Marchant order is left out and named in the message, while order 1
    // still gets its load.
    seleciona({1, 4});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: 4, "
              "não serão incluidos no romaneio!");
    EXPECT_EQ(carga(romaneio()), (std::map<double, double>{{1, 1}}));

    // One Marchant order alone makes its own load; then the load refuses any add.
    janela->b_Remove_TodosClick(janela);
    seleciona({5});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(carga(romaneio()), (std::map<double, double>{{5, 1}}));
    ui.answer(forms::mrOk);
    seleciona({2});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text, "O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
}

TEST_F(AdicionaPedido, RefusedCustomerLeavesNoEmptyLoadBehind) {
    // The check of overdue customers is off in the seed data. Both selected orders belong to
    // customer 10, who gets a title 30 days overdue below.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (1, 'CO')");
    exec(
        "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, CODIGO_EMPRESA_LOCAL,"
        " ID_ESPECIE_COBRANCA, DATA_VENCIMENTO, VALOR) VALUES (1, 10, 1, 1, SYSDATE - 30, 10)");
    abre<TF_AdicionaPedidoRomaneio>();
    const double antes = numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO");
    ui.answer(forms::mrNo);  // the overdue customer is not let in
    ui.answer(forms::mrNo);
    seleciona({1, 2});
    janela->b_AdicionaClick(janela);
    // The count is back where it was, so a load does not survive when none of its orders was
    // accepted.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), antes);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), 0);
    // Positions must be undone as well; one left on an order without a load would be stale data.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE ORDEM_CARREGAMENTO <> 0"), 0);
    EXPECT_TRUE(janela->B_Sair->enabled());
}

TEST_F(AdicionaPedido, RemovingOrdersAndTheLoadingOrder) {
    abre<TF_AdicionaPedidoRomaneio>();
    seleciona({1, 2, 3});
    janela->b_AdicionaClick(janela);
    const double r = romaneio();
    // Limits of up and down.
    janela->Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {db::Value(1.0)});
    EXPECT_FALSE(janela->b_Sobe->enabled());
    EXPECT_TRUE(janela->b_Desce->enabled());
    janela->b_DesceClick(janela);
    // Moving down swaps the two neighbours: order 1 goes from 1 to 2, order 2 takes 1, and order 3
    // is untouched.
    EXPECT_EQ(carga(r), (std::map<double, double>{{1, 2}, {2, 1}, {3, 3}}));
    EXPECT_EQ(janela->Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1);  // still focused
    janela->Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {db::Value(3.0)});
    EXPECT_FALSE(janela->b_Desce->enabled());

    // An invoiced order is refused by its id and nothing is removed.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 3");
    // The load is read again so that the window sees the changed situation. One invoiced order
    // among the three selected then refuses the whole removal.
    janela->AbreRomaneio(janela->sequencial_romaneio);
    janela->DBGrid2->selectAll();
    ui.answer(forms::mrOk);
    janela->b_RemoveClick(janela);
    EXPECT_EQ(ui.lastMessage().text, "Operação não Permitida! O Pedido (3), está Faturado!");
    EXPECT_EQ(carga(r).size(), 3u);
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 3");

    // "<" renumbers the rest; "<<" empties and deletes the load its user made.
    janela->AbreRomaneio(janela->sequencial_romaneio);
    janela->DBGrid2->clearSelection();
    // Row 0 is now order 2, because the move above put it first. After its removal order 1 goes
    // from 2 to 1 and order 3 from 3 to 2.
    janela->DBGrid2->selectRow(0);
    janela->b_RemoveClick(janela);
    EXPECT_EQ(carga(r), (std::map<double, double>{{1, 1}, {3, 2}}));
    janela->b_Remove_TodosClick(janela);
    EXPECT_TRUE(carga(r).empty());
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                     QString::number(r).toStdString()),
              0);
    EXPECT_FALSE(janela->Q_Pedido_Romaneio.active());

    // Someone else's load stays, empty.
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, USUARIO_VISTO) VALUES (950, 1, 'ANA')");
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 950 WHERE SEQUENCIAL_PEDIDO = 1");
    janela->AbreRomaneio("950");
    janela->b_Remove_TodosClick(janela);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 950"), 1);
}

TEST_F(AdicionaPedido, SendingChecksFreightParametersAndRunsInOneTransaction) {
    abre<TF_AdicionaPedidoRomaneio>();
    seleciona({1, 2, 3});
    janela->b_AdicionaClick(janela);
    // The id is kept here because a successful send resets the window, and the checks after it
    // still need this load.
    const std::string r = janela->sequencial_romaneio;
    const std::string expedido = "SELECT EXPEDIDO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r;
    janela->Edit1->setText("Sai às 6h");

    // Mixed freight modalities with the check on: nothing written.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 1");
    // Closing the company combo makes the list take up the changed parameters before the sending
    // looks at them.
    lista->ComboEmpresaCloseUp(lista);
    // Orders 1, 2 and 3 carry freight 2, none and 1, which is what the check objects to.
    ui.answer(forms::mrOk);
    janela->b_EnviarClick(janela);
    EXPECT_EQ(numero(expedido), 0);
    // The delivery-order setting is switched on here; it makes the sending turn the loading
    // positions around.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 0, UTILIZA_ORDEM_ENTREGA = 1");
    lista->ComboEmpresaCloseUp(lista);

    // A failing update leaves the positions as they were.
    session->failOn = "set expedido = 1";
    EXPECT_THROW(janela->b_EnviarClick(janela), db::DatabaseError);
    // Left set, the text would make the next send fail as well.
    session->failOn.clear();
    EXPECT_EQ(carga(QString::fromStdString(r).toDouble()), (std::map<double, double>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(numero(expedido), 0);

    janela->b_EnviarClick(janela);
    EXPECT_EQ(numero(expedido), 1);
    EXPECT_EQ(
        std::get<std::string>(valor("SELECT OBSERVACOES FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r)),
        "Sai às 6h");
    // The positions are mirrored: with three orders, position p becomes 4 - p, so order 1 goes
    // from 1 to 3 and order 2 stays at 2.
    EXPECT_EQ(carga(QString::fromStdString(r).toDouble()), (std::map<double, double>{{1, 3}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(janela->B_Sair->enabled());
    EXPECT_EQ(janela->GroupBox2->caption(), "Romaneio");
    EXPECT_EQ(janela->Edit1->text(), "");

    // Without the company's sales parameters the sending stops with its warning.
    seleciona({4});
    janela->b_AdicionaClick(janela);
    exec("DELETE FROM ORVEX_VEN.PARAMETROS");
    lista->ComboEmpresaCloseUp(lista);
    ui.answer(forms::mrOk);
    janela->b_EnviarClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ");
    EXPECT_EQ(
        numero("SELECT EXPEDIDO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + janela->sequencial_romaneio),
        0);
}

TEST_F(AdicionaPedido, TwinBindsRemovedIdsAndChecksTheCostObject) {
    abre<TF_AdicionaPedidoRomaneioCarregamento>();
    EXPECT_FALSE(janela->chkMeusPedidos->visible());
    seleciona({1, 2});
    janela->b_AdicionaClick(janela);
    const double r = romaneio();
    EXPECT_EQ(carga(r), (std::map<double, double>{{1, 1}, {2, 2}}));
    // Earlier statements are dropped so that the loop below sees just those of the removal.
    session->statements.clear();
    janela->DBGrid2->clearSelection();
    janela->DBGrid2->selectRow(0);
    janela->b_RemoveClick(janela);
    bool ligado = false;
    for (const std::string& s : session->statements)
        if (s.find("set sequencial_romaneio") != std::string::npos) {
            // The ids must go in as bound parameters and not as a list written into the SQL text.
            EXPECT_EQ(s.find("in ("), std::string::npos) << s;
            ligado = true;
        }
    // Without this flag the loop would pass even if no matching statement had run.
    EXPECT_TRUE(ligado);
    EXPECT_EQ(carga(r).size(), 1u);

    // An order whose category's cost object differs from the load's is refused by its id.
    exec("INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_OBJETO_CUSTO) VALUES (5, 77)");
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 5 WHERE SEQUENCIAL_PEDIDO = 3");
    ui.answer(forms::mrOk);
    seleciona({3});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text, "A categoria do pedido (3) não possui o mesmo objeto de custo do romaneio!");
    EXPECT_EQ(carga(r).size(), 1u);
}

TEST_F(AdicionaPedido, PickerOffersRecentUnsealedLoadsOfTheUsersRegion) {
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA,"
        " USUARIO_VISTO, NUMERO_LACRE) VALUES (901, 1, SYSDATE - 2, 7, 'ORVEX', NULL)");
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA,"
        " USUARIO_VISTO, NUMERO_LACRE) VALUES (902, 1, SYSDATE - 91, 7, 'ORVEX', NULL)");
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA,"
        " USUARIO_VISTO, NUMERO_LACRE) VALUES (903, 1, SYSDATE - 2, 7, 'ORVEX', 'L-1')");
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA,"
        " USUARIO_VISTO, NUMERO_LACRE) VALUES (904, 1, SYSDATE - 2, 7, 'ANA', NULL)");
    abre<TF_AdicionaPedidoRomaneio>();
    // The refused cases each differ from load 901 in one point: 902 is 91 days old, 903 carries a
    // seal number and 904 belongs to another user. The number 0 names no load.
    const std::pair<double, bool> casos[] = {{901, true}, {902, false}, {903, false}, {904, false}, {0, false}};
    for (const auto& [numeroRomaneio, aceito] : casos) {
        SCOPED_TRACE(numeroRomaneio);
        // The picker gets the window as its owner and hands the chosen id back through the
        // window's sequencial_romaneio.
        auto* p = forms::Form::create<TF_DigitacaoPedidoSelecionaRomaneio>(janela);
        p->FormShow(p);
        p->NumEdit1->SetValue(numeroRomaneio);
        // Cleared on each round, so an id accepted earlier cannot pass for the result of this one.
        janela->sequencial_romaneio.clear();
        // The warning appears on a refusal alone; an answer queued for the accepted case would be
        // left over.
        if (!aceito) ui.answer(forms::mrOk);
        p->Sair1->click();  // Enter: "C&onfirma"
        if (aceito) {
            EXPECT_EQ(janela->sequencial_romaneio, "901");
            EXPECT_FALSE(p->cancela);
        } else {
            EXPECT_EQ(ui.lastMessage().text, "Atenção! Romaneio não encontrado.");
            EXPECT_TRUE(janela->sequencial_romaneio.empty());
        }
        // Deleted here although the window owns it, so that each round starts with a fresh picker.
        delete p;
    }
    // Closed by its frame: a cancel.
    ui.onModal("F_DigitacaoPedidoSelecionaRomaneio", [](forms::Form& f) { f.close(); });
    auto* p = forms::Form::create<TF_DigitacaoPedidoSelecionaRomaneio>(janela);
    p->showModal();
    EXPECT_TRUE(p->cancela);
    delete p;
}

}  // namespace

#include "platform/forms/Render.h"
#include "tests/support/DemoSession.h"

namespace {

// Both add-orders windows with a load being built, and the picker, over the
// demo database (BRUNO, company 1), when ORVEX_SCREENS names a folder.
TEST(AdicionaPedidoDemo, WindowsDrawnOverTheDemoOrders) {
    forms::testing::ScriptedUi ui;
    // The session is declared outside the inner block, so the windows are deleted while their
    // database is still open.
    testsupport::DemoSession demo("loads_add_orders_demo");
    {
        auto* lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->B_LocalizaClick(lista);
        LimpaClausulaIn(2);
        for (int twin = 0; twin < 2; ++twin) {
            // The two branches create different types, so one is cast to the common base to give
            // the expression a single type; the other then converts by itself.
            TF_AdicionaPedidoRomaneioBase* j =
                twin ? static_cast<TF_AdicionaPedidoRomaneioBase*>(
                           forms::Form::create<TF_AdicionaPedidoRomaneioCarregamento>(nullptr))
                     : forms::Form::create<TF_AdicionaPedidoRomaneio>(nullptr);
            j->vFiltro_digitacao_pedido = "R";
            j->setBounds(0, 0, 1280, 640);
            j->FormShow(j);
            EXPECT_GE(j->Q_Pedidos.recordCount(), 5);
            j->DBGrid1->clearSelection();
            for (int row = 0; row < j->DBGrid1->rowCount(); ++row) {
                const double p = db::toFloat(j->DBGrid1->value(row, "SEQUENCIAL_PEDIDO"), "p");
                if (p == 9100 || p == 9104) j->DBGrid1->selectRow(row);
            }
            // Selecting rows does not settle which order has the focus, so it is placed on 9100
            // explicitly.
            j->Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {db::Value(9100.0)});
            ui.answer(forms::mrYes);  // a new load
            j->b_AdicionaClick(j);
            EXPECT_EQ(j->Q_Pedido_Romaneio.recordCount(), 2);
            forms::testing::checkLayout(*j, j->className() + ".png");
            // Both orders are released again; otherwise the second window would not find them
            // among the available ones.
            j->b_Remove_TodosClick(j);
            delete j;
        }
        auto* p = forms::Form::create<TF_DigitacaoPedidoSelecionaRomaneio>(nullptr);
        p->FormShow(p);
        p->NumEdit1->SetValue(7);
        forms::testing::checkLayout(*p, "TF_DigitacaoPedidoSelecionaRomaneio.png");
        delete p;
        delete lista;
    }
}

}  // namespace

namespace {

// Takes over the seeded database, the helpers and the tear-down unchanged, and groups its tests
// under a suite name of its own.
class AdicionaPedidoMais : public AdicionaPedido {};

TEST_F(AdicionaPedidoMais, RoutedLoadNeedsTheRightToChangeIt) {
    exec("UPDATE ORVEX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 2");
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, USUARIO_VISTO) VALUES (960, 1, 'ORVEX')");
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 960 WHERE SEQUENCIAL_PEDIDO = 6");
    // The integration row hangs on order 6 and not on the load: a load counts as integrated
    // through the orders it holds.
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 6, "
        "'E')");
    abre<TF_AdicionaPedidoRomaneio>();
    // The refusal comes from opening the load, before any order is added or removed.
    ui.answer(forms::mrOk);
    janela->AbreRomaneio("960");
    EXPECT_EQ(ui.lastMessage().text,
              "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no Roteirizador "
              "Visilog! Verifique!");
    EXPECT_FALSE(janela->Q_Pedido_Romaneio.active());
    // The right takes effect at the next AbreRomaneio without the list loading its permissions
    // again, unlike the right to alter orders.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_ALTERAR_ROM_INTEGRADO = 1");
    janela->AbreRomaneio("960");
    EXPECT_EQ(janela->Q_Pedido_Romaneio.recordCount(), 1);
    EXPECT_TRUE(janela->b_Adiciona->enabled());
}

TEST_F(AdicionaPedidoMais, TwinMarchantRules) {
    abre<TF_AdicionaPedidoRomaneioCarregamento>();
    ui.answer(forms::mrOk);
    seleciona({1, 4});  // a Marchant order with another
    // The twin refuses the whole mixed selection, whereas the other window would leave out order 4
    // and go on with order 1.
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    EXPECT_TRUE(janela->sequencial_romaneio.empty());
    seleciona({4});  // alone: its own load
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(carga(romaneio()), (std::map<double, double>{{4, 1}}));
    // An ordinary order may join; another Marchant order may not.
    seleciona({1});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(carga(romaneio()).size(), 2u);
    ui.answer(forms::mrOk);
    seleciona({5});
    janela->b_AdicionaClick(janela);
    EXPECT_EQ(ui.lastMessage().text, "O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
    // The twin does not close while its load holds orders.
    forms::CloseAction acao = forms::CloseAction::free;
    janela->FormClose(janela, acao);
    EXPECT_EQ(acao, forms::CloseAction::none);
}

// The twin's ">>" looks only at the focused order's count of Marchant orders:
// two of the day refuse it, one goes onto the load with the others.
TEST_F(AdicionaPedidoMais, TwinAddAllByTheFocusedMarchantCount) {
    struct Caso {
        const char* what;
        bool doisMarchant;
        std::set<double> carga;  // empty: refused, no load
    };
    const Caso casos[] = {{"two Marchant orders", true, {}}, {"one Marchant order", false, {1, 2, 3, 4, 5}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        // Both cases share one database, so the orders loaded by the previous one are released
        // first.
        exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
        // Without its representative order 5 counts as an ordinary order, which leaves order 4 as
        // the one Marchant order.
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET CODIGO_REPRESENTANTE = ") + (c.doisMarchant ? "21" : "NULL") +
             " WHERE SEQUENCIAL_PEDIDO = 5");
        delete janela;
        // The pointer is cleared along with the window, so the tear-down cannot delete it twice if
        // opening the next one throws.
        janela = nullptr;
        abre<TF_AdicionaPedidoRomaneioCarregamento>();
        if (c.carga.empty()) ui.answer(forms::mrOk);
        janela->b_Adiciona_TodosClick(janela);
        std::set<double> carga;
        std::vector<db::BoundParam> nenhum;
        for (const auto& r :
             session
                 ->execute("SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL",
                           nenhum)
                 .rows)
            carga.insert(db::toFloat(r[0], "p"));
        EXPECT_EQ(carga, c.carga);
        if (c.carga.empty()) {
            EXPECT_EQ(ui.lastMessage().text,
                      " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
        }
    }
}

TEST_F(AdicionaPedidoMais, DeliveryFilterSortingAndClosing) {
    abre<TF_AdicionaPedidoRomaneio>();
    // Order 2 now has its delivery on 22 December, outside the 18th to 19th filtered below; the
    // others keep the 18th.
    exec("UPDATE ORVEX_VEN.PEDIDO SET DATA_ENTREGA = TRUNC(SYSDATE) + 5 WHERE SEQUENCIAL_PEDIDO = 2");
    janela->CHK_FiltroData->setChecked(true);
    // The click handler is called by hand after the box is set, here and when it is cleared again.
    janela->CHK_FiltroDataClick(janela);
    janela->EDT_DataInicial->setDate(db::DateTime{dia(2026, 12, 18).days});
    janela->EDT_DataFinal->setDate(db::DateTime{dia(2026, 12, 19).days});
    janela->B_FiltrarClick(janela);
    EXPECT_EQ(disponiveis(), (std::set<double>{1, 3, 4, 5}));
    // Unchecked, the unfiltered list comes back.
    janela->CHK_FiltroData->setChecked(false);
    janela->CHK_FiltroDataClick(janela);
    EXPECT_EQ(disponiveis(), (std::set<double>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(janela->B_Filtrar->enabled());

    janela->CliqueTitulo(janela->Q_Pedidos, "FANTASIA");
    EXPECT_NE(janela->Q_Pedidos.sql().text().find("ORDER BY \"FANTASIA\""), std::string::npos);
    janela->CliqueTitulo(janela->Q_Pedidos, "NUMERO_PEDIDO");
    // The new column must replace the old sort and not be added to it. The search includes the
    // closing quote because the plain name may appear elsewhere in the query.
    const std::string sql = janela->Q_Pedidos.sql().text();
    EXPECT_EQ(sql.find("FANTASIA\""), std::string::npos);
    // The sorted query must still run and return the five orders of the day.
    EXPECT_EQ(janela->Q_Pedidos.recordCount(), 5);

    // Closing with a load shown asks; No takes every order out again.
    seleciona({1});
    janela->b_AdicionaClick(janela);
    ui.answer(forms::mrNo);
    forms::CloseAction acao = forms::CloseAction::free;
    janela->FormClose(janela, acao);
    EXPECT_EQ(ui.lastMessage().text, "Deseja enviar o romaneio gerado para expedição ?");
    // After No the window may close, in contrast to the twin, which refuses while its load holds
    // orders.
    EXPECT_EQ(acao, forms::CloseAction::free);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), 0);
}

TEST_F(AdicionaPedidoMais, AnAttachLargerThanAThousandOrders) {
    // Oracle accepts at most 1000 expressions in one IN list, so 1200 more orders make sure the
    // attach does not depend on a single list.
    for (int p = 100; p < 1300; ++p) pedido(p, 10, "1", "NULL", "SYSDATE");
    abre<TF_AdicionaPedidoRomaneio>();
    ui.answer(forms::mrOk);  // the Marchant orders stay out
    janela->b_Adiciona_TodosClick(janela);
    // The 1200 new orders and the seeded orders 1, 2 and 3 are counted; order 6 is outside the
    // period.
    EXPECT_EQ(janela->count, 1200 + 3);  // every ordinary order; the Marchant ones left out
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"), 1203);
}

}  // namespace

#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"

namespace {

TEST_F(AdicionaPedidoMais, BlockedCustomerOrUnconsultedOrdersStopTheSending) {
    exec(
        "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (8, "
        "1)");
    // The category asks for the customer's registry check, so sending first opens the consultation
    // window, which the script below plays.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 8");
    abre<TF_AdicionaPedidoRomaneio>();
    seleciona({1});
    janela->b_AdicionaClick(janela);
    const std::string expedido =
        "SELECT EXPEDIDO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + janela->sequencial_romaneio;
    auto consulta = [&](bool bloqueado, double naoConsultados) {
        // The values are captured by copy, because the script runs when the window opens, after
        // the parameters of this helper are gone.
        ui.onModal([bloqueado, naoConsultados](forms::Form& f) {
            auto& c = dynamic_cast<TF_ExpedicaoNovoConsultaClienteSefaz&>(f);
            c.bloqueado = bloqueado;
            c.sMsg = bloqueado ? "10" : "";
            c.qtdeNaoConsultado = naoConsultados;
            c.setModalResult(forms::mrOk);
        });
    };
    // A blocked customer stops the sending outright, and the text left in sMsg is added to the
    // message.
    consulta(true, 0);
    ui.answer(forms::mrOk);
    janela->b_EnviarClick(janela);
    EXPECT_EQ(ui.lastMessage().text, "OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + janela->sequencial_romaneio +
                                         ") possui Cliente(s) Bloqueado(s). \r\n10");
    EXPECT_EQ(numero(expedido), 0);
    // An order that could not be consulted raises a question instead; No leaves the load unsent
    // and still open for the next try.
    consulta(false, 1);
    ui.answer(forms::mrNo);
    janela->b_EnviarClick(janela);
    EXPECT_EQ(ui.lastMessage().text,
              "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?");
    EXPECT_EQ(numero(expedido), 0);
    // With nothing blocked and nothing left unconsulted the sending goes through without a
    // question, on the same load as before.
    consulta(false, 0);
    janela->b_EnviarClick(janela);
    EXPECT_EQ(numero(expedido), 1);
}

}  // namespace

#include "platform/forms/ComboBox.h"

namespace {

TEST_F(AdicionaPedidoMais, TeamFamilyAndTheFreightOfTheFocusedOrder) {
    // The team's id 30 and its code 31 differ on purpose: the orders refer to the id, while the
    // search text is the code.
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (30, 31, "
        "'VAREJO')");
    exec("UPDATE ORVEX_VEN.PEDIDO SET ID_EQUIPE_VENDA = 30 WHERE SEQUENCIAL_PEDIDO IN (1, 3)");
    lista->ComboCampo->setItemIndex(5);  // "Equipe de Venda"
    lista->Word_Search->setText("31");
    // The window is built by hand because abre sets the region filter "R", and the filter must be
    // "E" before FormShow loads the orders.
    auto* j = forms::Form::create<TF_AdicionaPedidoRomaneio>(nullptr);
    // Stored so that the helpers work on this window and the tear-down deletes it.
    janela = j;
    j->vFiltro_digitacao_pedido = "E";
    j->FormShow(j);
    EXPECT_EQ(disponiveis(), (std::set<double>{1, 3}));
    seleciona({1, 3});  // focused: order 1, freight modality 2
    janela->b_AdicionaClick(janela);
    // Order 1's own freight of 2 wins over the company default of 3, and order 3's freight of 1
    // plays no part.
    EXPECT_EQ(numero("SELECT CODIGO_MODALIDADE_FRETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                     janela->sequencial_romaneio),
              2);
}

}  // namespace
