#pragma once
// The holidays that fall in the delivery window of the candidate orders
// (upper grid) and of the load (lower grid), over the data sources of the
// dialog that opens it.
#include "framework/C_Single_Form.h"

namespace db {
class DataSource;
}
namespace grid {
class TableView;
}

class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado : public TF_Single_Form {
public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(
        forms::Component* owner, std::string name = "F_Romaneio_Detalhe_Pedido_Romaneio_Feriado");
    ~TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado"; }

    // Shows the two holiday lists (DS_Feriado above, DS_Feriado_Carga below).
    void Mostra(db::DataSource* feriado, db::DataSource* feriadoCarga);

    grid::TableView* DBGrid1;  // "Pedidos Disponíveis"
    grid::TableView* DBGrid2;  // "Carga"
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* F_Romaneio_Detalhe_Pedido_Romaneio_Feriado;
