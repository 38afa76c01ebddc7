#pragma once
// "Adiciona Pedido ao Romaneio": builds a load out of the order list's orders.
#include "loads/U_Adiciona_Pedido_RomaneioBase.h"

class TF_AdicionaPedidoRomaneio : public TF_AdicionaPedidoRomaneioBase {
public:
    explicit TF_AdicionaPedidoRomaneio(forms::Component* owner, std::string name = "F_AdicionaPedidoRomaneio")
        : TF_AdicionaPedidoRomaneioBase(owner, std::move(name), false) {}
    std::string className() const override { return "TF_AdicionaPedidoRomaneio"; }
};

extern TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio;

class TF_DigitacaoPedido;
// Creates the add-orders window the company uses (the twin when its sales
// parameters build loads with loading orders), narrows it with the list's
// condition when there is one, shows it and releases it.
void AbreAdicionaPedidoRomaneio(TF_DigitacaoPedido& lista, const std::string& filtroPedidos);
// Makes the list's "&Gerar Romaneio" open the add-orders windows.
void LigaGeracaoRomaneio(TF_DigitacaoPedido& lista);
