/*
 * Declares the cuts form, which owns its two queries by value and borrows the order form by
 * reference. The BeforeOpen and AfterOpen methods frame each opening of a query, and the click
 * methods act on the rows then loaded.
 */
#pragma once
// "Lista de Cortes de Produtos": the pending and discarded cuts of the order
// form's customer (or of its order alone); ticked pending cuts are recovered
// into the order as far as today's stock allows, or discarded.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

class TF_DigitacaoPedidoDetalhe;
namespace forms {
class Button;
class PageControl;
class Panel;
class RadioGroup;
class SpeedButton;
class TabSheet;
}  // namespace forms
namespace grid {
class BandedTableView;
}

class TF_DigitacaoPedidoListaCortesProdutos : public TF_Single_Form5 {
public:
    TF_DigitacaoPedidoListaCortesProdutos(forms::Component* owner, TF_DigitacaoPedidoDetalhe& pedido,
                                          std::string name = "F_DigitacaoPedidoListaCortesProdutos");
    ~TF_DigitacaoPedidoListaCortesProdutos() override;
    std::string className() const override { return "TF_DigitacaoPedidoListaCortesProdutos"; }

    void FormShow(forms::Component* sender);
    void Q_PendentesBeforeOpen();
    void Q_PendentesAfterOpen();
    void Q_DescartadosBeforeOpen();
    void Q_DescartadosAfterOpen();
    void rdgTipoFiltroClick(forms::Component* sender);
    void btnSelecionarTodosClick(forms::Component* sender);
    void btnDesmarcarTodosClick(forms::Component* sender);
    void btnInverterSelecaoClick(forms::Component* sender);
    void btnDescartarClick(forms::Component* sender);
    void btnRecuperarClick(forms::Component* sender);

    forms::RadioGroup* rdgTipoFiltro;
    forms::PageControl* pgcCortes;
    forms::TabSheet* tabPendentes;
    forms::TabSheet* tabDescartados;
    grid::BandedTableView* cxGridPendentesDBBTV;
    grid::BandedTableView* cxGridDescartadosDBBTV;
    forms::Panel* pnlBotoes;
    forms::Button* btnSelecionarTodos;
    forms::Button* btnDesmarcarTodos;
    forms::Button* btnInverterSelecao;
    forms::SpeedButton* btnRecuperar;
    forms::SpeedButton* btnDescartar;
    // Each query is declared before the data source that takes its address, so it is built first
    // and destroyed last. Keep this order.
    db::Query Q_Pendentes{"Q_Pendentes"};
    db::DataSource DS_Pendentes{&Q_Pendentes};
    db::Query Q_Descartados{"Q_Descartados"};
    db::DataSource DS_Descartados{&Q_Descartados};

private:
    void reabre();
    // modo: 0 unticks, 1 ticks, 2 inverts each pending row.
    void marca(int modo);
    void parametros(db::Query& q);
    // Must outlive this form: it supplies the query parameters, and recovery uses its customer
    // query and limit checks.
    TF_DigitacaoPedidoDetalhe& pedido_;
};
