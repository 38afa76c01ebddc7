// The load list window over a small fixture of loads: the reload and its
// parameters, the derived columns, the button states and row colours, the
// company selector, the look-up, printing and cancelling a load with a reason.
#include "erp/demo/DemoData.h"
#include "framework/NumEdit.h"
#include "framework/U_Listagem.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Preview.h"
#include "loads/U_InformaMotivoCancelamento.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_Legenda.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/report/ReportViewer.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loads::test {
namespace {

// Loads of company 1 dated today unless said otherwise:
// 101 in assembly, carrier watching its trips, two orders (one only with a
//     cancelled item), nothing invoiced;
// 102 released, sent to route monitoring;
// 103 invoiced, carrier not watching its trips;
// 104 master of the transshipment load 105, whose invoice is not issued;
// 106 cancelled; 107 with a re-delivery order whose invoice does not count;
// 109 ten days ago; 110 without carrier; 111 and 112 sent manually and
// cancelled in route monitoring; 113 holds a finished re-delivery;
// 108 belongs to company 2.
const char* const kRows[] = {
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'FRIGORÍFICO VALE DO RIO "
    "LTDA', 'FRIG')",
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (2, 'DISTRIBUIDORA SERRA AZUL "
    "S.A.', 'DIST')",
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (3, 'EMPRESA SEM PERMISSAO', "
    "'DIST')",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
    "INTEGRA_SAFE_TRACE) VALUES (1, 1, 'R', 1)",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
    "INTEGRA_SAFE_TRACE, VERSAO_XML_NFE) VALUES (2, 0, 'T', 0, '4.00')",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (3)",
    "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
    "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
    "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 4232, 1, 1, 1)",
    "INSERT INTO ORVEX_VEN.PERMISSAO_CANCELAR_ROMANEIO (CODIGO_EMPRESA, USUARIO) VALUES (1, USER)",
    "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, UTILIZA_SISTEMA_MONITORAMENTO) "
    "VALUES (10, 'TRANSPORTES RODOVIA LTDA', 1)",
    "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, UTILIZA_SISTEMA_MONITORAMENTO) "
    "VALUES (11, 'LOGÍSTICA FRIO LTDA', 0)",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (60, 'CARLOS MENDES')",
    "INSERT INTO ORVEX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA) VALUES (10, 'CAMINHÃO BAÚ', "
    "'ABC1D23')",
    "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, PLACA, DATA_TARA) VALUES (1, ' ABC1D23 ', TO_DATE('05/03/2025 "
    "08:15:30', 'DD/MM/YYYY HH24:MI:SS'))",
    "INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO_ROMANEIO (ID_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (10, 'VEÍCULO EM "
    "MANUTENÇÃO')",
    "INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO_ROMANEIO (ID_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (11, 'CLIENTE "
    "DESISTIU')",
};

// One ROMANEIO row, pasted into SQL text by SetUp. transportadora and monitoramento are ready SQL,
// so they carry their own quotes or the word NULL, while situacao is a bare letter that SetUp puts
// in quotes.
struct Load {
    // dias is an offset from the database's current day: 0 is today and -10 is ten days ago, so
    // the fixture never goes out of date.
    int numero, empresa, dias;
    const char* transportadora;
    int liberado;
    const char* situacao;
    const char* monitoramento;
    // Column names stand before the bar and their values after it, in the same order. Both halves
    // begin with a comma because they are appended to lists that already have entries.
    const char* extra;  // more columns and values, or ""
};
// Several tests count these rows. Company 1 has eleven loads dated today; without the
// transshipment load 105 and the cancelled 106, nine remain, which is what the list shows on
// opening. A row added here changes those numbers and the expected lists.
const Load kLoads[] = {
    {101, 1, 0, "10", 0, "A", "NULL",
     ", CODIGO_MOTORISTA, CODIGO_VEICULO, ID_PESAGEM, VALOR_FRETE, OBSERVACOES|, 60, "
     "10, 1, 1234.5, 'CARGA DO DIA'"},
    {102, 1, 0, "10", 1, "A", "'A'", ""},
    {103, 1, 0, "11", 0, "A", "NULL", ""},
    {104, 1, 0, "10", 1, "A", "'P'", ", POSSUI_ROMANEIO_TRANSBORDO|, 1"},
    {105, 1, 0, "10", 1, "A", "NULL", ", SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA|, 104, 1"},
    {106, 1, 0, "10", 0, "C", "NULL", ", ID_MOTIVO_CANCELAMENTO|, 10"},
    {107, 1, 0, "10", 0, "A", "NULL", ""},
    {108, 2, 0, "10", 0, "A", "NULL", ""},
    {109, 1, -10, "10", 0, "A", "NULL", ""},
    {110, 1, 0, "NULL", 0, "A", "'A'", ""},
    {111, 1, 0, "11", 0, "A", "'M'", ""},
    {112, 1, 0, "11", 0, "A", "'C'", ""},
    {113, 1, 0, "10", 0, "A", "NULL", ""},
};

// These rows refer to loads by number, so SetUp runs them after the loads are in. Invoice letters
// matter to the derived columns: 'I' is an issued invoice and 'D' one that is not issued yet.
const char* const kOrders[] = {
    // Load 101: one live order without invoice, one with only a cancelled item.
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (2001, 101)",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, ROTULO) VALUES (1, 2001, NULL)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (2002, 101)",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, ROTULO) VALUES (2, 2002, "
    "'CANCELADO')",
    // Load 103 invoiced.
    "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (1, 103, 'I')",
    // Load 104's transshipment load 105 holds an invoice not issued yet.
    "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (2, 105, 'D')",
    // Load 107: a re-delivery order delivered again in this load; its invoice does not count.
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, REENTREGA) VALUES (2003, 107, 1)",
    "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
    "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, SITUACAO) VALUES (1, 2003, 109, 107, 'P')",
    "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO) "
    "VALUES (3, 2003, 107, 'I')",
    // Load 113: a finished re-delivery whose order was invoiced elsewhere.
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (2004, 109)",
    "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
    "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, SITUACAO) VALUES (2, 2004, 109, 113, 'F')",
    "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SITUACAO) "
    "VALUES (4, 2004, 109, 'I')",
    "INSERT INTO ORVEX_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (1, 101, 'P')",
    "INSERT INTO ORVEX_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (2, 102, 'E')",
};

// Frees a window as its owner would, running its destroy event.
struct Destroy {
    void operator()(forms::Component* c) const { forms::Component::destroy(c); }
};

// Gives each test a newly filled database, scripted answers for dialogs and messages, and one list
// window. Tests call shown() first, because numbers(), column() and positionOn() read the dataset
// of that window.
class LoadListFixture : public testsupport::ErpDatabase {
protected:
    // The base class goes first because exec works through its session. Master rows come next,
    // then loads, then the orders and invoices that point at them, and last the session's company
    // and program.
    void SetUp() override {
        ErpDatabase::SetUp();
        for (const char* sql : kRows) exec(sql);
        for (const Load& l : kLoads) {
            std::string extra = l.extra, columns, values;
            // An empty extra has no bar, so both halves stay empty and the statement keeps its
            // seven basic columns. For load 106 the split gives ", ID_MOTIVO_CANCELAMENTO" and ",
            // 10".
            if (const auto bar = extra.find('|'); bar != std::string::npos) {
                columns = extra.substr(0, bar);
                values = extra.substr(bar + 1);
            }
            // Adding 0.5 puts each load at noon of its day: load 109 becomes today's midnight - 10
            // + 0.5. A period ending on the load's own day must therefore cover the whole day, not
            // just its midnight.
            exec(
                "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, "
                "LIBERADO, SITUACAO, STATUS_MONITORAMENTO" +
                columns + ") VALUES (" + std::to_string(l.numero) + ", " + std::to_string(l.empresa) +
                ", TRUNC(SYSDATE) + " + std::to_string(l.dias) + " + 0.5, " + l.transportadora + ", " +
                std::to_string(l.liberado) + ", '" + l.situacao + "', " + l.monitoramento + values + ")");
        }
        for (const char* sql : kOrders) exec(sql);
        // The list opens on the session's company, so this choice decides which loads the tests
        // see first.
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        // The number matches the PERMISSAO_PROGRAMA row in kRows and the program tag that the
        // opening test looks for in the list's SQL.
        exec("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");
        // The look-up test runs this global search window, so it has to exist before the list asks
        // for it.
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    }
    // The list goes first, while the search window and the database session still exist.
    // std::exchange empties the global before the search window is destroyed, so no dangling
    // pointer is left for the next test.
    void TearDown() override {
        list.reset();
        forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
        ErpDatabase::TearDown();
    }

    // Sends the text with no bound parameters; whatever varies must already be written into the
    // SQL.
    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    db::Value value(const std::string& sql) { return onlyValue(exec(sql), sql); }

    // The unique_ptr owns the window and F_Romaneio only points at it. The global is set before
    // show(), so code that runs during opening can already reach the window through it.
    TF_Romaneio& shown() {
        list.reset(forms::Form::create<TF_Romaneio>(nullptr));
        F_Romaneio = list.get();
        list->show();
        return *list;
    }
    // The numbers listed, in the list's order.
    std::vector<int> numbers() {
        // Walks the window's own dataset and so moves its current row. A test that needs a
        // particular load must call positionOn after this, not before.
        std::vector<int> result;
        db::Query& q = list->Q_Romaneio;
        for (q.first(); !q.eof(); q.next()) result.push_back(int(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger()));
        return result;
    }
    // Each listed load's value of a column, by number.
    std::map<int, std::string> column(const std::string& name) {
        // Moves the current row just as numbers() does. Tests read the map with at(), which throws
        // for a load that is not listed instead of passing off an empty text as its value.
        std::map<int, std::string> result;
        db::Query& q = list->Q_Romaneio;
        for (q.first(); !q.eof(); q.next())
            result[int(q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger())] = q.fieldByName(name).asString();
        return result;
    }
    void positionOn(int numero) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but carries on
        // with whichever row is current.
        ASSERT_TRUE(list->Q_Romaneio.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(numero))}));
    }
    // Reads the table itself and not the list's dataset, so it tells what was really stored after
    // a cancellation was accepted or refused.
    std::string situacao(int numero) {
        return db::toText(
            value("SELECT SITUACAO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(numero)));
    }
    // Counts the logged statements that contain the text, each once however often the text occurs
    // in it. The log keeps growing, so tests clear it just before the action they want to measure.
    int sentCount(const std::string& part) const {
        int n = 0;
        for (const auto& s : session->statements) n += s.find(part) != std::string::npos;
        return n;
    }
    // Takes the day from the database and not from the machine's clock, since the loads are dated
    // from SYSDATE too. Rounding down drops the time of day.
    static double today() { return std::floor(RetornaDataServidorDias()); }
    static double RetornaDataServidorDias();

    forms::testing::ScriptedUi ui;
    // Declared after ui and therefore destroyed before it, though TearDown has normally released
    // the window by then.
    std::unique_ptr<TF_Romaneio, Destroy> list;
};

// Goes through the named database connection instead of exec, to get the date as a count of days
// with the time as its fraction, the form in which the date edits hold their values.
double LoadListFixture::RetornaDataServidorDias() {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText("SELECT SYSDATE D FROM DUAL");
    q.open();
    return q.fieldByName("D").asDateTime().days;
}

using LoadList = LoadListFixture;

TEST_F(LoadList, OpensOnTodaysActiveLoadsOfTheSessionCompanyNewestFirst) {
    TF_Romaneio& w = shown();
    EXPECT_EQ(w.caption(), "Romaneios");
    EXPECT_EQ(w.MainTable, &w.Q_Romaneio);
    EXPECT_TRUE(w.Q_Romaneio.cachedUpdates());
    EXPECT_EQ(w.PageControl1->activePage(), w.tabRomaneios);
    EXPECT_EQ(db::toText(w.combo_empresas->keyValue()), "1");
    EXPECT_EQ(w.AdrockDateTimeEdit1->date().days, today());
    EXPECT_EQ(w.AdrockDateTimeEdit2->date().days, today());
    EXPECT_TRUE(w.RB_Ativos->checked());
    // Transshipment (105), cancelled (106), other company (108) and other day (109) left out.
    EXPECT_EQ(numbers(), (std::vector<int>{113, 112, 111, 110, 107, 104, 103, 102, 101}));
    // The program tag and line break belong to the search text, so this also pins how the list's
    // statement begins. Setting the company, dates and status during opening must not cause
    // further loads.
    EXPECT_EQ(sentCount("/*PRG # 4232*/\nSELECT X.*"), 1) << "the list is opened once";
    EXPECT_EQ(w.B_Exclui->caption(), "&Cancelar");
    EXPECT_EQ(w.B_Exclui->hint(), "Cancela o Romaneio");
    EXPECT_TRUE(w.B_Print->enabled());
    EXPECT_NE(F_Romaneio_Detalhe, nullptr);
    // The detail window belongs to the list, so destroying the list takes it along; the two checks
    // after the reset rely on that.
    EXPECT_EQ(F_Romaneio_Detalhe->owner(), &w);
    // The reference w is dangling from here on, so only the globals are looked at.
    list.reset();
    EXPECT_EQ(F_Romaneio_Detalhe, nullptr);
    EXPECT_EQ(F_Romaneio, nullptr);
}

TEST_F(LoadList, ReloadBindsCompanyPeriodNumberAndStatus) {
    TF_Romaneio& w = shown();
    // One setting of the filters and the loads expected for it. de and ate are day offsets like
    // those of the fixture, and a numero of 0 means no filter by number.
    struct Case {
        int empresa;
        double de, ate;  // days from today
        double numero;
        bool cancelados;
        std::vector<int> expected;
    };
    // The number narrows the other filters and does not replace them. Load 109 is found with the
    // period -10..-10 but not with 0..0, and 106 only with the cancelled status.
    const Case cases[] = {
        {1, -10, 0, 0, false, {113, 112, 111, 110, 109, 107, 104, 103, 102, 101}},
        {1, -10, -10, 0, false, {109}},
        {1, 0, 0, 103, false, {103}},
        {1, 0, 0, 999, false, {}},  // unknown number
        {1, 0, 0, 105, false, {}},  // a transshipment load, even asked for by number
        {1, -10, 0, 108, false, {}},  // a load of another company
        {2, 0, 0, 108, false, {108}},
        {1, 0, 0, 109, false, {}},  // a load outside the period
        {1, -10, -10, 109, false, {109}},
        {1, 0, 0, 106, false, {}},  // a cancelled load among the active ones
        {1, 0, 0, 106, true, {106}},
        {1, 1, 0, 0, false, {}},  // start after end
        {1, 0, 0, 0, true, {106}},
        {2, 0, 0, 0, false, {108}},
    };
    // One window serves all the cases, so each case sets all five inputs; otherwise a number left
    // over from the case before would narrow the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.empresa << " " << c.de << ".." << c.ate << " #" << c.numero);
        w.combo_empresas->setKeyValue(db::Value(std::int64_t(c.empresa)));
        w.AdrockDateTimeEdit1->setDate({today() + c.de});
        w.AdrockDateTimeEdit2->setDate({today() + c.ate});
        w.NumEdit1->SetValue(c.numero);
        (c.cancelados ? w.RB_Cancelados : w.RB_Ativos)->setChecked(true);
        // The values set above are only inputs; this click is what runs the query with them.
        w.B_Localiza->click();
        EXPECT_EQ(numbers(), c.expected);
        // Checks the bound parameter as well as the rows, because an empty result alone would not
        // show which status was asked for.
        EXPECT_EQ(w.Q_Romaneio.paramByName("SITUACAO").value(), db::Value(std::string(c.cancelados ? "C" : "A")));
    }
    // An unknown number and a period that starts after its end give an empty list silently,
    // without a message.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LoadList, StatusButtonsReloadAndACompanyChangeAloneDoesNot) {
    TF_Romaneio& w = shown();
    // The status buttons reload by themselves, with no click on B_Localiza.
    w.RB_Cancelados->click();
    EXPECT_EQ(numbers(), (std::vector<int>{106}));
    w.RB_Ativos->click();
    EXPECT_EQ(numbers().size(), 9u);

    // Drops the statements of the opening and of the two status clicks, so that the count of 0
    // below speaks of the company change alone.
    session->statements.clear();
    w.combo_empresas->setKeyValue(db::Value(std::int64_t(2)));
    // Setting the key from code is not the user closing the drop-down, so the test raises the
    // event itself.
    w.combo_empresas->onCloseUp(w.combo_empresas);
    EXPECT_EQ(sentCount("SELECT X.*"), 0);
    // The nine loads of company 1 stay listed although company 2 is now selected; the new company
    // takes effect at the next reload.
    EXPECT_EQ(numbers().size(), 9u);
}

