#pragma once
// The mail sender the load form loads at run time, in place of the desktop's
// mail library: a shared object of ours exporting "Enviar". Its arguments
// keep the order of the desktop library's; the texts are UTF-8 and not cut,
// the body is UTF-16. It answers 0 when the server accepted the message,
// otherwise a non-zero code with the reason written (zero-terminated, cut to
// fit) into `erro`.
#include <string>

extern "C" {
using EnviarFn = int (*)(const char* hostPop, int portPop, const char* userPop, const char* passPop,
                         const char* hostSmtp, int portSmtp, const char* userSmtp, const char* passSmtp,
                         const char* origem, const char* displayLabel, const char* destino, const char* subject,
                         const char* anexo, const char16_t* corpo, int autenticado, int possuiSSL,
                         const char* reservado, int reservado2, int reservado3, char* erro, int tamanhoErro);
}

namespace net {

// "Enviar" of the sender library, loaded once (dlopen) from beside the
// running program or from where the build put it; MailError when it cannot
// be loaded.
EnviarFn carregaEnviar();

}  // namespace net
