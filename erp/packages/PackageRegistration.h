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
void registerSoNumero();
void registerPkgItemPreco();
void registerPkgItemPedido();
void registerDescricaoEquipamento();
void registerPkgCtePedido();
void registerPkgTabelaPreco();
void registerPkgEspecieCobranca();
void registerAtualizaHistCreditoCliente();
void registerPkgPromocao();
void registerPkgBoletimPedidoRefaturado();

}  // namespace erp::packages
