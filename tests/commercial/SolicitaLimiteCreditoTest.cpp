// The credit-limit request list and its request form over fixture clients:
// the access rule (also for requests started from an order), new requests and
// their defaults, the period and client of the list, the person type
// captions, the client's credit situation, approved requests, and refused or
// failing saves.
#include "commercial/U_Solicita_Alteracao_Limite_Credito.h"
#include "commercial/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "erp/demo/DemoData.h"
#include "framework/NumEdit.h"
#include "framework/U_Listagem.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Preview.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/oracle/Embedded.h"
#include "platform/report/ReportViewer.h"
#include "tests/support/ErpDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace commercial::test {
namespace {

using forms::mrYes;
using Lista = TF_Solicita_Alteracao_Limite_Credito;
using Detalhe = TF_Solicita_Alteracao_Limite_Credito_Detalhe;

// Compared with the shown message as a whole, so any change of wording in the program has to be
// made here too. It is expected when the parameter row is gone and when its flag is 0 or null.
const char* const kSemControle =
    "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de "
    "Crédito\" estiver marcado. Por favor, verifique!";
// Expected when the control is active but the user's permission row is missing, is set to 0 or
// belongs to another company.
const char* const kSemPermissao =
    "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em Parâmetros de "
    "Vendas, abas Crédito e Cobrança, Análise de Crédito.";
// Shared by two checks: leaving the client edit of the list with an unknown code, and saving a
// request whose client does not exist.
const char* const kNaoCadastrado = "Cliente não Cadastrado no Sistema!";

// Clients: 10 a head office (J), 11 its branch (J), 12 a person (F) without
// head office, 13 a client of another person type.
const char* const kFixture[] = {
    "INSERT INTO ORVEX_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'ATIVO')",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, CGC, CGC_MATRIZ, RAZAO_SOCIAL, NOME_FANTAZIA,"
    " LIMITE_CREDITO, LIMITE_PEDIDO, SEQUENCIAL_SITUACAO_CLIENTE)"
    " VALUES (10, 'J', '11222333000181', NULL, 'REDE BOM PRECO S.A.', 'BOM PRECO', 50000, 8000, 1)",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, CGC, CGC_MATRIZ, RAZAO_SOCIAL, NOME_FANTAZIA,"
    " LIMITE_CREDITO, LIMITE_PEDIDO, SEQUENCIAL_SITUACAO_CLIENTE)"
    " VALUES (11, 'J', '11222333000262', '11222333000181', 'REDE BOM PRECO FILIAL 2', 'BOM PRECO 2', 1000, 300, 1)",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, LIMITE_PEDIDO)"
    " VALUES (12, 'F', '12345678909', 'JOAO DA SILVA', 'JOAO', NULL)",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, TIPO_PESSOA, CGC, RAZAO_SOCIAL) VALUES (13, 'E', 'X-1', "
    "'EXTERIOR')",
    // Client 11: two open receivables and a settled one; three open orders, one invoiced, one cancelled.
    "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, VALOR_SALDO, DATA_BAIXA)"
    " VALUES (1, 11, 120, NULL)",
    "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, VALOR_SALDO, DATA_BAIXA)"
    " VALUES (2, 11, 80.5, NULL)",
    "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, VALOR_SALDO, DATA_BAIXA)"
    " VALUES (3, 11, 999, SYSDATE)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO)"
    " VALUES (1, 11, 'A')",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE, VALOR_UNITARIO)"
    " VALUES (1, 1, 1, 100)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO)"
    " VALUES (2, 11, NULL)",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE, VALOR_UNITARIO)"
    " VALUES (2, 2, 1, 50)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO)"
    " VALUES (3, 11, 'F')",
    "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (5501, 3)",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE, VALOR_UNITARIO)"
    " VALUES (3, 3, 1, 700)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SITUACAO)"
    " VALUES (4, 11, 'C')",
    "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE, VALOR_UNITARIO)"
    " VALUES (4, 4, 1, 900)",
    "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, TOLERANCIA) VALUES (1, 'VENDA', "
    "10)",
    "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES ('VENDEDOR', 9085, 1, "
    "1, 1)",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, ATIVAR_CONTROLE_ANALI_CREDITO) VALUES (1, 1)",
    "INSERT INTO ORVEX_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, CODIGO_EMPRESA, SOLICITAR_CREDITO) VALUES ('VENDEDOR', "
    "1, 1)",
};

