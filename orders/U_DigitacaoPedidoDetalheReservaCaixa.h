#pragma once
// "Detalhe - Seleção de Caixas": the boxes of the item's product that may be
// reserved, oldest production first; the checked ones become box
// reservations of the item.
#include "orders/U_DigitacaoPedidoDetalheReservaSelecao.h"

class TF_DigitacaoPedidoDetalheReservaCaixa : public ReservaSelecaoBase {
public:
    TF_DigitacaoPedidoDetalheReservaCaixa(forms::Component* owner, orders::AbaReservas& aba,
                                          std::string name = "F_DigitacaoPedidoDetalheReservaCaixa");
    ~TF_DigitacaoPedidoDetalheReservaCaixa() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalheReservaCaixa"; }

    // Each checked box, in order, is reserved with the database's time and
    // user; a failure keeps those written and the dialog open.
    void ReservarClick(forms::Component* sender) override;
};

// The box dialog of the item form.
extern TF_DigitacaoPedidoDetalheReservaCaixa* F_DigitacaoPedidoDetalheReservaCaixa;
