#pragma once
// The seam between a generated port and the wire: the client builds each
// request, hands it to a transport and reads the reply's bytes. The
// layer's HTTP transport is soap::HttpTransport (HttpTransport.h).
#include "platform/soap/Reader.h"
#include "platform/soap/Writer.h"

#include <initializer_list>

namespace soap {

class Transport {
public:
    virtual ~Transport() = default;
    // Sends the request and answers the reply's bytes (a fault included).
    virtual QByteArray send(const Request& request) = 0;
};

// Base of the generated clients of a port type.
class PortClient {
public:
    PortClient(const UnitScope& scope, Transport& transport, const Limits& limits = {})
        : scope_(scope),
          transport_(transport),
          limits_(limits) {}

    const UnitScope& scope() const { return scope_; }

protected:
    template <class T>
    T call(const InterfaceInfo& port, std::size_t operation, std::initializer_list<Argument> arguments) {
        const Request request =
            Writer::request(scope_, port, operation, std::span(arguments.begin(), arguments.size()), limits_);
        const QByteArray reply = transport_.send(request);
        return Reader::reply<T>(scope_, port, operation, reply, limits_,
                                std::span(arguments.begin(), arguments.size()));
    }
    void callWithoutResult(const InterfaceInfo& port, std::size_t operation,
                           std::initializer_list<Argument> arguments) {
        const Request request =
            Writer::request(scope_, port, operation, std::span(arguments.begin(), arguments.size()), limits_);
        Reader::replyWithoutResult(scope_, port, operation, transport_.send(request), limits_,
                                   std::span(arguments.begin(), arguments.size()));
    }

private:
    const UnitScope& scope_;
    Transport& transport_;
    Limits limits_;
};

}  // namespace soap
