/*
 * Runs the two start-up steps in turn under one function-local mutex, so concurrent callers wait
 * for each other.
 */
#include "banking/cnab/ComponenteCobranca.h"

#include "banking/cnab/LayoutsBancos.h"
#include "banking/cnab/UDeDadosParaJSON.h"

#include <mutex>

namespace banking::cnab {

void RegistrarComponenteCobranca() {
    static std::mutex trava;
    std::lock_guard lock(trava);
    RegistrarLayoutsCnab();
    CriarMapasCampos();
}

}  // namespace banking::cnab