// Each test works on a fresh in-memory database through two sessions. The program runs as VENDEDOR
// on the recorded session behind the "Data_Base" handle, while the owner session prepares rows and
// reads the results without going through the program. Message answers and modal handlers are
// queued in ui before the action that needs them, and exceptions that reach the application are
// gathered in errors.
class SolicitaLimiteCredito : public testing::Test {
protected:
    // The order counts: the schema must exist before the fixture rows, the user before its session
    // is opened, and the database handle before run() can set the company and the program. Company
    // 1 and program 9085 are the values the fixture's parameter and permission rows are written
    // for.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        erp::registerPackages();
        // Static, so that it goes on counting across tests. With cache=shared, two connections
        // that use the same name meet in one database, and a repeated name could bring back rows
        // of another test.
        static std::atomic<int> counter{0};
        const std::string uri = "file:credito_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::createSchema(*owner);
        oracle::createUser(*owner, "VENDEDOR", "senha");
        for (const char* sql : kFixture) ownerRun(sql);
        // The same uri as the owner's, so both sessions see the same rows. The recording wrapper
        // is what later lets a test make a chosen statement fail through failOn.
        session = std::make_unique<testsupport::RecordingSession>(oracle::openEmbedded({uri, "VENDEDOR", "senha"}));
        database.setHandle(session.get());
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(9085); END;");
        // Keeps the text of exceptions that reach the application, so a test can assert that there
        // were none, or exactly one. The lambda holds this, which is why TearDown removes it
        // before the fixture goes.
        forms::application().onException = [this](forms::Component*, const std::exception& e) {
            errors.push_back(e.what());
        };
        // The client lookups run in this global form. It is created without an owner, so TearDown
        // has to delete it.
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    }
    // Windows go first, while the database and the lookup form they work with still exist. The
    // handle is cleared last because it holds a plain pointer to session, which is destroyed with
    // the fixture afterwards.
    void TearDown() override {
        lista.reset();
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        forms::application().onException = nullptr;
        database.setHandle(nullptr);
    }

    // Goes through the named database and so through the program's own session. The company and
    // program set in SetUp would not reach the forms if they were set on the owner session.
    void run(const std::string& sql) {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().add(sql);
        q.execSQL();
    }
    // Bypasses the database handle, so these statements run with the owner's rights and are
    // unaffected by failOn.
    void ownerRun(const std::string& sql) {
        std::vector<db::BoundParam> none;
        owner->execute(sql, none);
    }
    // Throws unless the result is exactly one row of one column. A query without WHERE on the
    // request table therefore also proves that a single request was saved.
    db::Value value(const std::string& sql) {
        std::vector<db::BoundParam> none;
        auto rs = owner->execute(sql, none);
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    std::string text(const std::string& sql) { return db::toText(value(sql)); }
    // The same rule as value(), for a session other than the owner's. The demo test needs it
    // because its rows are in another database.
    static db::Value onlyValue(db::SqlSession& s, const std::string& sql) {
        std::vector<db::BoundParam> none;
        auto rs = s.execute(sql, none);
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    // A request of `dias` days ago (fractions are hours of that day).
    void request(int id, int cliente, const std::string& quando, const char* situacao, const char* origem,
                 double valor = 1000) {
        // The date text goes in unquoted, as an SQL expression: "TRUNC(SYSDATE) - 3 + 0.5" means
        // noon three days ago. Situation and origin are quoted here, so callers pass the bare
        // codes.
        ownerRun(
            "INSERT INTO ORVEX_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, "
            "MOTIVO, VALOR_SOLICITADO, SITUACAO, ORIGEM) VALUES (" +
            std::to_string(id) + ", " + std::to_string(cliente) + ", " + quando + ", 'VENDEDOR', 'AUMENTO', " +
            std::to_string(valor) + ", '" + situacao + "', '" + origem + "')");
    }

    // Builds the list without showing it, as a request from an order needs. The new list is
    // complete before reset() destroys the previous one, so references to an earlier list or its
    // detail form are dead after this call.
    Lista& criaLista() {
        lista.reset(forms::Form::create<Lista>(nullptr));
        return *lista;
    }
    // Showing the list runs the access check, so a test that expects a refusal must queue the
    // answer to the message before calling this.
    Lista& mostraLista() {
        criaLista().show();
        return *lista;
    }
    // The detail form is a member of the list and dies with it; the reference must not be used
    // after lista.reset().
    Detalhe& detalhe() { return *lista->F_Solicita_Alteracao_Limite_Credito_Detalhe; }
    int requests() { return int(db::toFloat(value("SELECT COUNT(*) FROM ORVEX_FIN.LIMITE_SOLICITACAO"), "n")); }
    // Reads the grid view row by row rather than the table, so the result also proves the order of
    // the rows and what the period and client let through.
    std::vector<std::string> column(const char* field) {
        std::vector<std::string> out;
        auto& view = *lista->gridManutencaoCreditoDBBandedTableView1;
        for (int r = 0; r < view.rowCount(); ++r) out.push_back(db::toText(view.value(r, field)));
        return out;
    }
    // Leaves the focused control the way the user does.
    static void sai(forms::Form& f, forms::Control& para) { f.setActiveControl(&para); }

    forms::testing::ScriptedUi ui;
    // Declared before session and therefore destroyed after it, so the in-memory database, which
    // lives only while a connection is open, outlasts the program's session.
    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<testsupport::RecordingSession> session;
    db::Database database{"Data_Base"};
    std::unique_ptr<Lista> lista;
    std::vector<std::string> errors;
};

// Goes through the ways in which the rule can fail, one at a time, first by showing the list and
// then by asking for a request from an order. The last part restores both rows and proves that the
// same steps then pass without a message.
TEST_F(SolicitaLimiteCredito, AccessRuleClosesTheListAndRefusesRequestsFromAnOrder) {
    struct Case {
        const char* setup;
        const char* message;
    };
    // Each statement spoils one of the two rows the rule depends on and leaves the other intact,
    // so the expected message tells which half refused. With CODIGO_EMPRESA = 2 the permission
    // still exists, but not for company 1 of the session.
    const Case cases[] = {
        {"DELETE FROM ORVEX_VEN.PARAMETROS", kSemControle},
        {"UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 0", kSemControle},
        {"UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = NULL", kSemControle},
        {"DELETE FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO", kSemPermissao},
        {"UPDATE ORVEX_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 0", kSemPermissao},
        {"UPDATE ORVEX_VEN.PERMISSAO_ANALISE_CREDITO SET CODIGO_EMPRESA = 2", kSemPermissao},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        ownerRun("DELETE FROM ORVEX_VEN.PARAMETROS");
        ownerRun("DELETE FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO");
        // Puts back the last two statements of kFixture, the parameter row and the permission row.
        // New fixture rows must go before them, or this loop would restore the wrong ones.
        for (int i = std::size(kFixture) - 2; i < int(std::size(kFixture)); ++i) ownerRun(kFixture[i]);
        ownerRun(c.setup);

        ui.answer(forms::mrOk);
        Lista& l = mostraLista();
        EXPECT_EQ(ui.lastMessage().text, c.message);
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_TRUE(l.visible());  // closes once the show is over
        // The refused window closes itself through the message queue, so it is still visible until
        // the queue is run.
        forms::application().processMessages();
        EXPECT_FALSE(l.visible());

        // From an order no list is shown: the form checks the same and starts nothing.
        ui.answer(forms::mrOk);
        // Called on the list that has just closed. The refusal must leave no saved row and no
        // half-started insert in MainTable.
        detalhe().DadosCliente(11, "PD");
        EXPECT_EQ(ui.lastMessage().text, c.message);
        EXPECT_EQ(requests(), 0);
        EXPECT_FALSE(l.MainTable->active() && l.MainTable->state() == db::DatasetState::Insert);
    }
    // Checked after all the cases: the detail form was not opened by any refused request.
    EXPECT_TRUE(ui.modalRuns().empty());

    // Allowed: the window stays.
    ownerRun("DELETE FROM ORVEX_VEN.PARAMETROS");
    ownerRun("DELETE FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO");
    for (int i = std::size(kFixture) - 2; i < int(std::size(kFixture)); ++i) ownerRun(kFixture[i]);
    // The refused cases have left their messages in ui, so the number is compared before and after
    // instead of with zero.
    const std::size_t before = ui.messages().size();
    Lista& l = mostraLista();
    forms::application().processMessages();
    EXPECT_TRUE(l.visible());
    EXPECT_EQ(ui.messages().size(), before);
}

// Follows one request from the Novo button to the saved row and back to the grid, with client 12,
// a person, so that the CPF mask is used as well.
TEST_F(SolicitaLimiteCredito, NewRequestTakesItsDefaultsAndIsListedPending) {
    Lista& l = mostraLista();
    EXPECT_EQ(l.caption(), "Solicitação de Limite de Crédito");
    EXPECT_EQ(l.lblCliente->caption(), "< Todos >");
    // Registered before the click, because B_Novo does not return until the form closes; the
    // checks inside run while the form is open.
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [this](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        EXPECT_EQ(d.caption(), "Detalhes Solicitação de Limite de Crédito");
        EXPECT_EQ(d.DBT_Situacao->caption(), "Pendente");
        EXPECT_EQ(d.DBT_Origem->caption(), "Manual");
        EXPECT_EQ(d.DBT_User->caption(), "VENDEDOR");
        forms::testing::typeText(*d.DBE_Codigo, "12");
        // Moving the focus away is what makes the form look up the typed code. Code 12 brings the
        // name and turns 12345678909 into 123.456.789-09.
        sai(d, *d.DBE_LimiteSolicitado);
        EXPECT_EQ(d.DBT_RazaoSocial->caption(), "JOAO DA SILVA");
        EXPECT_EQ(d.DBT_CNPJ->caption(), "123.456.789-09");
        // Typed with a point for thousands and a comma for decimals. Leaving the field pads it to
        // 2.500,50, while the table receives the plain number, read back below as 2500,5.
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "2.500,5");
        sai(d, *d.DBM_Motivo);
        EXPECT_EQ(d.DBE_LimiteSolicitado->text(), "2.500,50");
        forms::testing::typeText(*d.DBM_Motivo, "Compra de fim de ano");
        d.B_Grava->click();
    });
    l.B_Novo->click();
    EXPECT_TRUE(errors.empty()) << errors.front();

    // One joined text checks all the fields together. The captions Pendente and Manual are stored
    // as the codes P and MA, and the first request in an empty table gets key 1.
    EXPECT_EQ(text("SELECT ID_LIMITE_SOLICITACAO || '|' || CODIGO_CLIENTE || '|' || USUARIO || '|' || SITUACAO || "
                   "'|' || ORIGEM || '|' || VALOR_SOLICITADO || '|' || MOTIVO FROM ORVEX_FIN.LIMITE_SOLICITACAO"),
              "1|12|VENDEDOR|P|MA|2500,5|Compra de fim de ano");
    EXPECT_EQ(text("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') FROM ORVEX_FIN.LIMITE_SOLICITACAO"),
              QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    // Listed again after the new request, pending in red.
    EXPECT_EQ(column("INFO_SITUACAO"), std::vector<std::string>{"Pendente"});
    EXPECT_EQ(column("ORIGEM_SOLICITACAO"), std::vector<std::string>{"Manual"});
    auto& view = *l.gridManutencaoCreditoDBBandedTableView1;
    view.setFocusedRow(0);
    const auto& colValor = *view.columnByFieldName("VALOR_SOLICITADO");
    // The grid must format the stored 2500,5 with separators and two decimals, as the form did.
    EXPECT_EQ(view.displayText(0, colValor), "2.500,50");
}