TEST_F(LoadList, CompanySelectorAndIntegrationColumnsFollowTheCompany) {
    TF_Romaneio& w = shown();
    EXPECT_EQ(w.combo_empresas->text(), "( 01) FRIGORÍFICO VALE DO RIO LTDA");
    // Company 3 exists and has parameters, but the user has no PERMISSAO_EMPRESA_USUARIO row for
    // it, so two of the three companies are offered.
    EXPECT_EQ(w.Q_Empresa.recordCount(), 2) << "only the companies the user may see";
    EXPECT_EQ(w.grdRavex->caption(), "Ravex");
    EXPECT_TRUE(w.grdRavex->visible());
    EXPECT_TRUE(w.grdSafeTrace->visible());
    EXPECT_EQ(w.grdRavex->fieldName(), "SITUACAO_INTEGRACAO");

    w.combo_empresas->setKeyValue(db::Value(std::int64_t(2)));
    w.combo_empresas->onCloseUp(w.combo_empresas);
    EXPECT_EQ(w.combo_empresas->text(), "( 02) DISTRIBUIDORA SERRA AZUL S.A.");
    // Layout 'T' still changes the caption, but company 2 has both monitoring and trace
    // integration set to 0, and both columns are hidden.
    EXPECT_EQ(w.grdRavex->caption(), "T");
    EXPECT_FALSE(w.grdRavex->visible());
    EXPECT_FALSE(w.grdSafeTrace->visible());
    // The fixture sets neither of these two values for company 1, so 3.10 and 0 are what the query
    // yields when nothing was entered.
    ASSERT_TRUE(w.Q_Empresa.locate("CODIGO_EMPRESA", {db::Value(std::int64_t(1))}));
    EXPECT_EQ(w.Q_Empresa.fieldByName("VERSAO_XML_NFE").asString(), "3.10");
    EXPECT_EQ(w.Q_Empresa.fieldByName("ATIVAR_INTEGRACAO_MULTI_CTE").asInteger(), 0);
}

