/*
 * Gathers the package registrations into one call, so that startup code needs to know neither the
 * single packages nor their routines.
 */
#include "erp/Packages.h"

#include "erp/packages/PackageRegistration.h"

namespace erp {

// Run this before any SQL that names these routines. They also depend on each other: the query of
// QUANTIDADEREFATURAMENTO calls PESO_BRUTO_PRODUTO, which is itself a routine registered here.
void registerPackages() {
    packages::registerSetNlsParameters();
    packages::registerPkgOrvex();
    packages::registerPkgErro();
    packages::registerPkgRpl();
    packages::registerPkgInconsistenciaContabil();
    packages::registerPkgCliente();
    packages::registerPkgPedido();
    packages::registerPkgPedidoRomaneio();
    packages::registerPkgPedidoCancelamento();
    packages::registerCalculaPesoItensPedido();
    packages::registerSoNumero();
    packages::registerPkgItemPreco();
    packages::registerPkgItemPedido();
    packages::registerDescricaoEquipamento();
    packages::registerPkgCtePedido();
    packages::registerPkgTabelaPreco();
    packages::registerValorPedido();
    packages::registerPkgEspecieCobranca();
    packages::registerPkgFinanceiro();
    packages::registerAtualizaHistCreditoCliente();
    packages::registerPkgPromocao();
    packages::registerPkgBoletimPedidoRefaturado();
    packages::registerPkgSaldoEstoque();
}

}  // namespace erp
