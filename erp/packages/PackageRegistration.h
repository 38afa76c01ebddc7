/*
 * Declares the entry points through which registerPackages adds the database routines, keeping
 * their handlers private to the package files. A declaration registers nothing by itself: the
 * routines exist for callers only after the function has run.
 */
#pragma once
// One registration function per package file.

namespace erp::packages {

void registerSetNlsParameters();
void registerPkgOrvex();
void registerPkgErro();
void registerPkgRpl();
void registerPkgInconsistenciaContabil();
void registerPkgCliente();
void registerPkgPedido();
void registerPkgPedidoRomaneio();
void registerPkgPedidoCancelamento();
void registerCalculaPesoItensPedido();
void registerSoNumero();
void registerPkgItemPreco();
void registerPkgItemPedido();
void registerDescricaoEquipamento();
void registerPkgCtePedido();
void registerPkgTabelaPreco();
void registerValorPedido();
void registerPkgEspecieCobranca();
void registerPkgFinanceiro();
void registerAtualizaHistCreditoCliente();
void registerPkgPromocao();
void registerPkgBoletimPedidoRefaturado();
void registerPkgSaldoEstoque();

}  // namespace erp::packages
