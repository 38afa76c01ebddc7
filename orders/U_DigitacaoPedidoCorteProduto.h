#pragma once
// "Cortar Produto do Pedido": cuts part of the order form's current item,
// with a justification; the cut is remembered on the item.
#include "framework/C_Single_Form5.h"

class TF_DigitacaoPedidoDetalhe;
class TNumEdit;
namespace forms {
class DBText;
class Label;
class Memo;
class SpeedButton;
}  // namespace forms

class TF_DigitacaoPedidoCorteProduto : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoCorteProduto(forms::Component* owner, TF_DigitacaoPedidoDetalhe& pedido,
                                   std::string name = "F_DigitacaoPedidoCorteProduto");
    std::string className() const override { return "TF_DigitacaoPedidoCorteProduto"; }

    // Masks and decimals by the item's unit (three for kilos, none for units).
    void FormShow(forms::Component* sender);
    // Checks the quantity and the justification, cuts and closes.
    void btnCortarProdutoClick(forms::Component* sender);
    // Enter or Tab with both filled cuts.
    void FormKeyUp(forms::Component* sender, forms::Key& key, forms::ShiftState shift);

    forms::DBText* dbtCodigoProduto;
    forms::DBText* dbtNomeProduto;
    forms::DBText* dbtQuantidade;
    forms::DBText* dbtValorUnitario;
    forms::DBText* dbtQuantidadeOriginal;
    forms::DBText* dbtQuantidadeCortada;
    forms::DBText* dbtUnidade;
    TNumEdit* nedtQtdeCortar;
    forms::Memo* mmJustificativa;
    forms::SpeedButton* btnCortarProduto;

private:
    TF_DigitacaoPedidoDetalhe& pedido_;
};