TEST_F(LoadList, DerivedColumnsOfTheList) {
    shown();
    // Opens the period to ten days back so that load 109 is listed; the re-delivered order 2004
    // was invoiced there.
    list->AdrockDateTimeEdit1->setDate({today() - 10});
    list->B_Localiza->click();
    const auto nota = column("SEQUENCIAL_NOTA_SAIDA");
    const auto notasaida = column("SEQUENCIAL_NOTASAIDA");
    const auto altera = column("ALTERA_TRANSBORDO");
    const auto reentrega = column("SEQUENCIAL_NOTA_REENTREGA");
    // Invoiced itself, through a transshipment load, re-delivery left out, finished re-delivery.
    EXPECT_EQ(nota.at(103), "1");
    EXPECT_EQ(altera.at(103), "1");
    // Invoice 2 belongs to the transshipment load 105, yet it counts for its master 104. Its state
    // is 'D', so the invoice column gives 1 while ALTERA_TRANSBORDO stays 0.
    EXPECT_EQ(nota.at(104), "1");
    EXPECT_EQ(altera.at(104), "0") << "only issued invoices count";
    // Invoice 3 is issued and names load 107 itself, but its order 2003 is being delivered again
    // in this load, so it is left out.
    EXPECT_EQ(nota.at(107), "0");
    // Load 113 has no invoice of its own, hence 0 here. The finished re-delivery of order 2004
    // brings in the invoice made on load 109, and that 1 carries over into the general invoice
    // column.
    EXPECT_EQ(notasaida.at(113), "0");
    EXPECT_EQ(reentrega.at(113), "1");
    EXPECT_EQ(nota.at(113), "1");
    EXPECT_EQ(nota.at(109), "1") << "the re-delivered order's invoice is on this load";
    EXPECT_EQ(nota.at(101), "0");

    EXPECT_EQ(column("CONSULTA_SEFAZ").at(101), "2");
    // Order 2001 of load 101 is live and has no invoice, giving 1. The re-delivery order 2003 of
    // load 107 does not count as waiting to be invoiced.
    EXPECT_EQ(column("POSSUI_PEDIDO_SEM_FATURAR").at(101), "1");
    EXPECT_EQ(column("POSSUI_PEDIDO_SEM_FATURAR").at(107), "0");

    struct Case {
        int numero;
        const char* integracao;
    };
    // The text depends on both the stored letter and the carrier. With no letter, 101 is pending
    // because carrier 10 watches its trips, while 103 stays blank because carrier 11 does not.
    // Load 110 has 'A' like 102 but no carrier, so it is blank too. The letters 'M' and 'C' of 111
    // and 112 show even with carrier 11.
    const Case integracao[] = {{101, "Pendente"},  {102, "Enviado"}, {111, "Enviado Manualmente"},
                               {112, "Cancelado"}, {103, ""},        {110, ""},
                               {104, "Pendente"}};
    const auto situacaoIntegracao = column("SITUACAO_INTEGRACAO");
    for (const Case& c : integracao) EXPECT_EQ(situacaoIntegracao.at(c.numero), c.integracao) << c.numero;

    const auto safe = column("SITUACAO_SAFETRACE");
    // The texts come from the SAFETRACE rows: 'P' for load 101, 'E' for 102, and none at all for
    // 103.
    EXPECT_EQ(safe.at(101), "Pendente");
    EXPECT_EQ(safe.at(102), "Enviado");
    EXPECT_EQ(safe.at(103), "N/A");

    positionOn(101);
    db::Query& q = list->Q_Romaneio;
    EXPECT_EQ(q.fieldByName("MOTORISTA_NOME").asString(), "CARLOS MENDES");
    EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").asString(), "TRANSPORTES RODOVIA LTDA");
    EXPECT_EQ(q.fieldByName("VEICULO_DESCRICAO").asString(), "CAMINHÃO BAÚ - ABC1D23");
    // The weighing row stores the plate with a space on either side; the column shows it trimmed.
    EXPECT_EQ(q.fieldByName("DESCRICAO_PESAGEM").asString(), "ABC1D23 - 05/03/2025 08:15:30");
    EXPECT_EQ(q.fieldByName("OBS_CARGA").asString(), "CARGA DO DIA");
    EXPECT_EQ(q.fieldByName("DESC_SITUACAO_ROMANEIO").asString(), "APROVADO");
    EXPECT_EQ(q.fieldByName("VALOR_FRETE").displayFormat(), "##,##0.00");
    positionOn(104);
    // Load 104 is a master and has none itself, so both sides of the separator are empty and only
    // the dash with its spaces remains.
    EXPECT_EQ(q.fieldByName("DESCRICAO_ROMANEIO_MESTRE").asString(), "  -  ");

    // Load 106 is the only cancelled one in the period, so it is the current row after the reload
    // and needs no positioning.
    list->RB_Cancelados->click();
    EXPECT_EQ(q.fieldByName("DESC_SITUACAO_ROMANEIO").asString(), "CANCELADO");
    EXPECT_EQ(q.fieldByName("MOTIVO_CANCELAMENTO").asString(), "VEÍCULO EM MANUTENÇÃO");
}

