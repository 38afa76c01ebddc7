// The SMTP client refuses, before connecting, a server, sender or recipient
// that would change what is asked of the server.
#include "platform/net/SmtpClient.h"

#include <gtest/gtest.h>

namespace {

TEST(SmtpClient, RefusesAddressesThatWouldChangeTheConversation) {
    net::MailMessage valida;
    valida.host = "127.0.0.1";
    valida.port = 1;  // nothing listens: a message that passes the checks fails to connect
    valida.from = "faturamento@empresa.com.br";
    valida.to = "armazem@porto.com.br";
    valida.timeoutSeconds = 5;
    struct Caso {
        const char* what;
        void (*muda)(net::MailMessage&);
        const char* reason;  // start of the refusal; empty: it got as far as connecting
    };
    const Caso casos[] = {
        {"recipient with a line break",
         [](net::MailMessage& m) { m.to = "armazem@porto.com.br\r\nRCPT TO:<outro@x.com>"; }, "invalid recipient"},
        {"sender with angle brackets", [](net::MailMessage& m) { m.from = "a@b.com> <c@d.com"; }, "invalid sender"},
        {"no sender", [](net::MailMessage& m) { m.from.clear(); }, "invalid sender"},
        {"host with a path", [](net::MailMessage& m) { m.host = "127.0.0.1/x"; }, "invalid mail server"},
        {"no port", [](net::MailMessage& m) { m.port = 0; }, "invalid mail server port"},
        {"valid", [](net::MailMessage&) {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        net::MailMessage m = valida;
        c.muda(m);
        try {
            net::sendMail(m);
            ADD_FAILURE() << "sent";
        } catch (const net::MailError& e) {
            const std::string reason = e.what();
            if (*c.reason) EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
            else EXPECT_EQ(reason.find("invalid"), std::string::npos) << reason;
        }
    }
}

}  // namespace