// The rows are spread over nine days so that each period, client, situation and origin can be told
// apart by its request number in the grid.
TEST_F(SolicitaLimiteCredito, PeriodClientAndTheWordsOfSituationsAndOrigins) {
    const char* situacoes[] = {"P", "E", "A", "C"};
    const char* origens[] = {"MA", "TE", "EN", "ES", "PD", "PW", "FC"};
    // Request i + 1 is dated noon i days ago; odd i belongs to client 11 and even i to client 12.
    // For i = 3 this gives request 4 of client 11, three days ago, situation C, origin ES.
    for (int i = 0; i < 7; ++i)
        request(i + 1, i % 2 ? 11 : 12, "TRUNC(SYSDATE) - " + std::to_string(i) + " + 0.5", situacoes[i % 4],
                origens[i]);
    // 23.9 hours is 23:54, a time that is lost if the final date is taken as midnight at the start
    // of that day.
    request(20, 12, "TRUNC(SYSDATE) - 7 + 23.9 / 24", "P", "MA");  // late on the last day of the period
    // Lies outside every period used below, so 21 must not appear in any of the lists.
    request(21, 12, "TRUNC(SYSDATE) - 8 + 0.5", "P", "MA");  // the day before it
    Lista& l = mostraLista();
    // With the dates the window opens with, only today's request is listed; request 2, from
    // yesterday, is already out.
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO"), std::vector<std::string>{"1"});

    const double hoje = l.edtDataFinal->date().days;
    // A period of a single day, with both ends on the same date. Request 20 must be found, so the
    // final date counts up to its end.
    l.edtDataInicial->setDate({hoje - 7});
    l.edtDataFinal->setDate({hoje - 7});
    l.B_Localiza->click();
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO"), std::vector<std::string>{"20"});

    l.edtDataFinal->setDate({hoje});
    l.B_Localiza->click();
    // Ordered by date, oldest first, not by number: 20 is seven days old and comes before 7, which
    // is six days old.
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO"), (std::vector<std::string>{"20", "7", "6", "5", "4", "3", "2", "1"}));
    // The captions follow the rows above: 20 is MA, then 7 is FC, 6 is PW, 5 is PD, 4 is ES, 3 is
    // EN, 2 is TE and 1 is MA.
    EXPECT_EQ(column("ORIGEM_SOLICITACAO"),
              (std::vector<std::string>{"Manual", "Perfil Cliente", "Pedido Web", "Pedido Desktop",
                                        "Entidade Solicitação", "Entidade Novo", "Telemarketing", "Manual"}));
    // The four codes repeat over the seven requests. Request 7 has i = 6 and 6 % 4 = 2, so A,
    // Aprovada; request 4 has i = 3, so C, Recusada.
    EXPECT_EQ(column("INFO_SITUACAO"), (std::vector<std::string>{"Pendente", "Aprovada", "Em Avaliação", "Pendente",
                                                                 "Recusada", "Aprovada", "Em Avaliação", "Pendente"}));

    // One client; an unknown one is refused and the strip goes back to every client.
    l.edtCliente->SetValue(11);
    l.B_Localiza->click();
    // The period still applies along with the client. Client 11 has only the even request numbers.
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO"), (std::vector<std::string>{"6", "4", "2"}));
    EXPECT_EQ(l.lblCliente->caption(), "REDE BOM PRECO FILIAL 2");
    ui.answer(forms::mrOk);
    l.edtCliente->SetValue(999);
    // The handler is called directly, since SetValue only sets the number. The refusal must put
    // the value back to 0 and return the focus to the edit.
    l.edtClienteExit(l.edtCliente);
    EXPECT_EQ(ui.lastMessage().text, kNaoCadastrado);
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
    EXPECT_EQ(l.edtCliente->Value(), 0);
    EXPECT_TRUE(l.edtCliente->focused());
    l.B_Localiza->click();
    // Value 0 means no client filter, so the eight requests of the period are back.
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO").size(), 8u);
    EXPECT_EQ(l.lblCliente->caption(), "< Todos >");

    // Pending rows in red, the selected one white on dark blue.
    auto& view = *l.gridManutencaoCreditoDBBandedTableView1;
    // Row 1 holds request 7. That leaves row 0, request 20, as an unselected pending row, and row
    // 2, request 6 in evaluation, as one without a colour of its own.
    view.setFocusedRow(1);
    const auto& col = *view.columnByFieldName("MOTIVO");
    EXPECT_EQ(view.cellStyle(0, col).textColor, QColor(255, 0, 0));
    // An invalid QColor means that the style sets no text colour and the grid's normal one is
    // used.
    EXPECT_FALSE(view.cellStyle(2, col).textColor.isValid());
    EXPECT_EQ(view.cellStyle(1, col).textColor, QColor(255, 255, 255));
    EXPECT_EQ(view.cellStyle(1, col).background, QColor(10, 36, 106));
}

