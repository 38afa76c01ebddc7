#pragma once
// "Redes Lojas": the stores of the order customer's chain, ticked when they
// already hold a store column of the order. A blocked store and a 51st
// store cannot be ticked; "&Confirmar" writes the ticked stores into store
// columns of the order's distribution rows and clears the unticked ones.
#include "framework/C_Single_Form5.h"

#include <memory>

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace forms {
class SpeedButton;
}
namespace grid {
class TableView;
}

class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoDetalhesRedeLojas(forms::Component* owner,
                                                 std::string name = "F_DigitacaoPedidoDetalhesRedeLojas");
    ~TF_DigitacaoPedidoDetalhesRedeLojas() override;
    std::string className() const override { return "TF_DigitacaoPedidoDetalhesRedeLojas"; }

    // The order whose stores are chosen.
    void SetSequencialPedido(double pedido);

    void FormShow(forms::Component* sender);
    void B_AdicionarClick(forms::Component* sender);

    int qtdeAdicionada = 0;
    forms::SpeedButton* B_Adicionar;
    grid::TableView* cxGridRedesLojasDBTV;
    std::unique_ptr<db::Query> Q_RedesLojas;
    std::unique_ptr<db::DataSource> DS_RedesLojas;
    std::unique_ptr<db::Query> Q_LocalizaColuna;

private:
    // A tick changed on the current row (the new value in SELECIONADO).
    void cxGridRedesLojasDBTVSELECIONADOPropertiesChange(bool selecionado);
    // All in one transaction: a failure leaves the stores as they were.
    void GravaLojasDistribuicao();
    double pedido_ = 0;
};

extern TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas;
