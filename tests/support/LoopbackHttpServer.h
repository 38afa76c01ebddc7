/*
 * Both constructors end in listen(), which binds the port and hands each accepted socket to
 * serve(); only the kind of server behind server_ differs. serve() gathers bytes until a whole
 * request is there, appends it to requests, calls the handler and writes the answer, closing the
 * connection after it. All of this runs in signal handlers, so nothing is answered unless the
 * thread's event loop runs. The lambdas hold this, so the object must stay where it is while
 * connections are open.
 */
#pragma once
// Fixture: an HTTP server on the loopback interface, served by the test's own
// event loop (the client under test runs one while it waits). It records every
// request and answers from a handler; with a certificate and key it speaks TLS.
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct HttpRequestSeen {
    QByteArray method;
    QByteArray target;  // path and query as sent
    std::map<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    // Names are stored in lower case by serve(), so the lookup lowers its argument too. A missing
    // header and an empty one both give an empty array.
    QByteArray header(const QByteArray& name) const {
        auto it = headers.find(name.toLower());
        return it == headers.end() ? QByteArray() : it->second;
    }
};

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    bool silent = false;  // never answer (a hung server)
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;

    // Plain HTTP.
    LoopbackHttpServer() : server_(std::make_unique<QTcpServer>()) { listen(); }
    // TLS with the PEM certificate and key files.
    LoopbackHttpServer(const QString& certFile, const QString& keyFile) {
        auto ssl = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QFile cert(certFile), key(keyFile);
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        config.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
        // The client is not asked for a certificate of its own.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        server_ = std::move(ssl);
        listen();
    }

    quint16 port() const { return server_->serverPort(); }
    // The scheme is not derived from the kind of server: a test using the TLS constructor passes
    // "https" itself.
    QString base(const char* scheme = "http") const { return QString("%1://127.0.0.1:%2").arg(scheme).arg(port()); }

    Handler handler = [](const HttpRequestSeen&) { return HttpAnswer{}; };
    std::vector<HttpRequestSeen> requests;

private:
    void listen() {
        // Port 0 lets the system choose a free port, so that tests running side by side do not
        // collide; port() tells which one it was.
        server_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) serve(socket);
        });
    }

    void serve(QTcpSocket* socket) {
        // Shared with the readyRead lambda, so the bytes survive between signals and are freed
        // with the connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // One readyRead may bring any slice of a request. Until the blank line has come, the
            // handler returns and waits for the next signal.
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            HttpRequestSeen seen;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            seen.method = first.value(0);
            seen.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    seen.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
            }
            // Without a Content-Length the conversion gives 0 and the body is empty. The 4 below
            // is the blank line's length: with headEnd at 60 and a length of 10, 74 bytes are
            // needed.
            const qsizetype length = seen.header("content-length").toLongLong();
            if (buffer->size() < headEnd + 4 + length) return;
            seen.body = buffer->mid(headEnd + 4, length);
            buffer->clear();
            // Recorded before the handler runs, so a handler can count the current request in
            // requests, and a silent one is recorded as well.
            requests.push_back(seen);
            const HttpAnswer answer = handler(seen);
            if (answer.silent) return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
            out += "Content-Type: " + answer.contentType + "\r\n";
            out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
            out += "Connection: close\r\n\r\n" + answer.body;
            socket->write(out);
            // Closes only after the pending bytes are written; the disconnected signal then
            // deletes the socket.
            socket->disconnectFromHost();
        });
    }

    std::unique_ptr<QTcpServer> server_;
};

}  // namespace testsupport
