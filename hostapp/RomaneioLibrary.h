#pragma once
// libromaneio.so loaded with dlopen, its five exports looked up by name.
#include "host/RomaneioExports.h"

#include <string>

namespace hostapp {

class RomaneioLibrary {
public:
    // Loads the library; std::runtime_error naming the file or the missing export.
    // An empty path finds the exports in the running program itself, one that
    // carries the library's code and exports them (the scenario tests do, so
    // that they share the library's windows and dialog service).
    explicit RomaneioLibrary(const std::string& path);
    // Unloads the library.
    ~RomaneioLibrary();
    RomaneioLibrary(const RomaneioLibrary&) = delete;
    RomaneioLibrary& operator=(const RomaneioLibrary&) = delete;

    DBSyncProc DBSync;
    ExecutaRomaneioProc executa_romaneio;
    ImpressaoFreteProc ex_impressao_frete_ctrc_colvane;
    ImpressaoFreteProc ex_Impressao_Frete_CTRC_Tessoral;
    LibExitProc LibExit;

private:
    template <class Proc>
    Proc lookUp(const char* name);

    void* handle_;
    std::string path_;
};

// Where the host finds the library: beside its executable, else where the build put it.
std::string romaneioLibraryPath();

}  // namespace hostapp
