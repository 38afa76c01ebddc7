#pragma once
// The group " Reservas " of the order item's dispatch tab: the boxes and
// whole pallets reserved for the item in the cold chambers, the item's
// quantity and what is still missing, and the buttons that remove a
// reservation or open the box and pallet selection dialogs. Reservations
// are written at once, outside the item's save.
#include "orders/ItemPedidoDetalhes.h"

#include <memory>

class TF_DigitacaoPedidoDetalheReservaCaixa;
class TF_DigitacaoPedidoDetalheReservaPallet;

namespace forms {
class GroupBox;
class SpeedButton;
}  // namespace forms
namespace grid {
class TableView;
}

namespace orders {

class AbaReservas {
public:
    // Builds the group inside `aba`, owned by the item form.
    AbaReservas(const ItemPedidoContexto& contexto, forms::Control* aba);
    ~AbaReservas();

    const ItemPedidoContexto& contexto() const { return contexto_; }

    // Reopens both grids and the reserved total, and shows the item's
    // quantity and what is missing.
    void AtualizaDadosReserva();
    void btnAdicionaCaixaClick(forms::Component* sender);
    void btnExcluiCaixaClick(forms::Component* sender);
    void btnAdicionaPalletClick(forms::Component* sender);
    void btnExcluiPalletClick(forms::Component* sender);

    // The item's quantity rounded to a whole number, and the reserved total
    // (pallet quantities plus one per box) as last read.
    double quantidadeItem() const;
    double totalReservado() const;

    forms::GroupBox* gbReservas;  // " Reservas "
    grid::TableView* cxGridReservaCaixa;
    grid::TableView* cxGridReservaPallet;
    forms::SpeedButton* btnAdicionaCaixa;
    forms::SpeedButton* btnExcluiCaixa;
    forms::SpeedButton* btnAdicionaPallet;
    forms::SpeedButton* btnExcluiPallet;
    forms::Label* lblTotalItem;
    forms::Label* lblFaltam;

    std::unique_ptr<db::Query> Q_ReservaCaixa;
    std::unique_ptr<db::DataSource> DS_ReservaCaixa;
    std::unique_ptr<db::Query> Q_ReservaPallet;
    std::unique_ptr<db::DataSource> DS_ReservaPallet;
    std::unique_ptr<db::Query> Q_Reserva;

private:
    void abre(db::Query& q);

    ItemPedidoContexto contexto_;
};

}  // namespace orders
