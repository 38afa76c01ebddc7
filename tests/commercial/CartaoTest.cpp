// Card payments of orders over a loopback acquirer: the REST engine (log
// situations, URLs, bodies, authentication, expiry rule, redirects, TLS), the
// card operations (checks, amounts, partial capture path, token renewal),
// the reply processing with its writes and refusals, and the history window.
#include "commercial/CieloApiCheckout.h"
#include "commercial/MarventoCheckoutApiConn.h"
#include "commercial/U_HistoricoTransacaoPagamento.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "erp/demo/DemoData.h"
#include "host/InstallationSettings.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Embedded.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace commercial::test {
namespace {

using testsupport::HttpAnswer;
using testsupport::HttpRequestSeen;
using testsupport::LoopbackHttpServer;

// Labels the body as JSON whatever it holds. Several tests pass plain text or nothing, to see how
// the engine treats such replies.
HttpAnswer answer(int status, const QByteArray& body) {
    HttpAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = "application/json";
    return a;
}

// ORVEX_NET_FIXTURES has to be defined by the build as a string literal. The folder holds the
// certificate, key and CA files of the TLS test.
const QString fixtures = QStringLiteral(ORVEX_NET_FIXTURES);
// Named constants, because the log test searches everything logged for these exact texts.
const char* const kSenhaApi = "Segredo-Da-Api-9";
const char* const kTokenApi = "token-vigente-123";

// Resources of API 1 and their service paths.
const std::map<std::string, std::string> kRecursos = {
    {"CriarLinkPagamento", "api/public/v1/products"},
    {"AtualizarLinkPagamento", "api/public/v1/products"},
    {"ConsultarLinkPagamento", "api/public/v1/products"},
    {"ExcluirLinkPagamento", "api/public/v1/products"},
    {"ConsultarPagamentoIDLink", "api/public/v1/products"},
    {"ConsultarPagamentoCheckoutOrderNumber", "api/public/v2/orders"},
    {"CapturarTransacao", "api/public/v2/orders"},
    {"CancelarTransacao", "api/public/v2/orders"},
    {"Token", "api/public/v2/token"},
};

// Base of the engine, operation and reply tests. Each test gets its own in-memory database,
// reached through two sessions: `owner` seeds and inspects the tables directly, while `database`
// is the VENDEDOR login that the code under test works through. Helpers add an API, orders, card
// history and invoice titles; the test then runs an operation against a loopback server and reads
// the rows and requests it left.
class Cartao : public testing::Test {
protected:
    // Order matters here: the driver is registered before any session opens, the schema exists
    // before users and rows are added, and the environment and settings are in place before the
    // VENDEDOR login opens.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        erp::registerPackages();
        oracle::registerDriver();
        // A fresh number names a separate database for each test, so no rows carry over. The
        // shared cache lets both sessions open the same in-memory data under that name.
        static std::atomic<int> counter{0};
        uri = "file:cartao_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::createSchema(*owner);
        oracle::createUser(*owner, "VENDEDOR", "senha");
        oracle::createRole(*owner, "ORVEX_USER", "Papel-Cartao1");
        // Must equal the password given to createRole just above.
        setenv("ORVEX_ROLE_PASSWORD", "Papel-Cartao1", 1);
        // Points the configuration folder at a temporary one before the first settings file is
        // written, so a test run leaves the user's own settings alone.
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        writeSettings({});
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=VENDEDOR", "PASSWORD=senha"});
        database.open();
        // Kind 1 is tied to API 1 with the integration switched on. Kind 2 below names the same
        // API but has TIPO_INTEGRACAO_API 0, which the operations must refuse as not configured
        // for the checkout.
        ownerRun(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
            "ID_INTEGRACAO_API, PREC_ACRESC_PRE_AUTORIZADO) VALUES (1, 'CARTAO CIELO', 'CT', 1, 1, 0)");
        ownerRun(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
            "ID_INTEGRACAO_API) VALUES (2, 'CARTAO MANUAL', 'CT', 0, 1)");
    }
    void TearDown() override { database.close(); }

    // emplace adds the five-second timeout just when the caller gave none, so a test that passes
    // its own value, such as 1, keeps it.
    void writeSettings(std::map<std::string, std::string> values) {
        values.emplace("rest/timeout_seconds", "5");
        settings::writeSettingsFile(values);
    }

    // Runs as the schema owner, so seeding does not depend on what the VENDEDOR login may do.
    void ownerRun(const std::string& sql) {
        std::vector<db::BoundParam> none;
        owner->execute(sql, none);
    }
    // Throws unless the query yields exactly one row with one column. Tests lean on this: reading
    // SITUACAO from the log without a WHERE also proves that a single log row was written.
    db::Value value(const std::string& sql) {
        std::vector<db::BoundParam> none;
        auto rs = owner->execute(sql, none);
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    std::string text(const std::string& sql) { return db::toText(value(sql)); }
    double number(const std::string& sql) { return db::toFloat(value(sql), sql); }
    int count(const std::string& table) { return int(number("SELECT COUNT(*) FROM " + table)); }

    // API 1 at the server's base (with a trailing "/" when asked), its resources.
    void api(const QString& base, bool barraFinal = false, const char* validade = "SYSDATE + 1") {
        // The user name is stored with blanks around it on purpose; the Basic header is later
        // expected to hold it trimmed. `validade` goes into the statement as an SQL expression, so
        // callers can pass SYSDATE - 1 / 1440 for a token that lapsed a minute ago.
        ownerRun(
            "INSERT INTO ORVEX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, "
            "VALIDADE_TOKEN) VALUES (1, 'CIELO', '" +
            base.toStdString() + (barraFinal ? "/" : "") + "', ' loja ', '" + kSenhaApi + "', '" + kTokenApi + "', " +
            validade + ")");
        // Ids run from 1 to 9 in the map's key order, which leaves 99 free for the test that adds
        // a resource again.
        int id = 1;
        for (const auto& [nome, caminho] : kRecursos)
            ownerRun(
                "INSERT INTO ORVEX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
                "NOME_RECURSO, STORED_PROCEDURE) VALUES (" +
                std::to_string(id++) + ", 1, '" + nome + "', '" + caminho + "')");
    }

    // An order of payment kind `especie` with one item of 10 kg at 123.45 a kg.
    void pedido(int seq, int especie = 1, const std::string& extra = "") {
        // The visible order number is the key plus 50000, so order 1 appears in requests as 50001.
        ownerRun(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, ID_ESPECIE_COBRANCA, DATA_ENTREGA) "
            "VALUES (" +
            std::to_string(seq) + ", " + std::to_string(seq + 50000) + ", " + std::to_string(especie) +
            ", SYSDATE + 3)");
        // All orders share product 1, and the NOT EXISTS lets a test call this several times.
        ownerRun(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO) SELECT 1, 1, 'PICANHA BOVINA RESFRIADA', 'KG', 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
            "ORVEX_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1)");
        // Ten units at 123.45 make 1234.50, sent to the acquirer in cents as 123450. Type K is the
        // price per kg, and the product's net weight of 1 keeps quantity and weight equal.
        ownerRun(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
            "EXPEDIDO, QUANTIDADE, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(seq) + ", 1, 0, 10, 'K', 123.45)");
        // `extra` is a raw SET list, which lets a test put the order in any state in one call.
        if (!extra.empty())
            ownerRun("UPDATE ORVEX_VEN.PEDIDO SET " + extra + " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(seq));
    }
    void historico(int seq, const char* operacao, double valor, const char* vigencia = "SYSDATE + 1") {
        // The first id is 1001, and the counter is shared by all tests in the process. Rows seeded
        // here therefore stay at 1000 or above, which lets the capture test pick out the rows
        // written by the code with an id below 1000.
        static int id = 1000;
        ownerRun(
            "INSERT INTO ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
            "OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (" +
            std::to_string(++id) + ", " + std::to_string(seq) + ", '" + operacao + "', SYSDATE, SYSDATE, " + vigencia +
            ", " + std::to_string(valor) + ", 1)");
    }
    // Several calls for one order add up to its invoice total: titles of 600 and 400 make 1000.
    // The link row is what ties a title to the order.
    void titulo(int seq, int titulo, double valor) {
        ownerRun("INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (" +
                 std::to_string(titulo) + ", " + std::to_string(valor) + ")");
        ownerRun(
            "INSERT INTO ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
            "SEQUENCIAL_TITULO_RECEBER) VALUES (1, " +
            std::to_string(seq) + ", " + std::to_string(titulo) + ")");
    }
    // Joins all log columns with a bar, in the order selected. A test can thus search for a secret
    // anywhere in the log, or match neighbouring columns such as operation, key and situation in
    // one string.
    std::string logs() {
        std::string all;
        std::vector<db::BoundParam> none;
        auto rs = owner->execute(
            "SELECT IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO, JSON_ENVIO, "
            "JSON_RETORNO, MENSAGEM_RETORNO FROM ORVEX_MAT.INTEGRACAO_LOG",
            none);
        for (auto& row : rs.rows)
            for (auto& v : row) all += db::toText(v) + "|";
        return all;
    }

