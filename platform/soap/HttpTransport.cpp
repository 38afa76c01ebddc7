/*
 * Turns a SOAP request into an HTTP POST and returns only the response body.
 */
#include "platform/soap/HttpTransport.h"

namespace soap {

QByteArray HttpTransport::send(const Request& request) {
    net::Request http;
    http.url = address_;
    http.readTimeoutMs = readTimeoutMs_;
    // SOAP 1.1 puts the action in double quotes, which stay when it is empty.
    http.headers = {{QByteArrayLiteral("SOAPAction"), '"' + request.soapAction.toUtf8() + '"'}};
    return client_.post(http, request.body, QByteArrayLiteral("text/xml; charset=utf-8"), QByteArrayLiteral("text/xml"))
        .body;
}

}  // namespace soap