TEST_F(SolicitaLimiteCredito, PersonTypeCaptionsAndMasks) {
    struct Case {
        int cliente;
        const char* documento;
        const char* nome;
        const char* cgc;
    };
    // The trailing spaces belong to the captions. The order matters too: client 13 has type E,
    // which sets no captions, so it is expected to show those left by client 11.
    const Case cases[] = {{12, "CPF ", "Nome ", "123.456.789-09"},
                          {11, "CNPJ ", "Razão Social ", "11.222.333/0002-62"},
                          {13, "CNPJ ", "Razão Social ", "X-1"}};  // another type keeps what was there
    // The client code doubles as the request number, which keeps the three requests distinct.
    for (const Case& c : cases) request(c.cliente, c.cliente, "SYSDATE", "P", "MA");
    Lista& l = mostraLista();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cliente);
        // B_Altera opens the request that is current in MainTable, so the row has to be found
        // first.
        ASSERT_TRUE(l.MainTable->locate("CODIGO_CLIENTE", {db::Value(std::int64_t(c.cliente))}));
        ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [&c](forms::Form& f) {
            Detalhe& d = static_cast<Detalhe&>(f);
            EXPECT_EQ(d.LBL_CNPJ->caption(), c.documento);
            EXPECT_EQ(d.LBL_RazaoSocial->caption(), c.nome);
            EXPECT_EQ(d.DBT_CNPJ->caption(), c.cgc);
            d.B_Sair->click();
        });
        l.B_Altera->click();
    }
    // Read after client 13: the field still carries the CNPJ mask, although X-1 was shown
    // unmasked.
    EXPECT_EQ(l.MainTable->fieldByName("CGC").editMask(), "99.999.999/9999-99;0;_");
}

