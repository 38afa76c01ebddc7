#pragma once
// "Detalhes Critério Expedição": one dispatch criterion of an order item,
// edited over the criteria dataset of the item's dispatch tab: a date range
// for a production or validity date criterion, a batch number otherwise, and
// the quantity. The criterion's rules on save are the dataset's.
#include "framework/C_DetailGrid5.h"

namespace forms {
class DBDateEdit;
class DBEdit;
class Label;
class Panel;
}  // namespace forms

namespace orders {
class AbaCriterioExpedicao;
}

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5 {
public:
    TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
        forms::Component* owner, orders::AbaCriterioExpedicao& aba,
        std::string name = "F_DigitacaoPedidoDetalheProdutoCriterioExpedicao");
    ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao"; }

    // The date panel only for a date criterion; a new one starts today.
    void FormShow(forms::Component* sender);
    // The dates (date criterion) or the batch number must be filled first.
    void B_GravaClick(forms::Component* sender);

    forms::Panel* pnlData;
    forms::Label* lblDataInicial;
    forms::DBDateEdit* DBDateEdit1;
    forms::DBDateEdit* DBDateEdit2;
    forms::Panel* pnlLote;
    forms::Label* lblLote;
    forms::DBEdit* DBEditLote;
    forms::Panel* pnlQuantidade;
    forms::Label* lblQuantidade;
    forms::DBEdit* DBEditQuantidade;

private:
    orders::AbaCriterioExpedicao& aba_;
};

// The criterion dialog being run.
extern TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
