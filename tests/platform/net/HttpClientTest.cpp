/*
 * Drives the HTTP client against loopback servers running in the test process, and the JSON reader
 * on plain text. Each network test gives the server a handler that turns the request it saw into
 * an answer, makes calls through a client, then checks both what came back and the requests the
 * server recorded, in arrival order. Handlers are set before the first call, and the recorded list
 * is asserted to have the expected length before it is indexed. Credentials travel with one
 * request, while cookies, the trusted CA and the calling window belong to the client. The network
 * tests need a live QApplication, which the fixture provides.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpRequestSeen;
using testsupport::LoopbackHttpServer;

// QStringLiteral builds its data at compile time, so the macro must expand to a string literal.
// The certificate paths below add their own leading slash.
const QString fixtures = QStringLiteral(ORVEX_NET_FIXTURES);

class HttpClientTest : public testing::Test {
protected:
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static rather than locals of this function. An application that already exists is reused,
    // because Qt allows one per process; the new one is left alive for the rest of the run.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_net";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// Five seconds is ample for a loopback answer, yet it still ends a test whose server never
// replies. Tests that need another limit change the returned request.
net::Request to(const QString& url) {
    net::Request r;
    r.url = QUrl(url);
    r.readTimeoutMs = 5000;
    return r;
}

TEST_F(HttpClientTest, SendsHeadersBasicCredentialsAndKeepsCookies) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen& seen) {
        HttpAnswer a;
        a.body = "ok " + seen.target;
        if (seen.target == "/first") a.headers.push_back({"Set-Cookie", "sessao=abc; Path=/"});
        return a;
    };
    net::HttpClient client;
    net::Request first = to(server.base() + "/first");
    first.headers = {{"encode", "true"}, {"Accept", net::HttpClient::browserAccept()}};
    // The ampersand shows that the password goes into the header as it stands: the expected value
    // is the Base64 of the raw text "usu:s&nha", with no URL escaping before it.
    first.basic = std::make_unique<net::BasicCredentials>(net::BasicCredentials{"usu", "s&nha"});
    const net::Reply reply = client.get(first);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok /first");
    // This request sets no credentials of its own, so an Authorization header here would mean that
    // the client kept those of the first call. The cookie must come back, without its Path
    // attribute.
    client.get(to(server.base() + "/second"));

    ASSERT_EQ(server.requests.size(), 2u);
    const HttpRequestSeen& seen = server.requests[0];
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.header("encode"), "true");
    EXPECT_EQ(seen.header("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(seen.header("authorization"), "Basic " + QByteArray("usu:s&nha").toBase64());
    EXPECT_TRUE(server.requests[1].header("authorization").isEmpty());
    EXPECT_EQ(server.requests[1].header("cookie"), "sessao=abc");
}

TEST_F(HttpClientTest, FailuresThrowWithoutCredentials) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen& seen) {
        HttpAnswer a;
        if (seen.target == "/erro") a.status = 500;
        if (seen.target == "/parado") a.silent = true;
        if (seen.target == "/grande") a.body = QByteArray(2000, 'x');
        return a;
    };
    net::HttpClient client;
    // Takes the request by value so that it can attach a password to it, which is why callers move
    // their named requests in. An HttpError becomes its message and success becomes "no failure";
    // an exception of another type escapes and fails the test.
    auto failure = [&](net::Request request) -> std::string {
        request.basic = std::make_unique<net::BasicCredentials>(net::BasicCredentials{"usu", "segredo"});
        try {
            client.get(request);
        } catch (const net::HttpError& e) {
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(failure(to(server.base() + "/erro")), "HTTP 500");
    net::Request hung = to(server.base() + "/parado");
    // The server stays silent on this path, so the read timeout is what ends the call, and the 200
    // set here has to reappear in the message.
    hung.readTimeoutMs = 200;
    EXPECT_EQ(failure(std::move(hung)), "Tempo de espera esgotado: 200 ms");
    net::Request big = to(server.base() + "/grande");
    // The answer has 2000 bytes, twice what this request accepts.
    big.maxReplyBytes = 1000;
    EXPECT_NE(failure(std::move(big)).find("limite"), std::string::npos);
    // Port 1 is expected to have no listener. The wording of a refused connection is left open, so
    // the checks are only that the call failed and that its message does not carry the password.
    const std::string refused = failure(to("http://127.0.0.1:1/x"));
    EXPECT_NE(refused, "no failure");
    EXPECT_EQ(refused.find("segredo"), std::string::npos);
    EXPECT_NE(failure(to("ftp://127.0.0.1/x")).find("Endereço inválido"), std::string::npos);
}

TEST_F(HttpClientTest, VerifiesTheServerCertificate) {
    LoopbackHttpServer server(fixtures + "/server.pem", fixtures + "/server.key");
    server.handler = [](const HttpRequestSeen&) {
        HttpAnswer a;
        a.body = "seguro";
        return a;
    };
    {
        // Without the fixture's CA this client has no reason to accept the server's certificate,
        // so the call must throw instead of returning the body.
        net::HttpClient untrusting;
        EXPECT_THROW(untrusting.get(to(QString("https://localhost:%1/x").arg(server.port()))), net::HttpError);
    }
    // The same server becomes acceptable once its CA file is named. The URL is put together from
    // the port so that the host reads "localhost", the name the certificate is checked against.
    net::HttpClient trusting(net::TlsOptions{fixtures + "/ca.pem"});
    EXPECT_EQ(trusting.get(to(QString("https://localhost:%1/x").arg(server.port()))).body, "seguro");
    // A CA file that does not exist must not fall back to connecting anyway. Construction and call
    // sit in one expression, so the error may come from either.
    EXPECT_THROW(net::HttpClient(net::TlsOptions{fixtures + "/nada.pem"})
                     .get(to(QString("https://localhost:%1/x").arg(server.port()))),
                 net::HttpError);
}

TEST_F(HttpClientTest, DisablesTheCallingWindowWhileWaiting) {
    LoopbackHttpServer server;
    QWidget window;
    // Starts as true so that the test also fails if the handler never runs.
    bool enabledDuring = true;
    // Runs while get() is still waiting for its answer, the only moment at which the disabled
    // state can be seen.
    server.handler = [&](const HttpRequestSeen&) {
        enabledDuring = window.isEnabled();
        return HttpAnswer{};
    };
    net::HttpClient client;
    client.setCaller(&window);
    client.get(to(server.base() + "/x"));
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace

namespace {

TEST_F(HttpClientTest, SendsEveryVerbWithBearerAndAnswersErrorStatuses) {
    LoopbackHttpServer server;
    server.handler = [](const HttpRequestSeen& seen) {
        HttpAnswer a;
        // One 404 path serves both ways of calling: send() hands the reply back with its status,
        // while get() turns the same status into an HttpError.
        a.status = seen.target == "/missing" ? 404 : 200;
        a.body = seen.method + " " + seen.body;
        return a;
    };
    net::HttpClient client;
    net::Request r = to(server.base() + "/res");
    r.bearer = "tok-1";
    EXPECT_EQ(client.put(r, "{\"a\":1}", "application/json").body, "PUT {\"a\":1}");
    EXPECT_EQ(client.patch(r, "{}", "application/json").body, "PATCH {}");
    // The handler joins method and body with a space, so an empty body leaves the trailing space.
    EXPECT_EQ(client.del(r).body, "DELETE ");
    const net::Reply missing = client.send(to(server.base() + "/missing"), "GET");
    EXPECT_EQ(missing.status, 404);
    EXPECT_THROW(client.get(to(server.base() + "/missing")), net::HttpError);

    // Arrival order gives the indexes: 0 is PUT, 1 PATCH, 2 DELETE, 3 and 4 the two requests for
    // /missing. Number 3 was built without a bearer and must show none.
    ASSERT_EQ(server.requests.size(), 5u);
    EXPECT_EQ(server.requests[0].header("authorization"), "Bearer tok-1");
    EXPECT_EQ(server.requests[0].header("content-type"), "application/json");
    EXPECT_EQ(server.requests[2].method, "DELETE");
    EXPECT_TRUE(server.requests[3].header("authorization").isEmpty());
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyToTheSameOrigin) {
    // Declared before the server whose handler refers to it, so it is destroyed after that server.
    LoopbackHttpServer elsewhere;
    LoopbackHttpServer server;
    server.handler = [&](const HttpRequestSeen& seen) {
        HttpAnswer a;
        if (seen.target == "/old") {
            a.status = 302;
            a.headers.push_back({"Location", "/new"});
        } else if (seen.target == "/away") {
            a.status = 307;
            a.headers.push_back({"Location", (elsewhere.base() + "/steal").toUtf8()});
        } else {
            a.body = "here";
        }
        return a;
    };
    net::HttpClient client;
    net::Request r = to(server.base() + "/old");
    r.basic = std::make_unique<net::BasicCredentials>(net::BasicCredentials{"u", "segredo"});
    const net::Reply moved = client.send(r, "GET");
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "here");
    r.url = QUrl(server.base() + "/away");
    // A redirect to another origin is returned to the caller as the 307 itself, and the other
    // server must not see a single request.
    EXPECT_EQ(client.send(r, "GET").status, 307);
    EXPECT_TRUE(elsewhere.requests.empty());
    // The three are /old, /new and /away. The second was made by following the redirect and still
    // carries the credentials, since it stayed on the same origin.
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(server.requests[1].target, "/new");
    EXPECT_EQ(server.requests[1].header("authorization"), "Basic " + QByteArray("u:segredo").toBase64());
}

TEST(JsonReading, RefusesWhatIsNotAnObjectOrTooDeepOrTooLarge) {
    // Keys keep the order of the text: "b" comes first although "a" sorts before it.
    EXPECT_EQ(net::parseJsonObject("{\"b\":1,\"a\":2}").begin().key(), "b");
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"", "JSON inválido"},
        {"[1]", "não é um objeto"},
        {"{\"a\":", "JSON inválido"},
        {std::string(65, '[') + std::string(65, ']'), "aninhamento"},
        {"{\"x\":\"" + std::string(5000, 'x') + "\"}", "limite"},
    };
    for (const Case& c : cases) {
        try {
            // The limits are 64 levels and 1000 characters of text. The 65 brackets make only 130
            // characters, so depth alone refuses them, and it does so ahead of the complaint that
            // an array is no object. The 5000 x's exceed the size.
            net::parseJsonObject(c.text, {64, 1000});
            ADD_FAILURE() << c.text.substr(0, 20);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // Exactly 64 nested objects, the deepest text that must still pass, here under the default
    // limits.
    std::string deep;
    for (int i = 0; i < 64; ++i) deep += "{\"a\":";
    deep += "1" + std::string(64, '}');
    EXPECT_NO_THROW(net::parseJsonObject(deep));
}

}  // namespace
