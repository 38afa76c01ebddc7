// Card payments of orders over a loopback acquirer: the REST engine (log
// situations, URLs, bodies, authentication, expiry rule, redirects, TLS), the
// card operations (checks, amounts, partial capture path, token renewal),
// the reply processing with its writes and refusals, and the history window.
#include "commercial/CieloApiCheckout.h"
#include "commercial/MarventoCheckoutApiConn.h"
#include "commercial/U_HistoricoTransacaoPagamento.h"
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "host/InstallationSettings.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/forms/Render.h"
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
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace commercial::test {
namespace {

using testsupport::HttpAnswer;
using testsupport::HttpRequestSeen;
using testsupport::LoopbackHttpServer;

HttpAnswer answer(int status, const QByteArray& body) {
    HttpAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = "application/json";
    return a;
}

const QString fixtures = QStringLiteral(ORVEX_NET_FIXTURES);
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

class Cartao : public testing::Test {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        erp::registerPackages();
        oracle::registerDriver();
        static std::atomic<int> counter{0};
        uri = "file:cartao_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openEmbedded({uri, "", ""});
        erp::createSchema(*owner);
        oracle::createUser(*owner, "VENDEDOR", "senha");
        oracle::createRole(*owner, "ORVEX_USER", "Papel-Cartao1");
        setenv("ORVEX_ROLE_PASSWORD", "Papel-Cartao1", 1);
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        writeSettings({});
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=VENDEDOR", "PASSWORD=senha"});
        database.open();
        ownerRun(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
            "ID_INTEGRACAO_API, PREC_ACRESC_PRE_AUTORIZADO) VALUES (1, 'CARTAO CIELO', 'CT', 1, 1, 0)");
        ownerRun(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, "
            "ID_INTEGRACAO_API) VALUES (2, 'CARTAO MANUAL', 'CT', 0, 1)");
    }
    void TearDown() override { database.close(); }

    void writeSettings(std::map<std::string, std::string> values) {
        values.emplace("rest/timeout_seconds", "5");
        settings::writeSettingsFile(values);
    }

    void ownerRun(const std::string& sql) {
        std::vector<db::BoundParam> none;
        owner->execute(sql, none);
    }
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
        ownerRun(
            "INSERT INTO ORVEX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, "
            "VALIDADE_TOKEN) VALUES (1, 'CIELO', '" +
            base.toStdString() + (barraFinal ? "/" : "") + "', ' loja ', '" + kSenhaApi + "', '" + kTokenApi + "', " +
            validade + ")");
        int id = 1;
        for (const auto& [nome, caminho] : kRecursos)
            ownerRun(
                "INSERT INTO ORVEX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
                "NOME_RECURSO, STORED_PROCEDURE) VALUES (" +
                std::to_string(id++) + ", 1, '" + nome + "', '" + caminho + "')");
    }

    // An order of species `especie` with one item of 10 kg at 123.45 a kg.
    void pedido(int seq, int especie = 1, const std::string& extra = "") {
        ownerRun(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, ID_ESPECIE_COBRANCA, VALOR_TOTAL, "
            "DATA_ENTREGA) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(seq + 50000) + ", " + std::to_string(especie) +
            ", 1234.5, SYSDATE + 3)");
        ownerRun(
            "INSERT INTO ORVEX_VEN.PRODUTO (CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO) "
            "SELECT 1, 'PICANHA BOVINA RESFRIADA', 'KG', 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
            "ORVEX_VEN.PRODUTO WHERE CODIGO_PRODUTO = 1)");
        ownerRun(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
            "EXPEDIDO, QUANTIDADE, TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq) + ", " + std::to_string(seq) + ", 1, 0, 10, 'K', 123.45)");
        if (!extra.empty())
            ownerRun("UPDATE ORVEX_VEN.PEDIDO SET " + extra + " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(seq));
    }
    void historico(int seq, const char* operacao, double valor, const char* vigencia = "SYSDATE + 1") {
        static int id = 1000;
        ownerRun(
            "INSERT INTO ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
            "OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (" +
            std::to_string(++id) + ", " + std::to_string(seq) + ", '" + operacao + "', SYSDATE, SYSDATE, " + vigencia +
            ", " + std::to_string(valor) + ", 1)");
    }
    void titulo(int seq, int titulo, double valor) {
        ownerRun("INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (" +
                 std::to_string(titulo) + ", " + std::to_string(valor) + ")");
        ownerRun(
            "INSERT INTO ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
            "SEQUENCIAL_TITULO_RECEBER) VALUES (1, " +
            std::to_string(seq) + ", " + std::to_string(titulo) + ")");
    }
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
    std::unique_ptr<db::SqlSession> owner;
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
        if (c.status == 200) EXPECT_EQ(r, "OK");
        else EXPECT_EQ(r, TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar " + c.body.toStdString()));
        EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_MAT.INTEGRACAO_LOG"), c.situacao) << c.status;
        EXPECT_EQ(number("SELECT RESOLVE_INTEGRACAO FROM ORVEX_MAT.INTEGRACAO_LOG"), c.resolve);
        EXPECT_EQ(text("SELECT IDENTIFICADOR || '/' || CHAVE FROM ORVEX_MAT.INTEGRACAO_LOG"), "CONSULTA/77");
        EXPECT_EQ(text("SELECT JSON_RETORNO FROM ORVEX_MAT.INTEGRACAO_LOG"),
                  c.status == 200 ? c.body.toStdString() : r);
        EXPECT_EQ(text("SELECT ULTIMA_MENSAGEM FROM ORVEX_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = "
                       "'ConsultarLinkPagamento'"),
                  c.mensagem);
    }

    // No reply at all: the status stays as passed (0) and is logged as unknown.
    writeSettings({{"rest/timeout_seconds", "1"}});
    ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_LOG");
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
    EXPECT_EQ(r, TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(text("SELECT SITUACAO || '/' || IDENTIFICADOR FROM ORVEX_MAT.INTEGRACAO_LOG"),
              "ERRO DESCONHECIDO/EXCLUSÃO");
}

TEST_F(MarventoCheckoutConn, BuildsTheUrlBodyAndCredentialsAndLogsNoSecret) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen&) { return answer(201, "{}"); };
    for (bool barra : {false, true}) {
        ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_RECURSO");
        ownerRun("DELETE FROM ORVEX_MAT.INTEGRACAO_API");
        api(server.base() + "/base", barra);
        TMarventoCheckoutConn conn;
        net::Json body = net::Json::object();
        body["z"] = "1";
        body["a"] = net::Json::object({{"type", "Free"}});
        int status = 0;
        std::string retorno;
        EXPECT_EQ(conn.RequestJson("1", "I", "svc/links", "CriarLinkPagamento", "5", body, "", status, retorno, "I",
                                   TAutenticacao::BASIC, false, false),
                  "OK");
        EXPECT_EQ(
            conn.RequestJson("1", "U", "/svc/orders", "CapturarTransacao", "5", net::Json::object(),
                             "a%2Fb/capture?amount=100000", status, retorno, "U", TAutenticacao::OAUTH2, false, false),
            "OK");
        EXPECT_EQ(conn.RequestJson("1", "X", "svc", "Nada", "5", net::Json::object(), "", status, retorno, "X",
                                   TAutenticacao::OAUTH2, false, false),
                  "OK");
    }
    ASSERT_EQ(server.requests.size(), 6u);
    for (int i : {0, 3}) {
        const HttpRequestSeen& post = server.requests[size_t(i)];
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.target, "/base/svc/links");
        EXPECT_EQ(post.body, "{\"z\":\"1\",\"a\":{\"type\":\"Free\"}}");
        EXPECT_EQ(post.header("content-type"), "application/json");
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
}

