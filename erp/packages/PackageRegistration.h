#pragma once
// One registration function per package file.

namespace erp::packages {

void registerSetNlsParameters();
void registerPkgOrvex();
void registerPkgErro();
void registerPkgRpl();
void registerPkgInconsistenciaContabil();
void registerPkgTabelaPreco();
void registerSoNumero();

}  // namespace erp::packages