    QTemporaryDir config;
    std::string uri;
    // Stays open for the whole test, since shared in-memory data lasts only while some connection
    // holds it.
    std::unique_ptr<db::SqlSession> owner;
    // The classes under test are given no connection, yet they fail to connect once this object is
    // closed and its parameters cleared. They find it on their own, so it must be open before they
    // are used.
    db::Database database{"Data_Base"};
};

// ---------------------------------------------------------------- engine

using MarventoCheckoutConn = Cartao;

TEST_F(MarventoCheckoutConn, LogsTheSituationOfEveryStatus) {
    struct Case {
        int status;
        QByteArray body;
        const char* situacao;
        int resolve;
        const char* mensagem;
    };
    // The situation depends on known codes rather than on whole ranges: 404 is pending on the
    // client side and 503 on the server side, but 415 and 512 are logged as unknown errors. Every
    // status here except 200 leaves the entry marked for resolution.
    const Case cases[] = {
        {200, "{\"ok\":1}", "Integração Concluida", 0, "Integração OK"},
        {404, "nao achei", "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {415, "tipo", "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {503, "fora", "Integração Pendente (Servidor)", 1, "Integração com pendências"},
        {512, "estranho", "ERRO DESCONHECIDO", 1, "Integração com pendências"},
    };
    LoopbackHttpServer server;
    api(server.base());
    for (const Case& c : cases) {
        // Leaves one log row per case, as the single-value queries below require.
        ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_LOG");
        server.handler = [&](const HttpRequestSeen&) { return answer(c.status, c.body); };
        TMarventoCheckoutConn conn;
        int status = 0;
        std::string retorno;
        const std::string r =
            conn.RequestJson("1", "G", "api/public/v1/products", "ConsultarLinkPagamento", "77", net::Json::object(),
                             "abc", status, retorno, "G", TAutenticacao::OAUTH2, false, false);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(retorno, c.body.toStdString());
        // Success returns the bare word OK, with the body in `retorno`. A failure returns an error
        // JSON built around the body, while `retorno` still holds the body as it came.
        if (c.status == 200) EXPECT_EQ(r, "OK");
        else EXPECT_EQ(r, TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar " + c.body.toStdString()));
        EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_MAT.INTEGRACAO_LOG"), c.situacao) << c.status;
        EXPECT_EQ(number("SELECT RESOLVE_INTEGRACAO FROM ORVEX_MAT.INTEGRACAO_LOG"), c.resolve);
        EXPECT_EQ(text("SELECT IDENTIFICADOR || '/' || CHAVE FROM ORVEX_MAT.INTEGRACAO_LOG"), "CONSULTA/77");
        // The log keeps the raw body of a success but the wrapped error of a failure.
        EXPECT_EQ(text("SELECT JSON_RETORNO FROM ORVEX_MAT.INTEGRACAO_LOG"),
                  c.status == 200 ? c.body.toStdString() : r);
        // The resource row carries the outcome of its latest call, separately from the log.
        EXPECT_EQ(text("SELECT ULTIMA_MENSAGEM FROM ORVEX_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = "
                       "'ConsultarLinkPagamento'"),
                  c.mensagem);
    }

    // No reply at all: the status stays as passed (0) and is logged as unknown.
    writeSettings({{"rest/timeout_seconds", "1"}});
    // Clears the row of the last case, so the query at the end sees just the unanswered call.
    ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_LOG");
    // The server takes the request and stays silent, so the call ends by the one-second timeout
    // set above.
    server.handler = [](const HttpRequestSeen&) {
        HttpAnswer a;
        a.silent = true;
        return a;
    };
    TMarventoCheckoutConn conn;
    int status = 0;
    std::string retorno;
    const std::string r =
        conn.RequestJson("1", "D", "api/public/v1/products", "ExcluirLinkPagamento", "77", net::Json::object(), "x",
                         status, retorno, "D", TAutenticacao::OAUTH2, false, false);
    EXPECT_EQ(status, 0);
    // With no body received, nothing follows the prefix of the message.
    EXPECT_EQ(r, TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(text("SELECT SITUACAO || '/' || IDENTIFICADOR FROM ORVEX_MAT.INTEGRACAO_LOG"),
              "ERRO DESCONHECIDO/EXCLUSÃO");
}

TEST_F(MarventoCheckoutConn, BuildsTheUrlBodyAndCredentialsAndLogsNoSecret) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen&) { return answer(201, "{}"); };
    // The base URL is tried with and without a final slash, and both rounds must give the same
    // targets.
    for (bool barra : {false, true}) {
        // api() inserts the same ids again in each round, so both tables have to be emptied first.
        ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_RECURSO");
        ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_API");
        api(server.base() + "/base", barra);
        TMarventoCheckoutConn conn;
        net::Json body = net::Json::object();
        // "z" goes in before "a" to show that the body keeps the order of insertion instead of
        // sorting its keys.
        body["z"] = "1";
        body["a"] = net::Json::object({{"type", "Free"}});
        int status = 0;
        std::string retorno;
        EXPECT_EQ(conn.RequestJson("1", "I", "svc/links", "CriarLinkPagamento", "5", body, "", status, retorno, "I",
                                   TAutenticacao::BASIC, false, false),
                  "OK");
        // The path starts with a slash here and not in the call above, yet neither target may show
        // a doubled or missing one. The parameter is already encoded, so a%2Fb must arrive as it
        // is and not as a%252Fb.
        EXPECT_EQ(
            conn.RequestJson("1", "U", "/svc/orders", "CapturarTransacao", "5", net::Json::object(),
                             "a%2Fb/capture?amount=100000", status, retorno, "U", TAutenticacao::OAUTH2, false, false),
            "OK");
        // The letter X stands for none of the known operations and goes out as PATCH. The resource
        // name Nada is not in the table either, which keeps this call out of the log.
        EXPECT_EQ(conn.RequestJson("1", "X", "svc", "Nada", "5", net::Json::object(), "", status, retorno, "X",
                                   TAutenticacao::OAUTH2, false, false),
                  "OK");
    }
    ASSERT_EQ(server.requests.size(), 6u);
    // Each round sends three requests, so 0 and 3 are the POSTs and the PUT and PATCH follow them.
    for (int i : {0, 3}) {
        const HttpRequestSeen& post = server.requests[size_t(i)];
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.target, "/base/svc/links");
        EXPECT_EQ(post.body, "{\"z\":\"1\",\"a\":{\"type\":\"Free\"}}");
        EXPECT_EQ(post.header("content-type"), "application/json");
        // Built from the trimmed user name, although the table holds it with blanks.
        EXPECT_EQ(post.header("authorization"), "Basic " + QByteArray("loja:").append(kSenhaApi).toBase64());
        const HttpRequestSeen& put = server.requests[size_t(i + 1)];
        EXPECT_EQ(put.method, "PUT");
        EXPECT_EQ(put.target, "/base/svc/orders/a%2Fb/capture?amount=100000");
        EXPECT_EQ(put.header("authorization"), QByteArray("Bearer ") + kTokenApi);
        EXPECT_EQ(server.requests[size_t(i + 2)].method, "PATCH");
    }
    // The unknown resource was sent, not logged; nothing logged holds a secret.
    EXPECT_EQ(count("ORVEX_MAT.INTEGRACAO_LOG"), 4);
    const std::string logged = logs();
    EXPECT_EQ(logged.find(kSenhaApi), std::string::npos);
    EXPECT_EQ(logged.find(kTokenApi), std::string::npos);
    EXPECT_NE(logged.find("INCLUSÃO|5|Integração Concluida"), std::string::npos) << logged;

    // A log that cannot be written leaves the call's result alone.
    ownerRun("DROP SEQUENCE ORVEX_MAT.SQ_INTEGRACAO_LOG");
    // Without its sequence the log row cannot be inserted. The call still returns OK and the count
    // stays at 4.
    TMarventoCheckoutConn conn;
    int status = 0;
    std::string retorno;
    EXPECT_EQ(conn.RequestJson("1", "G", "svc", "ConsultarLinkPagamento", "5", net::Json::object(), "", status, retorno,
                               "G", TAutenticacao::OAUTH2, false, false),
              "OK");
    EXPECT_EQ(count("ORVEX_MAT.INTEGRACAO_LOG"), 4);
}

