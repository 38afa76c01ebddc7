#pragma once
// "Detalhe - Seleção de Pallet": the pallets holding boxes of the item's
// product that may be reserved, with their earliest dates and what they
// hold; the checked ones are reserved for what the item still misses.
#include "orders/U_DigitacaoPedidoDetalheReservaSelecao.h"

class TF_DigitacaoPedidoDetalheReservaPallet : public ReservaSelecaoBase {
public:
    TF_DigitacaoPedidoDetalheReservaPallet(forms::Component* owner, orders::AbaReservas& aba,
                                           std::string name = "F_DigitacaoPedidoDetalheReservaPallet");
    ~TF_DigitacaoPedidoDetalheReservaPallet() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalheReservaPallet"; }

    // Checked pallets, in order, while the item still misses units: each
    // reserves its quantity, at most what is missing. The item's group is
    // refreshed and the dialog closes, also after a failure.
    void ReservarClick(forms::Component* sender) override;
};

// The pallet dialog of the item form.
extern TF_DigitacaoPedidoDetalheReservaPallet* F_DigitacaoPedidoDetalheReservaPallet;
