#pragma once
// The items of one order as the load assembly sees them: what was ordered,
// what will be invoiced and what was cut (cut rows in red).
#include "framework/C_Single_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace grid {
class DataGrid;
struct CellContext;
struct CellStyle;
}  // namespace grid

class TF_Romaneio_Detalhe_Itens_Pedido : public TF_Single_Form {
public:
    explicit TF_Romaneio_Detalhe_Itens_Pedido(forms::Component* owner,
                                              std::string name = "F_Romaneio_Detalhe_Itens_Pedido");
    ~TF_Romaneio_Detalhe_Itens_Pedido() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Itens_Pedido"; }

    // Opens the items of the order.
    void Abre(const db::Value& sequencialPedido);
    void DBGrid1DrawColumnCell(const grid::CellContext& cell, grid::CellStyle& style);

    db::Query Q_Itens_Pedido{"Q_Itens_Pedido"};
    db::DataSource DS_Itens_Pedido{&Q_Itens_Pedido};
    grid::DataGrid* DBGrid1;
};

extern TF_Romaneio_Detalhe_Itens_Pedido* F_Romaneio_Detalhe_Itens_Pedido;