// The last argument of RequestJson tells whether the pre-authorisation is still valid. Together
// with an empty 404 it decides between a failure and a made-up EXPIRED payment, and the cases
// below take each side in turn.
TEST_F(MarventoCheckoutConn, ExpiryRuleMissingUrlRedirectsAndNoConnection) {
    LoopbackHttpServer elsewhere;
    LoopbackHttpServer server;
    // Everything gets an empty 404, except a target ending in /fora, which is redirected to the
    // second server.
    server.handler = [&](const HttpRequestSeen& seen) {
        HttpAnswer a = answer(404, "");
        if (seen.target.endsWith("/fora")) {
            a.status = 302;
            a.headers.push_back({"Location", (elsewhere.base() + "/roubo").toUtf8()});
        }
        return a;
    };
    api(server.base());
    TMarventoCheckoutConn conn;
    int status = 0;
    std::string retorno;
    // `status` and `retorno` are captured by reference and keep their values between calls, so the
    // checks after each call read the latest ones.
    const auto consulta = [&](bool vigente, const char* parametro = "id/payments") {
        return conn.RequestJson("1", "G", "svc", "ConsultarPagamentoIDLink", "9", net::Json::object(), parametro,
                                status, retorno, "G", TAutenticacao::OAUTH2, true, vigente);
    };
    // A lapsed pre-authorisation turns the empty 404 into a success whose reply is generated
    // locally.
    EXPECT_EQ(consulta(false), "OK");
    const net::Json expirado = net::parseJsonObject(retorno);
    EXPECT_EQ(expirado["orders"][0]["payment"]["status"], "EXPIRED");
    // The first key must be "$id", so the generated reply also has to keep its key order.
    EXPECT_EQ(expirado.begin().key(), "$id");
    EXPECT_EQ(consulta(true), TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(status, 404);

    // The redirect is reported as a failure with status 302 instead of being followed, so the
    // bearer token does not reach the other server. The validity flag is false here too, which
    // shows that the expiry rule does not cover a 302.
    EXPECT_EQ(consulta(false, "fora"), TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(status, 302);
    EXPECT_TRUE(elsewhere.requests.empty());

    ownerRun("UPDATE ORVEX_MAT.INTEGRACAO_API SET URL = NULL");
    // Without a base URL the resource counts as disabled, and asking for its service path gives
    // back the resource name itself.
    EXPECT_FALSE(conn.RecursoHabilitado("1", "consultarpagamentoidlink"));
    EXPECT_EQ(conn.RetornaNomeServico("1", "ConsultarPagamentoIDLink"), "ConsultarPagamentoIDLink");
    const size_t enviados = server.requests.size();
    // Clears the 302 of the earlier call, so the 500 below must come from this one. That 500 is
    // set locally: the request count shows that nothing was sent.
    status = 0;
    EXPECT_EQ(consulta(false), TMarventoCheckoutConn::RetornaJsonErro("URL API não informado."));
    EXPECT_EQ(status, 500);
    EXPECT_EQ(retorno, TMarventoCheckoutConn::RetornaJsonErro("URL API não informado."));
    EXPECT_EQ(server.requests.size(), enviados);
    // Earlier calls in this test were logged as well, so the highest id selects the latest row.
    // The local 500 is logged as pending on the server side.
    EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT "
                   "MAX(ID_INTEGRACAO_LOG) FROM ORVEX_MAT.INTEGRACAO_LOG)"),
              "Integração Pendente (Servidor)");

    // Closing is not enough by itself to show the failure; clearing the parameters also leaves
    // nothing to reconnect with.
    database.close();
    database.setParams({});
    TMarventoCheckoutConn semBanco;
    EXPECT_EQ(semBanco.RequestJson("1", "G", "svc", "X", "9", net::Json::object(), "", status, retorno, "G",
                                   TAutenticacao::OAUTH2, false, false),
              TMarventoCheckoutConn::RetornaJsonErro("Não foi possível conectar ao banco de dados."));
}

