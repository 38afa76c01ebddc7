// The customer check of a load: the registry's answers mapped onto the order,
// the customer's occurrences and blocks and the coloured table; which orders
// are consulted; and the release of orders that could not be consulted.
#include "erp/demo/DemoData.h"
#include "integrations/U_ExpedicaoLogin.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "integrations/U_SEFAZ.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/Render.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "tests/integrations/RegistryFixture.h"

#include "platform/db/Convert.h"

#include <memory>

namespace integrations::test {
namespace {

using forms::colors::black;
using forms::colors::green;
using forms::colors::red;

// Fixture for the customer check: load 70, two order categories, one employee and a gateway that
// answers by tax number. Tests add customers and orders, run the window and read back the log, the
// tables and the public result fields.
class ConsultaClienteSefaz : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // Category 1 leaves the flag NULL and its orders are consulted; category 2 sets it to 0
        // and its orders are skipped. NULL therefore has to count as switched on.
        run("INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ) "
            "VALUES (1, NULL)");
        run("INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ) "
            "VALUES (2, 0)");
        run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (70, 'L')");
        // BRUNO holds the release right from the start. SUPER has no employee row until the
        // release test inserts one.
        run("INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) "
            "VALUES (1, 'BRUNO', 1)");
        // Each customer's tax number picks the gateway's answer.
        gateway.handler = [this](const testsupport::HttpRequestSeen& seen) {
            testsupport::HttpAnswer a;
            const std::string target = QUrl::fromPercentEncoding(seen.target).toStdString();
            const auto at = target.find("CNPJConsCad=");
            // 12 is the length of "CNPJConsCad=". For "CNPJConsCad=101&..." the text between it
            // and the next ampersand is "101". If no ampersand follows, the count is larger than
            // the rest and substr stops at the end.
            const std::string cnpj = target.substr(at + 12, target.find('&', at) - at - 12);
            // operator[] adds an empty entry for a number without a scripted answer, and the empty
            // body then becomes HTTP 500. Customer 304 with number "103" relies on this.
            a.body = QByteArray::fromStdString(respostas[cnpj]);
            if (a.body.isEmpty()) a.status = 500;
            return a;
        };
        respostas["100"] = registro111("1");
        respostas["101"] = registro111("0");
        respostas["102"] =
            "<retConsCad><infCons><cStat>259</cStat><xMotivo>Nao cadastrado</xMotivo></infCons></retConsCad>";
        // Sent with the default status but not XML at all, so it tests an error in the reply's
        // content, as opposed to a failed HTTP request.
        respostas["104"] = "EspdManNFeException: sem certificado";
        window.reset(forms::Form::create<TF_ExpedicaoNovoConsultaClienteSefaz>(nullptr));
    }
    void TearDown() override {
        window.reset();
        RegistryFixture::TearDown();
    }
    // The tax number given here selects the gateway's answer. The generated name "Cliente 301" is
    // matched character by character in the table test, so changing it changes the expected rows.
    void cliente(int codigo, const std::string& cgc, const std::string& tipo = "J") {
        run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, NOME_FANTAZIA, TIPO_PESSOA, UF) VALUES (:c, :g, :n, "
            ":t, 'SP')",
            {{"c", std::int64_t(codigo)}, {"g", cgc}, {"n", "Cliente " + std::to_string(codigo)}, {"t", tipo}});
    }
    // The defaults make an order that is consulted: category 1, load 70 and expedition place L.
    // Tests override just the argument whose effect they check.
    void pedido(int numero, int codigoCliente, int categoria = 1, int romaneio = 70, const char* local = "L") {
        run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (:p, 1, :c, :k, :r, :l)",
            {{"p", std::int64_t(numero)},
             {"c", std::int64_t(codigoCliente)},
             {"k", std::int64_t(categoria)},
             {"r", std::int64_t(romaneio)},
             {"l", std::string(local)}});
    }
    // Adds one row to the block history. In the tests B blocks, L releases and the row with the
    // latest date decides. Date and type are pasted into the statement, so pass literals only.
    void bloqueio(int codigoCliente, const char* tipo, const char* data) {
        run(std::string(
                "INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, "
                "TIPO) VALUES (ORVEX_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, :c, TO_DATE('") +
                data + "', 'DD/MM/YYYY'), '" + tipo + "')",
            {{"c", std::int64_t(codigoCliente)}});
    }
    // An order whose state was not written reads as empty text, which the tests use to show that
    // the check passed it by.
    std::string situacao(int numero) {
        return db::toText(value("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                                std::to_string(numero)));
    }
    std::int64_t count(const std::string& sql) { return std::get<std::int64_t>(value(sql)); }
    // Shows the window as the load's release does and lets the check run.
    void libera(double romaneio, forms::testing::ScriptedUi& ui) {
        // Opens the window directly and so bypasses gerenciaConsultaClienteSefaz, which decides
        // whether there is anything to consult. The check starts when the window is activated, so
        // romaneioConsulta must be set before showModal.
        ui.onModal("F_ExpedicaoNovoConsultaClienteSefaz", [&](forms::Form& f) { f.setModalResult(forms::mrOk); });
        window->romaneioConsulta = romaneio;
        window->showModal();
    }
    // The log as pairs of text and colour, taken after the run.
    std::vector<std::pair<std::string, unsigned>> linhas() {
        std::vector<std::pair<std::string, unsigned>> out;
        for (int i = 0; i < window->redtResultado->lineCount(); ++i)
            out.emplace_back(window->redtResultado->line(i), window->redtResultado->lineColor(i));
        return out;
    }

    // Gateway answers by tax number, filled in SetUp and read by the handler at the time of each
    // request.
    std::map<std::string, std::string> respostas;
    std::unique_ptr<TF_ExpedicaoNovoConsultaClienteSefaz> window;
};

// One order per answer of the registry, in order number order.
TEST_F(ConsultaClienteSefaz, MapsEachAnswerOntoTheOrderTheHistoryAndTheTable) {
    // One customer with one order: what goes in, then the state, table text, colour, occurrence
    // text and block expected. An empty situacao means that the order is left unwritten.
    struct Case {
        int codigo;
        std::string cgc, tipo;
        const char* situacao;
        const char* texto;
        unsigned cor;
        const char* historico;  // empty: no occurrence
        bool bloqueia;
    };
    const char* automatica = "Consulta Automática Sefaz";
    const char* semConexao =
        "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com "
        "conexão na Internet.";
    // Numbers "105" and "106" have no scripted answer and would give HTTP 500 if asked. That 306
    // is still shown as enabled and 307 as blocked shows that a natural person and an already
    // blocked customer are settled without the gateway.
    const Case cases[] = {
        {301, "100", "J", "H", " HABILITADO      |     NÃO    |", green, automatica, false},
        {302, "101", "J", "B", " BLOQUEADO       |     SIM    |", red, automatica, true},
        {303, "102", "J", "H", " ISENTO          |     NÃO    |", green, automatica, false},
        {304, "103", "J", "N", " NAO CONSULTADO  |     NÃO    |", black, semConexao, false},  // HTTP 500
        {305, "104", "J", "N", " NAO CONSULTADO  |     NÃO    |", black, semConexao, false},  // error reply
        {306, "105", "F", "H", " HABILITADO      |     NÃO    |", green, "", false},
        {307, "106", "J", "", " NAO CONSULTADO  |     SIM    |", red, "", true},  // blocked before
    };
    int numero = 3001;
    for (const Case& k : cases) {
        cliente(k.codigo, k.cgc, k.tipo);
        pedido(numero++, k.codigo);
    }
    // The two histories mirror each other: 307 was released and later blocked, so it counts as
    // blocked; 301 was blocked and later released, so it is consulted.
    bloqueio(307, "L", "01/01/2020");
    bloqueio(307, "B", "01/02/2020");
    bloqueio(301, "B", "01/01/2020");
    bloqueio(301, "L", "01/02/2020");

    forms::testing::ScriptedUi ui;
    libera(70, ui);

    EXPECT_TRUE(window->bloqueado);
    // The codes of the blocked customers, joined by a carriage return in order sequence: 302 from
    // the gateway's answer, 307 from its history.
    EXPECT_EQ(window->sMsg, "302\r307");
    // Counts 304 and 305, whose requests failed. 307 also shows NAO CONSULTADO but is not counted,
    // because its block had already settled it.
    EXPECT_EQ(window->qtdeNaoConsultado, 2);
    EXPECT_EQ(window->lblConsultandoRomaneio->caption(), "Consultando o Romaneio... 70");
    EXPECT_EQ(window->barraProgressoConsulta->max(), 7);
    EXPECT_EQ(window->barraProgressoConsulta->position(), 7);
    const auto table = linhas();
    // Three heading lines, seven orders and the closing rule: 11 lines.
    ASSERT_EQ(table.size(), 3u + std::size(cases) + 1u);
    EXPECT_EQ(table[1].first, "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |");
    numero = 3001;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        // The row has fixed columns, 8 characters for the order and 31 for the customer. With the
        // three bars that makes 42 characters before the state column.
        const std::string prefixo = "|    " + std::to_string(numero) + "|     " + std::to_string(k.codigo) +
                                    "-Cliente " + std::to_string(k.codigo) + "           |";
        EXPECT_EQ(table[3 + i].first, prefixo + k.texto) << k.codigo;
        EXPECT_EQ(table[3 + i].second, k.cor) << k.codigo;
        // This is where numero moves on to the next order, so the prefix above has to be built
        // first.
        EXPECT_EQ(situacao(numero++), k.situacao) << k.codigo;
        const std::string ocorrencias =
            "FROM ORVEX_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = " + std::to_string(k.codigo);
        if (*k.historico) {
            EXPECT_EQ(count("SELECT COUNT(1) " + ocorrencias), 1) << k.codigo;
            EXPECT_EQ(db::toText(value("SELECT HISTORICO " + ocorrencias)), k.historico) << k.codigo;
            EXPECT_EQ(db::toText(value("SELECT TIPO_CONSULTA || TIPO_OCORRENCIA || USUARIO " + ocorrencias)),
                      "Z0BRUNO");
        } else {
            EXPECT_EQ(count("SELECT COUNT(1) " + ocorrencias), 0) << k.codigo;
        }
    }
    EXPECT_EQ(table.back().first, "+--------+-------------------------------+-----------------+------------+");
    // The reply is kept with the occurrence; a failed request keeps nothing.
    EXPECT_EQ(db::toText(value("SELECT NOME_ARQUIVO FROM ORVEX_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 301"))
                  .substr(0, 3),
              "100");
    EXPECT_TRUE(db::isNull(value("SELECT NOME_ARQUIVO FROM ORVEX_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 304")));
    // An inactive answer writes its own block row, and that row makes later orders of the same
    // customer count as blocked.
    EXPECT_EQ(db::toText(value("SELECT MOTIVO || '/' || TIPO || '/' || TIPO_MOTIVO FROM "
                               "ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = 302")),
              "NEGATIVADO - INATIVO NA SEFAZ/B/7");
    forms::testing::checkLayout(*window, "TF_ExpedicaoNovoConsultaClienteSefaz.png");
}

