/*
 * Selects the twin behaviour of the shared add-orders base by passing true as the last constructor
 * argument; beyond that the class supplies just its own names, so changes to behaviour belong in
 * the base.
 */
#pragma once
// The add-orders window for companies that build loads with loading orders.
#include "loads/U_Adiciona_Pedido_RomaneioBase.h"

class TF_AdicionaPedidoRomaneioCarregamento : public TF_AdicionaPedidoRomaneioBase {
public:
    explicit TF_AdicionaPedidoRomaneioCarregamento(forms::Component* owner,
                                                   std::string name = "F_AdicionaPedidoRomaneioCarregamento")
        : TF_AdicionaPedidoRomaneioBase(owner, std::move(name), true) {}
    std::string className() const override { return "TF_AdicionaPedidoRomaneioCarregamento"; }
};

extern TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento;
