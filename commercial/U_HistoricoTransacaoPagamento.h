#pragma once
// The card transaction history of one order: every link, query, capture and
// cancellation the card operations recorded, oldest first, read-only.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace grid {
class GridColumn;
class TableView;
}  // namespace grid

class TF_HistoricoTransacaoPagamento : public TF_Single_Form5 {
public:
    explicit TF_HistoricoTransacaoPagamento(forms::Component* owner,
                                            std::string name = "F_HistoricoTransacaoPagamento");
    std::string className() const override { return "TF_HistoricoTransacaoPagamento"; }

    // The order whose history the window lists when shown.
    void SetSequencialPedido(double ASequencialPedido) { VSequencialPedido = ASequencialPedido; }
    // The base show, then the order's history.
    void FormShow(forms::Component* sender);
    void Q_HistoricoTransacaoPagamentoAfterOpen();

    db::Query Q_HistoricoTransacaoPagamento{"Q_HistoricoTransacaoPagamento"};
    db::DataSource DS_HistoricoTransacaoPagamento{&Q_HistoricoTransacaoPagamento};
    grid::TableView* cxGridHistoricoDBTableView1;
    grid::GridColumn* cxGridHistoricoDBTableView1OPERACAO;
    grid::GridColumn* cxGridHistoricoDBTableView1DATA;
    grid::GridColumn* cxGridHistoricoDBTableView1DATA_EVENTO;
    grid::GridColumn* cxGridHistoricoDBTableView1VIGENCIA_AUTORIZACAO;
    grid::GridColumn* cxGridHistoricoDBTableView1VALOR;
    grid::GridColumn* cxGridHistoricoDBTableView1STATUS;
    grid::GridColumn* cxGridHistoricoDBTableView1MOTIVO;

    double VSequencialPedido = 0;
};
