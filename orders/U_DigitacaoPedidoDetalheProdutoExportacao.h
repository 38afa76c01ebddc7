#pragma once
// "Detalhe Itens Exportação": one link of an indirect-export order item to
// an inbound invoice bought for export, edited over the links dataset of the
// item's export tab: the R.E. number, the invoice (with its lookup of the
// invoices whose qualifying items of the product's material still have a
// balance) and the quantity exported.
#include "framework/C_DetailGrid5.h"

namespace forms {
class DBEdit;
class DBText;
class Panel;
class SpeedButton;
}  // namespace forms

namespace orders {
class AbaExportacao;
}

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
public:
    TF_DigitacaoPedidoDetalheProdutoExportacao(forms::Component* owner, orders::AbaExportacao& aba,
                                               std::string name = "F_DigitacaoPedidoDetalheProdutoExportacao");
    ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalheProdutoExportacao"; }

    void btnNotaEntradaClick(forms::Component* sender);
    // The invoice must have a CFOP 1501/2501 item of the product's material
    // with a balance left for this link; its data fill the link.
    void edtNotaEntradaExit(forms::Component* sender);

    // The statement of the invoice lookup for the item's product.
    std::string sqlNotasEntrada() const;

    forms::Panel* Panel_Dados;
    forms::DBEdit* edtNumeroRE;
    forms::DBEdit* edtNotaEntrada;
    forms::SpeedButton* btnNotaEntrada;
    forms::DBText* DBTextNotaEntrada;
    forms::DBText* DBTextSerie;
    forms::DBText* DBTextDataEntrada;
    forms::DBText* DBTextFornecedor;
    forms::DBEdit* edtQuantidadeExportada;

private:
    orders::AbaExportacao& aba_;
};

// The link dialog of the item form shown last.
extern TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao;