TEST_F(LoadList, ButtonsAndRowColoursFollowTheLoadsState) {
    TF_Romaneio& w = shown();
    // altera is the caption expected on the edit button, cancela whether cancelling is enabled,
    // and cor the text colour while the row is not selected.
    struct Case {
        int numero;
        const char* altera;
        bool cancela;
        QColor cor;
    };
    // Loads 101 and 102 differ only in colour: being released does not yet block changes. Load 104
    // is treated as invoiced although the invoice of its transshipment load is not issued, since
    // the general invoice column decides here.
    const Case cases[] = {
        {101, "&Altera", true, TF_Romaneio::corEmMontagem()},
        {102, "&Altera", true, TF_Romaneio::corLiberado()},
        {103, "&Detalhes", false, TF_Romaneio::corFaturado()},
        {104, "&Detalhes", false, TF_Romaneio::corFaturado()},
    };
    EXPECT_EQ(TF_Romaneio::corEmMontagem(), QColor(Qt::blue));
    EXPECT_EQ(TF_Romaneio::corLiberado(), QColor(0, 128, 0));
    EXPECT_EQ(TF_Romaneio::corFaturado(), QColor(Qt::black));
    EXPECT_EQ(TF_Romaneio::corCancelado(), QColor(Qt::red));
    grid::TableView& g = *w.grdRomaneioDBTableView1;
    grid::GridColumn& numero = *g.columnByFieldName("SEQUENCIAL_ROMANEIO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numero);
        // Moving to the row is enough to update the buttons; nothing is clicked or reloaded.
        positionOn(c.numero);
        EXPECT_EQ(w.B_Altera->caption(), c.altera);
        EXPECT_EQ(w.B_Exclui->enabled(), c.cancela);
        // The index is taken while the load is still focused, because the second half of the case
        // moves the focus and then asks for the style of this same row.
        const int row = g.focusedRow();
        // The current row is drawn selected: white on dark blue.
        const grid::CellStyle selected = g.cellStyle(row, numero);
        EXPECT_EQ(selected.textColor, QColor(Qt::white));
        EXPECT_EQ(selected.background, QColor(10, 36, 106));
        // Seen from another row, its own colour.
        positionOn(c.numero == 101 ? 102 : 101);
        EXPECT_EQ(g.cellStyle(row, numero).textColor, c.cor);
    }
    w.RB_Cancelados->click();
    EXPECT_EQ(w.B_Altera->caption(), "&Detalhes");
    EXPECT_FALSE(w.B_Exclui->enabled());
    // Only load 106 is listed here, so there is no other row to move to. Red is the one colour
    // that wins over the white of the selected row.
    EXPECT_EQ(g.cellStyle(g.focusedRow(), numero).textColor, TF_Romaneio::corCancelado()) << "red even when selected";
    EXPECT_FALSE(g.columnByFieldName("SEQUENCIAL_NOTA_SAIDA")->visible());
    EXPECT_FALSE(g.columnByFieldName("LIBERADO")->visible());
}