// The same server is called twice, first without and then with its CA in the settings. The first
// call has to fail, or the second would not prove that the certificate is checked.
TEST_F(MarventoCheckoutConn, SpeaksTlsWithTheCaOfTheSettings) {
    LoopbackHttpServer server(fixtures + "/server.pem", fixtures + "/server.key");
    server.handler = [](const HttpRequestSeen&) { return answer(200, "{\"seguro\":true}"); };
    api(server.base("https"));
    int status = 0;
    std::string retorno;
    {
        TMarventoCheckoutConn conn;  // the system's store does not know the test CA
        EXPECT_NE(conn.RequestJson("1", "G", "svc", "X", "1", net::Json::object(), "", status, retorno, "G",
                                   TAutenticacao::OAUTH2, false, false),
                  "OK");
    }
    // The connection object below is a new one, created once the CA file is in the settings.
    writeSettings({{"rest/ca_file", (fixtures + "/ca.pem").toStdString()}});
    TMarventoCheckoutConn conn;
    EXPECT_EQ(conn.RequestJson("1", "G", "svc", "X", "1", net::Json::object(), "", status, retorno, "G",
                               TAutenticacao::OAUTH2, false, false),
              "OK");
    EXPECT_EQ(retorno, "{\"seguro\":true}");
}

// ---------------------------------------------------------------- card operations

using CieloCheckout = Cartao;

// The price is a text in cents: 123450 is recorded as 1234.50. There is no expiration date, so the
// default validity applies.
const char* const kLinkReply = "{\"id\":\"lnk-1\",\"shortUrl\":\"https://cielo.example/x\",\"price\":\"123450\"}";

// Each case passes the earlier checks and stops at a different one: order found, payment kind
// configured, link or order number present, not yet cancelled, and invoice no larger than the
// authorised amount.
TEST_F(CieloCheckout, RefusesOrdersInTheOrderOfItsChecks) {
    LoopbackHttpServer server;
    api(server.base());
    pedido(1);
    pedido(2, 2);
    // Order 3 has a link, an order number and a history row, so its cancelled situation is what is
    // left to refuse.
    pedido(3, 1, "CARTAO_SITUACAO = 'C', ORDER_NUMBER_LINK = 'ord-3', ID_LINK = 'l3'");
    historico(3, "A", 1200);
    pedido(4, 1, "ORDER_NUMBER_LINK = 'ord-4'");
    historico(4, "A", 1200);
    // The invoice total of 1300 exceeds the 1200 in the history, which blocks a capture and a
    // cancellation alike.
    titulo(4, 40, 1300);
    using Op = std::string (TCieloCheckout::*)(const std::string&, std::string&);
    struct Case {
        Op op;
        const char* pedido;
        const char* message;
    };
    // Text that is not a number, such as abc, gets the same answer as a number with no order.
    const Case cases[] = {
        {&TCieloCheckout::ConsultarLinkPagamento, "abc", "Pedido não foi encontrado, Verifique."},
        {&TCieloCheckout::CriarLinkPagamento, "99", "Pedido não foi encontrado, Verifique."},
        {&TCieloCheckout::AtualizarLinkPagamento, "2",
         "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        {&TCieloCheckout::AtualizarLinkPagamento, "1", "ID Link Checkout Cielo não localizado, Verifique."},
        {&TCieloCheckout::ConsultarPagamentoIDLink, "1", "ID Link Checkout Cielo não localizado, Verifique."},
        {&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber, "1",
         "Order Number Link não gerado para o pedido, Verifique."},
        {&TCieloCheckout::CancelarTransacao, "1", "Order Number Link não gerado para o pedido, Verifique."},
        {&TCieloCheckout::CancelarTransacao, "3", "A Transação já está cancelado no sistema Cielo, Verifique."},
        {&TCieloCheckout::CapturarTransacao, "4",
         "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."},
        {&TCieloCheckout::CancelarTransacao, "4",
         "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."},
    };
    for (const Case& c : cases) {
        TCieloCheckout cielo;
        std::string retorno;
        EXPECT_EQ((cielo.*c.op)(c.pedido, retorno), c.message) << c.pedido;
    }
    // A refusal has to come before any network traffic, and the two history rows counted below are
    // the ones seeded above.
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), 2);
}

TEST_F(CieloCheckout, CreatesTheLinkWithTheOrdersProductAndRecordsIt) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen&) { return answer(201, kLinkReply); };
    api(server.base());
    pedido(1);
    pedido(2);
    // An order without items is still sent, with a total of zero written as "00".
    ownerRun("DELETE FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 2");
    TCieloCheckout cielo;
    std::string retorno;
    EXPECT_EQ(cielo.CriarLinkPagamento("1", retorno), "OK");
    EXPECT_EQ(retorno, kLinkReply);
    EXPECT_EQ(cielo.CriarLinkPagamento("2", retorno), "OK");
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].target, "/api/public/v1/products");
    // The product name is cut to 20 characters, so RESFRIADA ends at RESFR. The weight goes in
    // grams, 10 kg as 10000, and the price in cents. Keys and spacing are compared as one exact
    // text, so a change in formatting fails here.
    EXPECT_EQ(server.requests[0].body,
              "{\"Type\":\"Asset\",\"name\":\"Pedido (50001)\",\"description\":\"PICANHA BOVINA RESFR -     "
              "10,000(KG) -    R$1.234,50|\",\"showDescription\":\"true\",\"price\":\"123450\",\"weight\":\"10000\","
              "\"shipping\":{\"type\":\"Free\"},\"SoftDescriptor\":\"Pedido50001\"}");
    EXPECT_EQ(net::parseJsonObject(server.requests[1].body.toStdString())["price"], "00");
    // Creating the link stores it and moves the order to situation E with card situation P.
    EXPECT_EQ(text("SELECT ID_LINK || ' ' || URL_LINK || ' ' || SITUACAO || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO "
                   "WHERE SEQUENCIAL_PEDIDO = 1"),
              "lnk-1 https://cielo.example/x EP");
    EXPECT_EQ(text("SELECT OPERACAO || STATUS || ' ' || VALOR || ' ' || LINK_PREAUTORIZACAO FROM "
                   "ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO WHERE SEQUENCIAL_PEDIDO = 1"),
              "A1 1234,5 https://cielo.example/x");
    // The reply carries no expiration date, so the authorisation runs for 15 days from the date of
    // the row.
    EXPECT_NEAR(number("SELECT VIGENCIA_AUTORIZACAO - DATA FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                       "SEQUENCIAL_PEDIDO = 1"),
                15.0, 1e-6);
    EXPECT_EQ(text("SELECT COUNT(*) || ' ' || MIN(IDENTIFICADOR) || ' ' || MIN(CHAVE) FROM ORVEX_MAT.INTEGRACAO_LOG"),
              "2 INCLUSÃO 1");
}

