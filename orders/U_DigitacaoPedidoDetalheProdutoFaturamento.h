#pragma once
// The order item's tabs "Critério Faturamento" (invoice the item as another
// product, in another unit allowed by the product's unit conversions, with
// its own quantity and unit value) and "Observação" (the item's remark).
#include "orders/ItemPedidoDetalhes.h"

namespace forms {
class DBMemo;
}

namespace orders {

class AbaCriterioFaturamento {
public:
    // Builds the invoicing controls inside `aba` and the remark memo inside
    // `abaObservacao`, both owned by the item form.
    AbaCriterioFaturamento(const ItemPedidoContexto& contexto, forms::Control* aba, forms::Control* abaObservacao);

    void b_DescFaturamentoClick(forms::Component* sender);
    // The billing product's description, empty for an unknown code.
    void DBEdit4Exit(forms::Component* sender);
    void btnUnidadeClick(forms::Component* sender);
    // The billing unit must be one of the considered product's conversions.
    void DBEdit6Exit(forms::Component* sender);
    void CalculaValorFaturamento();

    // The code of the product whose conversions the billing unit must be in:
    // the billing product when one is typed, else the item's product.
    std::string ProdutoConsiderado() const;

    forms::DBEdit* DBEdit4;  // billing product code
    forms::SpeedButton* b_DescFaturamento;
    forms::DBText* DBTextProdutoFaturamento;
    forms::DBEdit* DBEdit6;  // billing unit
    forms::SpeedButton* btnUnidade;
    forms::DBText* DBTextUnidadeFaturamento;
    forms::DBEdit* DBEdit7;  // billing quantity
    forms::DBEdit* DBEdit8;  // billing unit value
    forms::DBText* DBTextTotalFaturamento;
    forms::DBMemo* DBMemo1;  // remark

private:
    ItemPedidoContexto contexto_;
};

}  // namespace orders