TEST_F(LoadList, LookUpOffersTheCompanysLoadsOfThePeriodBoundAsParameters) {
    TF_Romaneio& w = shown();
    // Starts at -1 so that a look-up that never opens cannot pass for one that offered no loads.
    int offered = -1;
    // The step is set up before the key is pressed, because the key handler runs the modal window
    // and returns only when it has closed.
    ui.onModal("F_PesquisaGlobal5", [&](forms::Form& f) {
        auto& p = static_cast<TF_PesquisaGlobal5&>(f);
        offered = p.Query.recordCount();
        p.Query.locate("Código", {db::Value(std::int64_t(102))});
        f.setModalResult(forms::mrOk);
    });
    forms::Key f3 = 114;
    w.NumEdit1->onKeyDown(w.NumEdit1, f3, forms::noShift);
    // The nine loads of the opening list plus 105 and 106 make eleven: the look-up applies company
    // and period but not the list's other limits.
    EXPECT_EQ(offered, 11) << "every load of company 1 dated today, transshipment and cancelled ones too";
    EXPECT_EQ(w.NumEdit1->Value(), 102);
    for (const auto& s : session->statements)
        if (s.find("\"Observação\"") != std::string::npos) {
            EXPECT_NE(s.find(":CODIGO_EMPRESA"), std::string::npos) << s;
            EXPECT_NE(s.find(":DATA_INICIAL"), std::string::npos) << s;
        }

    w.B_Localiza->click();
    EXPECT_EQ(numbers(), (std::vector<int>{102}));

    // Cancelled: the number stays.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) { f.setModalResult(forms::mrCancel); });
    // The button opens the same search as the key. Its result is ignored unless the window closes
    // with OK.
    w.b_Romaneio->click();
    EXPECT_EQ(w.NumEdit1->Value(), 102);
}

