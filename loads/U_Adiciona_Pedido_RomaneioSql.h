#pragma once
// The statements of the add-orders windows.
#include <string>

namespace loads {

// The available orders of a family (sales region or sales team), with or
// without the delivery-date filter, for the plain window or its twin
// (`carregamento`). The plain statements without the filter carry the marker
// "/*FILTRO_PEDIDOS*/"; every statement ends with "/* Clausula ORDER BY */"
// and its ORDER BY, so that sorting by a title can replace them.
std::string SqlPedidosDisponiveis(bool carregamento, bool regiao, bool filtroData);

// The orders of the load shown (parameters CODIGO_EMPRESA, ROMANEIO).
std::string SqlPedidoRomaneio(bool carregamento);

// The block renumbering a load's orders in reverse (parameter p_sequencial_romaneio).
std::string SqlInverteOrdem();

// The load's routing (parameter SEQUENCIAL_ROMANEIO): POSSUI_ROMANEIO, the description and the router's name.
std::string SqlVerificaRoteirizacao(const std::string& marcador);

}  // namespace loads