TEST_F(MarventoCheckoutConn, ExpiryRuleMissingUrlRedirectsAndNoConnection) {
    LoopbackHttpServer elsewhere;
    LoopbackHttpServer server;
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
    const auto consulta = [&](bool vigente, const char* parametro = "id/payments") {
        return conn.RequestJson("1", "G", "svc", "ConsultarPagamentoIDLink", "9", net::Json::object(), parametro,
                                status, retorno, "G", TAutenticacao::OAUTH2, true, vigente);
    };
    EXPECT_EQ(consulta(false), "OK");
    const net::Json expirado = net::parseJsonObject(retorno);
    EXPECT_EQ(expirado["orders"][0]["payment"]["status"], "EXPIRED");
    EXPECT_EQ(expirado.begin().key(), "$id");
    EXPECT_EQ(consulta(true), TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(status, 404);

    EXPECT_EQ(consulta(false, "fora"), TMarventoCheckoutConn::RetornaJsonErro("Erro ao executar "));
    EXPECT_EQ(status, 302);
    EXPECT_TRUE(elsewhere.requests.empty());

    ownerRun("UPDATE ORVEX_MAT.INTEGRACAO_API SET URL = NULL");
    EXPECT_FALSE(conn.RecursoHabilitado("1", "consultarpagamentoidlink"));
    EXPECT_EQ(conn.RetornaNomeServico("1", "ConsultarPagamentoIDLink"), "ConsultarPagamentoIDLink");
    const size_t enviados = server.requests.size();
    status = 0;
    EXPECT_EQ(consulta(false), TMarventoCheckoutConn::RetornaJsonErro("URL API não informado."));
    EXPECT_EQ(status, 500);
    EXPECT_EQ(retorno, TMarventoCheckoutConn::RetornaJsonErro("URL API não informado."));
    EXPECT_EQ(server.requests.size(), enviados);
    EXPECT_EQ(text("SELECT SITUACAO FROM ORVEX_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT "
                   "MAX(ID_INTEGRACAO_LOG) FROM ORVEX_MAT.INTEGRACAO_LOG)"),
              "Integração Pendente (Servidor)");

    database.close();
    database.setParams({});
    TMarventoCheckoutConn semBanco;
    EXPECT_EQ(semBanco.RequestJson("1", "G", "svc", "X", "9", net::Json::object(), "", status, retorno, "G",
                                   TAutenticacao::OAUTH2, false, false),
              TMarventoCheckoutConn::RetornaJsonErro("Não foi possível conectar ao banco de dados."));
}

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
    writeSettings({{"rest/ca_file", (fixtures + "/ca.pem").toStdString()}});
    TMarventoCheckoutConn conn;
    EXPECT_EQ(conn.RequestJson("1", "G", "svc", "X", "1", net::Json::object(), "", status, retorno, "G",
                               TAutenticacao::OAUTH2, false, false),
              "OK");
    EXPECT_EQ(retorno, "{\"seguro\":true}");
}

}  // namespace
}  // namespace commercial::test