TEST_F(LoadList, PrintListsTheGridTitledAfterTheWindow) {
    TF_Romaneio& w = shown();
    std::string title;
    ui.onModal("F_Preview", [&](forms::Form& f) {
        auto& preview = dynamic_cast<TF_Preview&>(f);
        // The title is copied inside the step, while the preview and its report are still open.
        // Casting to a reference throws if either is of another type, so a wrong window cannot go
        // unnoticed.
        title = dynamic_cast<TF_Listagem5&>(*preview.ppViewer1->report()).QRLabel1->caption();
        f.close();
    });
    w.B_Print->click();
    EXPECT_EQ(title, "Listagem Romaneios");
}

TEST_F(LoadList, NewAndAlterOpenTheLoadForm) {
    TF_Romaneio& w = shown();
    std::vector<bool> novos;
    std::vector<db::DatasetState> estados;
    // Notes the mode and dataset state while the form is open, since closing it without saving
    // ends the insert or edit. Both runs below use the same step.
    auto fecha = [&](forms::Form& f) {
        auto& d = dynamic_cast<TF_Romaneio_Detalhe&>(f);
        novos.push_back(d.novo);
        estados.push_back(d.MainTable->state());
        f.setModalResult(forms::mrCancel);
    };
    ui.onModal("F_Romaneio_Detalhe", fecha);
    ui.answer(forms::mrNo);  // "Dados alterados. Deseja gravar o registro?"
    // Controls an invoiced load left disabled are open again for a new load.
    F_Romaneio_Detalhe->Panel1->setEnabled(false);
    F_Romaneio_Detalhe->DBCheckBox3->setEnabled(false);
    F_Romaneio_Detalhe->TabSheet1->setEnabled(false);
    w.B_Novo->click();
    EXPECT_TRUE(F_Romaneio_Detalhe->Panel1->enabled());
    EXPECT_TRUE(F_Romaneio_Detalhe->DBCheckBox3->enabled());
    EXPECT_TRUE(F_Romaneio_Detalhe->TabSheet1->enabled());
    // flag tells the two ways in apart: 1 for a new load, 2 for altering the current one, as the
    // double click below does.
    EXPECT_EQ(w.flag, 1);
    ui.onModal("F_Romaneio_Detalhe", fecha);
    ui.answer(forms::mrNo);  // opening gave the load its first freight modality
    w.grdRomaneioDBTableView1->onDblClick(w.grdRomaneioDBTableView1);
    EXPECT_EQ(w.flag, 2);
    ASSERT_EQ(novos.size(), 2u);
    EXPECT_TRUE(novos[0]);
    EXPECT_FALSE(novos[1]);
    EXPECT_EQ(estados[0], db::DatasetState::Insert);
    EXPECT_EQ(estados[1], db::DatasetState::Edit);
    EXPECT_FALSE(w.Q_Romaneio.editing()) << "closing without saving leaves the list browsing";
}