// Figures for client 11: open receivables 120 + 80.5 = 200.5 and open orders 100 + 50 = 150,
// together 350.5, so 1000 - 350.5 = 649.5 is available. The settled receivable of 999, the
// invoiced order of 700 and the cancelled one of 900 do not count. When order 1 is named as the
// one being entered, its 100 drops out and 50 remains.
TEST_F(SolicitaLimiteCredito, CreditSituationOfClientAndNetwork) {
    request(1, 11, "SYSDATE", "P", "MA");
    request(2, 12, "SYSDATE", "P", "MA");
    Lista& l = mostraLista();
    ASSERT_TRUE(l.MainTable->locate("CODIGO_CLIENTE", {db::Value(std::int64_t(11))}));
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        auto& q = *d.Q_Situacao_Cliente;
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_CREDITO_TOTAL").asFloat(), 1000);
        // Stays 0 although the fixture has a category with tolerance 10, as none of the orders
        // names a category.
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOLERANCIA_CTG").asFloat(), 0);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DEBITO_FINANCEIRO").asFloat(), 200.5);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DEBITO_PED_EXIBICAO").asFloat(), 150);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DEBITO_TOTAL").asFloat(), 350.5);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DISPONIVEL_EXIBICAO").asFloat(), 649.5);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_LIMITE_PEDIDO").asFloat(), 300);
        // The limit of client 10, the head office, reached because client 11's CGC_MATRIZ equals
        // client 10's CGC.
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_LIMITE_PEDIDO_REDE").asFloat(), 8000);
        EXPECT_EQ(d.DBT_Dias->caption(), "ATIVO");
        // The same position in DBT_Cliente and DBT_Rede shows the same figure for the client and
        // for its network: 1 is the tolerance, 4 the available value and 5 the order limit.
        EXPECT_EQ(d.DBT_Cliente[1]->caption(), "0,00");
        EXPECT_EQ(d.DBT_Cliente[4]->caption(), "649,50");
        EXPECT_EQ(d.DBT_Cliente[5]->caption(), "300,00");
        EXPECT_EQ(d.DBT_Rede[5]->caption(), "8.000,00");
        EXPECT_TRUE(d.LBL_ColunaRede->visible());
        for (auto* r : d.DBT_Rede) EXPECT_TRUE(r->visible());
        d.B_Sair->click();
    });
    l.B_Altera->click();

    // A person without head office, limit or debt: nulls read as 0 and no network.
    ASSERT_TRUE(l.MainTable->locate("CODIGO_CLIENTE", {db::Value(std::int64_t(12))}));
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        auto& q = *d.Q_Situacao_Cliente;
        // Tested with isNull because the fixture gives client 12 no credit limit, and asFloat
        // would read a null as 0.
        EXPECT_TRUE(q.fieldByName("VALOR_CREDITO_TOTAL").isNull());
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DEBITO_TOTAL").asFloat(), 0);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_DISPONIVEL_EXIBICAO").asFloat(), 0);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_LIMITE_PEDIDO").asFloat(), 0);
        EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_LIMITE_PEDIDO_REDE").asFloat(), 0);
        EXPECT_FALSE(d.LBL_ColunaRede->visible());
        for (auto* r : d.DBT_Rede) EXPECT_FALSE(r->visible());
        d.B_Sair->click();
    });
    l.B_Altera->click();

    // The order being entered is left out of the pending orders when the caller names it.
    EXPECT_EQ(text("SELECT ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(11, 1, 0) FROM DUAL"), "50");
    // NVL replaces a null by -1, so this shows that the debt of a null client is null and not 0.
    EXPECT_EQ(text("SELECT NVL(ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO(NULL), -1) FROM DUAL"), "-1");
}

