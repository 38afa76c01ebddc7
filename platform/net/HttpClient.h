#pragma once
// A small synchronous HTTP client on Qt Network. A request names its URL, its
// headers, optional Basic credentials (sent with the first request, never
// waiting for a challenge) or a bearer token, and a read time-out; the client keeps cookies
// between requests and verifies the server certificate of every secure
// address (TLS 1.2 or later) against the system's trust store or a CA file.
// The call blocks the caller; while it waits, a local event loop runs and the
// window named as the caller's is disabled, so no click re-enters.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

class QNetworkAccessManager;
class QWidget;

namespace net {

// A failed request: no connection, a refused certificate, a time-out, an
// HTTP error status or a reply over the size limit. The message never
// holds the credentials.
class HttpError : public std::runtime_error {
public:
    HttpError(const std::string& message, int status = 0) : std::runtime_error(message), status_(status) {}
    // The HTTP status when the server answered with an error, else 0.
    int status() const { return status_; }

private:
    int status_;
};

struct BasicCredentials {
    QString user;
    QString password;
};

struct Request {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;  // sent as given, in order
    std::unique_ptr<BasicCredentials> basic;  // pre-emptive Basic authentication when set
    QString bearer;  // "Authorization: Bearer" with this token when not empty (Basic wins when both)
    int readTimeoutMs = 30000;  // longest wait for the next bytes of the reply
    qint64 maxReplyBytes = 16 * 1024 * 1024;
};

struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray location;  // the Location header of a redirect, as sent
};

struct TlsOptions {
    // Certificates (PEM) trusted in place of the system's store; empty: the system's.
    QString caFile;
};

class HttpClient {
public:
    explicit HttpClient(TlsOptions tls = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The window disabled while a request waits (none: nothing is disabled).
    void setCaller(QWidget* window) { caller_ = window; }

    // Sends a GET and answers a 2xx reply; anything else throws HttpError.
    Reply get(const Request& request);
    // Sends a POST of the body with its content type; the reply as for get,
    // except that an error status whose body is `acceptedErrorType` content
    // is answered too (a SOAP fault comes with status 500).
    Reply post(const Request& request, const QByteArray& body, const QByteArray& contentType,
               const QByteArray& acceptedErrorType = {});

    // PUT, PATCH and DELETE, answered as for get.
    Reply put(const Request& request, const QByteArray& body, const QByteArray& contentType);
    Reply patch(const Request& request, const QByteArray& body, const QByteArray& contentType);
    Reply del(const Request& request);

    // Sends any method (GET, POST, PUT, PATCH, DELETE; a body only when not
    // empty, with its content type) and answers whatever status the server
    // gave, error statuses included; only a failure without a reply (no
    // connection, refused certificate, time-out, size limit) throws. A
    // redirect is followed (at most five times) only to the same scheme,
    // host and port; a redirect elsewhere is answered as it came, so no
    // credential ever reaches another host.
    Reply send(const Request& request, const QByteArray& verb, const QByteArray& body = {},
               const QByteArray& contentType = {});

    // The Accept header browsers send; some gateways answer only to it.
    static QByteArray browserAccept();

private:
    Reply run(const Request& request, const QByteArray& verb, const QByteArray& body,
              const QByteArray& acceptedErrorType);
    Reply exchange(const Request& request, const QByteArray& verb, const QByteArray& body);

    TlsOptions tls_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QWidget* caller_ = nullptr;
};

}  // namespace net
