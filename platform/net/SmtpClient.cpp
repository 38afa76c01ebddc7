/*
 * Checks a message's server and addresses, then builds one SMTP transfer in libcurl and runs it.
 * All options, lists and parts are only collected on the handle until curl_easy_perform, which
 * does the network work and blocks until it ends. The recipient list, header list and MIME tree
 * stay owned by sendMail, so they must live until that call returns. Each refusal or failure
 * leaves as a MailError.
 */
#include "platform/net/SmtpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace net {

namespace {

void refuseIf(bool bad, const std::string& what) {
    if (bad) throw MailError(what);
}

bool hasAny(const std::string& text, const char* characters) {
    return text.find_first_of(characters) != std::string::npos;
}

// The address is later placed between angle brackets and into header lines, so brackets,
// separators, blanks and line breaks are refused. Beyond that only an '@' is required.
void checkAddress(const std::string& address, const char* role) {
    refuseIf(address.empty() || hasAny(address, "\r\n<>\"(),;: \t") || address.find('@') == std::string::npos,
             std::string("invalid ") + role + " address: " + address);
}

// Takes three bytes at a time as a 24-bit number and writes it as four 6-bit indexes into the
// table. One or two bytes left over are padded with '=': "ab" gives "YWI=". Empty input gives
// empty output.
std::string base64(const std::string& in) {
    static const char* const table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    while (i + 2 < in.size()) {
        const unsigned n = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], table[n & 63]};
        i += 3;
    }
    if (i + 1 == in.size()) {
        const unsigned n = (unsigned char)in[i] << 16;
        out += {table[n >> 18], table[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned n = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
    }
    return out;
}

// A header value: line breaks dropped; non-ASCII text as an RFC 2047 word.
std::string headerText(const std::string& text) {
    std::string clean;
    bool ascii = true;
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        clean += c;
    }
    // "Olá" becomes "=?UTF-8?B?T2zDoQ==?=", while plain ASCII goes out as it is.
    return ascii ? clean : "=?UTF-8?B?" + base64(clean) + "?=";
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One deleter with an overload for each libcurl type, so that every exit from sendMail, exceptions
// included, releases what was built so far.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// Must run before the first curl_easy_init; call_once keeps threads from entering the global
// set-up together.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void sendMail(const MailMessage& m) {
    // The host is spliced into the URL below, so characters that would start a path, user part,
    // query or fragment are refused first.
    refuseIf(m.host.empty() || hasAny(m.host, "/@?#\\ \t\r\n"), "invalid mail server: " + m.host);
    refuseIf(m.port <= 0 || m.port > 65535, "invalid mail server port: " + std::to_string(m.port));
    checkAddress(m.from, "sender");
    checkAddress(m.to, "recipient");
    initialiseOnce();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    refuseIf(!curl, "the mail client could not start");
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    const std::string url = "smtp://" + m.host + ":" + std::to_string(m.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(m.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    if (m.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, m.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m.password.c_str());
    }
    if (m.requireTls) {
        // CURLUSESSL_ALL makes the transfer fail if the server offers no TLS, rather than go on in
        // plain text.
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, m.caFile.c_str());
    }
    const std::string from = "<" + m.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> recipients(curl_slist_append(nullptr, ("<" + m.to + ">").c_str()));
    // libcurl keeps the pointer and does not copy the list, so `recipients` has to outlive the
    // transfer; the same holds for the headers.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headers = nullptr;
    // Only the subject needs headerText, as checkAddress has already refused line breaks in both
    // addresses. curl_slist_append copies each string, so the temporaries may go.
    for (const std::string& h : {"From: " + m.from, "To: " + m.to, "Subject: " + headerText(m.subject)})
        headers = curl_slist_append(headers, h.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> headerList(headers);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The text is copied up to its first zero byte.
    curl_mime_data(text, m.body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    if (!m.attachmentPath.empty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        // An unreadable file is reported here, before any connection is made.
        if (curl_mime_filedata(file, m.attachmentPath.c_str()) != CURLE_OK)
            throw MailError("the attachment cannot be read: " + m.attachmentPath);
        curl_mime_filename(file, fileName(m.attachmentPath).c_str());
        curl_mime_type(file, "text/plain");
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(c);
    // The buffer starts empty and may stay so; then libcurl's general text for the code is used.
    if (result != CURLE_OK) throw MailError(error[0] ? std::string(error) : std::string(curl_easy_strerror(result)));
}

}  // namespace net
