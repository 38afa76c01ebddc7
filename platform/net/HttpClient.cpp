/*
 * Sends HTTP requests and waits for each reply in a local event loop, so callers see a plain
 * blocking call. All verbs end in exchange, which builds the Qt request, collects the body under
 * an idle time-out and a size limit, and throws when no HTTP answer came. On top of it, run turns
 * statuses outside 2xx into errors, while send returns any status and follows redirects within the
 * same origin itself. The one network manager, with its cookie jar, is shared by all requests of a
 * client.
 */
#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QWidget>

namespace net {

namespace {

// Puts the caller's window back as it was when the request ends, whatever the way.
class DisabledWhileWaiting {
public:
    // A window that is already disabled is left alone and restore_ stays false, so an inner wait
    // does not enable it before the outer one ends.
    explicit DisabledWhileWaiting(QWidget* window) : window_(window) {
        if (window_ && window_->isEnabled()) {
            window_->setEnabled(false);
            restore_ = true;
        }
    }
    ~DisabledWhileWaiting() {
        if (restore_ && window_) window_->setEnabled(true);
    }
    DisabledWhileWaiting(const DisabledWhileWaiting&) = delete;
    DisabledWhileWaiting& operator=(const DisabledWhileWaiting&) = delete;

private:
    // Becomes null if the window is destroyed while the event loop runs, so the destructor does
    // not touch a deleted widget.
    QPointer<QWidget> window_;
    bool restore_ = false;
};

QSslConfiguration sslConfiguration(const TlsOptions& tls) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!tls.caFile.isEmpty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(tls.caFile, QSsl::Pem);
        // An unreadable or empty file stops the request instead of letting it go on with the
        // system's certificates.
        if (cas.isEmpty())
            throw HttpError("O arquivo de certificados " + tls.caFile.toStdString() + " não pôde ser lido.");
        config.setCaCertificates(cas);
    }
    return config;
}

// Request holds a unique_ptr and so cannot be copied by assignment; the credentials are cloned.
// The content type is appended last, and since setRawHeader replaces an earlier value, it wins
// over a Content-Type among the caller's headers.
Request copyWithType(const Request& request, const QByteArray& contentType) {
    Request copy;
    copy.url = request.url;
    copy.headers = request.headers;
    if (!contentType.isEmpty()) copy.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    if (request.basic) copy.basic = std::make_unique<BasicCredentials>(*request.basic);
    copy.bearer = request.bearer;
    copy.readTimeoutMs = request.readTimeoutMs;
    copy.maxReplyBytes = request.maxReplyBytes;
    return copy;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == "https" ? 443 : 80;
    return scheme == b.scheme().toLower() && a.host().toLower() == b.host().toLower() &&
           a.port(defaultPort) == b.port(defaultPort);
}

}  // namespace