// DadosCliente opens the form on a new request for a client the order has already fixed. The
// controls that could change the client or start another request must be off during that run and
// on again afterwards.
TEST_F(SolicitaLimiteCredito, RequestFromAnOrderIsLockedToItsClient) {
    Lista& l = criaLista();  // the order form never shows the list
    EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, &l);
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Insert);
        EXPECT_EQ(d.DBT_Origem->caption(), "Pedido Desktop");
        EXPECT_EQ(d.DBT_RazaoSocial->caption(), "REDE BOM PRECO FILIAL 2");
        EXPECT_EQ(d.DBT_CNPJ->caption(), "11.222.333/0002-62");
        EXPECT_FALSE(d.DBE_Codigo->enabled());
        EXPECT_FALSE(d.B_ProcuraCliente->enabled());
        EXPECT_FALSE(d.B_Novo->enabled());
        EXPECT_FALSE(d.Novo1->enabled());
        EXPECT_TRUE(d.LBL_ColunaRede->visible());
        // Client and origin come from the call, so the value is the only thing typed; the request
        // is saved without a reason.
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "3000");
        d.B_Grava->click();
    });
    // Returns only when the modal form has closed, so the saved row and the unlocked controls can
    // be checked right after it.
    l.F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(11, "PD");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(text("SELECT CODIGO_CLIENTE || '|' || ORIGEM || '|' || SITUACAO || '|' || VALOR_SOLICITADO "
                   "FROM ORVEX_FIN.LIMITE_SOLICITACAO"),
              "11|PD|P|3000");
    // It is the same form object that the list uses for its own requests. If the locks stayed on,
    // the next request started from the list could not choose a client.
    Detalhe& d = detalhe();
    EXPECT_TRUE(d.DBE_Codigo->enabled());
    EXPECT_TRUE(d.B_ProcuraCliente->enabled());
    EXPECT_TRUE(d.B_Novo->enabled());
    EXPECT_TRUE(d.Novo1->enabled());

    // The form belongs to its list and goes with it.
    EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito_Detalhe, &d);
    // From here l and d are dead references. Only the two global pointers may be examined, and
    // both must have been cleared by the destructors.
    lista.reset();
    EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito_Detalhe, nullptr);
    EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
}

// The form must be locked while it shows situation A and unlocked once closed, since the same
// object opens the next request, which may still be open to change.
TEST_F(SolicitaLimiteCredito, ApprovedRequestIsReadOnlyUntilClosed) {
    // Inserted by the owner, because a request made through the form starts as pending.
    request(1, 12, "SYSDATE", "A", "MA");
    Lista& l = mostraLista();
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        EXPECT_EQ(d.DBT_Situacao->caption(), "Aprovada");
        for (forms::Control* c :
             {static_cast<forms::Control*>(d.DBE_LimiteSolicitado), static_cast<forms::Control*>(d.DBM_Motivo),
              static_cast<forms::Control*>(d.B_Grava), static_cast<forms::Control*>(d.DBE_Codigo),
              static_cast<forms::Control*>(d.B_ProcuraCliente)})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_FALSE(d.Grava1->enabled());
        d.B_Sair->click();
    });
    l.B_Altera->click();
    Detalhe& d = detalhe();
    for (forms::Control* c :
         {static_cast<forms::Control*>(d.DBE_LimiteSolicitado), static_cast<forms::Control*>(d.DBM_Motivo),
          static_cast<forms::Control*>(d.B_Grava), static_cast<forms::Control*>(d.DBE_Codigo)})
        EXPECT_TRUE(c->enabled()) << c->name();
    EXPECT_TRUE(d.Grava1->enabled());
}