TEST_F(LoadList, LegendShowsTheFourColoursOfTheList) {
    TF_Romaneio& w = shown();
    std::vector<std::string> labels;
    ui.onModal("F_Romaneio_Legenda", [&](forms::Form& f) {
        auto& l = static_cast<TF_Romaneio_Legenda&>(f);
        EXPECT_EQ(l.caption(), "Legenda");
        // The captions are copied while the legend is open; by the end of the click the window has
        // been freed and its global is null again.
        for (forms::Label* label : {l.Label1, l.Label2, l.Label3, l.Label4}) labels.push_back(label->caption());
        f.close();
    });
    w.B_Legenda->click();
    EXPECT_EQ(labels, (std::vector<std::string>{"Em Montagem", "Liberado para Faturamento", "Faturado", "Cancelado"}));
    EXPECT_EQ(F_Romaneio_Legenda, nullptr);
}

using CancelLoad = LoadListFixture;

// The reason dialog's run: chooses the reason (or none), clicks OK.
forms::testing::ScriptedUi::Step chooseAndConfirm(db::Value reason) {
    return [reason](forms::Form& f) {
        auto& d = static_cast<TF_InformaMotivoCancelamento&>(f);
        d.DBLKMotivo->setKeyValue(reason);
        d.B_OK->click();
        // A refused OK leaves the modal result at mrNone. Cancelling then ends the dialog, so the
        // test goes on to its checks instead of waiting in the modal run.
        if (d.modalResult() == forms::mrNone) d.B_Cancela->click();
    };
}

TEST_F(CancelLoad, WritesWhoWhenWhyAndReloads) {
    TF_Romaneio& w = shown();
    positionOn(102);
    // Reason and answer are queued in the order the window asks for them: first the reason dialog,
    // then the confirmation. Both must be ready before the click, which goes through the whole
    // exchange.
    ui.onModal("F_InformaMotivoCancelamento", chooseAndConfirm(db::Value(std::int64_t(11))));
    ui.answer(forms::mrYes);
    session->statements.clear();
    w.B_Exclui->click();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "Confirma o Cancelamento do Romaneio 102?");
    EXPECT_EQ(ui.lastMessage().caption, "Cancelar Romaneio");
    // USER is selected beside the stored name so that the test need not know the login. The last
    // column is the difference in whole days, 0 for a cancellation made today.
    const auto row = exec(
        "SELECT SITUACAO, ID_MOTIVO_CANCELAMENTO, USUARIO_CANCELAMENTO, USER, TRUNC(DATA_CANCELAMENTO) - "
        "TRUNC(SYSDATE) "
        "FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 102");
    EXPECT_EQ(db::toText(row.rows[0][0]), "C");
    EXPECT_EQ(db::toText(row.rows[0][1]), "11");
    EXPECT_EQ(row.rows[0][2], row.rows[0][3]);
    EXPECT_EQ(db::toText(row.rows[0][4]), "0");
    // The log was cleared before the click, so this one statement is the reload after the
    // cancellation; it leaves eight of the nine loads.
    EXPECT_EQ(sentCount("SELECT X.*"), 1);
    EXPECT_EQ(numbers().size(), 8u);
}

TEST_F(CancelLoad, RefusalsAndAnswersThatChangeNothing) {
    TF_Romaneio& w = shown();
    // No at the confirmation.
    positionOn(102);
    ui.onModal("F_InformaMotivoCancelamento", chooseAndConfirm(db::Value(std::int64_t(10))));
    ui.answer(forms::mrNo);
    w.B_Exclui->click();
    EXPECT_EQ(situacao(102), "A");

    // OK without a reason keeps the dialog open with the message; the reasons are read at each show.
    exec("INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO_ROMANEIO (ID_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (12, 'NOVO')");
    int reasons = 0;
    bool stayedOpen = false;
    ui.onModal("F_InformaMotivoCancelamento", [&](forms::Form& f) {
        auto& d = static_cast<TF_InformaMotivoCancelamento&>(f);
        reasons = d.Q_Motivo.recordCount();
        d.B_OK->click();
        // Must be read before the next click, because cancelling sets a modal result of its own.
        stayedOpen = d.modalResult() == forms::mrNone;
        d.B_Cancela->click();
    });
    ui.answer(forms::mrOk);
    w.B_Exclui->click();
    EXPECT_EQ(reasons, 3);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui.lastMessage().text, "Por favor, informe o Motivo do Cancelamento!");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    EXPECT_EQ(situacao(102), "A");

    // A load still holding orders.
    positionOn(101);
    ui.onModal("F_InformaMotivoCancelamento", chooseAndConfirm(db::Value(std::int64_t(10))));
    // Yes goes to the confirmation and OK to the refusal message: the check for orders comes only
    // after the user has confirmed.
    ui.answer(forms::mrYes);
    ui.answer(forms::mrOk);
    session->statements.clear();
    w.B_Exclui->click();
    EXPECT_EQ(ui.lastMessage().text,
              "Operação não permitida! O Romaneio 101 possui Pedidos vinculados a ele!\nPor favor, utilize a opção de "
              "Remover Pedidos do Romaneio e repita a operação!");
    EXPECT_EQ(situacao(101), "A");
    // The list is read again even though nothing was cancelled.
    EXPECT_EQ(sentCount("SELECT X.*"), 1) << "reloaded after the dialog";
}

