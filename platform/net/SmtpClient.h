#pragma once
// Sends one e-mail through an SMTP server (libcurl): a plain-text body and
// one file attached. Authenticates when asked; with TLS required the
// connection is upgraded (STARTTLS) and the server's certificate verified,
// or nothing is sent.
#include <stdexcept>
#include <string>

namespace net {

class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MailMessage {
    std::string host;
    int port = 25;
    bool authenticate = false;
    std::string user;
    std::string password;
    bool requireTls = false;
    // Certificates to trust instead of the system's (empty: the system's).
    std::string caFile;
    std::string from;
    std::string to;
    std::string subject;
    std::string body;  // UTF-8
    std::string attachmentPath;  // empty: no attachment
    int timeoutSeconds = 60;
};

// Hands the message to the server; MailError with the server's or the
// connection's reason when it was not accepted. A host, sender or recipient
// that could change what is asked of the server (line breaks, URL
// characters) is refused before connecting.
void sendMail(const MailMessage& message);

}  // namespace net
