/*
 * Loads the library, resolves its five exports into function pointers and finds its path. The
 * pointers are valid until the destructor closes the handle. The destructor does not call LibExit,
 * so the user of the object does that first, as runHost does.
 */
#include "hostapp/RomaneioLibrary.h"

#include "platform/core/ScopeGuard.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

namespace hostapp {

// RTLD_NOW makes an unresolved function fail here instead of at its first call.
RomaneioLibrary::RomaneioLibrary(const std::string& path)
    : handle_(dlopen(path.empty() ? nullptr : path.c_str(), RTLD_NOW | RTLD_LOCAL)),
      path_(path.empty() ? "(this program)" : path) {
    if (!handle_) throw std::runtime_error("Cannot load the library " + path_ + ": " + dlerror());
    // The destructor does not run when a constructor throws, so after a missing export this guard
    // closes the handle.
    auto unload = core::onScopeExit([this] { dlclose(handle_); });
    DBSync = lookUp<DBSyncProc>("DBSync");
    executa_romaneio = lookUp<ExecutaRomaneioProc>("executa_romaneio");
    ex_impressao_frete_ctrc_colvane = lookUp<ImpressaoFreteProc>("ex_impressao_frete_ctrc_colvane");
    ex_Impressao_Frete_CTRC_Tessoral = lookUp<ImpressaoFreteProc>("ex_Impressao_Frete_CTRC_Tessoral");
    LibExit = lookUp<LibExitProc>("LibExit");
    unload.dismiss();
}

RomaneioLibrary::~RomaneioLibrary() { dlclose(handle_); }

// The cast is unchecked: Proc must match the export's real signature.
template <class Proc>
Proc RomaneioLibrary::lookUp(const char* name) {
    void* address = dlsym(handle_, name);
    if (!address) throw std::runtime_error("The library " + path_ + " has no export " + name);
    return reinterpret_cast<Proc>(address);
}

std::string romaneioLibraryPath() {
    const QString beside = QCoreApplication::applicationDirPath() + "/libromaneio.so";
    return QFileInfo::exists(beside) ? beside.toStdString() : std::string(ORVEX_ROMANEIO_LIBRARY);
}

}  // namespace hostapp