HttpClient::HttpClient(TlsOptions tls) : tls_(std::move(tls)), manager_(std::make_unique<QNetworkAccessManager>()) {
    manager_->setCookieJar(new QNetworkCookieJar(manager_.get()));
    // Qt hands 3xx replies back unfollowed: send decides about them hop by hop, and run reports
    // them as errors.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

QByteArray HttpClient::browserAccept() {
    return QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
}

Reply HttpClient::get(const Request& request) { return run(request, QByteArrayLiteral("GET"), {}, {}); }

Reply HttpClient::post(const Request& request, const QByteArray& body, const QByteArray& contentType,
                       const QByteArray& acceptedErrorType) {
    return run(copyWithType(request, contentType), QByteArrayLiteral("POST"), body, acceptedErrorType);
}

Reply HttpClient::put(const Request& request, const QByteArray& body, const QByteArray& contentType) {
    return run(copyWithType(request, contentType), QByteArrayLiteral("PUT"), body, {});
}

Reply HttpClient::patch(const Request& request, const QByteArray& body, const QByteArray& contentType) {
    return run(copyWithType(request, contentType), QByteArrayLiteral("PATCH"), body, {});
}

Reply HttpClient::del(const Request& request) { return run(request, QByteArrayLiteral("DELETE"), {}, {}); }

Reply HttpClient::send(const Request& request, const QByteArray& verb, const QByteArray& body,
                       const QByteArray& contentType) {
    Request current = copyWithType(request, body.isEmpty() ? QByteArray() : contentType);
    constexpr int kMaxRedirects = 5;
    for (int hop = 0;; ++hop) {
        Reply reply = exchange(current, verb, body);
        // Hops 0 to 4 may lead to another request; the sixth exchange (hop 5) is returned even if
        // it is a redirect too.
        if (reply.status < 300 || reply.status > 399 || hop == kMaxRedirects || reply.location.isEmpty()) return reply;
        const QUrl next = current.url.resolved(QUrl::fromEncoded(reply.location));
        if (!sameOrigin(current.url, next)) return reply;
        current.url = next;
    }
}

Reply HttpClient::run(const Request& request, const QByteArray& verb, const QByteArray& payload,
                      const QByteArray& acceptedErrorType) {
    Reply reply = exchange(request, verb, payload);
    // A prefix test, so "text/xml" also accepts "text/xml; charset=utf-8". The empty case is
    // excluded first because every string starts with an empty one.
    const bool accepted = !acceptedErrorType.isEmpty() && reply.contentType.startsWith(acceptedErrorType);
    if ((reply.status < 200 || reply.status > 299) && !accepted)
        throw HttpError("HTTP " + std::to_string(reply.status), reply.status);
    return reply;
}

Reply HttpClient::exchange(const Request& request, const QByteArray& verb, const QByteArray& payload) {
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != "http" && scheme != "https"))
        throw HttpError("Endereço inválido: " + request.url.toString(QUrl::RemoveUserInfo).toStdString());

    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Zero turns off Qt's own transfer time-out; the idle timer below does that work.
    req.setTransferTimeout(0);
    if (scheme == "https") req.setSslConfiguration(sslConfiguration(tls_));
    for (const auto& [name, value] : request.headers) req.setRawHeader(name, value);
    // Set after the caller's headers, so these credentials replace an Authorization header given
    // there.
    if (request.basic) {
        const QByteArray pair = (request.basic->user + ':' + request.basic->password).toUtf8();
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    } else if (!request.bearer.isEmpty()) {
        req.setRawHeader("Authorization", "Bearer " + request.bearer.toUtf8());
    }

    DisabledWhileWaiting disabled(caller_);
    QNetworkReply* reply = verb == "GET" || (verb == "DELETE" && payload.isEmpty())
                               ? manager_->sendCustomRequest(req, verb)
                               : manager_->sendCustomRequest(req, verb, payload);
    // Declared before the loop, so the reply is deleted after it; the lambdas' connections, tied
    // to the loop, are gone by then.
    std::unique_ptr<QNetworkReply> owner(reply);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;
    // Aborting makes the reply emit finished, which quits the loop; the flag tells afterwards why
    // it ended.
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // A body of exactly maxReplyBytes passes; one byte more aborts the transfer.
        if (body.size() > request.maxReplyBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        // Each arrival restarts the timer, so the limit is on silence, not on the whole transfer:
        // with 30000 ms, a reply bringing bytes every 20 seconds never times out.
        idle.start(request.readTimeoutMs);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(request.readTimeoutMs);
    // If the reply had already finished, its signal would not come again to quit the loop. User
    // input is held back while waiting, other events still run.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    // Takes what arrived after the last readyRead; an aborted reply is closed and has nothing more
    // to read.
    if (!tooLarge && reply->isOpen()) body += reply->readAll();

    // Both flags are tested before the reply's own error, because an abort also leaves an error
    // there, and a status if the headers had already come; the caller would otherwise miss the
    // real cause.
    if (timedOut) throw HttpError("Tempo de espera esgotado: " + std::to_string(request.readTimeoutMs) + " ms");
    if (tooLarge) throw HttpError("Resposta maior que o limite de " + std::to_string(request.maxReplyBytes) + " bytes");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt reports an error for 4xx and 5xx answers too, so status 0 is what marks a request that
    // got no HTTP answer. A 404 goes on to the caller with its body; a refused connection throws
    // here.
    if (reply->error() != QNetworkReply::NoError && status == 0) throw HttpError(reply->errorString().toStdString());
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return Reply{status, body, contentType, reply->rawHeader("Location")};
}

}  // namespace net
