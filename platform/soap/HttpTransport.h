#pragma once
// The HTTP transport of the SOAP layer (SOAP 1.1): the request's envelope is
// POSTed as "text/xml; charset=utf-8" with its SOAPAction header to the
// port's address; a reply with a fault (status 500) is handed to the reader,
// which throws it. Network failures are net::HttpError.
#include "platform/net/HttpClient.h"
#include "platform/soap/Client.h"

namespace soap {

class HttpTransport : public Transport {
public:
    HttpTransport(net::HttpClient& client, QUrl address, int readTimeoutMs = 30000)
        : client_(client),
          address_(std::move(address)),
          readTimeoutMs_(readTimeoutMs) {}

    QByteArray send(const Request& request) override;

    const QUrl& address() const { return address_; }

private:
    net::HttpClient& client_;
    QUrl address_;
    int readTimeoutMs_;
};

}  // namespace soap
