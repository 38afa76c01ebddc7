/*
 * Plays the server's side of a mail exchange on a background thread. The constructor binds and
 * listens, then the thread accepts one connection, answers commands until QUIT or hang-up, and
 * releases the TLS objects and socket. Replies and reads go through two helpers that switch from
 * plain to encrypted traffic as soon as the TLS session exists. The recorded fields are written by
 * that thread without a lock, so a test reads them after the exchange.
 */
#pragma once
// A one-connection SMTP server on 127.0.0.1 for tests: it takes one message
// and records what it was told. It can ask for authentication (AUTH PLAIN),
// offer STARTTLS with a certificate and key given as files, and refuse the
// recipient.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <atomic>
#include <string>
#include <thread>

namespace loads::test {

class SmtpSink {
public:
    struct Options {
        bool advertiseAuth = false;
        std::string certificateFile;  // non-empty: STARTTLS offered
        std::string keyFile;
        bool refuseRecipient = false;
    };

    explicit SmtpSink(Options options) : options_(std::move(options)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname then reads back the one assigned.
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        socklen_t n = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        // Started last, since serve() reads listener_. A client may connect before accept runs,
        // because the socket is already listening.
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdown wakes an accept still waiting for a client. With a client connected, join waits
    // until the conversation ends.
    ~SmtpSink() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    // What was received; read after the send returned.
    std::string mailFrom, rcptTo, data, authPlain;
    bool tlsUsed = false;

private:
    void serve() {
        const int c = ::accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        conversation(c);
        // SSL_shutdown still writes to the socket, so this comes before close.
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (ctx_) SSL_CTX_free(ctx_);
        ::close(c);
    }
    void send(int c, const std::string& s) {
        if (ssl_) SSL_write(ssl_, s.data(), static_cast<int>(s.size()));
        else ::send(c, s.data(), s.size(), MSG_NOSIGNAL);
    }
    // Reads byte by byte so nothing after the line is consumed; following STARTTLS, the handshake
    // bytes must stay for SSL_accept.
    bool readLine(int c, std::string& line) {
        line.clear();
        char ch;
        while (true) {
            const int n = ssl_ ? SSL_read(ssl_, &ch, 1) : static_cast<int>(::recv(c, &ch, 1, 0));
            if (n <= 0) return false;
            if (ch == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return true;
            }
            line += ch;
        }
    }
    // Only the line is upper-cased, so verb must be given in capitals.
    static bool starts(const std::string& line, const char* verb) {
        return QByteArray::fromStdString(line).toUpper().startsWith(verb);
    }
    void conversation(int c) {
        send(c, "220 sink ESMTP\r\n");
        std::string line;
        while (readLine(c, line)) {
            if (starts(line, "EHLO") || starts(line, "HELO")) {
                std::string r = "250-sink\r\n";
                if (options_.advertiseAuth) r += "250-AUTH PLAIN\r\n";
                if (!options_.certificateFile.empty() && !ssl_) r += "250-STARTTLS\r\n";
                send(c, r + "250 8BITMIME\r\n");
            } else if (starts(line, "STARTTLS")) {
                // Must go out before ssl_ is set, or send() would encrypt it.
                send(c, "220 go ahead\r\n");
                ctx_ = SSL_CTX_new(TLS_server_method());
                SSL_CTX_use_certificate_file(ctx_, options_.certificateFile.c_str(), SSL_FILETYPE_PEM);
                SSL_CTX_use_PrivateKey_file(ctx_, options_.keyFile.c_str(), SSL_FILETYPE_PEM);
                ssl_ = SSL_new(ctx_);
                SSL_set_fd(ssl_, c);
                if (SSL_accept(ssl_) <= 0) return;
                tlsUsed = true;
            } else if (starts(line, "AUTH PLAIN")) {
                // "AUTH PLAIN " takes 11 characters. A bare "AUTH PLAIN" has 10, so the token is
                // asked for with 334.
                std::string token = line.size() > 11 ? line.substr(11) : std::string();
                if (token.empty()) {
                    send(c, "334 \r\n");
                    if (!readLine(c, token)) return;
                }
                authPlain = QByteArray::fromBase64(QByteArray::fromStdString(token)).toStdString();
                send(c, "235 ok\r\n");
            } else if (starts(line, "MAIL FROM:")) {
                // Keeps everything after the colon: "MAIL FROM:<x> SIZE=9" records "<x> SIZE=9".
                mailFrom = line.substr(10);
                send(c, "250 ok\r\n");
            } else if (starts(line, "RCPT TO:")) {
                rcptTo = line.substr(8);
                send(c, options_.refuseRecipient ? "550 mailbox unavailable\r\n" : "250 ok\r\n");
            } else if (starts(line, "DATA")) {
                send(c, "354 go on\r\n");
                while (readLine(c, line) && line != ".") data += line + "\n";
                send(c, "250 queued\r\n");
            } else if (starts(line, "QUIT")) {
                send(c, "221 bye\r\n");
                return;
            } else if (starts(line, "RSET") || starts(line, "NOOP")) {
                send(c, "250 ok\r\n");
            } else {
                send(c, "502 not here\r\n");
            }
        }
    }

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    SSL_CTX* ctx_ = nullptr;
    // Null until STARTTLS; once set, send() and readLine() use it.
    SSL* ssl_ = nullptr;
};

}  // namespace loads::test
