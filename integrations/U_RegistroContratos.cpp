/*
 * Reads the namespace roots from the installation settings and hands the same set to seven
 * contract units, one after another, once per process. A blank setting falls back to its default.
 * A failure while reading the roots ends the run before a unit is reached, while a failure inside
 * one unit is printed and the next unit still gets its turn.
 */
#include "integrations/U_RegistroContratos.h"

#include "host/InstallationSettings.h"
#include "integrations/U_ATMWebSvr.h"
#include "integrations/U_LeitorCarnes.h"
#include "integrations/U_SiviraFull.h"
#include "integrations/U_SiviraFullHttpGet.h"
#include "integrations/U_SiviraFullHttpPost.h"
#include "integrations/U_VisiLogRotas.h"
#include "integrations/WS_PamCard.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>

namespace integracoes {

namespace {

// The value is trimmed before the test, so a setting that holds only blanks counts as unset.
QString settingOr(const char* key, const char* fallback) {
    const QString value = QString::fromStdString(settings::setting(key)).trimmed();
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

void registrar(const char* unidade, const std::function<void()>& registro) {
    try {
        registro();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The contract unit %s was not registered: %s\n", unidade, e.what());
    }
}

}  // namespace

QString namespaceMonitoramento() {
    QString host = settingOr("monitoramento/host", "http://tempuri.org");
    while (host.endsWith(u'/')) host.chop(1);
    return host + QString::fromUtf8(caminhoServicoMonitoramento);
}

soap::NamespaceRoots raizesContratos() {
    soap::NamespaceRoots roots;
    roots.names[QStringLiteral("sivirafull")] = namespaceMonitoramento();
    roots.names[QStringLiteral("pamcard")] = settingOr("pamcard/namespace", "http://tempuri.org/");
    roots.names[QStringLiteral("rotas")] = settingOr("rotas/namespace", "http://tempuri.org/");
    roots.names[QStringLiteral("safetrace")] = settingOr("safetrace/namespace", "http://tempuri.org/");
    return roots;
}

void RegistrarContratosIntegracao() {
    static std::once_flag once;
    // An early return also counts as completion for call_once, so roots that could not be read are
    // not tried again in this process.
    std::call_once(once, [] {
        // This runs while the host loads the library: a failure must not take
        // the host down nor keep the other units out.
        soap::NamespaceRoots roots;
        try {
            roots = raizesContratos();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The outside services' contracts were not registered: %s\n", e.what());
            return;
        }
        // The lambda borrows roots by reference; registrar runs it before returning, while the
        // local is still alive.
        registrar("U_SiviraFull", [&] { sivira::RegisterU_SiviraFull(roots); });
        registrar("U_SiviraFullHttpGet", [&] { siviraget::RegisterU_SiviraFullHttpGet(roots); });
        registrar("U_SiviraFullHttpPost", [&] { sivirapost::RegisterU_SiviraFullHttpPost(roots); });
        registrar("WS_PamCard", [&] { pamcard::RegisterWS_PamCard(roots); });
        registrar("U_VisiLogRotas", [&] { rotas::RegisterU_VisiLogRotas(roots); });
        registrar("U_ATMWebSvr", [&] { atm::RegisterU_ATMWebSvr(roots); });
        registrar("U_LeitorCarnes", [&] { leitorcarnes::RegisterU_LeitorCarnes(roots); });
    });
}

}  // namespace integracoes