// Two effects between orders of one load: a block written for the first order is seen by the
// second, and an order whose database step fails does not stop those after it.
TEST_F(ConsultaClienteSefaz, TwoOrdersOfAnInactiveCustomerAndAFailingStep) {
    cliente(302, "101");
    cliente(301, "100");
    pedido(3001, 302);
    pedido(3002, 302);
    pedido(3003, 301);
    forms::testing::ScriptedUi ui;
    libera(70, ui);
    // The customer is listed once per order, not once per customer.
    EXPECT_EQ(window->sMsg, "302\r302");
    EXPECT_EQ(gateway.requests.size(), 2u);  // the second order of 302 found the new block
    EXPECT_EQ(count("SELECT COUNT(1) FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 1);
    // Index 4 is the second order, after three heading lines and the first order. The 42
    // characters cut off are the order and customer columns.
    EXPECT_EQ(window->redtResultado->line(4).substr(42), " NAO CONSULTADO  |     SIM    |");

    // A step that fails leaves its customer not consulted and the check goes on.
    run("DELETE ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    session->failOn = "INSERT INTO ORVEX_FIN.OCORRENCIA_CLIENTE";
    libera(70, ui);
    session->failOn.clear();
    // All three orders hit the failing insert. The inactive answer for 302 does not set bloqueado
    // this time, so a failed step counts as not consulted and never as blocked.
    EXPECT_EQ(window->qtdeNaoConsultado, 3);
    EXPECT_FALSE(window->bloqueado);
    EXPECT_EQ(window->redtResultado->line(3), "***ERRO NA CONSULTA A SEFAZ***");
    EXPECT_EQ(window->redtResultado->lineColor(3), red);
    // Three heading lines, one error line per order in place of its row, and the closing rule.
    EXPECT_EQ(window->redtResultado->lineCount(), 7);
}

// Covers what is left out: a category without the check, a load without orders, orders of another
// expedition place and a load with no place at all.
TEST_F(ConsultaClienteSefaz, WhichOrdersAreConsulted) {
    cliente(301, "100");
    pedido(3001, 301, 2);  // category without the check
    forms::testing::ScriptedUi ui;
    // Stale values from an earlier run. The call resets bloqueado even when it opens no window,
    // but leaves sMsg as it was, so sMsg means something only after a check has run.
    window->sMsg = "antes";
    window->bloqueado = true;
    window->gerenciaConsultaClienteSefaz(70);
    EXPECT_TRUE(ui.modalRuns().empty());
    EXPECT_FALSE(window->bloqueado);
    EXPECT_EQ(window->sMsg, "antes");
    window->gerenciaConsultaClienteSefaz(71);  // no orders at all
    EXPECT_TRUE(ui.modalRuns().empty());

    // A load shipped from the mixed place consults only its orders of place L.
    run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (72, 'M')");
    pedido(3002, 301, 1, 72, "L");
    pedido(3003, 301, 1, 72, "M");
    ui.onModal("F_ExpedicaoNovoConsultaClienteSefaz", [&](forms::Form& f) {
        // Activating again (back from another window) does not consult again.
        window->FormActivate(&f);
        f.setModalResult(forms::mrOk);
    });
    window->gerenciaConsultaClienteSefaz(72);
    EXPECT_EQ(ui.modalRuns().size(), 1u);
    // One request, although the load has two orders and the window was activated twice.
    EXPECT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(situacao(3002), "H");
    EXPECT_EQ(situacao(3003), "");
    EXPECT_EQ(linhas().size(), 5u);

    // A load without expedition place lists none.
    run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (73)");
    pedido(3004, 301, 1, 73);
    // Order 3004 has place L itself; it is the missing place on the load that leaves the list
    // empty.
    libera(73, ui);
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].first, "NÃO EXISTEM PEDIDOS PARA CONSULTAR");
}

TEST_F(ConsultaClienteSefaz, ReleasingUnconsultedOrdersNeedsTheRightAndThePassword) {
    forms::testing::ScriptedUi ui;
    // Queues the login dialog's script. User and password are captured by value because the script
    // runs later, when the parameters of this lambda are gone.
    const auto typed = [&](const std::string& user, const std::string& password) {
        ui.onModal("F_ExpedicaoLogin", [user, password](forms::Form& f) {
            auto& login = static_cast<TF_ExpedicaoLogin&>(f);
            EXPECT_EQ(login.Usuario->text(), "BRUNO");
            login.Usuario->setText(user);
            login.Senha->setText(password);
            login.B_OK->click();
        });
    };
    typed("BRUNO", kSenhaBruno);
    EXPECT_TRUE(window->validarPedidosSemConsulta());

    typed("BRUNO", "errada");
    ui.answer(forms::mrOk);
    // A wrong password gives a message and false, and the caller carries on; a missing right
    // further down throws db::Abort instead.
    EXPECT_FALSE(window->validarPedidosSemConsulta());
    EXPECT_EQ(ui.lastMessage().text, "Senha e usuário não combinam !");

    // An emptied or blank user is refused as a wrong password is, never let in as the owner.
    for (const char* blank : {"", "  "}) {
        typed(blank, "errada");
        ui.answer(forms::mrOk);
        EXPECT_FALSE(window->validarPedidosSemConsulta()) << "'" << blank << "'";
        EXPECT_EQ(ui.lastMessage().text, "Senha e usuário não combinam !");
    }

    // The supervisor who types the password must hold the right as well.
    typed("SUPER", kSenhaSupervisor);
    ui.answer(forms::mrOk);
    // The password was correct, but SUPER has no employee row yet, so the right is checked for the
    // person who typed it and not for the session's user.
    EXPECT_THROW(window->validarPedidosSemConsulta(), db::Abort);
    EXPECT_EQ(ui.lastMessage().text, "Usuário sem permissão para Liberar Romaneio");
    run("INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) "
        "VALUES (2, 'SUPER', 1)");
    // The user name is typed in lower case and still matches the row stored as SUPER.
    typed("super", kSenhaSupervisor);
    EXPECT_TRUE(window->validarPedidosSemConsulta());

    // Without the right: a warning and no password dialog.
    run("UPDATE ORVEX_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'BRUNO'");
    // Taken before the call so that the unchanged number afterwards proves that no login dialog
    // was opened.
    const auto runs = ui.modalRuns().size();
    ui.answer(forms::mrOk);
    EXPECT_THROW(window->validarPedidosSemConsulta(), db::Abort);
    EXPECT_EQ(ui.modalRuns().size(), runs);
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
}

// Today's demo load: a customer the gateway cannot be asked about, a natural
// person and a blocked customer.
TEST(ConsultaClienteSefazDemo, ShowsBlockedEnabledAndNotConsultedRows) {
    // This test has no fixture, so it prepares Qt, the packages and the driver itself before it
    // opens a database.
    forms::testing::ensureQtApplication();
    erp::registerPackages();
    oracle::registerDriver();
    const std::string uri = "file:integrations_demo?mode=memory&cache=shared";
    // A shared in-memory database exists as long as a connection to it is open, so owner must stay
    // alive until the end of the test.
    auto owner = oracle::openOwner(uri);
    erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
    db::Database database{"Data_Base"};
    database.setDriverName("ORACLE");
    database.setParams({"SERVER NAME=" + uri, "USER NAME=BRUNO", "PASSWORD=Senha-Mista9"});
    database.open();
    std::vector<db::BoundParam> none;
    database.session().execute("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", none);
    {
        // ui and window live in an inner scope, so both are destroyed before the database they
        // work with is closed.
        forms::testing::ScriptedUi ui;
        std::unique_ptr<TF_ExpedicaoNovoConsultaClienteSefaz> window(
            forms::Form::create<TF_ExpedicaoNovoConsultaClienteSefaz>(nullptr));
        ui.onModal("F_ExpedicaoNovoConsultaClienteSefaz", [&](forms::Form& f) {
            forms::testing::checkLayout(f, "TF_ExpedicaoNovoConsultaClienteSefaz_demo.png");
            f.setModalResult(forms::mrOk);
        });
        window->gerenciaConsultaClienteSefaz(5);
        EXPECT_TRUE(window->bloqueado);
        EXPECT_EQ(window->sMsg, "303");
        EXPECT_EQ(window->qtdeNaoConsultado, 1);
        // Three heading lines, three orders and the closing rule; the orders begin at index 3.
        ASSERT_EQ(window->redtResultado->lineCount(), 7);
        EXPECT_NE(window->redtResultado->line(3).find("NAO CONSULTADO  |     NÃO"), std::string::npos);
        EXPECT_NE(window->redtResultado->line(4).find("HABILITADO"), std::string::npos);
        EXPECT_NE(window->redtResultado->line(5).find("NAO CONSULTADO  |     SIM"), std::string::npos);
    }
    database.close();
}

}  // namespace
}  // namespace integrations::test