// The amount goes into the request when the invoice total is below the authorised value. Order 1
// has 600 + 400 = 1000 against 1200 and sends amount=100000. Order 2 has 1200 against 1200 and
// sends none, and order 3 has no invoice and is cancelled.
TEST_F(CieloCheckout, CapturesPartOfTheAmountOnlyWhenTheInvoiceIsSmaller) {
    LoopbackHttpServer server;
    // The reply gives the status as a text, and the same reply serves captures and cancellations.
    server.handler = [](const HttpRequestSeen&) { return answer(200, "{\"status\":\"2\"}"); };
    api(server.base());
    pedido(1, 1, "ORDER_NUMBER_LINK = 'ord/1', CARTAO_SITUACAO = 'A'");
    historico(1, "P", 1200);
    titulo(1, 10, 600);
    titulo(1, 11, 400);
    pedido(2, 1, "ORDER_NUMBER_LINK = 'ord-2', CARTAO_SITUACAO = 'A'");
    historico(2, "P", 1200);
    titulo(2, 20, 1200);
    pedido(3, 1, "ORDER_NUMBER_LINK = 'ord-3', CARTAO_SITUACAO = 'A'");
    historico(3, "P", 800);
    std::string retorno;
    EXPECT_EQ(TCieloCheckout().CapturarTransacao("1", retorno), "OK");
    EXPECT_EQ(TCieloCheckout().CapturarTransacao("2", retorno), "OK");
    EXPECT_EQ(TCieloCheckout().CancelarTransacao("3", retorno), "OK");
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(server.requests[0].method, "PUT");
    // The slash inside the order number is encoded as %2F; otherwise it would split the path into
    // another segment.
    EXPECT_EQ(server.requests[0].target, "/api/public/v2/orders/ord%2F1/capture?amount=100000");
    EXPECT_EQ(server.requests[0].body, "{}");
    EXPECT_EQ(server.requests[1].target, "/api/public/v2/orders/ord-2/capture");
    EXPECT_EQ(server.requests[2].target, "/api/public/v2/orders/ord-3/void");
    // Ids below 1000 leave out the rows seeded by historico(). The recorded value is the one
    // actually used: 1000 for the partial capture, 1200 for the full one and 800 for the
    // cancellation.
    EXPECT_EQ(text("SELECT LISTAGG(SEQUENCIAL_PEDIDO || OPERACAO || STATUS || '=' || VALOR, ' ') FROM (SELECT * FROM "
                   "ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO WHERE ID_HISTORICO_TRANSACAO_CARTAO < 1000 ORDER BY "
                   "ID_HISTORICO_TRANSACAO_CARTAO)"),
              "1V2=1000 2V2=1200 3C2=800");
    // A capture leaves the card situation at A, while the cancellation moves it to C.
    EXPECT_EQ(text("SELECT LISTAGG(CARTAO_SITUACAO, '') FROM (SELECT * FROM ORVEX_VEN.PEDIDO ORDER BY "
                   "SEQUENCIAL_PEDIDO)"),
              "AAC");
}

TEST_F(CieloCheckout, RenewsALapsedTokenBeforeTheRequest) {
    LoopbackHttpServer server;
    bool recusa = false;
    // One server plays both the token service and the API. `recusa` is captured by reference, so
    // the test can make later renewals fail.
    server.handler = [&](const HttpRequestSeen& seen) {
        if (seen.target.endsWith("/token"))
            return recusa ? answer(401, "{\"error\":\"invalid_client\"}")
                          : answer(200,
                                   "{\"access_token\":\"novo-token\",\"token_type\":\"bearer\",\"expires_in\":"
                                   "\"1200\"}");
        return answer(200, kLinkReply);
    };
    // One minute is 1 / 1440 of a day, so the token has just lapsed.
    api(server.base(), false, "SYSDATE - 1 / 1440");
    pedido(1, 1, "ID_LINK = 'lnk-1'");
    std::string retorno;
    EXPECT_EQ(TCieloCheckout().ConsultarLinkPagamento("1", retorno), "OK");
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].method, "POST");
    EXPECT_EQ(server.requests[0].body, "{}");
    // The renewal authenticates with user and password, since the stored bearer token is no longer
    // good.
    EXPECT_EQ(server.requests[0].header("authorization"), "Basic " + QByteArray("loja:").append(kSenhaApi).toBase64());
    EXPECT_EQ(server.requests[1].target, "/api/public/v1/products/lnk-1");
    // The request that follows in the same call must already carry the new token.
    EXPECT_EQ(server.requests[1].header("authorization"), "Bearer novo-token");
    EXPECT_EQ(text("SELECT TOKEN FROM ORVEX_MAT.INTEGRACAO_API"), "novo-token");
    // expires_in arrives as a text in seconds and is added to the current time. Oracle date
    // differences are in days, so the factor 86400 gives seconds again; 5 seconds of slack cover
    // the running time.
    EXPECT_NEAR(number("SELECT (VALIDADE_TOKEN - SYSDATE) * 86400 FROM ORVEX_MAT.INTEGRACAO_API"), 1200, 5);
    EXPECT_EQ(count("ORVEX_MAT.INTEGRACAO_LOG"), 1);  // the token request is not logged

    // A valid token is kept; a failed renewal sends nothing else.
    EXPECT_EQ(TCieloCheckout().ConsultarLinkPagamento("1", retorno), "OK");
    // One more request than before: the query alone, with no renewal.
    EXPECT_EQ(server.requests.size(), 3u);
    // A missing expiry date counts as lapsed and forces a renewal.
    ownerRun("UPDATE ORVEX_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL");
    recusa = true;
    // The two successful queries may have written history, so the check compares with the count
    // taken here instead of with zero.
    const int historicos = count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO");
    EXPECT_EQ(TCieloCheckout().ConsultarLinkPagamento("1", retorno), "Falha ao gerar novo token.");
    // The fourth request is the refused renewal; the query itself is not sent.
    EXPECT_EQ(server.requests.size(), 4u);
    EXPECT_TRUE(server.requests[3].target.endsWith("/token"));
    EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), historicos);
}