TEST_F(CancelLoad, WithoutPermissionRefusedBeforeAnyDialog) {
    // The list's delete right does not govern cancelling: the permission table does.
    exec("UPDATE ORVEX.PERMISSAO_PROGRAMA SET EXCLUIR = 0");
    TF_Romaneio& w = shown();
    // The right is moved to company 2, so holding it for another company does not help. This
    // happens after the window has opened, which shows that the permission is read at the click.
    exec("DELETE FROM ORVEX_VEN.PERMISSAO_CANCELAR_ROMANEIO");
    exec("INSERT INTO ORVEX_VEN.PERMISSAO_CANCELAR_ROMANEIO (CODIGO_EMPRESA, USUARIO) VALUES (2, USER)");
    positionOn(102);
    // The button follows the state of the load, not the permission, so it stays enabled and the
    // refusal comes as a message.
    EXPECT_TRUE(w.B_Exclui->enabled());
    ui.answer(forms::mrOk);
    w.B_Exclui->click();
    EXPECT_TRUE(ui.modalRuns().empty());
    EXPECT_EQ(ui.lastMessage().text,
              "Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as Permissões nos Parametros "
              "Comerciais!");
    EXPECT_EQ(situacao(102), "A");
}

TEST_F(CancelLoad, EmptyListAndFailingUpdate) {
    TF_Romaneio& w = shown();
    // No load has number 999, so the list is empty and there is no current row to cancel.
    w.NumEdit1->SetValue(999);
    w.B_Localiza->click();
    ui.answer(forms::mrOk);
    w.B_Exclui->click();
    EXPECT_EQ(ui.lastMessage().text, "Selecione um registro para Cancelar!");
    EXPECT_TRUE(ui.modalRuns().empty());

    // Taking the number filter away brings the full list back, so that load 102 can be found.
    w.NumEdit1->SetValue(0);
    w.B_Localiza->click();
    positionOn(102);
    // Makes the session fail the cancelling update while other statements go through. The user
    // still gives a reason and confirms; the last OK answers the error message.
    session->failOn = "UPDATE ORVEX_VEN.ROMANEIO";
    ui.onModal("F_InformaMotivoCancelamento", chooseAndConfirm(db::Value(std::int64_t(10))));
    ui.answer(forms::mrYes);
    ui.answer(forms::mrOk);
    session->statements.clear();
    w.B_Exclui->click();
    EXPECT_EQ(ui.lastMessage().text,
              "Houve um problema ao cancelar o Romaneio! Erro: ORA-03113: end-of-file on communication channel");
    session->failOn.clear();
    // The failed update leaves the load active, and the reload below shows the list as it is
    // stored.
    EXPECT_EQ(situacao(102), "A");
    EXPECT_EQ(sentCount("SELECT X.*"), 1) << "reloaded after the failure";
}

// Draws the list over the demo loads (active and cancelled), the legend and
// the reason dialog when ORVEX_SCREENS names a folder.
TEST(LoadListPictures, WindowsDrawnToPictures) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    db::Database database{"Data_Base"};
    database.setHandle(session.get());
    std::vector<db::BoundParam> none;
    // The demo data lacks nothing else the windows need, but this user must get rights here: to
    // the companies, to the program, and to cancel, without which the reason dialog at the end
    // would not open.
    for (const char* sql :
         {"INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
          "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
          "INSERT INTO ORVEX_VEN.PERMISSAO_CANCELAR_ROMANEIO (CODIGO_EMPRESA, USUARIO) VALUES (1, USER)",
          "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 4232, 1, "
          "1, 1)",
          "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;"})
        session->execute(sql, none);
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio, Destroy> list(forms::Form::create<TF_Romaneio>(nullptr));
    F_Romaneio = list.get();
    // The list opens maximised; the test screen is narrower than any desktop's,
    // so the layout is judged at the size the window is laid out for.
    list->setWindowState(forms::WindowState::normal);
    list->show();
    // The window opens on today's date, so its own edit serves as the base for a period from three
    // days back to tomorrow.
    const double hoje = list->AdrockDateTimeEdit1->date().days;
    list->AdrockDateTimeEdit1->setDate({hoje - 3});
    list->AdrockDateTimeEdit2->setDate({hoje + 1});
    list->B_Localiza->click();
    list->Q_Romaneio.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(6))});
    forms::testing::checkLayout(*list, "TF_Romaneio.png");
    list->RB_Cancelados->click();
    forms::testing::checkLayout(*list, "TF_Romaneio_Cancelados.png");
    list->RB_Ativos->click();

    ui.onModal("F_Romaneio_Legenda", [&](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Romaneio_Legenda.png");
        f.close();
    });
    list->B_Legenda->click();
    // The two status clicks reloaded the list, so load 6 has to be found again before cancelling
    // is tried on it.
    list->Q_Romaneio.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(6))});
    ui.onModal("F_InformaMotivoCancelamento", [&](forms::Form& f) {
        auto& d = static_cast<TF_InformaMotivoCancelamento&>(f);
        // A reason is chosen so that the picture shows the dialog filled in. It is then closed
        // with Cancel, so the load is not cancelled.
        d.DBLKMotivo->setKeyValue(db::Value(std::int64_t(11)));
        forms::testing::checkLayout(f, "TF_InformaMotivoCancelamento.png");
        d.B_Cancela->click();
    });
    list->B_Exclui->click();
    // The database object does not own the session, so it is detached here while the session is
    // alive. The locals then go in reverse order: the window first, the database later and the
    // session last.
    database.setHandle(nullptr);
}

}  // namespace
}  // namespace loads::test
