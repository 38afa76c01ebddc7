// The mail sender library: "Enviar" over the SMTP client. The POP values are
// accepted and not used; so are the three reserved arguments.
#include "platform/net/SendMail.h"
#include "platform/net/SmtpClient.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Turns a null argument into an empty string, since building a std::string from a null pointer is
// undefined.
std::string texto(const char* t) { return t ? std::string(t) : std::string(); }

// Copies at most tamanho - 1 bytes and then the zero: with a size of 5, "failure" arrives as
// "fail". A null buffer or a size below 1 is left untouched.
void escreveErro(char* erro, int tamanho, const std::string& mensagem) {
    if (!erro || tamanho <= 0) return;
    const std::size_t n = std::min(mensagem.size(), static_cast<std::size_t>(tamanho - 1));
    std::memcpy(erro, mensagem.data(), n);
    erro[n] = '\0';
}

}  // namespace

// Packs the C arguments into a MailMessage and lets sendMail do the work. Every exception ends
// here as a written reason and the answer 1, because callers reach this function through a C
// interface and must not have C++ exceptions thrown across it.
extern "C" __attribute__((visibility("default"))) int Enviar(
    const char*, int, const char*, const char*, const char* hostSmtp, int portSmtp, const char* userSmtp,
    const char* passSmtp, const char* origem, const char*, const char* destino, const char* subject, const char* anexo,
    const char16_t* corpo, int autenticado, int possuiSSL, const char*, int, int, char* erro, int tamanhoErro) {
    try {
        net::MailMessage m;
        m.host = texto(hostSmtp);
        m.port = portSmtp;
        m.authenticate = autenticado != 0;
        m.user = texto(userSmtp);
        m.password = texto(passSmtp);
        m.requireTls = possuiSSL != 0;
        if (const char* ca = std::getenv("ORVEX_MAIL_CA_FILE")) m.caFile = ca;
        m.from = texto(origem);
        m.to = texto(destino);
        m.subject = texto(subject);
        // The body must be zero-terminated, as no length is passed; it becomes UTF-8, which is
        // what MailMessage holds.
        m.body = corpo ? QString::fromUtf16(corpo).toStdString() : std::string();
        m.attachmentPath = texto(anexo);
        net::sendMail(m);
        // The password's copy is not kept.
        std::fill(m.password.begin(), m.password.end(), '\0');
        return 0;
    } catch (const std::exception& e) {
        escreveErro(erro, tamanhoErro, e.what());
    } catch (...) {
        escreveErro(erro, tamanhoErro, "unknown failure");
    }
    return 1;
}