// Two orders get the same empty 404 and differ in the validity of their pre-authorisation:
// tomorrow for order 1, yesterday for order 2. This follows the expiry rule of the engine through
// to the order rows.
TEST_F(CieloCheckout, PaymentsQueryOfALapsedPreAuthorisationAndLinkDeletion) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen& seen) {
        return seen.method == "DELETE" ? answer(204, "") : answer(404, "");
    };
    api(server.base());
    pedido(1, 1, "ID_LINK = 'lnk 1', ORDER_NUMBER_LINK = 'ord-1', SITUACAO = 'E', CARTAO_SITUACAO = 'P'");
    historico(1, "A", 1500, "SYSDATE + 1");
    pedido(2, 1, "ID_LINK = 'lnk-2', ORDER_NUMBER_LINK = 'ord-2', SITUACAO = 'E', CARTAO_SITUACAO = 'P'");
    historico(2, "A", 900, "SYSDATE - 1");
    std::string retorno;
    // Still valid: the empty 404 is a failure; lapsed: the payment counts as expired.
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoIDLink("1", retorno),
              TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoIDLink("2", retorno), "OK");
    // The blank in the link id is encoded as %20 in the path.
    EXPECT_EQ(server.requests[0].target, "/api/public/v1/products/lnk%201/payments");
    // Order 1 is untouched by the failure. Order 2 ends cancelled in both situations but keeps its
    // order number, because the generated reply has none to replace it.
    EXPECT_EQ(text("SELECT LISTAGG(SITUACAO || CARTAO_SITUACAO || ORDER_NUMBER_LINK, ' ') FROM (SELECT * FROM "
                   "ORVEX_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO)"),
              "EPord-1 CCord-2");

    // A deletion not sent keeps the link; a sent one clears it.
    ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'ExcluirLinkPagamento'");
    EXPECT_EQ(TCieloCheckout().ExcluirLinkPagamento("1", retorno),
              "Recurso ExcluirLinkPagamento não habilitado, Verifique.");
    EXPECT_EQ(text("SELECT ID_LINK || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), "lnk 1P");
    ownerRun(
        "INSERT INTO ORVEX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
        "STORED_PROCEDURE) VALUES (99, 1, 'ExcluirLinkPagamento', 'api/public/v1/products')");
    // The server answers 204 with an empty body, which counts as a successful deletion.
    EXPECT_EQ(TCieloCheckout().ExcluirLinkPagamento("1", retorno), "OK");
    EXPECT_EQ(server.requests.back().method, "DELETE");
    EXPECT_EQ(text("SELECT NVL(ID_LINK, '-') || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"),
              "-C");
}

// Needs neither fixture nor database, since the function works on the JSON text alone.
TEST(CieloCheckoutJson, FindsThePairDepthFirst) {
    struct Case {
        const char* json;
        const char* name;
        const char* value;
    };
    // Names are compared without regard to case or blanks around the key, and an empty value does
    // not end the search, so "segundo" is found deeper down. Numbers come back as text, and a
    // non-ASCII letter becomes a question mark. Text that is not a JSON object, or one without the
    // name, gives an empty string instead of an error.
    const Case cases[] = {
        {"{\"productId\":\"p\",\"orders\":[{\"orderNumber\":\"ord-9\"},{\"orderNumber\":\"x\"}]}", "orderNumber",
         "ord-9"},
        {"{\"a\":{\"b\":{\" OrderNumber \":\"fundo\"}}}", "ordernumber", "fundo"},
        {"{\"orderNumber\":\"\",\"x\":{\"orderNumber\":\"segundo\"}}", "orderNumber", "segundo"},
        {"{\"nome\":\"São Paulo\",\"n\":12}", "nome", "S?o Paulo"},
        {"{\"n\":12}", "N", "12"},
        {"não é json", "orderNumber", ""},
        {"[1,2]", "orderNumber", ""},
        {"{\"orders\":[1]}", "orderNumber", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TCieloCheckout::getCamposJsonString(c.json, c.name), c.value) << c.json;
}

// ---------------------------------------------------------------- replies

using CardReplies = Cartao;

TEST_F(CardReplies, LinkRepliesOfEveryKind) {
    pedido(1, 1, "SITUACAO = 'N'");
    TMarventoCheckoutConn conn;
    // Creating, updating and querying a link all store the same data, and each adds a history row.
    for (char kind : {'I', 'U', 'G'}) {
        TCieloCheckout::ProcessaRetornoLinkPagamento("1", kLinkReply, conn, kind);
        EXPECT_EQ(text("SELECT ID_LINK || SITUACAO || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO"), "lnk-1EP");
    }
    // The price of 100 cents becomes the value 1, which the next query uses to find this row among
    // those of 1234.50. The expiry of 12:00 at offset -03:00 is stored as 15:00 UTC.
    TCieloCheckout::ProcessaRetornoLinkPagamento(
        "1", "{\"id\":\"l2\",\"shortUrl\":\"u\",\"price\":\"100\",\"expirationDate\":\"2027-01-10T12:00:00-03:00\"}",
        conn, 'I');
    EXPECT_EQ(text("SELECT TO_CHAR(VIGENCIA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI') FROM "
                   "ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO WHERE VALOR = 1"),
              "10/01/2027 15:00");
    // Moves the order on from E, to show that a deletion clears the link and sets the card
    // situation to C without touching SITUACAO.
    ownerRun("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A'");
    // An empty reply is valid for a deletion, whereas the same reply for a creation is refused at
    // the end of this test.
    TCieloCheckout::ProcessaRetornoLinkPagamento("1", "", conn, 'D');
    EXPECT_EQ(text("SELECT NVL(ID_LINK, '-') || NVL(URL_LINK, '-') || SITUACAO || CARTAO_SITUACAO FROM "
                   "ORVEX_VEN.PEDIDO"),
              "--AC");
    // Three rows come from the loop and one from the dated reply, followed by the cancellation.
    EXPECT_EQ(text("SELECT LISTAGG(OPERACAO || STATUS, ' ') FROM (SELECT * FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO "
                   "ORDER BY ID_HISTORICO_TRANSACAO_CARTAO)"),
              "A1 A1 A1 A1 C5");
    // The cancellation row records neither a value nor a validity.
    EXPECT_EQ(text("SELECT NVL(TO_CHAR(VALOR), '-') || NVL(TO_CHAR(VIGENCIA_AUTORIZACAO), '-') FROM "
                   "ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO WHERE OPERACAO = 'C'"),
              "--");
    try {
        TCieloCheckout::ProcessaRetornoLinkPagamento("1", "", conn, 'I');
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Retorno da API vazio. Por favor verifique.");
    }
}

// Builds a payments reply with one order. The price of 99990 cents must be recorded as 999.90, and
// the tests vary the status and the order number.
std::string pagamentos(const char* status, const char* orderNumber = "ord-7") {
    return std::string("{\"productId\":\"p\",\"orders\":[{\"orderNumber\":\"") + orderNumber +
           "\",\"payment\":{\"createdDate\":\"2026-12-01T10:00:00.000Z\",\"status\":\"" + status +
           "\",\"price\":\"99990\"}}]}";
}

TEST_F(CardReplies, PaymentsOfALinkByStatus) {
    struct Case {
        const char* status;
        const char* written;  // SITUACAO, CARTAO_SITUACAO, OPERACAO and STATUS; "" when nothing
    };
    // Statuses are accepted in English and Portuguese and in any letter case. CRC3, for example,
    // reads as SITUACAO C, CARTAO_SITUACAO R, OPERACAO C and STATUS 3. Pending, unfinished and
    // unknown statuses change nothing.
    const Case cases[] = {
        {"DENIED", "CRC3"}, {"negado", "CRC3"},     {"EXPIRED", "CCC4"},    {"Canceled", "CCC5"},
        {"VOIDED", "CCC5"}, {"CHARGEBACK", "CCC8"}, {"PAID", "AAP2"},       {"Autorizado", "AAP7"},
        {"PENDING", ""},    {"NOT FINISHED", ""},   {"não finalizado", ""}, {"QUALQUER", ""},
    };
    TMarventoCheckoutConn conn;
    for (const Case& c : cases) {
        ownerRun("DELETE FROM ORVEX_VEN.PEDIDO");
        ownerRun("DELETE FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO");
        // Starts each case at E and P. A status that writes nothing must leave exactly that pair.
        ownerRun("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO, CARTAO_SITUACAO) VALUES (1, 'E', 'P')");
        TCieloCheckout::ProcessaRetornoConsultaPagamentos("1", pagamentos(c.status), conn);
        if (*c.written) {
            // The join must give a single row, so this also proves that one history row was
            // written. The time 10:00 is that of createdDate, which is already in UTC.
            EXPECT_EQ(text("SELECT P.SITUACAO || P.CARTAO_SITUACAO || H.OPERACAO || H.STATUS || ' ' || "
                           "P.ORDER_NUMBER_LINK || ' ' || H.VALOR || ' ' || TO_CHAR(H.DATA_EVENTO, 'HH24:MI') FROM "
                           "ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H ON H.SEQUENCIAL_PEDIDO = "
                           "P.SEQUENCIAL_PEDIDO"),
                      std::string(c.written) + " ord-7 999,9 10:00")
                << c.status;
        } else {
            EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), 0) << c.status;
            EXPECT_EQ(text("SELECT SITUACAO || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO"), "EP");
        }
    }
    // No payment yet; the made-up reply of a lapsed pre-authorisation.
    ownerRun("UPDATE ORVEX_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'guardado'");
    // The last case of the loop wrote nothing, so the history is empty at this point and the count
    // of 0 speaks for this reply alone.
    TCieloCheckout::ProcessaRetornoConsultaPagamentos("1", "{\"orders\":[]}", conn);
    EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);
    // The generated reply carries no amount or order number to record: the value is 0, and the
    // order number saved above must survive.
    TCieloCheckout::ProcessaRetornoConsultaPagamentos("1", TMarventoCheckoutConn::RetornaJsonPagamentoExpirado(""),
                                                      conn);
    EXPECT_EQ(text("SELECT P.SITUACAO || P.CARTAO_SITUACAO || H.OPERACAO || ' ' || H.VALOR || ' ' || "
                   "P.ORDER_NUMBER_LINK FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H ON "
                   "H.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
              "CCC 0 guardado");
}