// One form run goes through each refusal in turn and ends with a successful save. What was typed
// before a refusal must still be there at the end.
TEST_F(SolicitaLimiteCredito, RefusedInputAndFailingSaveKeepTheForm) {
    Lista& l = mostraLista();
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [this](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        // The reason stops at 128 characters; a negative value is refused.
        forms::testing::typeText(*d.DBM_Motivo, std::string(140, 'x'));
        // Of the 140 typed characters the last 12 are dropped at the control, so the text already
        // fits when it is saved.
        EXPECT_EQ(d.DBM_Motivo->text().size(), 128u);
        ui.answer(forms::mrOk);
        d.DBE_LimiteSolicitado->setFocus();
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "-10");
        // setActiveControl gives false when the control being left refuses to let go. The -10 must
        // not reach the table, so the field is still null.
        EXPECT_FALSE(d.setActiveControl(d.DBE_Codigo));
        EXPECT_TRUE(d.MainTable->fieldByName("VALOR_SOLICITADO").isNull());
        // Cleared first, since typeText would otherwise type next to the refused text.
        d.DBE_LimiteSolicitado->setText("");
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "150");
        ASSERT_TRUE(d.setActiveControl(d.DBE_Codigo));

        // A client that is not registered is refused on save.
        forms::testing::typeText(*d.DBE_Codigo, "77");
        // Code 77 was accepted while typing; the refusal comes from the save, which puts the focus
        // back on the code and writes no row.
        ui.answer(forms::mrOk);
        d.B_Grava->click();
        EXPECT_EQ(ui.lastMessage().text, kNaoCadastrado);
        EXPECT_TRUE(d.DBE_Codigo->focused());
        EXPECT_EQ(requests(), 0);

        // A failing database rolls the save back; the typed values stay.
        d.DBE_Codigo->setText("");
        forms::testing::typeText(*d.DBE_Codigo, "10");
        // From here the program's session fails on this insert. The owner session is separate, so
        // requests() can still count the rows.
        session->failOn = "INSERT INTO ORVEX_FIN.LIMITE_SOLICITACAO";
        d.B_Grava->click();
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(requests(), 0);
        // The table must remain in edit state, or the second click on B_Grava would have nothing
        // to save.
        EXPECT_TRUE(d.MainTable->editing());
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_SOLICITADO").asFloat(), 150);
        EXPECT_EQ(d.MainTable->fieldByName("MOTIVO").asString(), std::string(128, 'x'));
        // With the failure removed, the same values are saved without typing anything again.
        session->failOn.clear();
        d.B_Grava->click();
    });
    l.B_Novo->click();
    // A single row must come back, which also shows that the failed attempt left nothing behind.
    // 150 and the 128 characters were typed before both refusals.
    EXPECT_EQ(text("SELECT CODIGO_CLIENTE || '|' || VALOR_SOLICITADO || '|' || LENGTH(MOTIVO) "
                   "FROM ORVEX_FIN.LIMITE_SOLICITACAO"),
              "10|150|128");
}

// Two requests with high numbers are enough to tell the listed rows from the new one. The steps
// share one list, so each depends on the client filter and the rows left by the step before.
TEST_F(SolicitaLimiteCredito, LookupsDeleteDoubleClickAndListing) {
    request(101, 12, "SYSDATE", "P", "MA");
    request(102, 11, "SYSDATE", "E", "TE");
    Lista& l = mostraLista();

    // F3 in the client edit opens the client lookup; the chosen code fills the strip.
    ui.onModal("F_PesquisaGlobal5", [](forms::Form& f) {
        auto& w = static_cast<TF_PesquisaGlobal5&>(f);
        EXPECT_EQ(w.Query.fieldCount(), 3);
        EXPECT_EQ(w.Query.field(1).fieldName(), "Razão Social");
        // By name the rows are EXTERIOR, JOAO DA SILVA, REDE BOM PRECO FILIAL 2 and REDE BOM PRECO
        // S.A., numbered from 0, so row 3 is client 10.
        w.DBGrid1->setFocusedRow(3);  // ordered by legal name: the head office last
        w.B_OK->click();
    });
    l.edtCliente->setFocus();
    forms::testing::pressKey(*l.edtCliente, 114);
    EXPECT_EQ(l.edtCliente->Value(), 10);
    EXPECT_EQ(l.lblCliente->caption(), "REDE BOM PRECO S.A.");
    // Without this the list would stay limited to client 10, which has no requests, and the next
    // step would find no current row.
    l.edtCliente->setText("");
    l.B_Localiza->click();

    // A double click changes the current request; the form's lookup writes another client.
    l.MainTable->first();
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [this](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
        // The client of an existing request cannot be changed; only a new one takes a code.
        EXPECT_FALSE(d.DBE_Codigo->enabled());
        d.B_Sair->click();
    });
    l.gridManutencaoCreditoDBBandedTableView1->onDblClick(l.gridManutencaoCreditoDBBandedTableView1);
    EXPECT_EQ(ui.modalRuns().back(), "F_Solicita_Alteracao_Limite_Credito_Detalhe");

    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [this](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        // The situation beside the request follows the client typed.
        forms::testing::typeText(*d.DBE_Codigo, "11");
        // Leaving the code loads the figures of client 11, a branch: its limit of 1000 and the
        // network column.
        ASSERT_TRUE(d.setActiveControl(d.DBE_LimiteSolicitado));
        EXPECT_EQ(d.DBT_Cliente[0]->caption(), "1.000,00");
        EXPECT_TRUE(d.LBL_ColunaRede->visible());
        // Registered inside the outer handler because the lookup opens on top of the form that is
        // already running.
        ui.onModal("F_PesquisaGlobal5", [](forms::Form& w) {
            static_cast<TF_PesquisaGlobal5&>(w).DBGrid1->setFocusedRow(1);  // JOAO DA SILVA
            static_cast<TF_PesquisaGlobal5&>(w).B_OK->click();
        });
        d.B_ProcuraCliente->click();
        EXPECT_EQ(d.DBT_RazaoSocial->caption(), "JOAO DA SILVA");
        EXPECT_EQ(d.LBL_CNPJ->caption(), "CPF ");
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 12);
        // Client 12 has no limit, shown as 0,00, and no head office, so the network column set up
        // for client 11 has to disappear again.
        EXPECT_EQ(d.DBT_Cliente[0]->caption(), "0,00");
        EXPECT_FALSE(d.LBL_ColunaRede->visible());
        // Text that is no client code is refused where it is typed.
        d.DBE_Codigo->setFocus();
        d.DBE_Codigo->setText("");
        forms::testing::typeText(*d.DBE_Codigo, "abc");
        // Unlike an unknown number, text that cannot be converted raises an exception, so it
        // arrives in errors and not as a message. The 12 written by the lookup stays in the field.
        EXPECT_FALSE(d.setActiveControl(d.DBE_LimiteSolicitado));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 12);
        d.DBE_Codigo->setText("");
        forms::testing::typeText(*d.DBE_Codigo, "12");
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "10");
        d.B_Grava->click();
    });
    l.B_Novo->click();
    // Request 101 from the start and the one just saved.
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_FIN.LIMITE_SOLICITACAO WHERE CODIGO_CLIENTE = 12"), "2");

    // Delete asks first; No keeps the request.
    ASSERT_TRUE(l.MainTable->locate("ID_LIMITE_SOLICITACAO", {db::Value(std::int64_t(102))}));
    // The answer is queued before the click. Three requests exist at this point: 101, 102 and the
    // new one, and with No all three must remain.
    ui.answer(forms::mrNo);
    l.B_Exclui->click();
    EXPECT_EQ(requests(), 3);
    ui.answer(mrYes);
    l.B_Exclui->click();
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = 102"), "0");

    // The listing prints the banded view under the window's caption.
    std::string title;
    ui.onModal("F_Preview", [&](forms::Form& f) {
        auto& preview = dynamic_cast<TF_Preview&>(f);
        // The caption is copied while the preview is open, as the report cannot be relied on after
        // the form closes. A report of another type makes the dynamic_cast throw.
        title = dynamic_cast<TF_Listagem5&>(*preview.ppViewer1->report()).QRLabel1->caption();
        f.close();
    });
    l.B_Print->click();
    EXPECT_EQ(title, "Listagem Solicitação de Limite de Crédito");
}

