/*
 * Finds the mail sender's shared object at run time and hands out its entry point, trying the
 * program's own folder first and a build-time path second, if one is defined.
 */
#include "platform/net/SendMail.h"

#include "platform/net/SmtpClient.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <vector>

namespace net {

namespace {

std::string pastaDoPrograma() {
    char caminho[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length comes from n.
    std::string p(caminho, static_cast<std::size_t>(n));
    const std::size_t barra = p.find_last_of('/');
    // The slash is kept so that a file name can be appended: "/opt/app/run" gives "/opt/app/".
    return barra == std::string::npos ? std::string() : p.substr(0, barra + 1);
}

}  // namespace

EnviarFn carregaEnviar() {
    static std::once_flag once;
    static EnviarFn enviar = nullptr;
    static std::string erro;
    // A failed load also completes the call_once, so later calls throw the same stored reason
    // without trying again.
    std::call_once(once, [] {
        std::vector<std::string> caminhos = {pastaDoPrograma() + ORVEX_SENDMAIL_NAME};
#ifdef ORVEX_SENDMAIL_BUILD_PATH
        caminhos.emplace_back(ORVEX_SENDMAIL_BUILD_PATH);
#endif
        for (const std::string& c : caminhos) {
            void* biblioteca = ::dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!biblioteca) {
                // Each failure overwrites the one before, so the exception carries the last path's
                // reason.
                erro = ::dlerror();
                continue;
            }
            enviar = reinterpret_cast<EnviarFn>(::dlsym(biblioteca, "Enviar"));
            if (enviar) return;
            erro = "no Enviar in " + c;
        }
    });
    if (!enviar) throw MailError("the mail sender cannot be loaded: " + erro);
    return enviar;
}

}  // namespace net