TEST_F(CardReplies, OrderNumberAndTransactionReplies) {
    TMarventoCheckoutConn conn;
    ownerRun("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CARTAO_SITUACAO) VALUES (1, NULL)");
    // The item has no unitPrice, so the recorded value is 0. The validity counts 15 days from
    // finishedDate: 1 December 10:05 gives 16 December 10:05.
    TCieloCheckout::ProcessaRetornoConsultaOrderNumber(
        "1",
        "{\"cart\":{\"items\":[{\"name\":\"x\"}]},\"payment\":{\"createdDate\":\"2026-12-01T10:00:00Z\","
        "\"finishedDate\":\"2026-12-01T10:05:00Z\",\"status\":\"Paid\",\"authorizationCode\":\"AUT9\",\"brand\":"
        "\"Visa\"}}",
        conn);
    EXPECT_EQ(text("SELECT P.CARTAO_SITUACAO || H.OPERACAO || H.STATUS || ' ' || H.VALOR || ' ' || H.BANDEIRA || ' ' "
                   "|| H.CODIGO_AUTORIZACAO || ' ' || TO_CHAR(H.VIGENCIA_AUTORIZACAO, 'DD/MM HH24:MI') FROM "
                   "ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H ON H.SEQUENCIAL_PEDIDO = "
                   "P.SEQUENCIAL_PEDIDO"),
              "AF2 0 Visa AUT9 16/12 10:05");
    ownerRun("DELETE FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO");

    struct Case {
        char kind;
        int status;
        const char* refusal;  // capture refusals; "" when accepted
        const char* written;  // CARTAO_SITUACAO, OPERACAO, STATUS; "" when nothing
    };
    // For a capture (U), 2 and 7 are accepted and recorded, the listed refusals raise an error,
    // and 9 passes without a trace. For a cancellation (D), 2 and 3 are both recorded as
    // cancelled, and 0 writes nothing.
    const Case cases[] = {
        {'U', 1, "Transação em processamento", ""},
        {'U', 6, "Transação em processamento", ""},
        {'U', 3, "Transação não autorizada", ""},
        {'U', 4, "Transação expirada", ""},
        {'U', 5, "Transação cancelada pelo logista", ""},
        {'U', 8, "Transação cancelada pelo cliente", ""},
        {'U', 7, "", "AV7"},
        {'U', 2, "", "AV2"},
        {'U', 9, "", ""},
        {'D', 2, "", "CC2"},
        {'D', 3, "", "CC3"},
        {'D', 0, "", ""},
    };
    for (const Case& c : cases) {
        ownerRun("DELETE FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO");
        // Restores P before each case, so the situation read afterwards comes from this reply.
        ownerRun("UPDATE ORVEX_VEN.PEDIDO SET CARTAO_SITUACAO = 'P'");
        const std::string reply = "{\"status\":\"" + std::to_string(c.status) + "\"}";
        // Both ways out are checked. If no exception comes, the refusal must be empty; if one
        // comes, its message must name the expected refusal. The amount argument is in cents, so
        // 123456 is recorded as 1234.56.
        try {
            TCieloCheckout::ProcessaRetornoTransacao("1", reply, conn, c.kind, "123456");
            EXPECT_STREQ(c.refusal, "") << c.status;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), std::string("Erro ao capturar a transação: ") + c.refusal) << c.status;
        }
        if (*c.written)
            EXPECT_EQ(text("SELECT P.CARTAO_SITUACAO || H.OPERACAO || H.STATUS || ' ' || H.VALOR FROM "
                           "ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H ON H.SEQUENCIAL_PEDIDO "
                           "= P.SEQUENCIAL_PEDIDO"),
                      std::string(c.written) + " 1234,56")
                << c.kind << c.status;
        else EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), 0) << c.kind << c.status;
    }
}