// The demo database: its requests fill the list, and a new request takes
// the next key after them. With ORVEX_SCREENS naming a folder the list and
// the form are drawn there.
TEST_F(SolicitaLimiteCredito, DemoRequestsAndWindowsDrawnToPictures) {
    // The program is moved from the fixture's session to the demo one; run() and the forms work on
    // the demo database from here on, while value() and requests() would still read the fixture's.
    database.setHandle(nullptr);
    const std::string uri = "file:credito_demo?mode=memory&cache=shared";
    auto demoOwner = oracle::openOwner(uri);
    erp::demo::createDemoDatabase(*demoOwner, "papel", "senha");
    auto demo = oracle::openEmbedded({uri, "BRUNO", "senha"});
    database.setHandle(demo.get());
    run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");

    Lista& l = mostraLista();
    forms::application().processMessages();
    ASSERT_TRUE(l.visible());
    // The default period would show only today's requests. Going back 21 days brings in all seven,
    // again with the oldest first, so their numbers run down.
    l.edtDataInicial->setDate({l.edtDataFinal->date().days - 21});
    l.B_Localiza->click();
    EXPECT_EQ(column("ID_LIMITE_SOLICITACAO"), (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1"}));
    forms::testing::checkLayout(l, "TF_Solicita_Alteracao_Limite_Credito.png");

    ASSERT_TRUE(l.MainTable->locate("ID_LIMITE_SOLICITACAO", {db::Value(std::int64_t(1))}));
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Solicita_Alteracao_Limite_Credito_Detalhe.png");
        f.close();
    });
    l.B_Altera->click();
    ASSERT_TRUE(l.MainTable->locate("ID_LIMITE_SOLICITACAO", {db::Value(std::int64_t(4))}));
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_Solicita_Alteracao_Limite_Credito_Detalhe_Aprovada.png");
        f.close();
    });
    l.B_Altera->click();
    // Request 4 is still the current row of the list when this run starts, which is what makes the
    // check for leftover text meaningful.
    ui.onModal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [](forms::Form& f) {
        Detalhe& d = static_cast<Detalhe&>(f);
        // Nothing of the row that was current before the request shows in it.
        EXPECT_EQ(d.DBM_Motivo->text(), "");
        EXPECT_TRUE(d.MainTable->fieldByName("MOTIVO").isNull());
        forms::testing::typeText(*d.DBE_LimiteSolicitado, "12000");
        d.DBM_Motivo->setFocus();
        forms::testing::typeText(*d.DBM_Motivo, "PEDIDO DE NATAL");
        forms::testing::checkLayout(f, "TF_Solicita_Alteracao_Limite_Credito_Detalhe_Pedido.png");
        d.B_Grava->click();
    });
    l.F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(403, "PD");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Asked on the demo session, as text() would query the fixture's database. The demo requests
    // end at 7, so the new key must be 8.
    EXPECT_EQ(db::toText(onlyValue(*demo,
                                   "SELECT MAX(ID_LIMITE_SOLICITACAO) FROM ORVEX_FIN.LIMITE_SOLICITACAO "
                                   "WHERE ORIGEM = 'PD' AND CODIGO_CLIENTE = 403")),
              "8");
    // Done here and not left to TearDown: demo and demoOwner are locals that end with this
    // function, and neither the list nor the handle may still use them then.
    lista.reset();
    database.setHandle(nullptr);
}

}  // namespace
}  // namespace commercial::test