TEST_F(CardReplies, BadRepliesFailNamingTheFaultAndWriteNothing) {
    TMarventoCheckoutConn conn;
    ownerRun("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CARTAO_SITUACAO) VALUES (1, 'P')");
    using Routine = std::function<void(const std::string&)>;
    // These wrappers give the four reply routines one signature, so a single table can drive them
    // all.
    const Routine link = [&](const std::string& r) { TCieloCheckout::ProcessaRetornoLinkPagamento("1", r, conn, 'I'); };
    const Routine pays = [&](const std::string& r) { TCieloCheckout::ProcessaRetornoConsultaPagamentos("1", r, conn); };
    const Routine order = [&](const std::string& r) {
        TCieloCheckout::ProcessaRetornoConsultaOrderNumber("1", r, conn);
    };
    const Routine capture = [&](const std::string& r) {
        TCieloCheckout::ProcessaRetornoTransacao("1", r, conn, 'U', "100");
    };
    struct Case {
        const Routine* routine;
        std::string reply;
        const char* fault;
    };
    // The fault is matched as a part of the message, usually the name of the offending field. The
    // payments case swaps the ISO date for 01/12/2026; the position found in one copy holds for
    // the other because pagamentos() gives the same text each time. The last case nests 70 arrays,
    // deeper than the parser accepts.
    const Case cases[] = {
        {&link, "", "Retorno da API vazio. Por favor verifique."},
        {&pays, "", "Retorno da API vazio. Por favor verifique."},
        {&order, "", "Retorno da API vazio. Por favor verifique."},
        {&capture, "", "Retorno da API vazio. Por favor verifique."},
        {&link, "<html>erro</html>", "JSON inválido"},
        {&link, "[1]", "não é um objeto"},
        {&link, "{\"id\":\"x\",\"price\":\"1\"}", "\"shortUrl\""},
        {&link, "{\"id\":\"x\",\"shortUrl\":\"u\",\"price\":\"12,5\"}", "\"price\""},
        {&link, "{\"id\":\"x\",\"shortUrl\":\"u\",\"price\":\"1\",\"expirationDate\":\"amanhã\"}",
         "\"expirationDate\""},
        {&pays, "{\"productId\":\"p\"}", "\"orders\""},
        {&pays, pagamentos("PAID").replace(pagamentos("PAID").find("2026-12-01"), 10, "01/12/2026"), "\"createdDate\""},
        {&order, "{\"cart\":{\"items\":[]},\"payment\":{}}", "\"unitPrice\""},
        {&capture, "{\"status\":\"PAGO\"}", "\"status\""},
        {&capture, std::string(70, '[') + std::string(70, ']'), "aninhamento"},
    };
    for (const Case& c : cases) {
        try {
            (*c.routine)(c.reply);
            ADD_FAILURE() << c.reply;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // Checked once after all cases: a single row written by any of them would show here.
    EXPECT_EQ(count("ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);
    EXPECT_EQ(text("SELECT CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO"), "P");

    // A write that fails half-way leaves nothing behind.
    ownerRun("DROP SEQUENCE ORVEX_VEN.SQ_HISTORICO_TRANSACAO_CARTAO");
    // The reply is good, but without the sequence the history row cannot be inserted. The link
    // must then be missing from the order too, so both writes have to stay in one transaction.
    EXPECT_THROW(link(kLinkReply), std::exception);
    EXPECT_EQ(text("SELECT NVL(ID_LINK, '-') || CARTAO_SITUACAO FROM ORVEX_VEN.PEDIDO"), "-P");
}

// ---------------------------------------------------------------- history window

class HistoricoTransacaoPagamento : public testing::Test {
protected:
    // Uses the demo database instead of the small fixture above, since the window is checked
    // against the demo orders and their card history. The login is the demo user BRUNO, with the
    // password given when the data is created.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        erp::registerPackages();
        oracle::registerDriver();
        static std::atomic<int> counter{0};
        // The prefix differs from the one in Cartao, so the two counters cannot lead to the same
        // database name.
        const std::string uri = "file:cartao_demo_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=BRUNO", "PASSWORD=Senha-Mista9"});
        database.open();
    }
    // The window goes first, as its grid reads through the connection closed on the next line.
    void TearDown() override {
        janela.reset();
        database.close();
    }
    // Collects the text as displayed in the grid, top to bottom, so the tests cover the row order
    // and the translation of codes as well as the data.
    std::vector<std::string> column(const char* field) {
        std::vector<std::string> out;
        grid::TableView& view = *janela->cxGridHistoricoDBTableView1;
        for (int r = 0; r < view.rowCount(); ++r) out.push_back(view.displayText(r, *view.columnByFieldName(field)));
        return out;
    }
    // The order is set before the window is shown. Each call destroys the previous window, so a
    // reference kept from an earlier call is no longer valid.
    TF_HistoricoTransacaoPagamento& mostra(double pedido) {
        janela.reset(forms::Form::create<TF_HistoricoTransacaoPagamento>(nullptr));
        janela->SetSequencialPedido(pedido);
        janela->show();
        return *janela;
    }

    std::unique_ptr<db::SqlSession> owner;
    db::Database database{"Data_Base"};
    // Declared last, so it is destroyed before the database it reads from, even when TearDown does
    // not run.
    std::unique_ptr<TF_HistoricoTransacaoPagamento> janela;
};

TEST_F(HistoricoTransacaoPagamento, ListsTheOrdersCardHistoryOldestFirst) {
    TF_HistoricoTransacaoPagamento& h = mostra(7004);
    EXPECT_EQ(h.caption(), "Histórico Transação Pagamento");
    EXPECT_EQ(column("OPERACAO"), (std::vector<std::string>{"Pré-Autorização Crédito", "Cancelamento", "Cancelamento",
                                                            "Consulta Pré-Autorização"}));
    // The stored status numbers must appear as words, and the operation letters likewise in the
    // column above.
    EXPECT_EQ(column("STATUS"), (std::vector<std::string>{"Pendente", "Expirado", "Chargeback", "Não Finalizado"}));
    EXPECT_EQ(column("VALOR"), (std::vector<std::string>{"385,00", "0,00", "350,00", "350,00"}));
    EXPECT_TRUE(h.cxGridHistoricoDBTableView1->readOnly());

    mostra(7003);
    // A row without a reason shows an empty cell.
    EXPECT_EQ(column("MOTIVO"), (std::vector<std::string>{"Saldo insuficiente", ""}));
    mostra(7002);
    EXPECT_EQ(column("OPERACAO"), (std::vector<std::string>{"Pré-Autorização Crédito", "Consulta Pré-Autorização",
                                                            "Consulta Faturamento", "Captura de Valor"}));
    EXPECT_EQ(column("VALOR").front(), "2.640,00");
    // An order with no card history opens normally with an empty grid.
    mostra(1);
    EXPECT_EQ(janela->cxGridHistoricoDBTableView1->rowCount(), 0);
}

// Draws the history of a demo order when ORVEX_SCREENS names a folder.
TEST_F(HistoricoTransacaoPagamento, DrawsTheWindow) {
    // The order number is part of the picture's name, so the second drawing does not replace the
    // first.
    for (int pedido : {7002, 7004}) {
        mostra(pedido);
        forms::testing::checkLayout(*janela, "historico_transacao_pagamento_" + std::to_string(pedido) + ".png");
    }
}

}  // namespace
}  // namespace commercial::test
